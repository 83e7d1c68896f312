#pragma once
// The thirteen configuration fields that remote configuration overrides, in their fixed order.
//
// Applying is split in two so no configuration field is touched off the main thread: Read runs on the
// fetch's worker thread and turns the remote values into numbers, stopping at the first value that does
// not parse; Apply runs on the main thread and assigns what Read produced, in order. The fields before a
// failing key take their new values, it and every later one keep theirs, exactly as one pass would.
//
// A value out of its key's range (a coefficient of 0, a negative cost) is refused with a warning; the
// field keeps its value and the later keys are applied as usual.
//
// A key the source has no value for is not assigned at all. Its registered default is the field's value
// at registration, and writing it back when the fetch lands would undo whatever changed the field in
// between (a console line, a test, the game itself), depending only on how fast the fetch was.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RemoteConfig;

class RemoteConfigKeys {
public:
    struct Refused {
        std::string key, text;
        std::int64_t min = 0, max = 0;
    };
    struct Values {
        /// The read values in key order: the four float keys first, then the nine integer keys; none
        /// where the source has no value for the key.
        std::vector<std::optional<float>> floats;
        std::vector<std::optional<int>> ints;
        /// Every key was read.
        bool complete = false;
        /// The raw text of "showInterstitialAds".
        std::string showInterstitialAdsRaw;
        /// The key whose value did not parse, and that value.
        std::optional<std::string> failedKey;
        std::string failedText;
        /// Values that parsed but lie outside their key's range: not applied, and the later keys still are.
        std::vector<Refused> refused;
    };

    /// Registers the current field values as the defaults (main thread).
    static void RegisterDefaults(RemoteConfig& rc);
    /// Reads the active values; any thread, touches no configuration field.
    static Values Read(const RemoteConfig& rc);
    /// Assigns them and, when every key was read, logs the "showInterstitialAds - " line (main thread).
    static void Apply(const Values& v);
    /// The keys in their order.
    static std::vector<std::string> Keys();
};

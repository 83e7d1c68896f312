#pragma once
// Integer preferences that hide their key names and values and notice edits. Each key K is kept as two
// entries of the preference store: StringHash(K) holds the value XOR a mask, StringHash("_" + K) holds
// IntHash(value). An entry that was edited, deleted or copied from another key reads as absent.
//
// A storage fault never stops the game: a read that fails gives the default, a write that fails leaves the
// previous entries, is logged and raises eng::Storage::WriteFailed.
#include <cstdint>
#include <string>

class PlayerPrefsSafe {
public:
    /// Writes both entries, the value entry first.
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key) { return GetInt(key, 0); }
    /// The stored value, or defaultValue when it is absent or fails its check.
    static int GetInt(const std::string& key, int defaultValue);
    /// True only when the value is present and passes its check.
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);

    /// SHA-256 of the UTF-8 text as 64 upper-case hex digits.
    static std::string StringHash(const std::string& text);
    /// 32-bit integer mix (shifts and wrapping multiplies); different values always hash differently.
    static int IntHash(int x);

    /// Fixed once: changing either makes every entry stored before read as absent.
    static constexpr std::uint32_t kMask = 0x5EC7A1D3u;
    static constexpr std::uint32_t kMultiplier = 0x45D9F3Bu;
};

#pragma once
// Settings files, read the same way for every one of them: the JSON object at the top of the file, then
// its fields through one typed reader. A field that is there but cannot be used (another type, outside
// its range, an object nested too deeply) keeps its default and is reported as a problem: a warning in
// the log ("PATH: setting "KEY" ignored: why"), or a line in the caller's list when it asks for one.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Json.h"

namespace eng {

/// No settings file is anywhere near this large.
inline constexpr std::size_t kMaxSettingsBytes = 1u << 20;

/// None when the file does not exist (the defaults hold); none and a problem ("PATH: WHAT settings
/// ignored: why") when it cannot be opened, is not a regular file of at most kMaxSettingsBytes, is not
/// valid JSON, nests deeper than eng::kMaxJsonDepth or is not an object. Problems go to `problems`
/// when given, else to the log.
std::optional<Json> ReadSettingsObject(const std::string& path, const std::string& what,
                                       std::vector<std::string>* problems = nullptr);

/// The typed fields of one settings object. A key that is absent leaves its field as it is.
class SettingsReader {
public:
    /// `path` names the file in problems; `prefix` names where this object sits ("window.").
    SettingsReader(const Json& object, std::string path, std::vector<std::string>* problems = nullptr,
                   std::string prefix = "");

    SettingsReader& Read(const char* key, bool& out);
    SettingsReader& Read(const char* key, std::string& out);
    /// A whole number within [lo, hi].
    SettingsReader& Read(const char* key, int& out, int lo, int hi);
    /// A number within [lo, hi].
    SettingsReader& Read(const char* key, float& out, float lo, float hi);
    /// The object under key, with its own reader; none when it is absent, or not an object (a problem).
    std::optional<SettingsReader> Object(const char* key) const;

    const Json& json() const { return j_; }
    /// Reports a field that cannot be used.
    void Problem(const std::string& key, const std::string& why) const;

private:
    const Json* Find(const char* key) const;

    const Json& j_;
    std::string path_, prefix_;
    std::vector<std::string>* problems_;
};

}  // namespace eng

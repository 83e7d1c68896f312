/*
 * Reads optional settings from a JSON file without letting a bad one stop the program.
 * ReadSettingsObject loads the top-level object, then SettingsReader copies single values into the
 * caller's variables, which keep their earlier contents when a key is absent or refused. Each
 * refusal becomes one line, sent through Report to the caller's list or, without a list, to the
 * log.
 */
#include "engine/base/SettingsFile.h"

#include <cmath>
#include <filesystem>

#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"

namespace eng {

namespace {

void Report(std::vector<std::string>* problems, const std::string& line) {
    if (problems)
        problems->push_back(line);
    else
        Log::Warn("{}", line);
}

std::string Number(double v) {
    // Whole numbers print without a decimal point, 205 rather than 205.0. The size check keeps the
    // cast within range of long long.
    return v == std::floor(v) && std::fabs(v) < 1e15 ? std::to_string(static_cast<long long>(v))
                                                     : Json(v).dump();
}

}  // namespace

std::optional<Json> ReadSettingsObject(const std::string& path, const std::string& what,
                                       std::vector<std::string>* problems) {
    std::error_code ec;
    // An absent file is normal and gives nullopt without a report, unlike one that can't be read
    // or parsed.
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::string why;
    try {
        std::string text = ReadRegularFile(path, kMaxSettingsBytes);
        // The inner try separates bad JSON from a file that could not be read, so each gets its
        // own wording.
        try {
            Json j = ParseJson(text);
            if (j.is_object()) return j;
            why = "is not a JSON object";
        } catch (const JsonError& e) {
            why = std::string("is not valid JSON (") + e.what() + ")";
        }
    } catch (const JsonError& e) {
        why = e.what();
        // ReadRegularFile names the path itself; the problem names it once.
        if (why.rfind(path + ": ", 0) == 0) why = why.substr(path.size() + 2);
    }
    Report(problems, path + ": " + what + " settings ignored: " + why);
    return std::nullopt;
}

SettingsReader::SettingsReader(const Json& object, std::string path, std::vector<std::string>* problems,
                               std::string prefix)
    : j_(object), path_(std::move(path)), prefix_(std::move(prefix)), problems_(problems) {}

void SettingsReader::Problem(const std::string& key, const std::string& why) const {
    // The prefix holds the enclosing keys, so a nested setting is named in full, such as
    // "window.width".
    Report(problems_, path_ + ": setting \"" + prefix_ + key + "\" ignored: " + why);
}

// Returns null both for a missing key and when the value held isn't an object; the readers treat
// either as nothing to read, without a report.
const Json* SettingsReader::Find(const char* key) const {
    if (!j_.is_object()) return nullptr;
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
}

// Returns the reader itself, as the other overloads do, so reads can be chained.
SettingsReader& SettingsReader::Read(const char* key, bool& out) {
    if (const Json* v = Find(key)) {
        if (v->is_boolean())
            out = v->get<bool>();
        else
            Problem(key, "expected true or false");
    }
    return *this;
}

SettingsReader& SettingsReader::Read(const char* key, std::string& out) {
    if (const Json* v = Find(key)) {
        if (v->is_string())
            out = v->get<std::string>();
        else
            Problem(key, "expected a text");
    }
    return *this;
}

SettingsReader& SettingsReader::Read(const char* key, int& out, int lo, int hi) {
    if (const Json* v = Find(key)) {
        // Tests how the number was written: 3 passes, 3.0 is refused.
        if (!v->is_number_integer())
            Problem(key, "expected a whole number");
        else if (v->get<std::int64_t>() < lo || v->get<std::int64_t>() > hi)
            Problem(key, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
        else
            out = static_cast<int>(v->get<std::int64_t>());
    }
    return *this;
}

SettingsReader& SettingsReader::Read(const char* key, float& out, float lo, float hi) {
    if (const Json* v = Find(key)) {
        // Whole numbers are accepted here too, so 1 works as well as 1.0.
        if (!v->is_number())
            Problem(key, "expected a number");
        else if (double d = v->get<double>(); !(d >= lo && d <= hi))
            Problem(key, "must be between " + Number(lo) + " and " + Number(hi));
        else
            out = static_cast<float>(d);
    }
    return *this;
}

std::optional<SettingsReader> SettingsReader::Object(const char* key) const {
    const Json* v = Find(key);
    if (!v) return std::nullopt;
    if (!v->is_object()) {
        Problem(key, "expected an object");
        return std::nullopt;
    }
    // The child reader shares the path and problem list and extends the prefix: key "audio" makes
    // its settings report as "audio.volume" and the like.
    return SettingsReader(*v, path_, problems_, prefix_ + key + ".");
}

}  // namespace eng

/*
 * Wraps one JSON object and hands out its fields as checked C++ values, throwing ContentError on
 * the first one that doesn't fit. The getters go through Get or Has, which note the requested key
 * in seen_; RejectUnknown then compares the object's keys with that set, so it has to be called
 * after the last getter. Object and Objects build child readers that carry the file name and a
 * longer path but start with an empty seen_, so each child needs its own RejectUnknown.
 * ReadJsonFile supplies the parsed document that such readers work on.
 */
#include "content/JsonFields.h"
#include "engine/base/JsonFile.h"

#include <fstream>
#include <sstream>

// Keeps a reference to the object, not a copy, so the parsed document must outlive this reader and
// its children.
JsonFields::JsonFields(std::string file, const eng::Json& object, std::string path)
    : file_(std::move(file)), j_(object), path_(std::move(path)) {
    if (!j_.is_object())
        throw ContentError(file_ + ": " + (path_.empty() ? "top level" : path_) + ": expected an object");
}

std::string JsonFields::Where(const std::string& key) const {
    return path_.empty() ? key : path_ + "." + key;
}

// An empty key blames the object itself. Otherwise the key is prefixed with the path here, so
// callers pass it without the path.
void JsonFields::Fail(const std::string& key, const std::string& what) const {
    throw ContentError(file_ + ": " + (key.empty() ? (path_.empty() ? "top level" : path_) : Where(key)) +
                       ": " + what);
}

// Asking counts as knowing the field: the key is recorded even when absent, which lets an optional
// field pass RejectUnknown.
bool JsonFields::Has(const char* key) const {
    seen_.insert(key);
    return j_.contains(key);
}

const eng::Json& JsonFields::Get(const char* key) const {
    seen_.insert(key);
    auto it = j_.find(key);
    if (it == j_.end()) Fail(key, "missing");
    return *it;
}

const eng::Json& JsonFields::Raw(const char* key) const {
    return Get(key);
}

// Takes the full name in `where`, because list elements such as "center[0]" have no key of their
// own to look up.
float JsonFields::NumberAt(const eng::Json& v, const std::string& where) const {
    if (!v.is_number()) throw ContentError(file_ + ": " + where + ": expected a number, got " + v.dump());
    return v.get<float>();
}

float JsonFields::Float(const char* key) const {
    return NumberAt(Get(key), Where(key));
}
// The fallback covers only an absent field; one that is present with the wrong type still throws.
float JsonFields::Float(const char* key, float fallback) const {
    return Has(key) ? Float(key) : fallback;
}

float JsonFields::Positive(const char* key, bool allowZero) const {
    float v = Float(key);
    if (allowZero ? v < 0 : v <= 0) Fail(key, allowZero ? "must not be negative" : "must be above 0");
    return v;
}

// Write the fallback as a float literal: with a plain 4, the conversions to float and to bool
// (allowZero) rank equally and the call is ambiguous. The fallback itself is not range-checked.
float JsonFields::Positive(const char* key, float fallback, bool allowZero) const {
    return Has(key) ? Positive(key, allowZero) : fallback;
}

int JsonFields::Int(const char* key) const {
    const eng::Json& v = Get(key);
    if (!v.is_number_integer()) Fail(key, "expected a whole number, got " + v.dump());
    return v.get<int>();
}
int JsonFields::Int(const char* key, int fallback) const {
    return Has(key) ? Int(key) : fallback;
}

bool JsonFields::Bool(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    const eng::Json& v = Get(key);
    if (!v.is_boolean()) Fail(key, "expected true or false, got " + v.dump());
    return v.get<bool>();
}

std::string JsonFields::String(const char* key) const {
    const eng::Json& v = Get(key);
    if (!v.is_string()) Fail(key, "expected a text, got " + v.dump());
    return v.get<std::string>();
}
std::string JsonFields::String(const char* key, const std::string& fallback) const {
    return Has(key) ? String(key) : fallback;
}

std::vector<std::string> JsonFields::Strings(const char* key) const {
    const eng::Json& v = Get(key);
    if (!v.is_array()) Fail(key, "expected a list of texts");
    std::vector<std::string> out;
    for (size_t i = 0; i < v.size(); ++i) {
        // The index becomes part of the key and Fail adds the path: entry 1 of "enemiesToSpawn" in
        // the object "waves" is reported as "waves.enemiesToSpawn[1]".
        if (!v[i].is_string()) Fail(std::string(key) + "[" + std::to_string(i) + "]", "expected a text");
        out.push_back(v[i].get<std::string>());
    }
    return out;
}

std::vector<int> JsonFields::Ints(const char* key) const {
    const eng::Json& v = Get(key);
    if (!v.is_array()) Fail(key, "expected a list of whole numbers");
    std::vector<int> out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number_integer())
            Fail(std::string(key) + "[" + std::to_string(i) + "]", "expected a whole number");
        out.push_back(v[i].get<int>());
    }
    return out;
}

eng::Vec2 JsonFields::Point(const char* key) const {
    const eng::Json& v = Get(key);
    if (!v.is_array() || v.size() != 2) Fail(key, "expected [x, z]");
    return {NumberAt(v[0], Where(key) + "[0]"), NumberAt(v[1], Where(key) + "[1]")};
}

eng::Vec3 JsonFields::Size3(const char* key) const {
    const eng::Json& v = Get(key);
    if (!v.is_array() || v.size() != 3) Fail(key, "expected [x, y, z] extents");
    eng::Vec3 s{NumberAt(v[0], Where(key) + "[0]"), NumberAt(v[1], Where(key) + "[1]"),
                NumberAt(v[2], Where(key) + "[2]")};
    if (s.x <= 0 || s.y <= 0 || s.z <= 0) Fail(key, "every extent must be above 0");
    return s;
}

// The second extent, along z, is returned in the y member of the Vec2.
eng::Vec2 JsonFields::Size2(const char* key) const {
    const eng::Json& v = Get(key);
    if (!v.is_array() || v.size() != 2) Fail(key, "expected [x, z] extents");
    eng::Vec2 s{NumberAt(v[0], Where(key) + "[0]"), NumberAt(v[1], Where(key) + "[1]")};
    if (s.x <= 0 || s.y <= 0) Fail(key, "every extent must be above 0");
    return s;
}

JsonFields JsonFields::Object(const char* key) const {
    const eng::Json& v = Get(key);
    if (!v.is_object()) Fail(key, "expected an object");
    return JsonFields(file_, v, Where(key));
}

std::vector<JsonFields> JsonFields::Objects(const char* key) const {
    const eng::Json& v = Get(key);
    if (!v.is_array()) Fail(key, "expected a list");
    std::vector<JsonFields> out;
    for (size_t i = 0; i < v.size(); ++i) {
        std::string where = Where(key) + "[" + std::to_string(i) + "]";
        // Thrown directly because `where` already holds the path; Fail would prefix it a second
        // time.
        if (!v[i].is_object()) throw ContentError(file_ + ": " + where + ": expected an object");
        out.emplace_back(file_, v[i], where);
    }
    return out;
}

// Looks at this object's own keys only, not inside nested objects, and reports the first unknown
// one it meets.
void JsonFields::RejectUnknown(std::initializer_list<const char*> alsoAllowed) const {
    // Works on a copy so that the extra names don't enter seen_.
    std::set<std::string> ok(seen_);
    for (const char* a : alsoAllowed) ok.insert(a);
    for (auto it = j_.begin(); it != j_.end(); ++it)
        if (!ok.count(it.key())) Fail(it.key(), "unknown field");
}

// Opens `path` but names `shownName` in messages. Reading and parsing are caught separately, so an
// unreadable file and a syntax error give different texts.
eng::Json ReadJsonFile(const std::string& path, const std::string& shownName) {
    std::string text;
    try {
        text = eng::ReadRegularFile(path, eng::kMaxJsonFileBytes);
    } catch (const eng::JsonError& e) {
        throw ContentError(shownName + ": cannot be read (" + e.what() + ")");
    }
    try {
        return eng::ParseJson(text);
    } catch (const eng::JsonError& e) {
        throw ContentError(shownName + ": not valid JSON: " + e.what());
    }
}

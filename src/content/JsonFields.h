#pragma once
// Reads one object of a content file and turns every fault into a message that names the file and the
// field ("levels/c1_3.json: enemies[2].kind: unknown enemy kind 'zombi'"). Unknown fields are faults too,
// so a misspelt tuning value never silently falls back to a default.
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Math.h"

/// A content file that cannot be used; what() names the file and the field.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class JsonFields {
public:
    /// `path` is the object's place in the file ("enemies[2]"), empty for the top level.
    JsonFields(std::string file, const eng::Json& object, std::string path = "");

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    /// The field's full name for messages.
    std::string Where(const std::string& key) const;
    [[noreturn]] void Fail(const std::string& key, const std::string& what) const;

    bool Has(const char* key) const;
    float Float(const char* key) const;
    float Float(const char* key, float fallback) const;
    /// A number that must be above 0 (or at least 0 with allowZero).
    float Positive(const char* key, bool allowZero = false) const;
    float Positive(const char* key, float fallback, bool allowZero = false) const;
    int Int(const char* key) const;
    int Int(const char* key, int fallback) const;
    bool Bool(const char* key, bool fallback) const;
    std::string String(const char* key) const;
    std::string String(const char* key, const std::string& fallback) const;
    std::vector<std::string> Strings(const char* key) const;
    /// A point on the ground plane written as [x, z].
    eng::Vec2 Point(const char* key) const;
    /// Three numbers above 0 (x, y, z extents).
    eng::Vec3 Size3(const char* key) const;
    /// Two numbers above 0 (x, z extents).
    eng::Vec2 Size2(const char* key) const;
    JsonFields Object(const char* key) const;
    std::vector<JsonFields> Objects(const char* key) const;
    const eng::Json& Raw(const char* key) const;
    std::vector<int> Ints(const char* key) const;

    /// Fails on any field that was never asked for (allowing the ones listed).
    void RejectUnknown(std::initializer_list<const char*> alsoAllowed = {}) const;

private:
    const eng::Json& Get(const char* key) const;
    float NumberAt(const eng::Json& v, const std::string& where) const;
    std::string file_;
    const eng::Json& j_;
    std::string path_;
    mutable std::set<std::string> seen_;
};

/// Parses a whole JSON file; a missing file or a syntax error is a ContentError naming the file.
eng::Json ReadJsonFile(const std::string& path, const std::string& shownName);

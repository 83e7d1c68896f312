/*
 * Turns a SaveData record into Base64 of compact JSON and back. The Visit functions name each key
 * once with its kind, and the writers and the reader walk them as visitors, so both directions
 * share keys and order. Writing runs from ToJsonText through TextWriter to Base64, while ToJson
 * builds the same object in memory through DomWriter. Reading checks size and Base64, then
 * SaxReader passes the parser's events to a stack of frames that fill the record in place. Known
 * keys must all be present with the right type; unknown keys are skipped.
 */
#include "persistence/SaveData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Base64.h"
#include "engine/base/DateTime.h"
#include "engine/base/JsonFile.h"

namespace {

// ---- the record's keys, listed once in the stored order; writers and the reader walk these lists ----

template <class Item, class V>
void VisitItem(Item& it, V& v) {
    // A line added to one of these lists reaches the writers and the reader at once, and makes the
    // key required: ObjectFrame::End refuses stored records that lack it.
    v.Int("itemDbId", it.itemDbId);
    v.Int("itemLvl", it.itemLvl);
    v.Text("grade", it.grade);
    v.Float("power", it.power);
    v.Int("health", it.health);
    v.Float("crit", it.crit);
    v.Float("critDmg", it.critDmg);
    v.Float("dodge", it.dodge);
    v.Float("accuracy", it.accuracy);
    v.Float("armor", it.armor);
    v.Float("aoeResist", it.aoeResist);
    v.Float("penetration", it.penetration);
    // Kept as Text, so the JSON holds a quoted string here and a bare true or false is refused.
    v.Text("isNew", it.isNew);
    v.Int("stack", it.stack);
    v.Text("equippedSlot", it.equippedSlot);
}

// Craft is deduced as const for the writers and as non-const for the reader, so one list serves
// both.
template <class Craft, class V>
void VisitCraft(Craft& c, V& v) {
    v.Int("slotId", c.slotId);
    v.Text("type", c.type);
    v.Date("startTime", c.startTime);
    v.Date("endTime", c.endTime);
    v.Int("level", c.level);
    v.Text("grade", c.grade);
    v.Text("adsSpeedUpUsed", c.adsSpeedUpUsed);
    v.Int("notificationId", c.notificationId);
}

template <class Skill, class V>
void VisitSkill(Skill& s, V& v) {
    v.Int("skillDbLink", s.skillDbLink);
    v.Int("currentLevel", s.currentLevel);
}

// Function objects around the Visit templates, because a function template cannot itself be passed
// as the visit argument of List.
struct ItemVisit {
    template <class E, class V>
    void operator()(E& e, V& v) const {
        VisitItem(e, v);
    }
};
struct CraftVisit {
    template <class E, class V>
    void operator()(E& e, V& v) const {
        VisitCraft(e, v);
    }
};
struct SkillVisit {
    template <class E, class V>
    void operator()(E& e, V& v) const {
        VisitSkill(e, v);
    }
};

template <class Record, class V>
void VisitRecord(Record& r, V& v) {
    // Goes as Text and not as Date, so neither writing nor reading checks that it parses;
    // CheckPossible does that for imported records.
    v.Text("saveDate", r.saveDate);
    v.Int("gold", r.gold);
    v.Int("crystals", r.crystals);
    v.Int("healKits", r.healKits);
    v.Int("interstitialWatched", r.interstitialWatched);
    v.Int("rewardedWatched", r.rewardedWatched);
    v.Bool("isTutorialFinished", r.isTutorialFinished);
    v.Date("premiumEndTime", r.premiumEndTime);
    v.Int("maxChapter", r.maxChapter);
    v.Int("choosedHeroId", r.choosedHeroId);
    v.IntList("purchasedHeroesIds", r.purchasedHeroesIds);
    // The third argument tells a writer how to walk one element; the reader drops it and finds the
    // walk through VisitOf.
    v.List("items", r.items, ItemVisit{});
    v.List("crafts", r.crafts, CraftVisit{});
    v.List("skills", r.skills, SkillVisit{});
    v.Date("shopFreeDailyChestLastOpened", r.shopFreeDailyChestLastOpened);
    v.Date("shopFreeDailyAdsChestLastOpened", r.shopFreeDailyAdsChestLastOpened);
    v.Date("battleFreeDailyAds5CrystalsOpened", r.battleFreeDailyAds5CrystalsOpened);
    v.Date("zombie100killedOpened", r.zombie100killedOpened);
    v.Int("zombiesKilled", r.zombiesKilled);
    v.Date("watch5AdsChestOpened", r.watch5AdsChestOpened);
    v.Int("watch5AdsAdsWatched", r.watch5AdsAdsWatched);
    v.Date("daily5DaysChestOpened", r.daily5DaysChestOpened);
    v.Int("daily5DaysChestLasNumChestOpened", r.daily5DaysChestLasNumChestOpened);
    v.Bool("personalizedAdsAccepted", r.personalizedAdsAccepted);
}

// Maps a record type to its key list, so that FieldsOf and ObjectFrame can be written once for all
// four types.
template <class R>
struct VisitOf;
// Needs both overloads: FieldsOf walks a const prototype, while ObjectFrame walks the record it is
// filling.
template <>
struct VisitOf<SaveData> {
    template <class V>
    void operator()(SaveData& r, V& v) const {
        VisitRecord(r, v);
    }
    template <class V>
    void operator()(const SaveData& r, V& v) const {
        VisitRecord(r, v);
    }
};
template <>
struct VisitOf<SavedInventoryItem> : ItemVisit {};
template <>
struct VisitOf<SavedCraftItem> : CraftVisit {};
template <>
struct VisitOf<SavedSkillItem> : SkillVisit {};

// Expects a path that is not empty, or the message would open with a bare colon; RootFrame has its
// own version for that reason.
[[noreturn]] void Fail(const std::string& path, const std::string& why) {
    throw SaveRecordError(path + ": " + why);
}

// A field of the top record has an empty path, so gold stays "gold", while grade under "items[3]"
// becomes "items[3].grade".
std::string Join(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}
std::string At(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// ---- writing ----

/// The JSON object of a record, for the console and for showing a record.
class DomWriter {
public:
    // Resets the target to an empty object, which also turns the null that List appends into an
    // object. Unlike TextWriter, this writer does not check numbers, dates or text.
    explicit DomWriter(eng::Json& out) : out_(out) { out_ = eng::Json::object(); }
    void Int(const char* k, int v) { out_[k] = v; }
    void Float(const char* k, float v) { out_[k] = v; }
    void Bool(const char* k, bool v) { out_[k] = v; }
    void Text(const char* k, const std::string& v) { out_[k] = v; }
    void Date(const char* k, const std::string& v) { out_[k] = v; }
    void IntList(const char* k, const std::vector<int>& v) { out_[k] = v; }
    template <class E, class F>
    void List(const char* k, const std::vector<E>& v, F visit) {
        eng::Json arr = eng::Json::array();
        for (const E& e : v) {
            // The reference into arr holds only until the next emplace_back, so each element is
            // finished before another is added.
            DomWriter w(arr.emplace_back());
            visit(e, w);
        }
        out_[k] = std::move(arr);
    }

private:
    eng::Json& out_;
};

// Length of the valid UTF-8 sequence starting at s[i], or 0.
size_t Utf8Length(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    // Lead bytes 0x80 to 0xC1 give 0: they are continuation bytes or could only start an overlong
    // two-byte form.
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (n == 0 || c > 0xF4 || i + n > s.size()) return 0;
    // Reading the second byte is within bounds, since n is at least 2 here and i + n has been
    // checked against the size.
    unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) ||
        (c == 0xF4 && c1 > 0x8F))
        return 0;
    // Each following byte must have the form 10xxxxxx. For C3 A9, n is 2 and A9 & C0 is 80, so the
    // result is 2.
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

/// Compact JSON text written straight from the record, byte for byte what eng::Json's dump() writes for
/// ToJson(). It refuses what would not read back: floats that are not finite, text that is not UTF-8,
/// dates that do not parse.
class TextWriter {
public:
    /// parent and index name where this object sits, for messages only (built when one is needed).
    TextWriter(std::string& out, const TextWriter* parent = nullptr, const char* list = nullptr,
               size_t index = 0)
        : out_(out), parent_(parent), list_(list), index_(index) {
        // The opening brace is written here, but the closing one needs a call to End after the
        // visit; the destructor writes nothing.
        out_ += '{';
    }
    void End() { out_ += '}'; }

    void Int(const char* k, int v) {
        Key(k);
        // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room.
        char buf[16];
        out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    void Float(const char* k, float v) {
        // JSON has no notation for NaN or infinity. Throwing midway leaves out_ half written,
        // which does no harm because ToJsonText drops its local string.
        if (!std::isfinite(v)) Fail(Join(Path(), k), "is not a finite number");
        Key(k);
        AppendFloat(v);
    }
    void Bool(const char* k, bool v) {
        Key(k);
        out_ += v ? "true" : "false";
    }
    void Text(const char* k, const std::string& v) {
        Key(k);
        Quoted(v, k);
    }
    void Date(const char* k, const std::string& v) {
        if (!eng::DateTime::Parse(v)) Fail(Join(Path(), k), eng::Json(v).dump() + " is not a date and time");
        Text(k, v);
    }
    void IntList(const char* k, const std::vector<int>& v) {
        Key(k);
        out_ += '[';
        char buf[16];
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out_ += ',';
            out_.append(buf, std::to_chars(buf, buf + sizeof buf, v[i]).ptr);
        }
        out_ += ']';
    }
    template <class E, class F>
    void List(const char* k, const std::vector<E>& v, F visit) {
        Key(k);
        out_ += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out_ += ',';
            // The child keeps a pointer to this writer and to k, both of which outlive it, and
            // appends to the same string.
            TextWriter w(out_, this, k, i);
            visit(v[i], w);
            w.End();
        }
        out_ += ']';
    }

private:
    // Climbs the chain of parents: the second craft gives "crafts[1]", and a bad endTime in it is
    // reported as "crafts[1].endTime". The top writer has no parent and never reads list_.
    std::string Path() const { return parent_ ? At(Join(parent_->Path(), list_), index_) : std::string(); }
    // Puts a comma before each key but the first. The key is not escaped, so names in the Visit
    // lists must not hold quotes, backslashes or control characters.
    void Key(const char* k) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '"';
        out_.append(k);
        out_.append("\":", 2);
    }
    // A float as eng::Json writes one: its shortest round-trip text (std::to_chars), laid out as the JSON
    // library lays out a double - fixed notation from 1e-4 up to 1e15, ".0" on whole numbers, an exponent
    // otherwise ("35.0", "1.1", "1e-05").
    void AppendFloat(float v) {
        char buf[64];
        char* p = buf;
        // signbit also catches negative zero, which a test for v < 0 would miss; it comes out as
        // "-0.0". From here on v carries no sign, so the digit loop need not handle one.
        if (std::signbit(v)) {
            *p++ = '-';
            v = -v;
        }
        // Zero is written apart because the loop below drops leading zeros and would be left with
        // no digits.
        if (v == 0) {
            out_.append(buf, static_cast<size_t>(p - buf));
            out_ += "0.0";
            return;
        }
        char text[48];
        char* end = std::to_chars(text, text + sizeof text, v).ptr;
        char* e = std::find(text, end, 'e');
        // The significant digits and the power of ten of the last one.
        int len = 0, exp10 = 0, afterPoint = -1;
        // Collects the digits without point or leading zeros and counts the places after the
        // point. "12.5" gives 125 with afterPoint 1, and "0.05" gives 5 with afterPoint 2.
        for (const char* q = text; q < e; ++q) {
            if (*q == '.') {
                afterPoint = 0;
                continue;
            }
            if (afterPoint >= 0) ++afterPoint;
            if (len == 0 && *q == '0') continue;
            p[len++] = *q;
        }
        // from_chars accepts a minus but not a plus, so a plus is stepped over: "1e-05" gives -5
        // and "1e+20" gives 20.
        if (e != end) std::from_chars(e + 1 + (e[1] == '+'), end, exp10);
        // Moves the exponent from the point to the last digit: 12.5 is 125 with exp10 -1.
        // afterPoint is still -1 when the text had no point, hence the test.
        exp10 -= afterPoint > 0 ? afterPoint : 0;
        // Trailing zeros move into the exponent: "100" becomes the digit 1 with exp10 2, which is
        // laid out as "100.0".
        while (len > 1 && p[len - 1] == '0') {
            --len;
            ++exp10;
        }
        // Lays the digits out in place, after any sign, and returns the new end. This lives in the
        // library's detail namespace, so an upgrade of nlohmann may change it; compare the output
        // with dump() then.
        p = nlohmann::detail::dtoa_impl::format_buffer(p, len, exp10, -4, 15);
        out_.append(buf, static_cast<size_t>(p - buf));
    }
    void Quoted(std::string_view s, const char* k) {
        static const char* kHex = "0123456789abcdef";
        out_ += '"';
        for (size_t i = 0; i < s.size();) {
            // Plain characters go in runs.
            size_t run = i;
            while (run < s.size() && static_cast<unsigned char>(s[run]) >= 0x20 &&
                   static_cast<unsigned char>(s[run]) < 0x80 && s[run] != '"' && s[run] != '\\')
                ++run;
            // After a run the loop starts over, so the code below meets only a quote, a backslash,
            // a control character or a byte from 0x80 up.
            if (run > i) {
                out_.append(s.data() + i, run - i);
                i = run;
                continue;
            }
            unsigned char c = static_cast<unsigned char>(s[i]);
            size_t n = Utf8Length(s, i);
            if (n == 0) Fail(Join(Path(), k), "is not UTF-8 text");
            if (n > 1) {
                out_.append(s.data() + i, n);
            } else if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += static_cast<char>(c);
            } else if (c < 0x20) {
                switch (c) {
                    case '\b':
                        out_ += "\\b";
                        break;
                    case '\t':
                        out_ += "\\t";
                        break;
                    case '\n':
                        out_ += "\\n";
                        break;
                    case '\f':
                        out_ += "\\f";
                        break;
                    case '\r':
                        out_ += "\\r";
                        break;
                    default:
                        out_ += "\\u00";
                        out_ += kHex[c >> 4];
                        out_ += kHex[c & 15];
                }
            } else {
                out_ += static_cast<char>(c);
            }
            i += n;
        }
        out_ += '"';
    }

    std::string& out_;
    const TextWriter* parent_;
    const char* list_;
    size_t index_;
    // Each nested writer has its own flag, so the first key of every object goes without a comma.
    bool first_ = true;
};

// ---- reading: the JSON is parsed as a stream of events straight into the record ----

enum class Kind { Int, Float, Bool, Text, Date, IntList, List };

const char* Expected(Kind k) {
    switch (k) {
        case Kind::Int:
            return "a whole number";
        case Kind::Float:
            return "a number";
        case Kind::Bool:
            return "true or false";
        // A date is text in the JSON too; text that does not parse as a date gets its own message
        // in StoreScalar::Date.
        case Kind::Text:
        case Kind::Date:
            return "text";
        case Kind::IntList:
            return "a list of whole numbers";
        case Kind::List:
            return "a list";
    }
    return "";
}

// A short form of a bad value for a message, so a huge string does not flood the log.
std::string Shown(const eng::Json& j) {
    // The replace handler puts a substitute character for bytes that are not UTF-8, where the
    // default would throw while a message is being built.
    std::string s = j.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
    // 45 characters plus the three dots make 48, the length up to which a value is shown whole.
    if (s.size() > 48) s = s.substr(0, 45) + "...";
    return s;
}

/// One scalar of the stream.
struct Scalar {
    // Tells which one of the members below holds the value; the others keep their defaults.
    enum class Type { Null, Bool, Int, Uint, Float, Text } type = Type::Null;
    bool b = false;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0;
    // Points at the parser's own string, so it is good only during the event that delivered it.
    // StoreScalar::Text moves the content out.
    std::string* s = nullptr;

    eng::Json AsJson() const {
        switch (type) {
            case Type::Null:
                return nullptr;
            case Type::Bool:
                return b;
            case Type::Int:
                return i;
            case Type::Uint:
                return u;
            case Type::Float:
                return d;
            case Type::Text:
                return *s;
        }
        return nullptr;
    }
    std::string Described() const {
        // Marks text as such, so a quoted number reads as: text "12", and is not mistaken for the
        // number 12.
        if (type == Type::Text) return "text " + Shown(*s);
        return Shown(AsJson());
    }
};

/// path() names the value in a message; it is only called for one.
template <class PathFn>
int ToInt(const Scalar& v, PathFn path) {
    // The parser reports negative whole numbers as Int and the others as Uint, so both need a
    // range check. 3000000000 arrives as Uint, exceeds 2147483647 and is out of range, while 5.0
    // arrives as Float and is not taken as a whole number at all.
    constexpr std::int64_t kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    if (v.type == Scalar::Type::Int && v.i >= kMin && v.i <= kMax) return static_cast<int>(v.i);
    if (v.type == Scalar::Type::Uint && v.u <= static_cast<std::uint64_t>(kMax)) return static_cast<int>(v.u);
    if (v.type == Scalar::Type::Int || v.type == Scalar::Type::Uint)
        Fail(path(), Shown(v.AsJson()) + " is out of range");
    Fail(path(), std::string("expected a whole number, got ") + v.Described());
}

/// Where the stream's next value goes: a record object, a list, or something to skip.
class Frame {
public:
    /// Under parent: as its key (a list of a record) or as its index-th element (key null).
    Frame(const Frame* parent, const char* key, size_t index) : parent_(parent), key_(key), index_(index) {}
    virtual ~Frame() = default;
    // Does nothing by default, which is what SkipFrame relies on for the keys inside a skipped
    // object.
    virtual void Key(std::string& /*k*/) {}
    virtual void Value(const Scalar& v) = 0;
    // Returns the frame that receives everything up to the matching closing bracket; SaxReader
    // pushes it on its stack. A frame that cannot hold such a value throws instead.
    virtual std::unique_ptr<Frame> StartObject() = 0;
    virtual std::unique_ptr<Frame> StartArray() = 0;
    /// The closing bracket.
    virtual void End() {}
    /// Where this value sits ("items[3]"), for messages; built only when one is needed.
    std::string Path() const {
        // A frame without a parent has an empty path, so the fields of the top record are named
        // without a prefix.
        if (!parent_) return "";
        return key_ ? Join(parent_->Path(), key_) : At(parent_->Path(), index_);
    }

private:
    // A parent lies lower on SaxReader's stack and so outlives its children. The frames are held
    // by unique_ptr, so the pointer stays good when the stack's vector grows.
    const Frame* parent_;
    const char* key_;
    size_t index_;
};

/// Unknown keys are ignored, whatever their value holds.
class SkipFrame : public Frame {
public:
    SkipFrame() : Frame(nullptr, nullptr, 0) {}
    void Value(const Scalar&) override {}
    // Every nested level gets a frame of its own, because each closing bracket pops exactly one.
    std::unique_ptr<Frame> StartObject() override { return std::make_unique<SkipFrame>(); }
    std::unique_ptr<Frame> StartArray() override { return std::make_unique<SkipFrame>(); }
};

class IntListFrame : public Frame {
public:
    IntListFrame(std::vector<int>& out, const Frame* parent, const char* key)
        : Frame(parent, key, 0), out_(out) {
        // When a key occurs twice, the second list replaces the first instead of adding to it.
        out_.clear();
    }
    void Value(const Scalar& v) override {
        // ToInt runs before the push, so out_.size() is still the index of the value being read.
        out_.push_back(ToInt(v, [&] { return At(Path(), out_.size()); }));
    }
    std::unique_ptr<Frame> StartObject() override {
        Fail(At(Path(), out_.size()), "expected a whole number, got an object");
    }
    std::unique_ptr<Frame> StartArray() override {
        Fail(At(Path(), out_.size()), "expected a whole number, got a list");
    }

private:
    std::vector<int>& out_;
};

// Declared ahead because ListFrame creates ObjectFrames, and an ObjectFrame opens ListFrames
// through OpenList.
template <class R>
class ObjectFrame;

template <class E>
class ListFrame : public Frame {
public:
    ListFrame(std::vector<E>& out, const Frame* parent, const char* key) : Frame(parent, key, 0), out_(out) {
        out_.clear();
    }
    void Value(const Scalar& v) override {
        Fail(At(Path(), out_.size()), std::string("expected an object, got ") + v.Described());
    }
    std::unique_ptr<Frame> StartObject() override {
        // Taken before emplace_back, as the order in which the arguments of the call are evaluated
        // is not fixed.
        size_t index = out_.size();
        // The child fills the new element through a reference. The list cannot grow while that is
        // in use, since the next element starts only after this object's frame has been popped.
        return std::make_unique<ObjectFrame<E>>(out_.emplace_back(), this, index);
    }
    std::unique_ptr<Frame> StartArray() override {
        Fail(At(Path(), out_.size()), "expected an object, got a list");
    }

private:
    std::vector<E>& out_;
};

/// The names and kinds of a record type's keys, in order.
struct Field {
    const char* name;
    Kind kind;
};
// Looks only at key and kind; the values passed in are ignored, so walking a default-made record
// is enough.
class FieldLister {
public:
    std::vector<Field> fields;
    void Int(const char* k, const int&) { fields.push_back({k, Kind::Int}); }
    void Float(const char* k, const float&) { fields.push_back({k, Kind::Float}); }
    void Bool(const char* k, const bool&) { fields.push_back({k, Kind::Bool}); }
    void Text(const char* k, const std::string&) { fields.push_back({k, Kind::Text}); }
    void Date(const char* k, const std::string&) { fields.push_back({k, Kind::Date}); }
    void IntList(const char* k, const std::vector<int>&) { fields.push_back({k, Kind::IntList}); }
    template <class E, class F>
    void List(const char* k, const std::vector<E>&, F) {
        fields.push_back({k, Kind::List});
    }
};

template <class R>
const std::vector<Field>& FieldsOf() {
    // Built on first use, once per record type; C++ makes that initialisation hold even when two
    // threads arrive together. The names are string literals, so the pointers stay good.
    static const std::vector<Field> fields = [] {
        FieldLister l;
        const R prototype{};
        VisitOf<R>{}(prototype, l);
        return l.fields;
    }();
    return fields;
}

/// Runs `act` on the index-th field of a record (the visit lists the fields in order).
template <class Act>
class AtIndex {
public:
    // Good for one visit only, because the count of fields seen is never reset.
    AtIndex(int index, Act& act) : index_(index), act_(act) {}
    void Int(const char* k, int& v) {
        if (Hit()) act_.Int(k, v);
    }
    void Float(const char* k, float& v) {
        if (Hit()) act_.Float(k, v);
    }
    void Bool(const char* k, bool& v) {
        if (Hit()) act_.Bool(k, v);
    }
    void Text(const char* k, std::string& v) {
        if (Hit()) act_.Text(k, v);
    }
    void Date(const char* k, std::string& v) {
        if (Hit()) act_.Date(k, v);
    }
    void IntList(const char* k, std::vector<int>& v) {
        if (Hit()) act_.IntList(k, v);
    }
    template <class E, class F>
    void List(const char* k, std::vector<E>& v, F) {
        if (Hit()) act_.List(k, v);
    }

private:
    // Must be called exactly once per field, matching or not, since it also does the counting.
    // With index_ 2, the third call is the one that returns true.
    bool Hit() { return seen_++ == index_; }
    int index_, seen_ = 0;
    Act& act_;
};

/// A scalar arriving for a field: checked against the field's type, then stored.
class StoreScalar {
public:
    StoreScalar(const Scalar& v, const Frame& at) : v_(v), at_(at) {}
    void Int(const char* k, int& out) {
        // The path is put together inside the lambda, so a value that fits costs no string work.
        out = ToInt(v_, [&] { return Join(at_.Path(), k); });
    }
    void Float(const char* k, float& out) {
        if (v_.type != Scalar::Type::Int && v_.type != Scalar::Type::Uint && v_.type != Scalar::Type::Float)
            Wrong(k, Kind::Float);
        double d = v_.type == Scalar::Type::Int    ? static_cast<double>(v_.i)
                   : v_.type == Scalar::Type::Uint ? static_cast<double>(v_.u)
                                                   : v_.d;
        // Anything that rounds to the largest float is in range (that float prints as 3.4028235e+38).
        constexpr double kMax = std::numeric_limits<float>::max();
        // Floats next to the largest one lie 2^104 apart, so a number less than 2^103 above it
        // still rounds down to it. From that midpoint on it would round to infinity and is
        // refused.
        if (!std::isfinite(d) || std::fabs(d) >= kMax + std::ldexp(1.0, 103))
            Fail(Join(at_.Path(), k), Shown(v_.AsJson()) + " is out of range");
        // 3.4028235e+38 read as a double is slightly above the largest float, and casting such a
        // value is undefined in C++; the clamp brings it down to kMax first.
        out = static_cast<float>(std::clamp(d, -kMax, kMax));
    }
    void Bool(const char* k, bool& out) {
        if (v_.type != Scalar::Type::Bool) Wrong(k, Kind::Bool);
        out = v_.b;
    }
    void Text(const char* k, std::string& out) {
        if (v_.type != Scalar::Type::Text) Wrong(k, Kind::Text);
        // Moves the text instead of copying it, so v_ must not be read for its text afterwards.
        out = std::move(*v_.s);
    }
    void Date(const char* k, std::string& out) {
        // The text has been moved into out by now, so the check and the message both use out.
        Text(k, out);
        if (!eng::DateTime::Parse(out))
            Fail(Join(at_.Path(), k),
                 Shown(eng::Json(out)) + " is not a date and time like \"1/31/2026 9:05:00 PM\"");
    }
    // A scalar never fits a list field; null is refused here too, as it is for every other kind.
    void IntList(const char* k, std::vector<int>&) { Wrong(k, Kind::IntList); }
    template <class E>
    void List(const char* k, std::vector<E>&) {
        Wrong(k, Kind::List);
    }

private:
    [[noreturn]] void Wrong(const char* k, Kind kind) {
        Fail(Join(at_.Path(), k), std::string("expected ") + Expected(kind) + ", got " + v_.Described());
    }
    const Scalar& v_;
    const Frame& at_;
};

/// A list opening for a field: a frame for its elements, or the type error.
class OpenList {
public:
    explicit OpenList(const Frame& at) : at_(at) {}
    // Set once Apply returns, since the visitors for scalar fields throw instead.
    std::unique_ptr<Frame> frame;
    void Int(const char* k, int&) { Wrong(k, Kind::Int); }
    void Float(const char* k, float&) { Wrong(k, Kind::Float); }
    void Bool(const char* k, bool&) { Wrong(k, Kind::Bool); }
    void Text(const char* k, std::string&) { Wrong(k, Kind::Text); }
    void Date(const char* k, std::string&) { Wrong(k, Kind::Date); }
    void IntList(const char* k, std::vector<int>& v) { frame = std::make_unique<IntListFrame>(v, &at_, k); }
    template <class E>
    void List(const char* k, std::vector<E>& v) {
        frame = std::make_unique<ListFrame<E>>(v, &at_, k);
    }

private:
    [[noreturn]] void Wrong(const char* k, Kind kind) {
        Fail(Join(at_.Path(), k), std::string("expected ") + Expected(kind) + ", got a list");
    }
    const Frame& at_;
};

template <class R>
class ObjectFrame : public Frame {
public:
    ObjectFrame(R& out, const Frame* parent, size_t index) : Frame(parent, nullptr, index), out_(out) {}

    void Key(std::string& k) override {
        const auto& fields = FieldsOf<R>();
        // Records are written in key order, so the next key is almost always the next field.
        int n = static_cast<int>(fields.size());
        // Stays -1 when no name matches, which makes the coming value, object or list be skipped.
        field_ = -1;
        for (int step = 0; step < n; ++step) {
            // Starts at the field after the last match and wraps round. Keys in stored order match
            // at the first comparison, while keys in another order are still found, after a longer
            // search.
            int i = (next_ + step) % n;
            if (k == fields[static_cast<size_t>(i)].name) {
                field_ = i;
                next_ = i + 1;
                // One bit per field, so a record type can have at most 64 keys; SaveData has 24.
                seen_ |= std::uint64_t{1} << i;
                break;
            }
        }
    }
    void Value(const Scalar& v) override {
        if (field_ < 0) return;
        StoreScalar store(v, *this);
        Apply(store);
    }
    std::unique_ptr<Frame> StartObject() override {
        // No known field holds a bare object, as objects occur only as list elements; one is
        // accepted solely under an unknown key.
        if (field_ < 0) return std::make_unique<SkipFrame>();
        const Field& f = FieldsOf<R>()[static_cast<size_t>(field_)];
        Fail(Join(Path(), f.name), std::string("expected ") + Expected(f.kind) + ", got an object");
    }
    std::unique_ptr<Frame> StartArray() override {
        if (field_ < 0) return std::make_unique<SkipFrame>();
        OpenList open(*this);
        Apply(open);
        return std::move(open.frame);
    }
    void End() override {
        const auto& fields = FieldsOf<R>();
        // Reports the first absent key in stored order. A key counts as seen once it was named,
        // and a wrong value would have thrown before this point.
        for (size_t i = 0; i < fields.size(); ++i)
            if (!(seen_ >> i & 1)) Fail(Join(Path(), fields[i].name), "missing");
    }

private:
    template <class Act>
    void Apply(Act& act) {
        // Walks the whole key list for each value, and AtIndex lets only the field_-th call
        // through to act.
        AtIndex<Act> at(field_, act);
        VisitOf<R>{}(out_, at);
    }
    R& out_;
    int field_ = -1;
    int next_ = 0;
    std::uint64_t seen_ = 0;
};

/// The whole document: exactly one object at the top.
class RootFrame : public Frame {
public:
    explicit RootFrame(SaveData& out) : Frame(nullptr, nullptr, 0), out_(out) {}
    void Value(const Scalar& v) override { Fail("the record is not a JSON object but " + v.Described()); }
    std::unique_ptr<Frame> StartObject() override {
        // Passes no parent, so that paths start at the record's own fields.
        return std::make_unique<ObjectFrame<SaveData>>(out_, nullptr, 0);
    }
    std::unique_ptr<Frame> StartArray() override { Fail("the record is not a JSON object but a list"); }

private:
    // Hides the two-argument Fail inside this class, because there is no field to name yet.
    [[noreturn]] static void Fail(const std::string& why) { throw SaveRecordError(why); }
    SaveData& out_;
};

/// Drives the frames from nlohmann's event parser; every refusal is a SaveRecordError.
class SaxReader {
public:
    // The root frame stays at the bottom, so back() is valid for every event. The names and
    // signatures of the methods below are fixed by nlohmann's SAX interface; they return true to
    // go on, and a refusal leaves by exception.
    explicit SaxReader(SaveData& out) { stack_.push_back(std::make_unique<RootFrame>(out)); }

    bool null() { return Scalar1(Scalar{}); }
    bool boolean(bool b) {
        Scalar v;
        v.type = Scalar::Type::Bool;
        v.b = b;
        return Scalar1(v);
    }
    bool number_integer(std::int64_t i) {
        Scalar v;
        v.type = Scalar::Type::Int;
        v.i = i;
        return Scalar1(v);
    }
    bool number_unsigned(std::uint64_t u) {
        Scalar v;
        v.type = Scalar::Type::Uint;
        v.u = u;
        return Scalar1(v);
    }
    bool number_float(double d, const std::string&) {
        Scalar v;
        v.type = Scalar::Type::Float;
        v.d = d;
        return Scalar1(v);
    }
    bool string(std::string& s) {
        Scalar v;
        v.type = Scalar::Type::Text;
        v.s = &s;
        return Scalar1(v);
    }
    // JSON text holds no binary values; the method exists because the interface asks for it.
    bool binary(eng::Json::binary_t&) { return Scalar1(Scalar{}); }
    bool start_object(std::size_t) {
        Deeper();
        // The current frame decides first what the new object is, and only then is the child
        // pushed above it.
        stack_.push_back(stack_.back()->StartObject());
        return true;
    }
    bool key(std::string& k) {
        stack_.back()->Key(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) {
        Deeper();
        stack_.push_back(stack_.back()->StartArray());
        return true;
    }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw SaveRecordError("the record is not valid JSON: " + what);
    }

private:
    // Unknown keys may hold anything, but nothing nested without end.
    void Deeper() const {
        // The root frame counts as one, so the size equals the depth that the bracket now opening
        // would have.
        if (stack_.size() > static_cast<size_t>(eng::kMaxJsonDepth))
            throw SaveRecordError("the record is nested deeper than " + std::to_string(eng::kMaxJsonDepth) +
                                  " levels");
    }
    bool Scalar1(const Scalar& v) {
        stack_.back()->Value(v);
        return true;
    }
    bool Close() {
        // End has to come before the pop: it checks for missing keys and needs the frame alive.
        stack_.back()->End();
        stack_.pop_back();
        return true;
    }
    std::vector<std::unique_ptr<Frame>> stack_;
};

std::string_view Checked(std::string_view stored) {
    if (stored.empty()) throw SaveRecordError("the record is empty");
    // Measures the Base64 text, so an oversized value is refused before anything is decoded.
    if (stored.size() > SaveData::kMaxStoredBytes)
        throw SaveRecordError("the record is too large (" + std::to_string(stored.size()) +
                              " bytes, at most " + std::to_string(SaveData::kMaxStoredBytes) + ")");
    return stored;
}

std::string Base64Text(std::string_view stored) {
    std::optional<std::string> text = eng::Base64::Decode(Checked(stored));
    if (!text) throw SaveRecordError("the record is not Base64 text");
    return std::move(*text);
}

}  // namespace

eng::Json SaveData::ToJson() const {
    eng::Json j;
    DomWriter w(j);
    VisitRecord(*this, w);
    return j;
}

std::string SaveData::ToJsonText() const {
    std::string out;
    // Only an estimate to save reallocations; the string grows if it falls short. Ten items and
    // two crafts reserve 1024 + 2600 + 400 = 4024 bytes.
    out.reserve(1024 + items.size() * 260 + crafts.size() * 200);
    TextWriter w(out);
    VisitRecord(*this, w);
    w.End();
    return out;
}

std::string SaveData::Encode() const {
    // Inherits the refusals of TextWriter, so a record with a bad date or number throws here and
    // yields no text.
    return eng::Base64::Encode(ToJsonText());
}

SaveData SaveData::FromJson(const eng::Json& j) {
    std::string text;
    try {
        // Goes through text so that a JSON object passes the same reader and checks as a stored
        // record. dump() writes a number that is not finite as null, which the reader then
        // refuses.
        text = j.dump();
    } catch (const eng::Json::exception&) {
        throw SaveRecordError("the record holds text that is not UTF-8");
    }
    return FromJsonText(text);
}

SaveData SaveData::FromJsonText(std::string_view text) {
    // Filled as a local, so a failure halfway never hands the caller a partly read record.
    SaveData d;
    SaxReader reader(d);
    // The returned flag can be ignored: no callback returns false, and parse_error throws.
    eng::Json::sax_parse(text, &reader);
    return d;
}

eng::Json SaveData::DecodeJson(std::string_view stored) {
    std::string text = Base64Text(stored);
    try {
        // Checks the syntax only. Wrong types or missing keys do not show here, which lets a
        // record that would not load still be displayed.
        return eng::ParseJson(text);
    } catch (const eng::JsonError&) {
        FromJsonText(text);  // throws the parse error, worded as for loading
        // Reached only when the stream reader accepts text that ParseJson refused.
        throw SaveRecordError("the record is not valid JSON");
    }
}

SaveData SaveData::Decode(std::string_view stored) {
    return FromJsonText(Base64Text(stored));
}

// nlohmann finds these overloads by argument type, so a record or a part of one can be assigned
// straight to a JSON value.
void to_json(eng::Json& j, const SavedInventoryItem& v) {
    DomWriter w(j);
    VisitItem(v, w);
}
void to_json(eng::Json& j, const SavedCraftItem& v) {
    DomWriter w(j);
    VisitCraft(v, w);
}
void to_json(eng::Json& j, const SavedSkillItem& v) {
    DomWriter w(j);
    VisitSkill(v, w);
}
void to_json(eng::Json& j, const SaveData& v) {
    j = v.ToJson();
}

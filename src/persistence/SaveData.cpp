#include "persistence/SaveData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Base64.h"
#include "engine/DateTime.h"

namespace {

// Each record's keys are listed once, in the stored order; the writer and the reader both walk the list.
template <class Item, class V>
void VisitItem(Item& it, V& v) {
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
    v.Text("isNew", it.isNew);
    v.Int("stack", it.stack);
    v.Text("equippedSlot", it.equippedSlot);
}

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

template <class Record, class V>
void VisitRecord(Record& r, V& v) {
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
    v.List("items", r.items, [](auto& e, auto& ev) { VisitItem(e, ev); });
    v.List("crafts", r.crafts, [](auto& e, auto& ev) { VisitCraft(e, ev); });
    v.List("skills", r.skills, [](auto& e, auto& ev) { VisitSkill(e, ev); });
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

class Writer {
public:
    explicit Writer(eng::Json& out) : out_(out) { out_ = eng::Json::object(); }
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
            eng::Json& obj = arr.emplace_back();
            Writer w(obj);
            visit(e, w);
        }
        out_[k] = std::move(arr);
    }

private:
    eng::Json& out_;
};

// A short form of a bad value for a message, so a huge string does not flood the log.
std::string Shown(const eng::Json& j) {
    std::string s = j.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
    if (s.size() > 48) s = s.substr(0, 45) + "...";
    return s;
}

std::string TypeName(const eng::Json& j) {
    if (j.is_string()) return "text " + Shown(j);
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    if (j.is_null()) return "null";
    if (j.is_array()) return "a list";
    if (j.is_object()) return "an object";
    return Shown(j);
}

class Reader {
public:
    Reader(const eng::Json& in, std::string path) : in_(in), path_(std::move(path)) {}

    void Int(const char* k, int& out) { out = ToInt(At(k), Path(k)); }
    void Float(const char* k, float& out) {
        const eng::Json& j = At(k);
        if (!j.is_number()) Fail(Path(k), "expected a number, got " + TypeName(j));
        // Anything that rounds to the largest float is in range (that float itself prints as 3.4028235e+38).
        constexpr double kMax = std::numeric_limits<float>::max();
        const double limit = kMax + std::ldexp(1.0, 103);
        double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) >= limit) Fail(Path(k), Shown(j) + " is out of range");
        out = static_cast<float>(std::clamp(d, -kMax, kMax));
    }
    void Bool(const char* k, bool& out) {
        const eng::Json& j = At(k);
        if (!j.is_boolean()) Fail(Path(k), "expected true or false, got " + TypeName(j));
        out = j.get<bool>();
    }
    void Text(const char* k, std::string& out) {
        const eng::Json& j = At(k);
        if (!j.is_string()) Fail(Path(k), "expected text, got " + TypeName(j));
        out = j.get<std::string>();
    }
    void Date(const char* k, std::string& out) {
        Text(k, out);
        if (!eng::DateTime::Parse(out))
            Fail(Path(k), Shown(eng::Json(out)) + " is not a date and time like \"1/31/2026 9:05:00 PM\"");
    }
    void IntList(const char* k, std::vector<int>& out) {
        const eng::Json& j = At(k);
        if (!j.is_array()) Fail(Path(k), "expected a list of whole numbers, got " + TypeName(j));
        out.clear();
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            out.push_back(ToInt(j[i], Path(k) + "[" + std::to_string(i) + "]"));
    }
    template <class E, class F>
    void List(const char* k, std::vector<E>& out, F visit) {
        const eng::Json& j = At(k);
        if (!j.is_array()) Fail(Path(k), "expected a list, got " + TypeName(j));
        out.clear();
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string p = Path(k) + "[" + std::to_string(i) + "]";
            if (!j[i].is_object()) Fail(p, "expected an object, got " + TypeName(j[i]));
            Reader r(j[i], p);
            visit(out.emplace_back(), r);
        }
    }

private:
    [[noreturn]] static void Fail(const std::string& path, const std::string& why) {
        throw SaveRecordError(path + ": " + why);
    }
    std::string Path(const char* k) const { return path_.empty() ? std::string(k) : path_ + "." + k; }
    const eng::Json& At(const char* k) {
        // Records are written in key order, so the next key is almost always where the cursor stands.
        const auto& obj = in_.get_ref<const eng::Json::object_t&>();
        if (cursor_ < obj.size()) {
            const auto& entry = *(obj.begin() + static_cast<std::ptrdiff_t>(cursor_));
            if (entry.first == k) {
                ++cursor_;
                return entry.second;
            }
        }
        auto it = in_.find(k);
        if (it == in_.end()) Fail(Path(k), "missing");
        return *it;
    }
    static int ToInt(const eng::Json& j, const std::string& path) {
        if (j.is_number_unsigned()) {
            if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                Fail(path, Shown(j) + " is out of range");
            return static_cast<int>(j.get<std::uint64_t>());
        }
        if (j.is_number_integer()) {
            std::int64_t v = j.get<std::int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                Fail(path, Shown(j) + " is out of range");
            return static_cast<int>(v);
        }
        if (j.is_number()) Fail(path, "expected a whole number, got " + Shown(j));
        Fail(path, "expected a whole number, got " + TypeName(j));
    }

    const eng::Json& in_;
    std::string path_;
    size_t cursor_ = 0;
};

eng::Json ParseJson(std::string_view text) {
    try {
        return eng::Json::parse(text);
    } catch (const eng::Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw SaveRecordError("the record is not valid JSON: " + what);
    }
}

}  // namespace

eng::Json SaveData::ToJson() const {
    eng::Json j;
    Writer w(j);
    VisitRecord(*this, w);
    return j;
}

std::string SaveData::ToJsonText() const {
    return ToJson().dump();
}

std::string SaveData::Encode() const {
    return eng::Base64::Encode(ToJsonText());
}

SaveData SaveData::FromJson(const eng::Json& j) {
    if (!j.is_object()) throw SaveRecordError("the record is not a JSON object but " + TypeName(j));
    SaveData d;
    Reader r(j, "");
    VisitRecord(d, r);
    return d;
}

SaveData SaveData::FromJsonText(std::string_view text) {
    return FromJson(ParseJson(text));
}

eng::Json SaveData::DecodeJson(std::string_view stored) {
    if (stored.empty()) throw SaveRecordError("the record is empty");
    if (stored.size() > kMaxStoredBytes)
        throw SaveRecordError("the record is too large (" + std::to_string(stored.size()) +
                              " bytes, at most " + std::to_string(kMaxStoredBytes) + ")");
    std::optional<std::string> text = eng::Base64::Decode(stored);
    if (!text) throw SaveRecordError("the record is not Base64 text");
    return ParseJson(*text);
}

SaveData SaveData::Decode(std::string_view stored) {
    return FromJson(DecodeJson(stored));
}

void to_json(eng::Json& j, const SavedInventoryItem& v) {
    Writer w(j);
    VisitItem(v, w);
}
void to_json(eng::Json& j, const SavedCraftItem& v) {
    Writer w(j);
    VisitCraft(v, w);
}
void to_json(eng::Json& j, const SavedSkillItem& v) {
    Writer w(j);
    VisitSkill(v, w);
}
void to_json(eng::Json& j, const SaveData& v) {
    j = v.ToJson();
}

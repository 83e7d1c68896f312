/*
 * Runs console lines against a registry of commands and classes. A line is split into tokens; the
 * first picks a command or a Class.member, and for a member the rest become JSON arguments for the
 * getter, setter or operation stored under its name. A dotted path first walks from object to
 * object through links, pointing each class it reaches at the linked object for that step.
 * Failures travel as exceptions up to the one place that turns a result into text, where they
 * become an error line. Classes and commands must be registered before a line can use them.
 */
#include "engine/console/Console.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <typeindex>

#include "engine/base/JsonFile.h"

namespace eng {

// Defined here because destroying the map of unique_ptr<Class> needs the complete Class, which
// Console itself only forward-declares.
Console::Console() = default;
Console::~Console() = default;

Console& Console::Global() {
    // Built on the first call, so code that registers during static initialisation finds it ready
    // whatever the order of the source files.
    static Console c;
    return c;
}

// Attaches to lastOp_, so it must follow the Op call it restricts; repeated calls add limits, and
// an argument has to pass each one.
Console::Class& Console::Class::Within(std::size_t index, double lo, double hi) {
    limits_[lastOp_].push_back({index, lo, hi, {}});
    return *this;
}

Console::Class& Console::Class::OneOf(std::size_t index, std::vector<std::string> words) {
    limits_[lastOp_].push_back({index, 0, 0, std::move(words)});
    return *this;
}

// Runs before any argument is converted. A missing argument, or a non-number under a numeric
// limit, passes here and is left to the invoker to judge.
void Console::Class::CheckLimits(const std::string& op, const std::vector<Json>& args) const {
    auto it = limits_.find(op);
    if (it == limits_.end()) return;
    // Arguments count after the instance, when the instance is passed first.
    const size_t skip = takesInstance_.count(op) ? 1 : 0;
    // Whole values print without a fraction, 5.0 as 5, while 0.5 stays 0.5; the 1e15 bound keeps
    // the cast within long long.
    auto text = [](double v) {
        return v == std::floor(v) && std::fabs(v) < 1e15 ? std::to_string(static_cast<long long>(v))
                                                         : Json(v).dump();
    };
    for (const Limit& l : it->second) {
        size_t i = l.index + skip;
        if (i >= args.size()) continue;
        if (!l.words.empty()) {
            // A bare 3 was parsed into a number, so it is dumped back to text to compare with the
            // words.
            const std::string text = args[i].is_string() ? args[i].get<std::string>() : args[i].dump();
            if (std::find(l.words.begin(), l.words.end(), text) != l.words.end()) continue;
            std::string list;
            for (const auto& w : l.words) list += (list.empty() ? "" : ", ") + w;
            throw ConsoleError(name_ + "." + op + ": argument " + std::to_string(l.index + 1) +
                               " is one of " + list + ", not " + console_detail::Shown(args[i]));
        }
        if (!args[i].is_number()) continue;
        double v = args[i].get<double>();
        // The negated test also refuses NaN, which fails both comparisons.
        if (!(v >= l.lo && v <= l.hi))
            throw ConsoleError(name_ + "." + op + ": argument " + std::to_string(l.index + 1) +
                               " must lie between " + text(l.lo) + " and " + text(l.hi) + ", got " +
                               console_detail::Shown(args[i]));
    }
}

Console::Class& Console::Static(const std::string& name) {
    auto& slot = classes_[name];
    // Asking again for a name returns the same Class. The unique_ptr keeps its address fixed,
    // which the stored lambdas need because they capture this.
    if (!slot) slot = std::make_unique<Class>(*this, name);
    return *slot;
}

std::map<std::string, std::vector<ParamKind>> Console::Operations() const {
    std::map<std::string, std::vector<ParamKind>> out;
    for (const auto& [className, cls] : classes_)
        for (const auto& [op, params] : cls->params_) out[className + "." + op] = params;
    return out;
}

void Console::AddCommand(const std::string& name, Command fn) {
    commands_[name] = std::move(fn);
}

Json Console::Help(const std::string& className) const {
    if (className.empty()) {
        Json commands = Json::array(), classes = Json::array();
        for (const auto& [name, fn] : commands_) commands.push_back(name);
        for (const auto& [name, cls] : classes_) classes.push_back(name);
        return Json{{"commands", commands}, {"classes", classes}};
    }
    auto k = classes_.find(className);
    if (k == classes_.end()) throw ConsoleError("unknown class: " + className);
    Json fields = Json::array(), ops = Json::array();
    for (const auto& [name, f] : k->second->fields_) fields.push_back(name);
    for (const auto& [name, o] : k->second->ops_) ops.push_back(name);
    return Json{{"class", className}, {"fields", fields}, {"operations", ops}};
}

// The first character decides how a token ends. A quote or bracket runs to its match, so [1, "]"]
// is one token despite the space and the quoted bracket; any other start runs to the next
// whitespace. Quotes stay in the token for the JSON parser.
std::vector<std::string> Console::Tokenize(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0, n = text.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= n) break;
        size_t start = i;
        if (text[i] == '"' || text[i] == '[' || text[i] == '{') {
            int depth = 0;
            bool inStr = false;
            for (; i < n; ++i) {
                char ch = text[i];
                if (inStr) {
                    // Steps over the escaped character, so that \" does not end the string.
                    if (ch == '\\')
                        ++i;
                    else if (ch == '"') {
                        inStr = false;
                        if (depth == 0) {
                            ++i;
                            break;
                        }
                    }
                } else if (ch == '"') {
                    inStr = true;
                } else if (ch == '[' || ch == '{') {
                    ++depth;
                } else if (ch == ']' || ch == '}') {
                    // Both bracket kinds share one counter, so [1} also ends here; ParseToken
                    // cannot parse it and passes it on as a string.
                    if (--depth == 0) {
                        ++i;
                        break;
                    }
                }
            }
            if (inStr || depth > 0) throw ConsoleError("unterminated argument: " + text.substr(start));
        } else {
            while (i < n && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        }
        out.push_back(text.substr(start, i - start));
    }
    return out;
}

std::string console_detail::Shown(const Json& j) {
    // The replace handler substitutes bytes that are not valid UTF-8, where the default would
    // throw while a message is being built.
    std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

// 12 becomes a number, true a flag and "12" a string. @inventory/0 is not JSON, so it stays a
// string, which TryResolve later reads as a reference.
Json Console::ParseToken(const std::string& token) {
    try {
        return ParseJson(token);
    } catch (const JsonDepthError&) {
        throw ConsoleError("an argument nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    } catch (const JsonError&) {
        return Json(token);
    }
}

float Console::Coordinate(float v, const char* name) {
    if (!(std::fabs(v) <= kMaxCoordinate))
        throw ConsoleError(std::string(name) + " must lie between " +
                           std::to_string(-static_cast<int>(kMaxCoordinate)) + " and " +
                           std::to_string(static_cast<int>(kMaxCoordinate)));
    return v;
}

std::optional<std::string> Console::Execute(const std::string& line) {
    size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || line[first] == '#') return std::nullopt;
    std::string out;
    try {
        out = Run(line.substr(first)).dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception& e) {
        out = std::string("error: ") + e.what();
    }
    // Exception texts may hold line breaks; turning them into spaces keeps the output to one line.
    for (char& ch : out)
        if (ch == '\n' || ch == '\r') ch = ' ';
    return out;
}

Json Console::Run(const std::string& line) {
    std::vector<std::string> tokens = Tokenize(line);
    const std::string head = tokens.front();
    std::vector<std::string> rest(tokens.begin() + 1, tokens.end());

    // Commands are tried before classes and get the raw tokens, with any quotes still on.
    if (auto c = commands_.find(head); c != commands_.end()) return c->second(rest);

    auto dot = head.find('.');
    if (dot == std::string::npos) throw ConsoleError("unknown command: " + head);
    std::string className = head.substr(0, dot);
    std::string member = head.substr(dot + 1);
    // Class.Instance.member works like Class.member: the nine characters go from member but stay
    // in head, which the messages show.
    if (member.rfind("Instance.", 0) == 0) member = member.substr(9);
    auto k = classes_.find(className);
    if (k == classes_.end()) throw ConsoleError("unknown class: " + className);
    Class& cls = *k->second;

    std::vector<Json> args;
    std::optional<Json> assigned;
    for (size_t i = 0; i < rest.size(); ++i) {
        // In "Item.lvl @inventory/0 = 5" the sign is at index 1 of 3 tokens, and 1 + 2 equals 3,
        // so 5 is assigned and the reference stays in args. The raw token is compared, so a quoted
        // "=" remains an argument.
        if (rest[i] == "=") {
            if (i + 2 != rest.size()) throw ConsoleError("an assignment takes one value after =");
            assigned = ParseToken(rest[i + 1]);
            break;
        }
        args.push_back(ParseToken(rest[i]));
    }

    if (auto f = cls.fields_.find(member); f != cls.fields_.end()) {
        if (assigned) {
            if (!f->second.set) throw ConsoleError(className + "." + member + " is read-only");
            f->second.set(args, *assigned);
        }
        // After a write this reads the field back, so the line prints what is now stored.
        return f->second.get(args);
    }
    if (auto o = cls.ops_.find(member); o != cls.ops_.end()) {
        if (assigned) throw ConsoleError(className + "." + member + " is an operation");
        cls.CheckLimits(member, args);
        return o->second(args);
    }
    if (member.find('.') != std::string::npos)
        if (auto out = RunPath(cls, head, member, args, assigned)) return *out;
    // Past the links, the console reaches one member after its class; a deeper path says so, and names the
    // class that holds the last member when one is registered under the field's name.
    if (const size_t inner = member.find('.'); inner != std::string::npos) {
        // For Hero.weapon.damage the owner becomes Weapon, and the hint appears only if a class
        // Weapon has a member damage.
        std::string owner = member.substr(0, inner);
        const std::string rest = member.substr(inner + 1);
        if (!owner.empty()) owner[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(owner[0])));
        std::string hint;
        if (auto o = classes_.find(owner); o != classes_.end() && rest.find('.') == std::string::npos &&
                                           (o->second->fields_.count(rest) || o->second->ops_.count(rest)))
            hint = "; use " + owner + "." + rest;
        throw ConsoleError("unknown member: " + head + " (members of members are not reached" + hint + ")");
    }
    throw ConsoleError("unknown member: " + head);
}

namespace {
// Points a class's members at an object for one step of a path, and back when the step ends.
class Via {
public:
    Via(void*& via, std::type_index& type, void* object, std::type_index objectType)
        : via_(via), type_(type), savedVia_(via), savedType_(type) {
        via = object;
        type = objectType;
    }
    // Runs on exceptions too. A pointer left behind would misdirect later lines, since Self looks
    // at via_ before the instance or the arguments.
    ~Via() {
        via_ = savedVia_;
        type_ = savedType_;
    }
    Via(const Via&) = delete;
    Via& operator=(const Via&) = delete;

private:
    void*& via_;
    std::type_index& type_;
    void* savedVia_;
    std::type_index savedType_;
};
}  // namespace

// Follows every step but the last through links, then applies the last one as a field or operation
// of the class found for the object reached. args is a copy because the walk removes and inserts
// an instance argument.
std::optional<Json> Console::RunPath(Class& cls, const std::string& head, const std::string& member,
                                     std::vector<Json> args, const std::optional<Json>& assigned) {
    std::vector<std::string> path;
    for (size_t from = 0;;) {
        const size_t dot = member.find('.', from);
        path.push_back(member.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    if (!cls.links_.count(path.front())) return std::nullopt;
    Class* at = &cls;
    void* object = nullptr;  // null: the class's own instance (the singleton's, or the first argument)
    std::type_index type = typeid(void);
    // For Hero.weapon.damage, 18 - 13 - 1 leaves the 4 characters of Hero; each link followed is
    // appended for the messages.
    std::string walked = head.substr(0, head.size() - member.size() - 1);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        auto link = at->links_.find(path[i]);
        if (link == at->links_.end())
            throw ConsoleError("unknown member: " + head + " (" + walked + " holds no link " + path[i] + ")");
        // True only on the first step, and only when the class takes its instance from the line.
        const bool fromArgument = !object && !at->instance_;
        void* next = nullptr;
        {
            Via step(at->via_, at->viaType_, object, type);
            next = link->second.get(args);
        }
        walked += "." + path[i];
        if (!next) throw ConsoleError(walked + " is null");
        // The link has now used the leading reference; what remains belongs to the last member.
        // Erasing it earlier would leave the getter without its object.
        if (fromArgument && !args.empty()) args.erase(args.begin());
        object = next;
        type = link->second.type;
        Class* to = nullptr;
        // A singleton of this type is preferred; a class known only by its members' type is the
        // fallback.
        for (const auto& [name, k] : classes_)
            if (k->instanceType_ == type) to = k.get();
        if (!to)
            for (const auto& [name, k] : classes_)
                if (k->memberType_ == type) to = k.get();
        if (!to)
            throw ConsoleError("unknown member: " + head + " (the console knows no class of " + walked + ")");
        at = to;
    }
    const std::string& last = path.back();
    // Getters of their own and lambda operations know only the class's own instance.
    const bool own = at->instance_ && at->instance_() == object;
    auto notThroughLinks = [&] {
        return ConsoleError(head + ": " + last + " is reached through " + at->name() + " itself, not a link");
    };
    // Holds until the function returns, so the getter, setter or operation below acts on the
    // object reached.
    Via step(at->via_, at->viaType_, object, type);
    if (auto f = at->fields_.find(last); f != at->fields_.end()) {
        if (!own && !f->second.throughLinks) throw notThroughLinks();
        if (assigned) {
            if (!f->second.set) throw ConsoleError(head + " is read-only");
            f->second.set(args, *assigned);
        }
        return f->second.get(args);
    }
    if (auto o = at->ops_.find(last); o != at->ops_.end()) {
        if (assigned) throw ConsoleError(head + " is an operation");
        if (!own && !at->memberOps_.count(last)) throw notThroughLinks();
        // The object stands where the operation takes its instance.
        if (at->takesInstance_.count(last)) args.insert(args.begin(), Json(nullptr));
        // With one parameter given as 5, args is now [null, 5], which fits both the limit's shift
        // by one and the invoker's count. Self does not read the null, because via_ is set.
        at->CheckLimits(last, args);
        return o->second(args);
    }
    throw ConsoleError("unknown member: " + head);
}

}  // namespace eng

#include "engine/console/Console.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/JsonFile.h"

namespace eng {

Console::Console() = default;
Console::~Console() = default;

Console& Console::Global() {
    static Console c;
    return c;
}

Console::Class& Console::Class::Within(std::size_t index, double lo, double hi) {
    limits_[lastOp_].push_back({index, lo, hi, {}});
    return *this;
}

Console::Class& Console::Class::OneOf(std::size_t index, std::vector<std::string> words) {
    limits_[lastOp_].push_back({index, 0, 0, std::move(words)});
    return *this;
}

void Console::Class::CheckLimits(const std::string& op, const std::vector<Json>& args) const {
    auto it = limits_.find(op);
    if (it == limits_.end()) return;
    // Arguments count after the instance, when the instance is passed first.
    const size_t skip = takesInstance_.count(op) ? 1 : 0;
    auto text = [](double v) {
        return v == std::floor(v) && std::fabs(v) < 1e15 ? std::to_string(static_cast<long long>(v))
                                                         : Json(v).dump();
    };
    for (const Limit& l : it->second) {
        size_t i = l.index + skip;
        if (i >= args.size()) continue;
        if (!l.words.empty()) {
            const std::string text = args[i].is_string() ? args[i].get<std::string>() : args[i].dump();
            if (std::find(l.words.begin(), l.words.end(), text) != l.words.end()) continue;
            std::string list;
            for (const auto& w : l.words) list += (list.empty() ? "" : ", ") + w;
            throw ConsoleError(name_ + "." + op + ": argument " + std::to_string(l.index + 1) +
                               " is one of " + list + ", not " + console_detail::Shown(args[i]));
        }
        if (!args[i].is_number()) continue;
        double v = args[i].get<double>();
        if (!(v >= l.lo && v <= l.hi))
            throw ConsoleError(name_ + "." + op + ": argument " + std::to_string(l.index + 1) +
                               " must lie between " + text(l.lo) + " and " + text(l.hi) + ", got " +
                               console_detail::Shown(args[i]));
    }
}

Console::Class& Console::Static(const std::string& name) {
    auto& slot = classes_[name];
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
    std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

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
    for (char& ch : out)
        if (ch == '\n' || ch == '\r') ch = ' ';
    return out;
}

Json Console::Run(const std::string& line) {
    std::vector<std::string> tokens = Tokenize(line);
    const std::string head = tokens.front();
    std::vector<std::string> rest(tokens.begin() + 1, tokens.end());

    if (auto c = commands_.find(head); c != commands_.end()) return c->second(rest);

    auto dot = head.find('.');
    if (dot == std::string::npos) throw ConsoleError("unknown command: " + head);
    std::string className = head.substr(0, dot);
    std::string member = head.substr(dot + 1);
    if (member.rfind("Instance.", 0) == 0) member = member.substr(9);
    auto k = classes_.find(className);
    if (k == classes_.end()) throw ConsoleError("unknown class: " + className);
    Class& cls = *k->second;

    std::vector<Json> args;
    std::optional<Json> assigned;
    for (size_t i = 0; i < rest.size(); ++i) {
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
        return f->second.get(args);
    }
    if (auto o = cls.ops_.find(member); o != cls.ops_.end()) {
        if (assigned) throw ConsoleError(className + "." + member + " is an operation");
        cls.CheckLimits(member, args);
        return o->second(args);
    }
    // The console reaches one member after its class; a deeper path says so, and names the class that
    // holds the last member when one is registered under the field's name.
    if (const size_t inner = member.find('.'); inner != std::string::npos) {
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

}  // namespace eng

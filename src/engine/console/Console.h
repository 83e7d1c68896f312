#pragma once
// The game console: one command per line, exactly one output line per command.
//
//   Class.field              read a static field, or a field of the singleton's instance
//   Class.field = value      write it; prints the new value
//   Class.Operation a b ...  call an operation; prints its result as JSON (none is null)
//   word args ...            an engine command (run, time, clock, scene, ...)
//
// Arguments are JSON literals; a bare word is a string; "@kind/N" names an object through a registered
// reference (for example "@inventory/3"). Classes that are neither static nor singletons take their
// instance as the first argument ("Item.lvl @inventory/0").
#include <any>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/base/Json.h"

namespace eng {

class Console;

struct ConsoleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// What an operation's parameter takes, as far as the console can tell.
enum class ParamKind { Whole, Number, Flag, Text, Reference, Other };

namespace console_detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using element = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

/// A value as a message shows it: at most a line's worth, whatever was passed.
std::string Shown(const Json& j);

/// The object a member holds: a pointer, a shared_ptr, or a handle with Get() (an eng::Ref).
template <class M>
auto* Target(const M& m) {
    if constexpr (std::is_pointer_v<M>)
        return m;
    else if constexpr (IsSharedPtr<M>::value)
        return m.get();
    else
        return m.Get();
}

template <class P>
constexpr ParamKind KindOf() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>)
        return ParamKind::Flag;
    else if constexpr (std::is_integral_v<D>)
        return ParamKind::Whole;
    else if constexpr (std::is_floating_point_v<D>)
        return ParamKind::Number;
    else if constexpr (std::is_same_v<D, std::string>)
        return ParamKind::Text;
    else if constexpr (std::is_pointer_v<D> || IsSharedPtr<D>::value || std::is_class_v<D>)
        return ParamKind::Reference;
    else
        return ParamKind::Other;
}

/// A result as console JSON.
template <class T>
Json ToJson(const T& v) {
    if constexpr (std::is_pointer_v<T>) {
        return v ? ToJson(*v) : Json(nullptr);
    } else if constexpr (IsSharedPtr<T>::value) {
        return v ? ToJson(*v) : Json(nullptr);
    } else if constexpr (IsOptional<T>::value) {
        return v ? ToJson(*v) : Json(nullptr);
    } else if constexpr (IsVector<T>::value && !std::is_same_v<T, std::vector<bool>>) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(ToJson(e));
        return a;
    } else {
        return Json(v);
    }
}

}  // namespace console_detail

class Console {
public:
    using Command = std::function<Json(const std::vector<std::string>& args)>;

    class Class;

    Console();
    ~Console();

    /// The process-wide console that game classes register with.
    static Console& Global();

    /// A static class (or a class whose instances are passed as the first argument).
    Class& Static(const std::string& name);
    /// A singleton: fields and member operations act on instance() (an error while it is null).
    template <class C>
    Class& Singleton(const std::string& name, std::function<C*()> instance);

    /// An engine command, called with the raw argument tokens.
    void AddCommand(const std::string& name, Command fn);

    /// Makes "@kind/N" resolve to an object; serves parameters of type shared_ptr<T>, T*, T& and T.
    template <class T>
    void Reference(const std::string& kind, std::function<std::shared_ptr<T>(int index)> fn);
    template <class T>
    void ReferenceRaw(const std::string& kind, std::function<T*(int index)> fn) {
        Reference<T>(kind, [fn](int i) { return std::shared_ptr<T>(std::shared_ptr<T>{}, fn(i)); });
    }
    /// Lets "@kind/N" of a Stored reference also serve parameters of another class of its hierarchy, when
    /// the object is one: a derived class's members are reached through its base's references, and a
    /// shared base's through each derived kind's.
    template <class Stored, class As>
    void CastReference(const std::string& kind);

    /// What "help" prints: the engine commands and the classes; with a class name, its fields and operations.
    Json Help(const std::string& className = "") const;
    /// Every operation of every class ("Class.Operation") with the kinds of the arguments it takes (the
    /// instance first where one is passed), for tests that pass each of them the extremes of its types.
    std::map<std::string, std::vector<ParamKind>> Operations() const;

    /// Runs one line; nullopt for a blank line or a comment ("#"). Never throws.
    std::optional<std::string> Execute(const std::string& line);

    /// Splits arguments: JSON strings, arrays and objects stay whole; everything else ends at a space.
    static std::vector<std::string> Tokenize(const std::string& text);
    /// A token as JSON; a bare word becomes a string. A token nested too deeply is an error.
    static Json ParseToken(const std::string& token);

    /// Positions a console line may pass lie within this many metres of the origin: far beyond any
    /// level, and far from where the physics stops working.
    static constexpr float kMaxCoordinate = 10000;
    /// v when it is such a coordinate; a ConsoleError naming it otherwise.
    static float Coordinate(float v, const char* name);

    /// Resolves "@kind/N" to a T-typed shared pointer; nullopt when j is not a reference.
    template <class T>
    std::optional<std::shared_ptr<T>> TryResolve(const Json& j);

    /// Parameter conversion (public for tests and custom commands).
    template <class P>
    struct Arg;

private:
    struct Resolver {
        std::type_index type{typeid(void)};
        std::function<std::any(int)> fn;
        /// Whether the reference names an object at all (of the stored class).
        std::function<bool(int)> exists;
        /// Resolvers of the same references as other classes of the hierarchy.
        std::map<std::type_index, std::function<std::any(int)>> derived;
    };
    std::map<std::string, std::unique_ptr<Class>> classes_;
    std::map<std::string, Command> commands_;
    std::map<std::string, Resolver> resolvers_;
    Json Run(const std::string& line);
    /// A member reached through links ("playerControls.health"); nullopt when the path's first step is no
    /// link.
    std::optional<Json> RunPath(Class& cls, const std::string& head, const std::string& member,
                                std::vector<Json> args, const std::optional<Json>& assigned);
};

class Console::Class {
public:
    using Getter = std::function<Json(const std::vector<Json>& args)>;
    using Setter = std::function<void(const std::vector<Json>& args, const Json& value)>;
    using Invoker = std::function<Json(const std::vector<Json>& args)>;

    Class(Console& c, std::string name) : console_(c), name_(std::move(name)) {}

    /// A static field.
    template <class T>
    Class& Field(const std::string& name, T* ptr) {
        fields_[name] = {
            [ptr](const std::vector<Json>&) { return console_detail::ToJson(*ptr); },
            [this, ptr](const std::vector<Json>&, const Json& v) { *ptr = Arg<T>::Convert(v, console_); }};
        return *this;
    }
    /// A member field: of the singleton's instance, or of the instance given as the first argument.
    template <class C, class T>
    requires std::is_member_object_pointer_v<T C::*> Class& Field(const std::string& name, T C::*member) {
        NoteMemberType<C>();
        fields_[name] = {
            [this, member](const std::vector<Json>& a) { return console_detail::ToJson(Self<C>(a).*member); },
            [this, member](const std::vector<Json>& a, const Json& v) {
                Self<C>(a).*member = Arg<T>::Convert(v, console_);
            }};
        return *this;
    }
    /// A member holding another object (a pointer, a shared_ptr or an eng::Ref): "Class.member.field" and
    /// "Class.member.Operation ..." reach the members of the class registered for that object's type. A
    /// field of the same name still reads on its own.
    template <class C, class M>
    requires std::is_member_object_pointer_v<M C::*> Class& Link(const std::string& name, M C::*member) {
        using T =
            std::remove_cv_t<std::remove_pointer_t<decltype(console_detail::Target(std::declval<M&>()))>>;
        NoteMemberType<C>();
        links_[name] = {typeid(T), [this, member](const std::vector<Json>& a) -> void* {
                            return const_cast<T*>(console_detail::Target(Self<C>(a).*member));
                        }};
        return *this;
    }
    /// A value read through a getter (no write).
    template <class G>
    Class& ReadOnly(const std::string& name, G getter) {
        fields_[name] = {[getter](const std::vector<Json>&) { return console_detail::ToJson(getter()); },
                         nullptr, false};
        return *this;
    }
    /// A value read and written through functions (for concealed or derived state).
    template <class G, class S>
    Class& Property(const std::string& name, G getter, S setter) {
        using T = std::remove_cvref_t<decltype(getter())>;
        fields_[name] = {
            [getter](const std::vector<Json>&) { return console_detail::ToJson(getter()); },
            [this, setter](const std::vector<Json>&, const Json& v) { setter(Arg<T>::Convert(v, console_)); },
            false};
        return *this;
    }
    /// An operation: a function pointer, a lambda, or a member function of the instance.
    template <class F>
    Class& Op(const std::string& name, F fn);
    /// The last operation's argument `index` (0 = the first after the instance) must lie in [lo, hi]:
    /// the game calls it only with such values, and the console refuses others instead of running them.
    Class& Within(std::size_t index, double lo, double hi);
    /// The last operation's text argument `index` must be one of `words` (an item type, a grade).
    Class& OneOf(std::size_t index, std::vector<std::string> words);

    const std::string& name() const { return name_; }

private:
    friend class Console;
    struct FieldEntry {
        Getter get;
        Setter set;
        /// False for getters and setters of their own, which know only the class's own instance: a link
        /// to another object does not reach them.
        bool throughLinks = true;
    };
    struct LinkEntry {
        std::type_index type{typeid(void)};
        std::function<void*(const std::vector<Json>& args)> get;
    };
    template <class C>
    C& Self(const std::vector<Json>& args);
    /// The class of the objects its member fields and operations act on (the first registered).
    template <class C>
    void NoteMemberType() {
        if (memberType_ == typeid(void)) memberType_ = typeid(std::remove_const_t<C>);
    }
    template <class R, class... P, class F>
    Invoker MakeInvoker(F f, size_t skip);

    Console& console_;
    std::string name_;
    std::function<void*()> instance_;
    std::type_index instanceType_{typeid(void)};
    std::type_index memberType_{typeid(void)};
    /// While a path through a link runs: the object reached, which members act on instead of their own.
    void* via_ = nullptr;
    std::type_index viaType_{typeid(void)};
    std::map<std::string, FieldEntry> fields_;
    std::map<std::string, LinkEntry> links_;
    std::map<std::string, Invoker> ops_;
    std::map<std::string, std::vector<ParamKind>> params_;
    struct Limit {
        std::size_t index;
        double lo, hi;
        std::vector<std::string> words;  ///< for a text: the words it may be
    };
    std::map<std::string, std::vector<Limit>> limits_;
    std::set<std::string> takesInstance_;
    /// Operations of the object (member functions), which a link reaches.
    std::set<std::string> memberOps_;
    std::string lastOp_;
    void CheckLimits(const std::string& op, const std::vector<Json>& args) const;
};

// ---- argument conversion ----

template <class P>
struct Console::Arg {
    using D = std::remove_cvref_t<P>;
    static D Convert(const Json& j, Console& c) {
        if constexpr (console_detail::IsSharedPtr<D>::value) {
            using E = typename console_detail::IsSharedPtr<D>::element;
            if (auto r = c.TryResolve<E>(j)) return *r;
            if (j.is_null()) return nullptr;
            throw ConsoleError("expected a reference like @inventory/0, got " + console_detail::Shown(j));
        } else if constexpr (std::is_pointer_v<D>) {
            using E = std::remove_cv_t<std::remove_pointer_t<D>>;
            if (auto r = c.TryResolve<E>(j)) return r->get();
            if (j.is_null()) return nullptr;
            throw ConsoleError("expected a reference like @inventory/0, got " + console_detail::Shown(j));
        } else if constexpr (std::is_same_v<D, std::string>) {
            // null is no text at all, as the game's own callers pass it
            if (j.is_null()) return std::string();
            return j.is_string() ? j.get<std::string>() : j.dump();
        } else if constexpr (std::is_same_v<D, bool>) {
            if (j.is_boolean()) return j.get<bool>();
            if (j.is_number_integer()) return j.get<long long>() != 0;
            throw ConsoleError("expected true or false, got " + console_detail::Shown(j));
        } else if constexpr (std::is_integral_v<D>) {
            return WholeNumber<D>(j);
        } else if constexpr (std::is_floating_point_v<D>) {
            if (!j.is_number()) throw ConsoleError("expected a number, got " + console_detail::Shown(j));
            const double d = j.get<double>();
            // A value the type cannot hold is refused, never turned into infinity.
            if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<D>::max()))
                throw ConsoleError(console_detail::Shown(j) + " is out of range");
            return static_cast<D>(d);
        } else {
            if constexpr (std::is_class_v<D>) {
                if (auto r = c.TryResolve<D>(j)) {
                    if (!*r) throw ConsoleError("no object at " + j.get<std::string>());
                    return **r;
                }
            }
            if constexpr (requires(const Json& x) { x.get<D>(); }) {
                try {
                    return j.get<D>();
                } catch (const nlohmann::json::exception& e) {
                    throw ConsoleError(std::string("bad argument ") + console_detail::Shown(j) + ": " +
                                       e.what());
                }
            } else {
                throw ConsoleError("expected a reference like @inventory/0, got " + console_detail::Shown(j));
            }
        }
    }

private:
    template <class I>
    static I WholeNumber(const Json& j) {
        using L = std::numeric_limits<I>;
        if (j.is_number_unsigned()) {
            if (j.get<std::uint64_t>() <= static_cast<std::uint64_t>(L::max()))
                return static_cast<I>(j.get<std::uint64_t>());
        } else if (j.is_number_integer()) {
            const std::int64_t v = j.get<std::int64_t>();
            if (std::cmp_greater_equal(v, L::min()) && std::cmp_less_equal(v, L::max()))
                return static_cast<I>(v);
        } else if (j.is_number()) {
            throw ConsoleError("expected a whole number, got " + console_detail::Shown(j));
        } else {
            throw ConsoleError("expected a number, got " + console_detail::Shown(j));
        }
        throw ConsoleError(console_detail::Shown(j) + " is out of range (" + std::to_string(L::min()) +
                           " to " + std::to_string(L::max()) + ")");
    }
};

namespace console_detail {
// Holds a converted argument for the duration of a call; references bind to resolved objects.
template <class P>
struct Holder {
    using D = std::remove_cvref_t<P>;
    std::shared_ptr<D> ref;
    std::optional<D> value;
    void Load(const Json& j, Console& c) {
        // A reference parameter binds to the resolved object itself; a shared_ptr parameter is converted.
        if constexpr (std::is_lvalue_reference_v<P> && std::is_class_v<D> &&
                      !std::is_same_v<D, std::string> && !IsSharedPtr<D>::value) {
            if (auto r = c.TryResolve<D>(j)) {
                if (!*r) throw ConsoleError("no object at " + j.get<std::string>());
                ref = *r;
                return;
            }
        }
        value.emplace(Console::Arg<P>::Convert(j, c));
    }
    P Get() {
        if constexpr (std::is_lvalue_reference_v<P>) {
            return ref ? *ref : *value;
        } else {
            return std::move(*value);
        }
    }
};

template <class F>
struct Signature : Signature<decltype(&F::operator())> {
    using Owner = void;  // a lambda or function object: no instance needed
};
template <class R, class... P>
struct Signature<R (*)(P...)> {
    using Ret = R;
    using Params = std::tuple<P...>;
    using Owner = void;
};
template <class R, class C, class... P>
struct Signature<R (C::*)(P...)> {
    using Ret = R;
    using Params = std::tuple<P...>;
    using Owner = C;
};
template <class R, class C, class... P>
struct Signature<R (C::*)(P...) const> {
    using Ret = R;
    using Params = std::tuple<P...>;
    using Owner = const C;
};
}  // namespace console_detail

template <class C>
Console::Class& Console::Singleton(const std::string& name, std::function<C*()> instance) {
    Class& k = Static(name);
    k.instance_ = [instance]() -> void* { return const_cast<std::remove_const_t<C>*>(instance()); };
    k.instanceType_ = typeid(std::remove_const_t<C>);
    return k;
}

template <class T>
void Console::Reference(const std::string& kind, std::function<std::shared_ptr<T>(int)> fn) {
    Resolver& r = resolvers_[kind];
    r.type = typeid(T);
    r.fn = [fn](int i) { return std::any(fn(i)); };
    r.exists = [fn](int i) { return fn(i) != nullptr; };
}

template <class Stored, class As>
void Console::CastReference(const std::string& kind) {
    static_assert(std::is_base_of_v<Stored, As> || std::is_base_of_v<As, Stored>);
    auto it = resolvers_.find(kind);
    if (it == resolvers_.end() || it->second.type != typeid(Stored))
        throw std::logic_error("CastReference: @" + kind + " is not a reference of the stored class");
    it->second.derived[typeid(As)] = [stored = it->second.fn](int i) {
        return std::any(std::dynamic_pointer_cast<As>(std::any_cast<std::shared_ptr<Stored>>(stored(i))));
    };
}

template <class T>
std::optional<std::shared_ptr<T>> Console::TryResolve(const Json& j) {
    if (!j.is_string()) return std::nullopt;
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() < 2 || s[0] != '@') return std::nullopt;
    auto slash = s.find('/');
    if (slash == std::string::npos) throw ConsoleError("a reference is @kind/N, got " + s);
    std::string kind = s.substr(1, slash - 1);
    auto it = resolvers_.find(kind);
    if (it == resolvers_.end()) throw ConsoleError("unknown reference kind @" + kind);
    const std::function<std::any(int)>* fn = &it->second.fn;
    if (it->second.type != typeid(T)) {
        auto d = it->second.derived.find(typeid(T));
        if (d == it->second.derived.end())
            throw ConsoleError("@" + kind + " does not name the expected kind of object");
        fn = &d->second;
    }
    int index = 0;
    try {
        size_t used = 0;
        index = std::stoi(s.substr(slash + 1), &used);
        if (used != s.size() - slash - 1) throw std::invalid_argument("trailing");
    } catch (const std::exception&) {
        throw ConsoleError("bad index in " + s);
    }
    auto p = std::any_cast<std::shared_ptr<T>>((*fn)(index));
    if (!p && fn != &it->second.fn && it->second.exists(index))
        throw ConsoleError("the object at " + s + " is of another class");
    if (!p) throw ConsoleError("no object at " + s);
    return p;
}

template <class C>
C& Console::Class::Self(const std::vector<Json>& args) {
    if (via_) {
        if (viaType_ != typeid(std::remove_const_t<C>))
            throw ConsoleError(name_ + ": member registered on the wrong class");
        return *static_cast<C*>(via_);
    }
    if (instance_) {
        if (instanceType_ != typeid(std::remove_const_t<C>))
            throw ConsoleError(name_ + ": member registered on the wrong class");
        void* p = instance_();
        if (!p) throw ConsoleError(name_ + ".Instance is null");
        return *static_cast<C*>(p);
    }
    if (args.empty()) throw ConsoleError(name_ + ": give the object as the first argument");
    auto r = console_.TryResolve<std::remove_const_t<C>>(args[0]);
    if (!r) throw ConsoleError(name_ + ": the first argument must be a reference like @inventory/0");
    return **r;
}

template <class R, class... P, class F>
Console::Class::Invoker Console::Class::MakeInvoker(F f, size_t skip) {
    return [this, f, skip](const std::vector<Json>& args) -> Json {
        if (args.size() != sizeof...(P) + skip)
            throw ConsoleError("expected " + std::to_string(sizeof...(P)) + " argument(s), got " +
                               std::to_string(args.size() - std::min(args.size(), skip)));
        std::tuple<console_detail::Holder<P>...> hold;
        size_t i = skip;
        std::apply([&](auto&... h) { ((h.Load(args[i++], console_)), ...); }, hold);
        return std::apply(
            [&](auto&... h) -> Json {
                if constexpr (std::is_void_v<R>) {
                    f(args, h.Get()...);
                    return nullptr;
                } else {
                    return console_detail::ToJson(f(args, h.Get()...));
                }
            },
            hold);
    };
}

template <class F>
Console::Class& Console::Class::Op(const std::string& name, F fn) {
    using S = console_detail::Signature<F>;
    using R = typename S::Ret;
    using Owner = typename S::Owner;
    auto bind = [&]<class... P>(std::tuple<P...>*) {
        if constexpr (std::is_void_v<Owner>) {
            ops_[name] = MakeInvoker<R, P...>(
                [fn](const std::vector<Json>&, P... p) -> R { return fn(std::forward<P>(p)...); }, 0);
        } else {
            size_t skip = instance_ ? 0 : 1;
            ops_[name] = MakeInvoker<R, P...>(
                [this, fn](const std::vector<Json>& a, P... p) -> R {
                    return (Self<Owner>(a).*fn)(std::forward<P>(p)...);
                },
                skip);
        }
    };
    bind(static_cast<typename S::Params*>(nullptr));
    std::vector<ParamKind> kinds = [&]<class... P>(std::tuple<P...>*) {
        return std::vector<ParamKind>{console_detail::KindOf<P>()...};
    }(static_cast<typename S::Params*>(nullptr));
    if constexpr (!std::is_void_v<Owner>) {
        NoteMemberType<Owner>();
        memberOps_.insert(name);
    }
    if (!std::is_void_v<Owner> && !instance_) {
        kinds.insert(kinds.begin(), ParamKind::Reference);
        takesInstance_.insert(name);
    }
    params_[name] = std::move(kinds);
    lastOp_ = name;
    return *this;
}

}  // namespace eng

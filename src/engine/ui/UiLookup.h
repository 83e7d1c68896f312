#pragma once
// Component lookups for the UI passes, which touch every widget every frame: the layout types are final,
// so an exact type check finds them without the cost of a failed dynamic_cast per component. The engine
// is linked statically into each program, so every type has exactly one type_info object and comparing
// their addresses is enough (the standard comparison falls back to comparing names).
#include <typeinfo>

#include "engine/core/GameObject.h"

namespace eng::ui_detail {

template <class T>
bool Is(const Component& c) {
    static_assert(std::is_final_v<T>);
    return &typeid(c) == &typeid(T);
}

/// The component of exactly type T (enabled or not: layout also keeps hidden widgets in place).
template <class T>
T* Exact(const GameObject& go) {
    if (!go.MayHave(typeid(T))) return nullptr;
    for (auto& c : go.components())
        if (Is<T>(*c)) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace eng::ui_detail

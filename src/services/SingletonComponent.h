#pragma once
// The services' components are singletons kept across scene loads: the first one becomes Instance, a
// later one while that lives destroys its own object.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

/// Makes `self` the live instance; false, and its object destroyed, when another instance is alive.
template <class T>
bool ClaimInstance(T*& instance, T& self) {
    if (instance && instance != &self && !instance->gameObject().destroyed()) {
        eng::Destroy(self.gameObject());
        return false;
    }
    instance = &self;
    if (!self.transform().parent()) self.gameObject().scene().DontDestroyOnLoad(self.gameObject());
    return true;
}

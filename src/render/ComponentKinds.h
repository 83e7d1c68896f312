#pragma once
// What the painters need to know of a component, by its dynamic type: found once per type with
// dynamic_cast and remembered, since a frame asks it of thousands of components.
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"

enum ComponentKind : unsigned {
    kKindImage = 1u << 0,
    kKindText = 1u << 1,
    kKindCanvasGroup = 1u << 2,
    kKindRectMask = 1u << 3,
    kKindRectTransform = 1u << 4,
    kKindSelectable = 1u << 5,
    kKindButton = 1u << 6,
    kKindJoystick = 1u << 7,
    kKindCanvas = 1u << 8,
    kKindVisual = 1u << 9,
    kKindParticles = 1u << 10,
    kKindLine = 1u << 11,
    kKindLabel = 1u << 12,
    kKindFigureView = 1u << 13,
};

/// The kinds a component is (a mask of ComponentKind).
unsigned KindsOf(const eng::Component& c);

/*
 * Turns a component into a bit mask of the kinds it can be cast to. The first component of a
 * dynamic type goes through the whole chain of casts, and the mask is kept in a function-local
 * map; later ones of that type cost a typeid and one lookup. The map is shared by every caller and
 * has no lock, so calls have to stay on one thread.
 */
#include "render/ComponentKinds.h"

#include "engine/input/FloatingJoystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/visual/FigureView.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Visual.h"
#include "engine/visual/WorldLabel.h"

unsigned KindsOf(const eng::Component& c) {
    // Drawing runs on the main thread only.
    // Keyed by the type_info's address: hashing a type_index hashes the type's name.
    static std::unordered_map<const std::type_info*, unsigned> known;
    auto [it, fresh] = known.try_emplace(&typeid(c), 0u);
    if (fresh) {
        // The tests are separate ifs because the bits add up: a type that passes both the Image
        // and the Text test gets 1 | 2 = 3. A type that passes none keeps 0.
        unsigned k = 0;
        if (dynamic_cast<const eng::Image*>(&c)) k |= kKindImage;
        if (dynamic_cast<const eng::Text*>(&c)) k |= kKindText;
        if (dynamic_cast<const eng::CanvasGroup*>(&c)) k |= kKindCanvasGroup;
        if (dynamic_cast<const eng::RectMask*>(&c)) k |= kKindRectMask;
        if (dynamic_cast<const eng::RectTransform*>(&c)) k |= kKindRectTransform;
        if (dynamic_cast<const eng::Selectable*>(&c)) k |= kKindSelectable;
        if (dynamic_cast<const eng::Button*>(&c)) k |= kKindButton;
        if (dynamic_cast<const eng::FloatingJoystick*>(&c)) k |= kKindJoystick;
        if (dynamic_cast<const eng::Canvas*>(&c)) k |= kKindCanvas;
        if (dynamic_cast<const eng::Visual*>(&c)) k |= kKindVisual;
        if (dynamic_cast<const eng::ParticleSystem*>(&c)) k |= kKindParticles;
        if (dynamic_cast<const eng::LineRenderer*>(&c)) k |= kKindLine;
        if (dynamic_cast<const eng::WorldLabel*>(&c)) k |= kKindLabel;
        if (dynamic_cast<const eng::FigureView*>(&c)) k |= kKindFigureView;
        it->second = k;
    }
    return it->second;
}

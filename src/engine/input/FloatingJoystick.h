#pragma once
// The virtual joystick of the battle HUD ("Floating Joystick"). A press inside its rectangle (the lower
// part of the screen, set by the HUD's template) places the stick there; dragging deflects it up to
// handleRange times the background's radius. Horizontal and Vertical are in [-1, 1], x right and y up,
// with no dead zone (the hero applies its own). Without a drag the keys (WASD, arrows), then the pad's
// left stick give the value; the bot, while it drives (Input::SetBotStick), overrides everything.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class RectTransform;

class FloatingJoystick : public Component, public PointerHandler {
public:
    /// The ring shown where the press began; hidden while idle when hideWhenIdle is set.
    Ref<RectTransform> background;
    /// The knob, moved within the ring.
    Ref<RectTransform> handle;
    float handleRange = 1;
    bool hideWhenIdle = true;
    /// Used when there is no background: the stick's radius in canvas units.
    float radius = 120;

    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    Vec2 Direction() const;
    /// A drag is steering it.
    bool dragging() const { return dragging_; }

    unsigned pointerEvents() const override { return kPointerDown | kPointerUp | kDrag; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    float Radius() const;
    void Release();
    Vec2 drag_;
    Vec2 centre_;
    bool dragging_ = false;
    int pointer_ = -1;
};

}  // namespace eng

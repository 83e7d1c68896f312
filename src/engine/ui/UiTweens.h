#pragma once
// Tweens of widget properties, on top of eng::Tweens::To. Each targets the widget's object, so it dies
// with it and Tweens::Kill(&object) stops it.
#include "engine/core/Tween.h"

namespace eng {

class RectTransform;
class Graphic;
class Image;
class CanvasGroup;

namespace Tweens {
TweenPtr AnchorPos(RectTransform& rt, Vec2 end, float duration);
TweenPtr AnchorPosX(RectTransform& rt, float end, float duration);
TweenPtr AnchorPosY(RectTransform& rt, float end, float duration);
TweenPtr SizeDelta(RectTransform& rt, Vec2 end, float duration);
TweenPtr ColorTo(Graphic& g, Color end, float duration);
/// The graphic's own alpha.
TweenPtr Fade(Graphic& g, float alpha, float duration);
TweenPtr Fade(CanvasGroup& g, float alpha, float duration);
TweenPtr FillAmount(Image& img, float end, float duration);
}  // namespace Tweens

}  // namespace eng

#pragma once

#include "runtime/motion/tweens.h"

// Tweens of the toolkit's widgets. The first argument becomes the target; scripts call them as its methods.
namespace Runtime {

class CanvasGroup;
class Graphic;
class Image;
class ScrollRect;
class Slider;

TweenerPtr TweenFade(CanvasGroup& group, float alpha, float duration);
TweenerPtr TweenFade(Graphic& graphic, float alpha, float duration);
TweenerPtr TweenColor(Graphic& graphic, Color to, float duration);
TweenerPtr TweenFillAmount(Image& image, float to, float duration);
TweenerPtr TweenValue(Slider& slider, float to, float duration);

// To a normalized position.
TweenerPtr TweenScroll(ScrollRect& scroll, Vector2 to, float duration);
TweenerPtr TweenHorizontalScroll(ScrollRect& scroll, float to, float duration);
TweenerPtr TweenVerticalScroll(ScrollRect& scroll, float to, float duration);

}  // namespace Runtime

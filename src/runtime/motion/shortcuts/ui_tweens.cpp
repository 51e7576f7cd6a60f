/*
 * Builds tweens for canvas groups, graphics, images, sliders and scroll views from the getters and
 * setters of each widget. The tween goes through the setter at each step, so the widget takes part
 * in every change. The registrations at the end add the functions to the widget types as script
 * methods.
 */
#include "runtime/motion/shortcuts/ui_tweens.h"

#include "runtime/motion/shortcuts/parts.h"
#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/controls/slider.h"
#include "runtime/toolkit/graphics/image.h"

namespace Runtime {

TweenerPtr TweenFade(CanvasGroup& group, float alpha, float duration) {
  // A group keeps its alpha as a number of its own, so it is tweened directly.
  return Tweens::Property(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, alpha, duration);
}

TweenerPtr TweenFade(Graphic& graphic, float alpha, float duration) {
  // Here alpha is part of the colour. Each step reads the colour again and swaps the alpha, so a
  // change of red, green or blue made meanwhile is kept.
  return TweenAlphaOf(graphic, &Graphic::GetColor, &Graphic::SetColor, alpha, duration);
}

TweenerPtr TweenColor(Graphic& graphic, Color to, float duration) {
  return Tweens::Property(graphic, &Graphic::GetColor, &Graphic::SetColor, to, duration);
}

TweenerPtr TweenFillAmount(Image& image, float to, float duration) {
  return Tweens::Property(image, &Image::FillAmount, &Image::SetFillAmount, to, duration);
}

TweenerPtr TweenValue(Slider& slider, float to, float duration) {
  return Tweens::Property(slider, &Slider::GetValue, &Slider::SetValue, to, duration);
}

TweenerPtr TweenScroll(ScrollRect& scroll, Vector2 to, float duration) {
  // Sets both axes at each step; to leave one of them free, use the tween of the other axis below.
  return Tweens::Property(scroll, &ScrollRect::NormalizedPosition, &ScrollRect::SetNormalizedPosition, to, duration);
}

TweenerPtr TweenHorizontalScroll(ScrollRect& scroll, float to, float duration) {
  return Tweens::Property(scroll, &ScrollRect::HorizontalNormalizedPosition,
                          &ScrollRect::SetHorizontalNormalizedPosition, to, duration);
}

TweenerPtr TweenVerticalScroll(ScrollRect& scroll, float to, float duration) {
  return Tweens::Property(scroll, &ScrollRect::VerticalNormalizedPosition, &ScrollRect::SetVerticalNormalizedPosition,
                          to, duration);
}

// TweenFade takes a group or a graphic, so the parameter types pick the function to register.
REFLECT_MORE(CanvasGroup, type) { type.Method("TweenFade", Overloaded<CanvasGroup&, float, float>(&TweenFade)); }

REFLECT_MORE(Graphic, type) {
  type.Method("TweenFade", Overloaded<Graphic&, float, float>(&TweenFade));
  // This name has one function here, so its address is enough.
  type.Method("TweenColor", &TweenColor);
}

REFLECT_MORE(Image, type) { type.Method("TweenFillAmount", &TweenFillAmount); }
REFLECT_MORE(Slider, type) { type.Method("TweenValue", &TweenValue); }

REFLECT_MORE(ScrollRect, type) {
  type.Method("TweenScroll", &TweenScroll);
  type.Method("TweenHorizontalScroll", &TweenHorizontalScroll);
  type.Method("TweenVerticalScroll", &TweenVerticalScroll);
}

}  // namespace Runtime

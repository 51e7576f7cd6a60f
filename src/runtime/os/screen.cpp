/*
 * Holds the display's size, insets and density in one shared record and answers in pixels of the
 * picture, which is the display's size times a scale. The settings give the first values.
 * SetResolution changes the scale and SetDisplaySize the size, and both must then call Rescale,
 * since Width, Height and Size read the stored picture and do not work it out.
 */
#include "runtime/os/screen.h"

#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

constexpr int kMaxSide = 8192;

int Side(float pixels) { return std::clamp(RoundToInt(pixels), 1, kMaxSide); }

struct Display {
  Vector2Int size{Side(AppSettings::Float("screen.width", 750)), Side(AppSettings::Float("screen.height", 1496))};
  Screen::Insets insets{AppSettings::Float("screen.insets.left"), AppSettings::Float("screen.insets.bottom"),
                        AppSettings::Float("screen.insets.right"), AppSettings::Float("screen.insets.top")};
  float dpi = AppSettings::Float("screen.dpi", 160);
  Vector2 scale = Vector2::One();  // pixels of the picture to one of the display
  // The size times the scale: kept, since it is asked for many times in each frame.
  Vector2Int picture = size;

  // A display of 750 x 1496 at a scale of 0.5 gives a picture of 375 x 748. Side holds the result
  // between 1 and kMaxSide, whatever the scale.
  void Rescale() { picture = {Side(size.ToFloat().x * scale.x), Side(size.ToFloat().y * scale.y)}; }
};

Display& TheDisplay() { return Immortal<Display>(); }

void CheckSize(int width, int height) {
  if (std::min(width, height) < 1 || std::max(width, height) > kMaxSide) {
    throw Error("The screen cannot be {} x {} pixels.", width, height);
  }
}

}  // namespace

int Screen::Width() { return TheDisplay().picture.x; }

int Screen::Height() { return TheDisplay().picture.y; }

Vector2 Screen::Size() { return TheDisplay().picture.ToFloat(); }

Rect Screen::SafeArea() {
  const Insets& insets = TheDisplay().insets;
  const Vector2 scale = TheDisplay().scale;
  const Vector2 min = Vector2(insets.left, insets.bottom) * scale;
  const Vector2 max = Size() - Vector2(insets.right, insets.top) * scale;
  // Negative insets would reach past the picture, so the result is cut to it.
  return Rect::FromMinMax(min, max).Intersection(Rect::FromSize({}, Size()));
}

// Only the horizontal scale counts: 160 on a picture half as wide as its display gives 80.
float Screen::Dpi() { return TheDisplay().dpi * TheDisplay().scale.x; }

void Screen::SetResolution(int width, int height) {
  CheckSize(width, height);
  // Measured against the display, not the present picture, so repeated calls do not multiply up.
  TheDisplay().scale = Vector2Int{width, height}.ToFloat() / DisplaySize().ToFloat();
  TheDisplay().Rescale();
}

Vector2Int Screen::DisplaySize() { return TheDisplay().size; }

void Screen::SetDisplaySize(int width, int height) {
  CheckSize(width, height);
  TheDisplay().size = {width, height};
  TheDisplay().Rescale();
}

void Screen::SetInsets(const Insets& insets) { TheDisplay().insets = insets; }

void Screen::SetDpi(float dpi) { TheDisplay().dpi = dpi; }

REFLECT(Screen, type) {
  type.StaticProperty("Width", &Screen::Width);
  type.StaticProperty("Height", &Screen::Height);
  type.StaticProperty("SafeArea", &Screen::SafeArea);
  type.StaticProperty("Dpi", &Screen::Dpi);
  type.Static("SetResolution", &Screen::SetResolution);
}

}  // namespace Runtime

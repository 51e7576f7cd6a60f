/*
 * Writes a touch point as text and registers the point and the event arguments for reflection,
 * with their constructors, fields and operators.
 */
#include "client/services/touch/touch_point.h"

#include <fmt/format.h>

#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;

std::string TouchPoint::ToString() const {
  // Began at (1, 2.5, 0) with finger 0 gives "((Began), ((1.00, 2.50, 0.00)),(0))".
  return fmt::format("(({}), (({:.2f}, {:.2f}, {:.2f})),({}))", EnumName(Phase), Position.x, Position.y, Position.z,
                     FingerId);
}

REFLECT(TouchPoint, type) {
  // Both arguments may be left out. A point built this way has z = 0 and keeps FingerId -1.
  type.Constructor<TouchPhase, Vector2>(Defaults(TouchPhase::Began, Vector2()));
  type.Field("Phase", &TouchPoint::Phase);
  type.Field("Position", &TouchPoint::Position);
  type.Field("FingerId", &TouchPoint::FingerId);
  type.StaticProperty("NullValue", &TouchPoint::NullValue);
  type.Operator("__tostring", &TouchPoint::ToString);
  type.Operator("__eq", [](const TouchPoint& a, const TouchPoint& b) { return a == b; });
}

REFLECT(TouchEventArgs, type) {
  type.Constructor<>();
  type.Constructor<TouchPoint>();
  type.Constructor<TouchPoint, TouchPoint>();
  type.Field("TouchPoint", &TouchEventArgs::TouchPoint);
  type.Field("TouchPoint2", &TouchEventArgs::TouchPoint2);
  type.Field("ShouldRoute", &TouchEventArgs::ShouldRoute);
}

}  // namespace Engine

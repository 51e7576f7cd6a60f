#pragma once

#include <optional>

#include "runtime/core/handle.h"
#include "runtime/core/maths/matrix.h"
#include "runtime/core/maths/shapes.h"

namespace Runtime {

class Camera;
class RectTransform;
class Transform;

// Between rectangles and the screen. Without a camera the world is that of the overlay: one unit to a pixel.
namespace RectUtility {

Vector2 WorldToScreenPoint(Handle<Camera> camera, Vector3 point);
Ray ScreenPointToRay(Handle<Camera> camera, Vector2 point);

// The point of the rectangle's plane that lies under a point of the screen, inside the rectangle or not.
std::optional<Vector3> ScreenPointToWorldPoint(const RectTransform& rect, Vector2 point, Handle<Camera> camera = {});
std::optional<Vector2> ScreenPointToLocalPoint(const RectTransform& rect, Vector2 point, Handle<Camera> camera = {});
// Moves a point of the rectangle's space onto the nearest corner of the screen's pixels.
Vector2 PixelAdjustPoint(const RectTransform& rect, Vector2 point, Handle<Camera> camera = {});
// Its edges count as inside, unless it has no area.
bool ContainsScreenPoint(const RectTransform& rect, Vector2 point, Handle<Camera> camera = {});

// The least upright rectangle around the corners of another, once they have been moved.
Rect Enclose(const Rect& area, std::invocable<Vector2> auto move) {
  Vector2 min = move(area.Min());
  Vector2 max = min;
  for (const Vector2 corner : {Vector2(area.x, area.YMax()), area.Max(), Vector2(area.XMax(), area.y)}) {
    const Vector2 moved = move(corner);
    min = Vector2::Min(min, moved);
    max = Vector2::Max(max, moved);
  }
  return Rect::FromMinMax(min, max);
}
Rect Enclose(const Rect& area, const Matrix4& matrix);
// From the local space of one to that of the other. It is exact, wherever they are, when `place` is below `space`.
Matrix4 RelativeMatrix(const Transform& space, const Transform& place);
// Around the rectangles of `target` and of all that is active below it, in the space of `space`.
Bounds RelativeBounds(const Transform& space, const Transform& target);

}  // namespace RectUtility
}  // namespace Runtime

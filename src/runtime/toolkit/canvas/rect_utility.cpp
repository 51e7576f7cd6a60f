/*
 * Carries points between the screen and the planes of rectangles, and measures rectangles in the
 * space of another transform. The screen half rests on one ray cast against a rectangle's plane:
 * the local point, the pixel adjustment and the hit test are built on it, and a miss travels up as
 * an empty optional. The other half multiplies matrices along the parent chain and gathers bounds
 * down through the active children.
 */
#include "runtime/toolkit/canvas/rect_utility.h"

#include "runtime/core/numbers.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/scene/rect_transform.h"

namespace Runtime {
namespace RectUtility {
namespace {

// A plain transform adds nothing itself, but its children are still visited. An inactive child is
// left out with all that is below it; the object the walk starts from is not asked.
void Include(std::optional<Bounds>& bounds, const Transform& place, const Matrix4& toSpace) {
  if (const auto* rect = dynamic_cast<const RectTransform*>(&place)) {
    // An affine matrix keeps the middle of a rectangle in the middle of its moved corners, so this
    // centre, which still has its depth, fits the size of the flat enclosure.
    const Bounds own(toSpace.MultiplyPointAffine(rect->GetRect().Center()), Enclose(rect->GetRect(), toSpace).Size());
    // Starting from the first rectangle found, not from default bounds, keeps the origin from
    // being drawn in.
    if (!bounds) bounds = own;
    bounds->Encapsulate(own);
  }
  for (const auto& child : place.Children()) {
    if (child->GetGameObject()->IsActiveSelf()) Include(bounds, *child, toSpace * child->LocalToParent());
  }
}

// An empty optional becomes false with a default point, so the flag has to be read first.
template <class Point>
std::tuple<bool, Point> ForScripts(std::optional<Point> point) {
  return {point.has_value(), point.value_or(Point())};
}

}  // namespace

Vector2 WorldToScreenPoint(Handle<Camera> camera, Vector3 point) {
  return (camera ? camera->WorldToScreenPoint(point) : point).Xy();
}

Ray ScreenPointToRay(Handle<Camera> camera, Vector2 point) {
  return camera ? camera->ScreenPointToRay(point) : Ray(point, Vector3::Forward());
}

// Meets the ray with the plane through the rectangle's position. Without a camera, an unrotated
// rectangle at depth 5 is met at (100, 200, 5) for the screen point (100, 200).
std::optional<Vector3> ScreenPointToWorldPoint(const RectTransform& rect, Vector2 point, Handle<Camera> camera) {
  const Ray ray = ScreenPointToRay(camera, point);
  const Vector3 normal = rect.Rotation() * Vector3::Forward();
  const float approach = Vector3::Dot(ray.direction, normal);
  // A ray that runs along the plane never meets it, and the division below would blow up. NaN
  // fails this test too.
  if (!(std::abs(approach) > 1e-6f)) return std::nullopt;
  const float distance = Vector3::Dot(rect.Position() - ray.origin, normal) / approach;
  // A camera does not see what is behind it; the overlay has no behind.
  if (!std::isfinite(distance) || (camera && distance < 0)) return std::nullopt;
  return ray.GetPoint(distance);
}

std::optional<Vector2> ScreenPointToLocalPoint(const RectTransform& rect, Vector2 point, Handle<Camera> camera) {
  const auto world = ScreenPointToWorldPoint(rect, point, camera);
  if (!world) return std::nullopt;
  return rect.InverseTransformPoint(*world).Xy();
}

// Goes to the screen, rounds there and comes back: a point seen at (10.4, 20.7) returns as the one
// under (10, 21). If the way back misses the plane, the point stays as it was.
Vector2 PixelAdjustPoint(const RectTransform& rect, Vector2 point, Handle<Camera> camera) {
  const Vector2 screen = WorldToScreenPoint(camera, rect.TransformPoint({point.x, point.y, 0}));
  return ScreenPointToLocalPoint(rect, {RoundHalfEven(screen.x), RoundHalfEven(screen.y)}, camera).value_or(point);
}

bool ContainsScreenPoint(const RectTransform& rect, Vector2 point, Handle<Camera> camera) {
  const Matrix4 toWorld = rect.LocalToWorld();
  const Rect area = rect.GetRect();
  // The cross product vanishes when an axis is scaled to nothing or both run the same way. Such a
  // matrix has no inverse to bring the point back with.
  const bool flattened = Vector3::Cross(toWorld.columns[0].Xyz(), toWorld.columns[1].Xyz()) == Vector3();
  if (area.IsEmpty() || flattened) return false;
  const auto local = ScreenPointToLocalPoint(rect, point, camera);
  // As the edges count, an area of no width would still hold the points on its edge; hence the
  // earlier test for emptiness.
  return local && local->x >= area.x && local->x <= area.XMax() && local->y >= area.y && local->y <= area.YMax();
}

Rect Enclose(const Rect& area, const Matrix4& matrix) {
  return Enclose(area, [&](Vector2 corner) { return matrix.MultiplyPointAffine(corner).Xy(); });
}

// Each parent's matrix goes on the left as the walk climbs. Meeting `space` ends it without an
// inverse, and gives the identity when both are the same.
Matrix4 RelativeMatrix(const Transform& space, const Transform& place) {
  Matrix4 matrix;
  for (const Transform* step = &place; step; step = step->Parent().Get()) {
    if (step == &space) return matrix;
    matrix = step->LocalToParent() * matrix;
  }
  // The walk has passed the root, so the matrix now leads to the world and still has to be brought
  // into `space`.
  return space.LocalToWorld().Inverse() * matrix;
}

// Without a single rectangle at or below the target, the result is default bounds.
Bounds RelativeBounds(const Transform& space, const Transform& target) {
  std::optional<Bounds> bounds;
  Include(bounds, target, RelativeMatrix(space, target));
  return bounds.value_or(Bounds());
}

}  // namespace RectUtility

REFLECT_STATICS("Runtime.RectUtility", type) {
  using namespace RectUtility;
  type.Static("WorldToScreenPoint", &WorldToScreenPoint);
  type.Static("ScreenPointToRay", &ScreenPointToRay);
  type.Static("ContainsScreenPoint", &ContainsScreenPoint, Defaults(nullptr));
  type.Static("RelativeBounds", &RelativeBounds);
  type.Static(
      "ScreenPointToWorldPoint",
      [](const RectTransform& rect, Vector2 point, Handle<Camera> camera) {
        return ForScripts(ScreenPointToWorldPoint(rect, point, camera));
      },
      Defaults(nullptr));
  type.Static(
      "ScreenPointToLocalPoint",
      [](const RectTransform& rect, Vector2 point, Handle<Camera> camera) {
        return ForScripts(ScreenPointToLocalPoint(rect, point, camera));
      },
      Defaults(nullptr));
}

}  // namespace Runtime

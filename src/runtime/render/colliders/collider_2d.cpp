/*
 * Intersects rays with flat shapes. Collider2D::Intersect drops z and takes the ray into the
 * object's space, relative to the offset, where the shape's own Meet solves for t. The direction
 * is transformed but not normalised, so t means the same in both spaces and is returned unchanged.
 * Boxes and polygons share MeetOutline, while circles solve a quadratic.
 */
#include "runtime/render/colliders/collider_2d.h"

#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"

namespace Runtime {
namespace {

std::optional<float> MeetOutline(std::span<const Vector2> points, Vector2 origin, Vector2 step) {
  bool inside = false;
  std::optional<float> nearest;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vector2 from = points[i] - origin;
    const Vector2 to = points[(i + 1) % points.size()] - origin;
    const Vector2 edge = to - from;
    // Even-odd rule: each edge crossed on the way from the origin towards +x flips the answer. The
    // ends lie on different sides, so edge.y is not 0 here.
    if ((from.y > 0) != (to.y > 0) && from.x - from.y * edge.x / edge.y > 0) inside = !inside;

    const float slant = Vector2::Cross(step, edge);
    // The step is parallel to the edge or zero. With a zero step every edge is skipped, and only
    // `inside` can give a hit.
    if (slant == 0) continue;
    const float t = Vector2::Cross(from, edge) / slant;
    const float alongEdge = Vector2::Cross(from, step) / slant;
    if (t >= 0 && alongEdge >= 0 && alongEdge <= 1) nearest = std::min(t, nearest.value_or(t));
  }
  return inside ? 0 : nearest;
}

}  // namespace

std::optional<float> Collider2D::Intersect(const Ray& ray) const {
  const Matrix4& toWorld = GetTransform()->LocalToWorld();
  const Vector2 right = toWorld.columns[0].Xy();
  const Vector2 up = toWorld.columns[1].Xy();
  const float area = Vector2::Cross(right, up);
  if (area == 0) return std::nullopt;
  const auto toLocal = [&](Vector2 vector) {
    // Cramer's rule: with right (2, 0) and up (0, 4), area is 8 and (2, 2) becomes (1, 0.5).
    return Vector2(Vector2::Cross(vector, up), Vector2::Cross(right, vector)) / area;
  };
  return Meet(toLocal(ray.origin.Xy() - toWorld.Position().Xy()) - m_Offset, toLocal(ray.direction.Xy()));
}

std::optional<float> BoxCollider2D::Meet(Vector2 origin, Vector2 step) const {
  const Vector2 half = m_Size / 2;
  return MeetOutline(std::array{-half, Vector2(-half.x, half.y), half, Vector2(half.x, -half.y)}, origin, step);
}

std::optional<float> CircleCollider2D::Meet(Vector2 origin, Vector2 step) const {
  const float outside = origin.SqrMagnitude() - m_Radius * m_Radius;
  if (outside <= 0) return 0;
  const float approach = -Vector2::Dot(origin, step);
  const float discriminant = approach * approach - step.SqrMagnitude() * outside;
  // A zero step has approach 0 and leaves here, before the division by its squared length.
  if (!(approach > 0 && discriminant >= 0)) return std::nullopt;
  // From (-2, 0) with step (1, 0) and radius 0.5, outside is 3.75, approach 2 and discriminant
  // 0.25, so t is 1.5.
  return (approach - std::sqrt(discriminant)) / step.SqrMagnitude();
}

std::optional<float> PolygonCollider2D::Meet(Vector2 origin, Vector2 step) const {
  return MeetOutline(m_Points, origin, step);
}

REFLECT(Collider2D, type) {
  type.Saved("m_Offset", &Collider2D::m_Offset);
  type.Field("Offset", &Collider2D::m_Offset);
  type.Method("OverlapsPoint", &Collider2D::OverlapsPoint);
}

REFLECT(BoxCollider2D, type) {
  type.Saved("m_Size", &BoxCollider2D::m_Size);
  type.Field("Size", &BoxCollider2D::m_Size);
}

REFLECT(CircleCollider2D, type) {
  type.Saved("m_Radius", &CircleCollider2D::m_Radius);
  type.Field("Radius", &CircleCollider2D::m_Radius);
}

REFLECT(PolygonCollider2D, type) {
  type.Saved("m_Points", &PolygonCollider2D::m_Points);
  type.Field("Points", &PolygonCollider2D::m_Points);
}

}  // namespace Runtime

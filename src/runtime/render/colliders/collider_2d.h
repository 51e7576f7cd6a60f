#pragma once

#include "runtime/render/colliders/collider.h"

namespace Runtime {

// The base of the flat colliders. Each shape is described around the offset, in its object's own space.
class Collider2D : public Collider {
 public:
  Vector2 Offset() const { return m_Offset; }
  void SetOffset(Vector2 offset) { m_Offset = offset; }

  // Ignores z.
  std::optional<float> Intersect(const Ray& ray) const final;
  bool IsFlat() const final { return true; }
  bool OverlapsPoint(Vector2 point) const { return Intersect({point, {}}).has_value(); }

 private:
  REFLECTED(Collider2D);

  // The least t for which origin + t * step touches the shape. The step has any length, zero included.
  virtual std::optional<float> Meet(Vector2 origin, Vector2 step) const = 0;

  Vector2 m_Offset;
};

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 Size() const { return m_Size; }
  void SetSize(Vector2 size) { m_Size = size; }

 private:
  REFLECTED(BoxCollider2D);

  std::optional<float> Meet(Vector2 origin, Vector2 step) const override;

  Vector2 m_Size = Vector2::One();
};

class CircleCollider2D final : public Collider2D {
 public:
  float Radius() const { return m_Radius; }
  void SetRadius(float radius) { m_Radius = radius; }

 private:
  REFLECTED(CircleCollider2D);

  std::optional<float> Meet(Vector2 origin, Vector2 step) const override;

  float m_Radius = 0.5f;
};

// One closed outline, which need not be convex.
class PolygonCollider2D final : public Collider2D {
 public:
  const std::vector<Vector2>& Points() const { return m_Points; }
  void SetPoints(std::vector<Vector2> points) { m_Points = std::move(points); }

 private:
  REFLECTED(PolygonCollider2D);

  std::optional<float> Meet(Vector2 origin, Vector2 step) const override;

  std::vector<Vector2> m_Points;
};

}  // namespace Runtime

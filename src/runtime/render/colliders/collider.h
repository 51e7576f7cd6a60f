#pragma once

#include <optional>

#include "runtime/core/maths/shapes.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {

// A shape that rays can hit while it is enabled. It follows its object's transform. Nothing is simulated.
class Collider : public Behaviour {
 public:
  // How far along the ray it is first touched: 0 when the ray starts inside, whatever its direction.
  virtual std::optional<float> Intersect(const Ray& ray) const = 0;
  // Flat colliders lie in the world's xy plane, and are met only by 2-D casts; the others only by 3-D casts.
  virtual bool IsFlat() const = 0;

  static const std::vector<Handle<Collider>>& AllEnabled();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  size_t m_Slot = 0;
};

class BoxCollider final : public Collider {
 public:
  Vector3 Center() const { return m_Center; }
  void SetCenter(Vector3 center) { m_Center = center; }
  Vector3 Size() const { return m_Size; }
  void SetSize(Vector3 size) { m_Size = size; }

  std::optional<float> Intersect(const Ray& ray) const override;
  bool IsFlat() const override { return false; }

 private:
  REFLECTED(BoxCollider);

  Vector3 m_Center;
  Vector3 m_Size = Vector3::One();
};

}  // namespace Runtime

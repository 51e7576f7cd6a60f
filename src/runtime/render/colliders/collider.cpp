/*
 * Keeps the list of enabled colliders and intersects rays with boxes. OnEnable appends and
 * OnDisable fills the freed slot with the last entry, so neither has to search, but the list does
 * not stay in the order of enabling.
 */
#include "runtime/render/colliders/collider.h"

#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"

namespace Runtime {
namespace {

std::vector<Handle<Collider>>& Enabled() { return Immortal<std::vector<Handle<Collider>>, Collider>(); }

}  // namespace

const std::vector<Handle<Collider>>& Collider::AllEnabled() { return Enabled(); }

void Collider::OnEnable() {
  m_Slot = Enabled().size();
  Enabled().emplace_back(this);
}

void Collider::OnDisable() {
  // With A, B and C enabled, disabling A gives C slot 0 and leaves C, B. For the last entry both
  // writes change nothing.
  Enabled().back()->m_Slot = m_Slot;
  Enabled()[m_Slot] = Enabled().back();
  Enabled().pop_back();
}

std::optional<float> BoxCollider::Intersect(const Ray& ray) const {
  // Tested at its true size and turned square to the axes, so that distances stay those of the world.
  const Transform& transform = *GetTransform();
  const Vector3 size = Vector3::Scale(m_Size, transform.WorldScale());
  const Quaternion unturn = transform.Rotation().Inverse();
  const Vector3 center = transform.LocalToWorld().MultiplyPointAffine(m_Center);
  // Max undoes a mirrored scale: a width of -2 is tested as 2.
  return Bounds({}, Vector3::Max(size, -size)).IntersectRay({unturn * (ray.origin - center), unturn * ray.direction});
}

REFLECT(Collider, type) {}

REFLECT(BoxCollider, type) {
  type.Saved("m_Center", &BoxCollider::m_Center);
  type.Saved("m_Size", &BoxCollider::m_Size);
  type.Field("Center", &BoxCollider::m_Center);
  type.Field("Size", &BoxCollider::m_Size);
}

}  // namespace Runtime

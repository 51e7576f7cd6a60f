#pragma once

#include <vector>

#include "runtime/core/maths/matrix.h"
#include "runtime/scene/component.h"

namespace Runtime {

// Where a scene object is, and its place in the hierarchy. Every object has exactly one, which goes with it.
class Transform : public Component {
 public:
  // Walks over the hierarchy are recursive, so its depth has a bound.
  static constexpr int kDeepest = 256;

  Handle<Transform> Parent() const { return m_Parent; }
  Handle<Transform> Root();
  // To the end of the new siblings. Throws when the parent is this or one of its descendants.
  void SetParent(Handle<Transform> parent, bool keepWorldPlacement = true);
  // True for itself too.
  bool IsChildOf(const Transform& ancestor) const;

  // Copy it before calling anything that may change the hierarchy.
  const std::vector<Handle<Transform>>& Children() const { return m_Children; }
  int ChildCount() const { return static_cast<int>(m_Children.size()); }
  Handle<Transform> GetChild(int index) const;
  // Names separated by "/"; ".." is the parent, and an empty path this one. Inactive objects count.
  Handle<Transform> Find(std::string_view path);

  // The names from the root down to this one, joined by "/".
  std::string FullPath() const { return m_Parent ? m_Parent->FullPath() + "/" + Name() : Name(); }

  int SiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

  // A write of something that is not finite is ignored.
  Vector3 LocalPosition() const { return m_LocalPosition; }
  void SetLocalPosition(Vector3 position);
  Quaternion LocalRotation() const { return m_LocalRotation; }
  void SetLocalRotation(Quaternion rotation);
  Vector3 LocalEulerAngles() const { return m_LocalRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees);
  Vector3 LocalScale() const { return m_LocalScale; }
  void SetLocalScale(Vector3 scale);

  Vector3 Position() const { return LocalToWorld().Position(); }
  void SetPosition(Vector3 position);
  Quaternion Rotation() const;
  void SetRotation(Quaternion rotation);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // Exact unless a scaled ancestor has a turned descendant.
  Vector3 WorldScale() const;
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

  // Along and about its own axes.
  void Translate(Vector3 offset) { SetPosition(Position() + Rotation() * offset); }
  void Rotate(Vector3 degrees) { SetLocalRotation(m_LocalRotation * Quaternion::Euler(degrees)); }
  void LookAt(Vector3 point) { SetRotation(Quaternion::LookRotation(point - Position())); }

  Matrix4 LocalToParent() const { return Matrix4::Trs(m_LocalPosition, m_LocalRotation, m_LocalScale); }
  const Matrix4& LocalToWorld() const;
  Matrix4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPointAffine(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocal().MultiplyPointAffine(world); }
  Vector3 TransformVector(Vector3 local) const { return LocalToWorld().MultiplyVector(local); }
  Vector3 InverseTransformVector(Vector3 world) const { return WorldToLocal().MultiplyVector(world); }

  // For caches. The first differs whenever LocalToWorld may; the second whenever any placement, size, parent, order,
  // layer or activity anywhere has changed.
  uint64_t WorldVersion() const { return LocalToWorld(), m_WorldVersion; }
  static uint64_t SceneVersion() { return s_SceneVersion; }
  // The same for this object and those below it. NoteChange moves it for whatever else a cache depends on.
  uint64_t SubtreeVersion() const { return m_SubtreeVersion; }
  void NoteChange();

  void OnSavedFieldsChanged() override;

 protected:
  void Invalidate();
  // Without telling a rectangle, which has worked the position out itself.
  void StoreLocalPosition(Vector3 position);
  void RefitChildren();

  virtual void OnLocalPositionSet() {}
  // The parent, or its rectangle, is another.
  virtual void Refit() {}

 private:
  friend GameObject;
  friend class TemplateBuilder;
  REFLECTED(Transform);

  void Dismantle(Teardown& teardown) override;
  void Unlink() override;

  int Depth() const { return m_Parent ? m_Parent->Depth() + 1 : 0; }
  int Height() const;
  void MarkStale();
  void MarkMoved();
  void MoveUnder(Handle<Transform> parent);
  void AnnounceNewParent();
  void TakePlaceOf(Transform& old);

  static inline uint64_t s_SceneVersion = 0;

  // How much of LocalToWorld is out of date. A move of its own leaves the rotation and scale as they were.
  enum class Staleness : uint8_t { None, Position, Whole };

  // What a move reads and writes comes first, and together: many objects move every frame.
  mutable Staleness m_Stale = Staleness::Whole;  // while it is stale at all, all its descendants are wholly
  uint64_t m_SubtreeVersion = 0;
  Vector3 m_LocalPosition;
  Handle<Transform> m_Parent;
  std::vector<Handle<Transform>> m_Children;
  Quaternion m_LocalRotation;
  Vector3 m_LocalScale = Vector3::One();
  mutable uint64_t m_WorldVersion = 0;
  mutable Matrix4 m_LocalToWorld;
  Vector3 m_LocalEulerAngles;  // the rotation as templates and clips see it
};

}  // namespace Runtime

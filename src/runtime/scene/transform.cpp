/*
 * Keeps the tree of transforms and works out world placement from local values when it is asked
 * for. Setters store a local value, raise the version counters and mark cached matrices stale down
 * the tree; LocalToWorld then rebuilds a stale one through its parents. SetParent and Unlink both
 * relink through MoveUnder, which calls no hooks, and notify behaviours afterwards.
 */
#include "runtime/scene/transform.h"

#include <algorithm>

#include "runtime/core/console.h"
#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
namespace {

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// An axis that the parent flattens keeps the scale it had.
Vector3 ScaleUnder(Vector3 parentScale, Vector3 worldScale, Vector3 local) {
  // With a parent scale of 2 and a world scale of 6, the axis gets 3. A zero in the parent would
  // divide by zero, and one in the world scale does not tell what the local scale was.
  for (int axis = 0; axis < 3; ++axis) {
    if (parentScale[axis] != 0 && worldScale[axis] != 0) local[axis] = worldScale[axis] / parentScale[axis];
  }
  return local;
}

}  // namespace

// ---- Hierarchy ----

Handle<Transform> Transform::Root() { return m_Parent ? m_Parent->Root() : this; }

bool Transform::IsChildOf(const Transform& ancestor) const {
  return this == &ancestor || (m_Parent && m_Parent->IsChildOf(ancestor));
}

int Transform::Height() const {
  int height = 0;
  for (const auto& child : m_Children) height = std::max(height, child->Height() + 1);
  return height;
}

void Transform::SetParent(Handle<Transform> parent, bool keepWorldPlacement) {
  if (!parent) parent = nullptr;
  if (parent == m_Parent) return;
  if (parent && parent->IsChildOf(*this)) throw Error("'{}' cannot become its own descendant.", Name());
  // The deepest descendant lands at the parent's depth + 1 + Height(). Under a parent at depth 250
  // a subtree of height 5 still fits, ending at 256, and one of height 6 is refused. Both checks
  // come before any change, so a throw leaves the tree as it was.
  if (parent && parent->Depth() + Height() >= kDeepest) throw Error("'{}' would lie too deep.", Name());

  const Handle<Transform> self = this;
  const Handle<GameObject> object = GetGameObject();
  const Handle<Transform> previous = m_Parent;
  // Read under the old parent; after MoveUnder these would answer for the new one.
  const Vector3 position = Position();
  const Vector3 scale = WorldScale();
  const Quaternion rotation = Rotation();

  MoveUnder(parent);
  if (keepWorldPlacement) {
    SetRotation(rotation);
    SetLocalScale(ScaleUnder(parent ? parent->WorldScale() : Vector3::One(), scale, m_LocalScale));
  }
  // From here on hooks run, and may destroy any of the three.
  Refit();
  // Waits for Refit, whose overrides may place the transform anew.
  if (self && keepWorldPlacement) SetPosition(position);
  if (object) object->UpdateActivity();
  if (self) AnnounceNewParent();
  for (const auto& changed : {previous, parent}) {
    if (changed) changed->GetGameObject()->Notify(&Behaviour::OnChildrenChanged);
  }
}

// NoteChange runs while the old parent is still linked, so that the versions of its ancestors
// move; Invalidate does the same for the new ones and marks the matrices from here down as stale.
void Transform::MoveUnder(Handle<Transform> parent) {
  NoteChange();
  if (m_Parent) std::erase(m_Parent->m_Children, Handle(this));
  m_Parent = parent;
  if (m_Parent) m_Parent->m_Children.emplace_back(this);
  Invalidate();
}

void Transform::AnnounceNewParent() {
  if (!GetGameObject()->IsActiveInHierarchy()) return;
  GetGameObject()->Notify(&Behaviour::OnParentChanged);
  // Hooks may edit the real list during the walk, hence the copy; a child that one has destroyed
  // or moved elsewhere is passed over.
  for (const auto& child : std::vector(m_Children)) {
    if (child && child->m_Parent.Get() == this) child->AnnounceNewParent();
  }
}

void Transform::TakePlaceOf(Transform& old) {
  m_Parent = std::exchange(old.m_Parent, nullptr);
  m_Children = std::exchange(old.m_Children, {});
  if (m_Parent) std::ranges::replace(m_Parent->m_Children, Handle(&old), Handle(this));
  for (const auto& child : m_Children) child->m_Parent = this;
  // The adopted children may have fresh matrices while this one still counts as wholly stale, and
  // MarkStale would then stop here without reaching them.
  m_Stale = Staleness::None;
  Invalidate();
  SetLocalRotation(old.m_LocalRotation);
  SetLocalScale(old.m_LocalScale);
  Refit();
  SetLocalPosition(old.m_LocalPosition);
}

Handle<Transform> Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) throw Error("'{}' has no child {}.", Name(), index);
  return m_Children[index];
}

// Step by step along the path, which is not split into a list: clips and scripts look paths up every frame.
Handle<Transform> Transform::Find(std::string_view path) {
  Handle<Transform> node = this;
  while (node && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      node = node->m_Parent;
    } else {
      // The first child of that name wins; if a later step fails below it, a namesake further on
      // is not tried.
      const auto child = std::ranges::find_if(node->m_Children, [&](const auto& each) { return each->Name() == step; });
      node = child == node->m_Children.end() ? nullptr : *child;
    }
  }
  return node;
}

int Transform::SiblingIndex() const {
  if (!m_Parent) return 0;
  const auto& siblings = m_Parent->m_Children;
  return static_cast<int>(std::ranges::find(siblings, Id(), &Handle<Transform>::Id) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!m_Parent) return;
  // The index is the place after removal: with A, B, C, moving A to 2 first leaves B, C and then
  // puts A at the end. SetAsLastSibling relies on the clamp.
  index = std::clamp(index, 0, m_Parent->ChildCount() - 1);
  if (index == SiblingIndex()) return;
  auto& siblings = m_Parent->m_Children;
  std::erase(siblings, Handle(this));
  siblings.emplace(siblings.begin() + index, this);
  NoteChange();
  m_Parent->GetGameObject()->Notify(&Behaviour::OnChildrenChanged);
}

void Transform::RefitChildren() {
  for (const auto& child : std::vector(m_Children)) {
    if (child) child->Refit();
  }
}

// Destroying a transform destroys its object.
void Transform::Dismantle(Teardown& teardown) {
  if (GetGameObject()) teardown.Add(*GetGameObject());
}

void Transform::Unlink() {
  // The parent hears first, so that what its hooks do to this transform is undone below.
  const Handle<Transform> parent = m_Parent;
  MoveUnder(nullptr);
  if (parent && !parent->IsDying()) parent->GetGameObject()->Notify(&Behaviour::OnChildrenChanged);

  // Whatever is left came during a destroy hook, or is part of a destruction that is still under way.
  while (!m_Children.empty()) {
    const Handle<Transform> child = m_Children.back();
    // Unlinked first, so that the list shrinks whatever becomes of the child, and the child's own
    // Unlink finds no parent to notify.
    child->MoveUnder(nullptr);
    DestroyImmediate(child);
  }
  MoveUnder(nullptr);
  Component::Unlink();
}

// ---- Placement ----

void Transform::NoteChange() {
  ++s_SceneVersion;
  // Only this transform and its ancestors take the new version. If an arm moves, the
  // SubtreeVersion of the body above it changes but that of the hand below does not; the hand's
  // WorldVersion shows the move instead.
  for (Transform* place = this; place; place = place->m_Parent.Get()) place->m_SubtreeVersion = s_SceneVersion;
}

void Transform::Invalidate() {
  NoteChange();
  MarkStale();
}

void Transform::MarkStale() {
  // The early return rests on a rule: below a wholly stale transform, everything is wholly stale
  // already. LocalToWorld keeps to it by refreshing the parents of whatever it refreshes.
  if (std::exchange(m_Stale, Staleness::Whole) == Staleness::Whole) return;
  for (const auto& child : m_Children) child->MarkStale();
}

void Transform::MarkMoved() {
  // Whole must not be lowered to Position, or the rotation and scale columns would stay old.
  if (m_Stale != Staleness::None) return;
  m_Stale = Staleness::Position;
  for (const auto& child : m_Children) child->MarkStale();
}

// After a move of its own, only the last column is worked out again, as the whole product would give it.
const Matrix4& Transform::LocalToWorld() const {
  const Staleness stale = std::exchange(m_Stale, Staleness::None);
  if (stale == Staleness::None) return m_LocalToWorld;
  if (stale == Staleness::Position) {
    const Vector4 position(m_LocalPosition, 1);
    // Position alone implies that the parent's matrix is still the one the other columns were
    // built with, as a change there would have marked this one Whole. With an unturned parent at x
    // 10 and scale 2, a local x of 1 gives 12.
    m_LocalToWorld.columns[3] = m_Parent ? m_Parent->LocalToWorld() * position : position;
  } else {
    const Matrix4 local = LocalToParent();
    m_LocalToWorld = m_Parent ? m_Parent->LocalToWorld() * local : local;
  }
  // Marking comes with a NoteChange, so a rebuilt matrix gets a higher version than it had, and an
  // untouched one keeps its own.
  m_WorldVersion = s_SceneVersion;
  return m_LocalToWorld;
}

void Transform::StoreLocalPosition(Vector3 position) {
  // Writing the value it already has raises no version, so caches stay valid; SetLocalPosition
  // calls OnLocalPositionSet even then.
  if (!IsFinite(position) || std::exchange(m_LocalPosition, position) == position) return;
  NoteChange();
  MarkMoved();
}

void Transform::SetLocalPosition(Vector3 position) {
  StoreLocalPosition(position);
  OnLocalPositionSet();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  if (!std::isfinite(Quaternion::Dot(rotation, rotation))) return;
  rotation = rotation.Normalized();
  if (std::exchange(m_LocalRotation, rotation) == rotation) return;
  m_LocalEulerAngles = rotation.EulerAngles();
  Invalidate();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  if (!IsFinite(degrees)) return;
  SetLocalRotation(Quaternion::Euler(degrees));
  // Must follow the call, which may put derived angles here: 370 degrees is kept as 370 for
  // saving, although LocalEulerAngles reads the rotation.
  m_LocalEulerAngles = degrees;
}

void Transform::SetLocalScale(Vector3 scale) {
  if (IsFinite(scale) && std::exchange(m_LocalScale, scale) != scale) Invalidate();
}

void Transform::SetPosition(Vector3 position) {
  SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const { return m_Parent ? m_Parent->Rotation() * m_LocalRotation : m_LocalRotation; }

void Transform::SetRotation(Quaternion rotation) {
  SetLocalRotation(m_Parent ? m_Parent->Rotation().Inverse() * rotation : rotation);
}

Vector3 Transform::WorldScale() const {
  return m_Parent ? Vector3::Scale(m_Parent->WorldScale(), m_LocalScale) : m_LocalScale;
}

void Transform::OnSavedFieldsChanged() {
  // Saved fields can change without their setters, so the rotation is rebuilt from its angles here
  // and the matrix marked whatever changed.
  m_LocalRotation = m_LocalEulerAngles == Vector3() ? Quaternion() : Quaternion::Euler(m_LocalEulerAngles);
  Invalidate();
  Refit();
}

REFLECT(Transform, type) {
  type.Saved("m_LocalPosition", &Transform::m_LocalPosition);
  type.Saved("m_LocalEulerAngles", &Transform::m_LocalEulerAngles);
  type.Saved("m_LocalScale", &Transform::m_LocalScale);

  // The lambda leaves keepWorldPlacement at its default, so assigning a parent keeps the world
  // placement.
  type.Property("Parent", &Transform::Parent,
                [](Transform& child, Handle<Transform> parent) { child.SetParent(parent); });
  type.Property("Root", &Transform::Root);
  type.Property("ChildCount", &Transform::ChildCount);
  type.Property("SiblingIndex", &Transform::SiblingIndex, &Transform::SetSiblingIndex);
  type.Method("SetParent", &Transform::SetParent, Defaults(true));
  type.Method("IsChildOf", &Transform::IsChildOf);
  type.Method("GetChild", &Transform::GetChild);
  type.Method("Find", &Transform::Find);
  type.Method("SetAsFirstSibling", &Transform::SetAsFirstSibling);
  type.Method("SetAsLastSibling", &Transform::SetAsLastSibling);

  type.Property("LocalPosition", &Transform::LocalPosition, &Transform::SetLocalPosition);
  type.Property("LocalRotation", &Transform::LocalRotation, &Transform::SetLocalRotation);
  type.Property("LocalEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
  type.Property("LocalScale", &Transform::LocalScale, &Transform::SetLocalScale);
  type.Property("Position", &Transform::Position, &Transform::SetPosition);
  type.Property("Rotation", &Transform::Rotation, &Transform::SetRotation);
  type.Property("EulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles);
  type.Property("WorldScale", &Transform::WorldScale);
  type.Property("Right", &Transform::Right);
  type.Property("Up", &Transform::Up);
  type.Property("Forward", &Transform::Forward);
  type.Method("Translate", &Transform::Translate);
  type.Method("Rotate", &Transform::Rotate);
  type.Method("LookAt", &Transform::LookAt);
  type.Method("TransformPoint", &Transform::TransformPoint);
  type.Method("InverseTransformPoint", &Transform::InverseTransformPoint);
  type.Method("TransformVector", &Transform::TransformVector);
  type.Method("InverseTransformVector", &Transform::InverseTransformVector);
}

}  // namespace Runtime

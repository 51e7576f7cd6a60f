#pragma once

#include <optional>
#include <typeinfo>
#include <unordered_set>

#include "runtime/core/scoped.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/rect_transform.h"

namespace Runtime {

class Camera;
class Canvas;

// The base of the toolkit's components: a behaviour on an object that has a rect transform.
class Widget : public Behaviour {
 public:
  Rect GetRect() const { return GetRectTransform()->GetRect(); }
  // The nearest enabled one at or above it.
  Handle<Canvas> GetCanvas() const;

  // Where a point of the screen lies in its own space. The camera is that of the pointer event; false for the overlay.
  std::optional<Vector2> LocalPointAt(Vector2 screenPoint, Handle<Camera> camera) const;
  // What it covers of the screen, as its canvas shows it.
  Rect ScreenRect() const;

  void OnSavedFieldsChanged() override;

 protected:
  Widget() = default;

  // A clip has written saved fields.
  virtual void OnAnimated() {}

  // Stores a setting, and answers whether that changed it.
  template <class T>
  static bool Assign(T& setting, std::type_identity_t<T> value) {
    if (setting == value) return false;
    setting = std::move(value);
    return true;
  }

  // Has the canvas that draws its object batched again.
  void Redraw() const { GetTransform()->NoteChange(); }
};

namespace Detail {

// As dynamic_cast, remembering the dynamic types that are not a T. Objects are searched for the same few interfaces
// again and again, and a cast that fails walks the component's whole class tree, comparing the names of its types.
template <class T>
T* CastTo(Component* component) {
  if (!component) return nullptr;
  auto& others = Immortal<std::unordered_set<const std::type_info*>, T>();
  const std::type_info* type = &typeid(*component);
  if (others.contains(type)) return nullptr;
  T* match = dynamic_cast<T*>(component);
  if (!match) others.insert(type);
  return match;
}

}  // namespace Detail

// Visits the enabled behaviours of an object that are a T, which may be an interface. `visit` may change the object.
template <class T>
void ForEachEnabled(const GameObject& object, auto visit) {
  for (size_t i = 0; i < object.Components().size(); ++i) {
    Component* component = object.Components()[i].Get();
    T* match = Detail::CastTo<T>(component);
    const auto* behaviour = match ? dynamic_cast<const Behaviour*>(component) : nullptr;
    if (behaviour && behaviour->IsEnabled() && !behaviour->IsDying()) visit(*match);
  }
}

// The first of them, or null.
template <class T>
T* FindEnabled(const GameObject& object) {
  T* first = nullptr;
  ForEachEnabled<T>(object, [&](T& match) { first = first ? first : &match; });
  return first;
}

}  // namespace Runtime

#pragma once

#include <cstddef>
#include <optional>
#include <typeinfo>
#include <unordered_map>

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

// As dynamic_cast, remembering for each dynamic type where its T lies, if it has one. Objects are searched for the same
// few interfaces again and again, and a cast walks the component's class tree, comparing the names of its types; in a
// complete object of one type, every base lies at the same offset.
template <class T>
T* CastTo(Component* component) {
  if (!component) return nullptr;
  auto& offsets = Immortal<std::unordered_map<const std::type_info*, std::optional<ptrdiff_t>>, T>();
  const auto [known, added] = offsets.try_emplace(&typeid(*component));
  if (added) {
    if (T* match = dynamic_cast<T*>(component)) {
      known->second = reinterpret_cast<std::byte*>(match) - reinterpret_cast<std::byte*>(component);
    }
  }
  return known->second ? reinterpret_cast<T*>(reinterpret_cast<std::byte*>(component) + *known->second) : nullptr;
}

}  // namespace Detail

// Visits the enabled behaviours of an object that are a T, which may be an interface. `visit` may change the object.
template <class T>
void ForEachEnabled(const GameObject& object, auto visit) {
  for (size_t i = 0; i < object.Components().size(); ++i) {
    Component* component = object.Components()[i].Get();
    T* match = Detail::CastTo<T>(component);
    const Behaviour* behaviour = match ? Detail::CastTo<Behaviour>(component) : nullptr;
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

#pragma once

#include <string>
#include <vector>

#include "runtime/core/object.h"
#include "runtime/reflect/type.h"

namespace Runtime {

class Behaviour;
class Component;
class RectTransform;
class Transform;

// A node of a scene: a name, a transform and other components. It is owned by its parent, or as a root by the scene.
// The root of a template is one too, which never is active in the hierarchy.
//
// Components are found by class, base class or interface, in the order they were added. Searches of the children go
// depth first and begin with the object itself, as do those of the parents.
class GameObject final : public Object {
 public:
  // An active object with a plain transform, or with a rectangle; under `parent` it takes that one's layer.
  static Handle<GameObject> Make(std::string name, Handle<Transform> parent = nullptr);
  static Handle<GameObject> MakeRect(std::string name, Handle<Transform> parent = nullptr);

  // Among the active objects: by name, or by a path whose first step is a name. And by tag.
  static Handle<GameObject> Find(std::string_view path);
  static Handle<GameObject> FindWithTag(std::string_view tag);

  Handle<Transform> GetTransform() const { return m_Transform; }
  // False when the transform is a plain one.
  Handle<RectTransform> GetRectTransform() const;

  bool IsActiveSelf() const { return m_ActiveSelf; }
  bool IsActiveInHierarchy() const { return m_ActiveInHierarchy; }
  void SetActive(bool active);
  bool IsTemplate() const;

  int Layer() const { return m_Layer; }
  void SetLayer(int layer);
  const std::string& Tag() const { return m_Tag; }
  void SetTag(std::string tag) { m_Tag = std::move(tag); }

  // Adds what the class requires first. Adding a RectTransform replaces a plain transform, whose handles turn false.
  Handle<Component> AddComponent(const Type& type);
  template <class T>
  Handle<T> AddComponent() {
    const Handle<T> component = Create<T>();
    return Attach(*component, true).template As<T>();
  }
  template <class T>
  Handle<T> GetOrAddComponent() {
    const Handle<T> found = GetComponent<T>();
    return found ? found : AddComponent<T>();
  }

  // Copy it before calling anything that may add or destroy components.
  const std::vector<Handle<Component>>& Components() const { return m_Components; }

  enum class Reach { Self, Parents, Children };
  Handle<Object> FindComponent(const Type& type, Reach reach = Reach::Self, bool includeInactive = false) const;
  std::vector<Handle<Object>> FindComponents(const Type& type, Reach reach = Reach::Self,
                                             bool includeInactive = false) const;

  template <class T>
  Handle<T> GetComponent() const {
    return FindComponent(TypeOf<T>()).template As<T>();
  }
  template <class T>
  Handle<T> GetComponentInParent(bool includeInactive = false) const {
    return FindComponent(TypeOf<T>(), Reach::Parents, includeInactive).template As<T>();
  }
  template <class T>
  Handle<T> GetComponentInChildren(bool includeInactive = false) const {
    return FindComponent(TypeOf<T>(), Reach::Children, includeInactive).template As<T>();
  }
  template <class T>
  std::vector<Handle<T>> GetComponents(Reach reach = Reach::Self, bool includeInactive = false) const {
    std::vector<Handle<T>> found;
    for (const auto& component : FindComponents(TypeOf<T>(), reach, includeInactive))
      found.push_back(component.template As<T>());
    return found;
  }
  template <class T>
  std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const {
    return GetComponents<T>(Reach::Children, includeInactive);
  }

 private:
  friend Component;
  friend RectTransform;
  friend Transform;
  friend class TemplateBuilder;

  struct Passkey {
    explicit Passkey() = default;
  };

 public:
  // Inactive in the hierarchy, and still without a transform.
  GameObject(Passkey, std::string name) { SetName(std::move(name)); }

 private:
  static Handle<GameObject> MakeWith(const Type& transform, std::string name, Handle<Transform> parent);
  static Handle<Component> CreateComponent(const Type& type);
  Handle<Object> Attach(Component& component, bool wake);
  void Link(Component& component);
  Handle<Object> ReplaceTransform(Transform& replacement);

  void UpdateActivity();
  void SpreadActivity(bool parentIsActive, std::vector<Handle<Behaviour>>& affected);
  void Notify(void (Behaviour::*hook)()) const;
  void NotifyParentOfExtent() const;
  // Stops, and answers true, when `visit` does.
  template <class Visit>
  bool Search(const Type& type, Reach reach, bool includeInactive, const Visit& visit) const;

  void Dismantle(Teardown& teardown) override;
  void Unlink() override;

  Handle<Transform> m_Transform;
  std::vector<Handle<Component>> m_Components;
  std::string m_Tag;
  int m_Layer = 0;
  bool m_ActiveSelf = true;
  bool m_ActiveInHierarchy = false;
  bool m_IsTemplateRoot = false;
};

// The 32 layers. "Default" (0) and "UI" (5) are always there; the setting `layers` names further ones, from 6 on.
namespace Layers {

inline constexpr int kDefault = 0;
inline constexpr int kUI = 5;
inline constexpr int kCount = 32;

// -1 and empty when there is none.
int FromName(std::string_view name);
std::string NameOf(int layer);

}  // namespace Layers

}  // namespace Runtime

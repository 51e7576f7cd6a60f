#pragma once

#include "runtime/core/object.h"
#include "runtime/scene/game_object.h"

namespace Runtime {

// One part of a scene object, which owns it. Made by GameObject::AddComponent or by a template. It is not yet attached
// while its constructor runs.
class Component : public Object {
 public:
  Handle<GameObject> GetGameObject() const { return m_GameObject; }
  Handle<Transform> GetTransform() const { return m_GameObject->GetTransform(); }
  // False when the transform is a plain one.
  Handle<RectTransform> GetRectTransform() const;

  // Its object's.
  const std::string& Name() const override { return m_GameObject ? m_GameObject->Name() : Object::Name(); }
  void SetName(std::string name) override { m_GameObject->SetName(std::move(name)); }

  template <class T>
  Handle<T> GetComponent() const {
    return m_GameObject->GetComponent<T>();
  }
  template <class T>
  Handle<T> GetComponentInParent(bool includeInactive = false) const {
    return m_GameObject->GetComponentInParent<T>(includeInactive);
  }
  template <class T>
  Handle<T> GetComponentInChildren(bool includeInactive = false) const {
    return m_GameObject->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const {
    return m_GameObject->GetComponentsInChildren<T>(includeInactive);
  }

  // Saved fields have been written directly, by a clip: catch up with them. Not called before a component wakes.
  virtual void OnSavedFieldsChanged() {}

 protected:
  void Unlink() override;

 private:
  friend GameObject;

  Handle<GameObject> m_GameObject;
};

}  // namespace Runtime

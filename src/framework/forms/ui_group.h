#pragma once

#include <vector>

#include "framework/forms/ui_form.h"

namespace Framework {

// On the layer under which a group's forms hang. A subclass, named by the UI component, turns depths into sorting.
class UIGroupHelperBase : public Runtime::Behaviour {
 public:
  virtual void SetDepth(int /*depth*/) {}
};

// A named pile of forms, the newest on top. Owned by the UI component.
class UIGroup final : public Runtime::Object {
 public:
  UIGroup(std::string name, int depth, UIGroupHelperBase& helper);

  int Depth() const { return m_Depth; }
  void SetDepth(int depth);
  bool Pause() const { return m_Pause; }
  void SetPause(bool pause);
  Runtime::Handle<UIGroupHelperBase> Helper() const { return m_Helper; }

  // The newest first.
  std::vector<Runtime::Handle<UIForm>> GetAllUIForms() const;
  int UIFormCount() const { return static_cast<int>(GetAllUIForms().size()); }
  Runtime::Handle<UIForm> CurrentUIForm() const;

 private:
  friend class UIComponent;

  void PutOnTop(UIForm& form);
  // Answers whether it was there.
  bool Remove(UIForm& form);
  void Refresh();
  void Update(float seconds, float realSeconds);

  Runtime::Handle<UIGroupHelperBase> m_Helper;
  std::vector<Runtime::Handle<UIForm>> m_Forms;
  int m_Depth;
  bool m_Pause = false;
  unsigned m_Refreshes = 0;
};

}  // namespace Framework

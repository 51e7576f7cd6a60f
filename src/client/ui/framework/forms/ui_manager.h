#pragma once

#include "client/foundation/singleton.h"
#include "runtime/scene/transform.h"

namespace Engine {

// Holds the layer of blur popups, which the popup camera draws above the blurred screen. The popup blur hands it over
// when it wakes; the form base reads it. It is not the form manager.
class UIManager final : public Singleton<UIManager> {
 public:
  Runtime::Handle<Runtime::Transform> PopupRoot() const { return m_PopupRoot; }
  void SetPopupRoot(Runtime::Handle<Runtime::Transform> root) { m_PopupRoot = root; }

 private:
  friend Singleton;
  UIManager() = default;

  Runtime::Handle<Runtime::Transform> m_PopupRoot;
};

}  // namespace Engine

#pragma once

#include "framework/base/framework_component.h"

namespace GamePlay {

// Whether the player is being made to wait for the network, and why. It lives in the start scene, on an object of its
// own, which it deactivates.
class WaitingComponent final : public Framework::FrameworkComponent {
 public:
  enum class WaitingType { Normal, Reconnecting };

  // These two leave IsReconnecting as it is.
  void ShowWaiting(WaitingType) { m_Showing = true; }
  void HideWaiting() { m_Showing = false; }

  void ShowConnecting();
  void ShowReconnecting();
  void Hide();

  bool IsShowing() const { return m_Showing; }
  bool IsReconnecting() const { return m_Reconnecting; }

 private:
  void Awake() override;

  bool m_Reconnecting = false;
  bool m_Showing = false;
};

}  // namespace GamePlay

#pragma once

#include "framework/base/framework_component.h"

namespace Framework {
class UIForm;
struct OpenUIFormSuccessEventArgs;
}  // namespace Framework

namespace GamePlay {

// Whether the player is being made to wait for the network, and why: the overlay "Common/ui_netWaiting" in the group
// "Error". It is opened once, by the first wait, and then only shown and hidden. The component lives in the start
// scene, on an object of its own, which it deactivates.
class WaitingComponent final : public Framework::FrameworkComponent {
 public:
  enum class WaitingType { Normal, Reconnecting };

  static constexpr char WaitingForm[] = "Common/ui_netWaiting";

  // These two leave IsReconnecting as it is.
  void ShowWaiting(WaitingType type);
  void HideWaiting();

  void ShowConnecting();
  void ShowReconnecting();
  void Hide();

  bool IsShowing() const { return m_Showing; }
  bool IsReconnecting() const { return m_Reconnecting; }

 private:
  void Awake() override;
  void OnOpenUIFormSuccess(const Framework::OpenUIFormSuccessEventArgs& event);
  Runtime::Handle<Framework::UIForm> Form();

  int m_UiId = -1;
  bool m_Reconnecting = false;
  bool m_Showing = false;
  Runtime::Handle<Framework::UIForm> m_UIForm;
  bool mInitialized = false;
};

}  // namespace GamePlay

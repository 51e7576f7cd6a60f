#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "client/platform/platform_records.h"
#include "framework/base/framework_component.h"
#include "runtime/core/maths/shapes.h"

namespace Runtime {
class Camera;
}

namespace Engine {

class PlatformBase;

// The way to all that depends on the device or on the host layer. It lives in the start scene and owns the back-end
// that the setting "platform" names, to which it adds caching, logging and a device id that is never empty.
class PlatformComponent final : public Framework::FrameworkComponent {
 public:
  static constexpr char DeviceUuidPrefsKey[] = "game_device_uuid";

  void Init();
  void Quit() const;
  std::string GetDeviceUuid();

  void Login(const std::string& paramData, bool forceLogin) const;
  void Logout(const std::string& paramData) const;
  void RequestPushAuthorization() const;
  void ChangeLanguage(const std::string& paramData) const;
  void OnActionInvoke(const std::string& actionName);
  // Both throw where the back-end has no such thing.
  std::shared_ptr<PlatformUserInfo> GetPlatformUserInfo();
  std::shared_ptr<ChannelInfo> GetPlatformChannelInfo();

  std::string GetPlatFormId() const { return "1"; }
  std::string GetName() const;
  // Each is asked of the back-end until its answer is not empty.
  std::string GetPlatformSystem();
  std::string GetPlatformLocal();
  std::string GetPlatformOSVersion();
  std::string GetPlatformManufacturer();
  std::string GetPlatformPhoneBrand();
  std::string GetScreen();
  std::string GetSdkVersion();

  // In pixels.
  int GetNotchHeight() const;
  int GetBottomHeight() const;
  std::tuple<float, float> GetTopAndBottomPx() const;
  // In the units of the UI's canvas; in pixels while that has no scaler.
  int GetKeyboardHeight() const;
  std::tuple<float, float> GetTopAndBottom() const;
  float ScaleToDesignResolution(float value, bool isHeight) const;

  bool IsDynamicIslandDevice();
  static bool IsDeviceWithDynamicIsland(std::string_view deviceModel);

  // Each takes a further share of the screen's height from the main camera's viewport.
  void SetCamViewPortNotch(float share);
  void SetCamViewPortBottom(float share);
  // Of the main camera when none is given. Every call toggles whether it sees the UI layer.
  void ResetMainCamViewPort(Runtime::Handle<Runtime::Camera> camera = nullptr) const;
  void SetShaderCamViewPort(bool active) const;

  void Copy(const std::string& text) const;
  std::optional<std::string> Paste() const;

  void RequestTrackingAuthorization() const;
  int GetTrackingAuthorizationStatus() const;
  void TrackEvent(const std::string& eventKey, const std::string& paramInfo) const;
  void TrackEvent(const std::string& eventType, const std::string& eventKey, const std::string& paramInfo) const;

  // Scripts call these, and no platform has anything to do for them.
  void PushValidNotifications() const {}
  void Toast(const std::string&) const {}
  void OpenForceUpdateApp() const {}

 private:
  REFLECTED(PlatformComponent);

  void Awake() override;
  void OnPause(bool paused) const;

  // Throws before the component has woken.
  PlatformBase& Backend() const;
  std::string Cached(std::string& text, std::string (PlatformBase::*ask)()) const;
  std::string FindDeviceUuid() const;

  std::shared_ptr<PlatformBase> m_Platform;
  std::string m_Uuid;
  Runtime::Rect m_CamViewPort{0, 0, 1, 1};
  std::map<std::string, Runtime::Action> m_CallBackDic;
  std::shared_ptr<ChannelInfo> m_ChannelInfo;
  std::shared_ptr<PlatformUserInfo> m_PlatformUserInfo;
  std::string m_SdkVersion;
  std::string m_Screen;
  std::string m_PlatformPhoneBrand;
  std::string m_PlatformManufacturer;
  std::string m_PlatformSystem;
  std::string m_PlatformOSVersion;
  std::string m_PlatformLocal;
  std::optional<bool> m_HasDynamicIsland;
};

}  // namespace Engine

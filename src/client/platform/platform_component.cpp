#include "client/platform/platform_component.h"

#include "client/foundation/json_facade.h"
#include "client/platform/platform_base.h"
#include "client/scripting/lua_component.h"
#include "client/services/cameras/camera_manager.h"
#include "client/shell/game_main.h"
#include "framework/base/log.h"
#include "runtime/core/numbers.h"
#include "runtime/os/device.h"
#include "runtime/os/preferences.h"
#include "runtime/os/screen.h"
#include "runtime/os/secure_random.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/render/shader.h"
#include "runtime/scene/application.h"
#include "runtime/toolkit/canvas/canvas_scaler.h"

namespace Engine {

using namespace Runtime;
using GamePlay::GameMain;
namespace Log = Framework::Log;

void PlatformComponent::Awake() {
  FrameworkComponent::Awake();
  m_Platform = PlatformBase::Create();
  m_Platform->CleanNotification();
  Application::On().pause.Add({this, &PlatformComponent::OnPause});
}

void PlatformComponent::OnPause(bool paused) const {
  Log::Info("PlatformComponent: Application {}", paused ? "paused" : "resumed");
  if (!paused) Backend().CleanNotification();
}

PlatformBase& PlatformComponent::Backend() const {
  if (!m_Platform) throw Error("The platform component has no back-end.");
  return *m_Platform;
}

void PlatformComponent::Init() {
  Log::Info("PlatformComponent: Init");
  GetDeviceUuid();
  if (m_Platform) m_Platform->Init(R"({"debugBuild":"false"})");
}

void PlatformComponent::Quit() const {
  Log::Info("Application.Quit");
  Application::Quit();
}

std::string PlatformComponent::GetDeviceUuid() {
  if (m_Uuid.empty()) {
    const std::string id = FindDeviceUuid();
    Preferences().Set(DeviceUuidPrefsKey, id);
    Preferences().Save();
    if (m_Platform) m_Platform->PersistDeviceUuid(id);
    m_Uuid = id;
  }
  return m_Uuid;
}

std::string PlatformComponent::FindDeviceUuid() const {
  std::string id = Preferences().Find(DeviceUuidPrefsKey).value_or("");
  if (id.empty() && m_Platform) id = m_Platform->GetPersistedDeviceUuid();
  if (id.empty() && m_Platform) id = m_Platform->GetDeviceUuid();
  if (id.empty()) id = Device::Machine().uniqueId;
  if (!id.empty() && id != "n/a") return id;
  Log::Warning("Generated new device UUID as all other sources failed");
  return ToHex(SecureRandomBytes(16));
}

void PlatformComponent::Login(const std::string& paramData, bool forceLogin) const {
  if (!m_Platform) return;
  if (!forceLogin && m_Platform->IsLoggedIn()) {
    Log::Info("PlatformComponent: Has login platform, will login account");
    return;
  }
  Log::Info("PlatformComponent: Login platform");
  m_Platform->Login(paramData);
}

void PlatformComponent::Logout(const std::string& paramData) const {
  if (!m_Platform) return;
  if (!m_Platform->IsLoggedIn()) {
    Log::Info("PlatformComponent: Sdk not logged in, return");
    return;
  }
  Log::Info("PlatformComponent: Logout platform");
  m_Platform->Logout(paramData);
  if (GameMain::Lua) GameMain::Lua->OnPushLogout();
}

void PlatformComponent::RequestPushAuthorization() const {
  if (!m_Platform) return;
  Log::Info("[Push] PlatformComponent RequestPushAuthorization");
  m_Platform->RequestPushAuthorization();
}

void PlatformComponent::ChangeLanguage(const std::string& paramData) const {
  if (!m_Platform) return;
  Log::Info("PlatformComponent: ChangeLanguage");
  m_Platform->ChangeLanguage(paramData);
}

void PlatformComponent::OnActionInvoke(const std::string& actionName) {
  if (const auto entry = m_CallBackDic.extract(actionName)) entry.mapped()();
}

std::shared_ptr<PlatformUserInfo> PlatformComponent::GetPlatformUserInfo() {
  if (!m_PlatformUserInfo) {
    Log::Info("GetPlatformUserInfo start");
    if (m_Platform) m_PlatformUserInfo = m_Platform->GetPlatformUserInfo();
  }
  return m_PlatformUserInfo;
}

std::shared_ptr<ChannelInfo> PlatformComponent::GetPlatformChannelInfo() {
  if (!m_ChannelInfo) m_ChannelInfo = Json::FromJson<std::shared_ptr<ChannelInfo>>(Backend().GetPlatformChannelInfo());
  return m_ChannelInfo;
}

std::string PlatformComponent::GetName() const { return Backend().Name(); }

std::string PlatformComponent::Cached(std::string& text, std::string (PlatformBase::*ask)()) const {
  if (text.empty() && m_Platform) text = (*m_Platform.*ask)();
  return text;
}

std::string PlatformComponent::GetPlatformSystem() {
  return Cached(m_PlatformSystem, &PlatformBase::GetPlatformSystem);
}

std::string PlatformComponent::GetPlatformLocal() { return Cached(m_PlatformLocal, &PlatformBase::GetPlatformLocal); }

std::string PlatformComponent::GetPlatformOSVersion() {
  return Cached(m_PlatformOSVersion, &PlatformBase::GetPlatformOSVersion);
}

std::string PlatformComponent::GetPlatformManufacturer() {
  return Cached(m_PlatformManufacturer, &PlatformBase::GetPlatformManufacturer);
}

std::string PlatformComponent::GetPlatformPhoneBrand() {
  return Cached(m_PlatformPhoneBrand, &PlatformBase::GetPlatformPhonebrand);
}

std::string PlatformComponent::GetScreen() { return Cached(m_Screen, &PlatformBase::GetScreen); }

std::string PlatformComponent::GetSdkVersion() { return Cached(m_SdkVersion, &PlatformBase::GetSdkVersion); }

int PlatformComponent::GetNotchHeight() const { return Backend().GetNotchHeight(); }

int PlatformComponent::GetBottomHeight() const { return Backend().GetBottomHeight(); }

std::tuple<float, float> PlatformComponent::GetTopAndBottomPx() const { return {GetNotchHeight(), GetBottomHeight()}; }

int PlatformComponent::GetKeyboardHeight() const {
  return RoundToInt(CameraManager::Instance()->GetScaled(static_cast<float>(Backend().GetKeyboardHeight())));
}

std::tuple<float, float> PlatformComponent::GetTopAndBottom() const {
  const auto [top, bottom] = GetTopAndBottomPx();
  return {ScaleToDesignResolution(top, true), ScaleToDesignResolution(bottom, true)};
}

float PlatformComponent::ScaleToDesignResolution(float value, bool isHeight) const {
  const auto scaler = CameraManager::Instance()->GetCanvasScaler();
  if (!scaler) return value;
  const Vector2 reference = scaler->ReferenceResolution();
  return (isHeight ? reference.y / Screen::Size().y : reference.x / Screen::Size().x) * value;
}

bool PlatformComponent::IsDynamicIslandDevice() {
  if (!m_HasDynamicIsland)
    m_HasDynamicIsland = GetName() == "IOS" && IsDeviceWithDynamicIsland(Device::Machine().model);
  return *m_HasDynamicIsland;
}

bool PlatformComponent::IsDeviceWithDynamicIsland(std::string_view deviceModel) {
  static constexpr std::string_view Models[] = {
      "iPhone15,3", "iPhone15,4", "iPhone16,1", "iPhone16,2", "iPhone16,3", "iPhone16,4", "iPhone17,1",
      "iPhone17,2", "iPhone17,3", "iPhone17,4", "iPhone18,1", "iPhone18,2", "iPhone18,3", "iPhone18,4",
  };
  return std::ranges::any_of(Models, [&](std::string_view model) { return Contains(deviceModel, model); });
}

void PlatformComponent::SetCamViewPortNotch(float share) { m_CamViewPort.height -= share; }

void PlatformComponent::SetCamViewPortBottom(float share) {
  m_CamViewPort.y += share;
  m_CamViewPort.height -= share;
}

void PlatformComponent::ResetMainCamViewPort(Handle<Camera> camera) const {
  if (!camera) camera = Camera::Main();
  if (!camera) return;
  SetShaderCamViewPort(true);
  camera->SetViewport(m_CamViewPort);
  camera->SetCullingMask(camera->CullingMask() ^ (1 << Layers::kUI));
}

void PlatformComponent::SetShaderCamViewPort(bool active) const {
  const Rect view = active ? m_CamViewPort : Rect{0, 0, 1, 1};
  Shader::Globals().SetVector("_camViewPort", {view.x, view.y, view.width, view.height});
}

void PlatformComponent::Copy(const std::string& text) const { Backend().Copy(text); }

std::optional<std::string> PlatformComponent::Paste() const { return Backend().Paste(); }

void PlatformComponent::RequestTrackingAuthorization() const { Backend().RequestTrackingAuthorization(); }

int PlatformComponent::GetTrackingAuthorizationStatus() const { return Backend().GetTrackingAuthorizationStatus(); }

void PlatformComponent::TrackEvent(const std::string& eventKey, const std::string& paramInfo) const {
  TrackEvent("MC", eventKey, paramInfo);
}

void PlatformComponent::TrackEvent(const std::string& eventType, const std::string& eventKey,
                                   const std::string& paramInfo) const {
  Backend().TrackEvent(eventType, eventKey, paramInfo);
}

REFLECT(PlatformComponent, type) {
  using Self = PlatformComponent;
  using Text = const std::string&;
  type.Method("Init", &Self::Init);
  type.Method("Quit", &Self::Quit);
  type.Method("GetDeviceUuid", &Self::GetDeviceUuid);
  type.Method("Login", &Self::Login);
  type.Method("Logout", &Self::Logout);
  type.Method("RequestPushAuthorization", &Self::RequestPushAuthorization);
  type.Method("ChangeLanguage", &Self::ChangeLanguage);
  type.Method("OnActionInvoke", &Self::OnActionInvoke);
  type.Method("GetPlatformUserInfo", &Self::GetPlatformUserInfo);
  type.Method("GetPlatformChannelInfo", &Self::GetPlatformChannelInfo);
  type.Method("GetPlatFormId", &Self::GetPlatFormId);
  type.Method("GetName", &Self::GetName);
  type.Method("GetPlatformSystem", &Self::GetPlatformSystem);
  type.Method("GetPlatformLocal", &Self::GetPlatformLocal);
  type.Method("GetPlatformOSVersion", &Self::GetPlatformOSVersion);
  type.Method("GetPlatformManufacturer", &Self::GetPlatformManufacturer);
  type.Method("GetPlatformPhoneBrand", &Self::GetPlatformPhoneBrand);
  type.Method("GetScreen", &Self::GetScreen);
  type.Method("GetSdkVersion", &Self::GetSdkVersion);
  type.Method("GetNotchHeight", &Self::GetNotchHeight);
  type.Method("GetBottomHeight", &Self::GetBottomHeight);
  type.Method("GetTopAndBottomPx", &Self::GetTopAndBottomPx);
  type.Method("GetKeyboardHeight", &Self::GetKeyboardHeight);
  type.Method("GetTopAndBottom", &Self::GetTopAndBottom);
  type.Method("ScaleToDesignResolution", &Self::ScaleToDesignResolution);
  type.Method("SetCamViewPortNotch", &Self::SetCamViewPortNotch);
  type.Method("SetCamViewPortBottom", &Self::SetCamViewPortBottom);
  type.Method("SetShaderCamViewPort", &Self::SetShaderCamViewPort);
  type.Method("Copy", &Self::Copy);
  type.Method("Paste", &Self::Paste);
  type.Method("RequestTrackingAuthorization", &Self::RequestTrackingAuthorization);
  type.Method("GetTrackingAuthorizationStatus", &Self::GetTrackingAuthorizationStatus);
  type.Method("PushValidNotifications", &Self::PushValidNotifications);
  type.Method("Toast", &Self::Toast);
  type.Method("OpenForceUpdateApp", &Self::OpenForceUpdateApp);
  type.Method("ResetMainCamViewPort", &Self::ResetMainCamViewPort, Defaults(nullptr));
  type.Method("TrackEvent", Overloaded<Text, Text>(&Self::TrackEvent));
  type.Method("TrackEvent", Overloaded<Text, Text, Text>(&Self::TrackEvent));
}

}  // namespace Engine

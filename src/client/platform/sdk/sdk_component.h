#pragma once

#include <memory>
#include <vector>

#include "framework/base/framework_component.h"
#include "runtime/scene/task.h"

namespace Engine {

class AppsFlyerSDKService;
class AutomationSDKService;
class FacebookSDKService;
class FirebaseSDKService;
class ISDKService;
class ThirdPartyLoginSDKService;

// Owns the wrappers of the outside services, and tells them when the application pauses and when it ends. It lives in
// the start scene, so a restart makes new wrappers.
class SDKComponent final : public Framework::FrameworkComponent {
 public:
  // One service after another. One that fails ends the sequence, and only those who wait for the task hear of it.
  Runtime::Task<> InitSDK();

  // Scripts may replace these; the component goes on driving those that it made.
  std::shared_ptr<FirebaseSDKService> Firebase;
  std::shared_ptr<AppsFlyerSDKService> AppsFlyer;
  std::shared_ptr<FacebookSDKService> Facebook;
  std::shared_ptr<ThirdPartyLoginSDKService> ThirdPartyLogin;
  std::shared_ptr<AutomationSDKService> Automation;

 private:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnPause(bool paused) const;

  template <class Service>
  void Register(std::shared_ptr<Service>& field);
  static Runtime::Task<> InitInOrder(Runtime::Handle<SDKComponent> self);

  std::vector<std::shared_ptr<ISDKService>> m_Services;
};

}  // namespace Engine

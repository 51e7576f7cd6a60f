/*
 * Makes the service wrappers in Awake and drives them through one list until the component ends.
 * InitSDK, called from outside, initialises them one at a time, while pause and destroy calls
 * reach them all directly. Start separately hands over the link that the application was launched
 * with.
 */
#include "client/platform/sdk/sdk_component.h"

#include "client/platform/sdk/apps_flyer_sdk_service.h"
#include "client/platform/sdk/automation_sdk_service.h"
#include "client/platform/sdk/facebook_sdk_service.h"
#include "client/platform/sdk/firebase_sdk_service.h"
#include "client/platform/sdk/third_party_login_sdk_service.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"

namespace Engine {

using namespace Runtime;

namespace {

Routine ForwardLaunchLinkNextFrame() {
  // The link is tried just once, a frame after Start, and is dropped if the scripts are not ready
  // by then.
  co_await Wait::NextFrame();
  ThirdPartyLoginSDKService::TryForwardLaunchDeepLink();
}

}  // namespace

template <class Service>
void SDKComponent::Register(std::shared_ptr<Service>& field) {
  field = std::make_shared<Service>();
  m_Services.push_back(field);
}

void SDKComponent::Awake() {
  FrameworkComponent::Awake();
  // This order is also the order in which the services are initialised, paused and destroyed.
  Register(Firebase);
  Register(AppsFlyer);
  Register(Facebook);
  Register(ThirdPartyLogin);
  Register(Automation);
  Application::On().pause.Add({this, &SDKComponent::OnPause});
}

void SDKComponent::Start() { StartRoutine(ForwardLaunchLinkNextFrame()); }

void SDKComponent::OnPause(bool paused) const {
  for (const auto& service : m_Services) service->OnPause(paused);
}

void SDKComponent::OnDestroy() {
  for (const auto& service : m_Services) service->OnDestroy();
}

Task<> SDKComponent::InitSDK() {
  const Task<> sequence = InitInOrder(this);
  // The reflected InitSDK drops the task, so there a failure has nobody waiting for it.
  sequence.KeepQuiet();
  return sequence;
}

// It stops with its component: a service that subscribed after OnDestroy would never unsubscribe.
Task<> SDKComponent::InitInOrder(Handle<SDKComponent> self) {
  // The handle is tested again after each wait, before the list is touched, because the component
  // may be gone by then.
  for (size_t i = 0; self && i < self->m_Services.size(); ++i) co_await self->m_Services[i]->InitAsync();
}

REFLECT(AutomationSDKService, type) {}

REFLECT(SDKComponent, type) {
  type.Method("InitSDK", [](SDKComponent& self) { self.InitSDK(); });
  type.Field("Firebase", &SDKComponent::Firebase);
  type.Field("AppsFlyer", &SDKComponent::AppsFlyer);
  type.Field("Facebook", &SDKComponent::Facebook);
  type.Field("ThirdPartyLogin", &SDKComponent::ThirdPartyLogin);
  type.Field("Automation", &SDKComponent::Automation);
}

}  // namespace Engine

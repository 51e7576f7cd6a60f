#include "client/platform/sdk/apple_auth_manager_host.h"

#include "client/platform/sdk/third_party_login_sdk_service.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

namespace Log = Framework::Log;

void AppleAuthManagerHost::Awake() {
  if (Instance) {
    Log::Warning("{} Duplicate host object is destroyed", ThirdPartyLoginSDKService::AppleAuthLogTag);
    Runtime::Destroy(GetGameObject());
    return;
  }
  Instance = this;
  GetGameObject()->SetSurvivesSceneLoad(true);
}

void AppleAuthManagerHost::OnDestroy() {
  if (Instance.Get() != this) return;
  Log::Info("{} Host object is destroyed", ThirdPartyLoginSDKService::AppleAuthLogTag);
  Instance = nullptr;
}

REFLECT(AppleAuthManagerHost, type) {}

}  // namespace Engine

#include "client/platform/platform_base.h"

#include "client/platform/platform_android.h"
#include "client/platform/platform_editor.h"
#include "client/platform/platform_ios.h"
#include "runtime/core/error.h"
#include "runtime/core/numbers.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/screen.h"

namespace Engine {

using namespace Runtime;

std::shared_ptr<PlatformBase> PlatformBase::Create() {
  const std::string name = AppSettings::Text("platform", "editor");
  if (name == "android") return std::make_shared<PlatformAndroid>();
  if (name == "ios") return std::make_shared<PlatformIOS>();
  if (name == "editor") return std::make_shared<PlatformEditor>();
  throw Error("The setting 'platform' is '{}', and must be android, ios or editor.", name);
}

std::string PlatformBase::GetSystemInfo(const std::string& key) {
  if (SystemParams.empty()) SystemParams = GetSystemInfos();
  const auto found = SystemParams.find(key);
  return found != SystemParams.end() ? found->second : "";
}

std::string PlatformBase::GetScreen() { return fmt::format("{}_{}", Screen::Width(), Screen::Height()); }

// Without a host layer to ask, the inset at the bottom is taken for that at the top.
int PlatformBase::GetNotchHeight() { return ToInteger(Screen::SafeArea().YMin()); }

}  // namespace Engine

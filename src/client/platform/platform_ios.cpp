#include "client/platform/platform_ios.h"

#include "framework/base/log.h"
#include "runtime/core/numbers.h"
#include "runtime/os/device.h"
#include "runtime/os/screen.h"

namespace Engine {

using namespace Runtime;

std::string PlatformIOS::GetDeviceUuid() { return Device::Machine().uniqueId; }

void PlatformIOS::NotificationMessage(const std::string&, int delaySeconds, bool) {
  Framework::Log::Info("NotificationMessage delay {}", delaySeconds);
}

std::string PlatformIOS::GetScreen() { return fmt::format("{}_{}", Screen::DisplaySize().x, Screen::DisplaySize().y); }

int PlatformIOS::GetKeyboardHeight() {
  if (Screen::Height() == 0) return 0;
  return WrappingMultiply(ToInteger(Device::Machine().keyboardHeight), Screen::DisplaySize().y) / Screen::Height();
}

int PlatformIOS::GetBottomHeight() {
  constexpr int HomeBarHeight = 40;
  return Screen::SafeArea().YMin() > 1 ? HomeBarHeight : 0;
}

}  // namespace Engine

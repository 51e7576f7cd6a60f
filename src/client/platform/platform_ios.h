#pragma once

#include "client/platform/platform_base.h"

namespace Engine {

// The back-end for iOS. It has no host layer, and answers from what the runtime knows of the device.
class PlatformIOS final : public PlatformBase {
 public:
  static constexpr char KeychainDeviceUuidKey[] = "game.device_uuid";

  std::string Name() override { return "IOS"; }
  std::string GetDeviceUuid() override;
  void NotificationMessage(const std::string& message, int delaySeconds, bool isRepeatDay) override;

  std::string GetPlatformLocal() override { return GetSystemInfo("lang"); }
  std::string GetPlatformOSVersion() override { return GetSystemInfo("systemVersion"); }
  std::string GetPlatformSystem() override { return "ios"; }
  std::string GetPlatformManufacturer() override { return "Apple.Inc"; }
  std::string GetPlatformPhonebrand() override { return GetSystemInfo("device"); }

  // These are in the display's own pixels, whatever resolution the application draws at.
  std::string GetScreen() override;
  int GetKeyboardHeight() override;

  int GetBottomHeight() override;
};

}  // namespace Engine

#pragma once

#include "client/platform/platform_base.h"

namespace Engine {

// The back-end for the desktop. It gives the servers names that they know, and uses the system's clipboard.
class PlatformEditor final : public PlatformBase {
 public:
  std::string Name() override { return "Android"; }
  std::string GetUserInfo() override { return "token,kiln-editor,editor"; }
  std::string GetPlatformChannelInfo() override;
  void ChangeLanguage(const std::string& paramData) override;
  // The configuration's "Debug.DeviceId", where that is set.
  std::string GetDeviceUuid() override;

  std::string GetPlatformLocal() override;
  std::string GetPlatformOSVersion() override { return "Kiln-OSVersion"; }
  std::string GetPlatformSystem() override { return "ios"; }
  std::string GetPlatformManufacturer() override { return "Kiln-Manufacturer"; }
  std::string GetPlatformPhonebrand() override { return "Kiln-Brand"; }
  std::string GetSdkVersion() override { return "0"; }

  void Copy(const std::string& value) override;
  std::optional<std::string> Paste() override;
};

}  // namespace Engine

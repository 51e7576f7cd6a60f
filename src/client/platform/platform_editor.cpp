#include "client/platform/platform_editor.h"

#include "client/foundation/json_facade.h"
#include "client/shell/component_manager.h"
#include "framework/base/log.h"
#include "framework/config/config_component.h"
#include "runtime/os/clipboard.h"
#include "runtime/os/device.h"

namespace Engine {

using namespace Runtime;

std::string PlatformEditor::GetPlatformChannelInfo() { return Json::ToJson(std::make_shared<ChannelInfo>()); }

void PlatformEditor::ChangeLanguage(const std::string& paramData) {
  Framework::Log::Info("ChangeLanguage:{}", paramData);
}

std::string PlatformEditor::GetDeviceUuid() {
  const std::string unset = "UNKNOWN";
  const auto config = ComponentManager::GetComponent<Framework::ConfigComponent>();
  const std::string id = config ? config->GetString("Debug.DeviceId", unset) : unset;
  return id == unset ? Device::Machine().uniqueId : id;
}

std::string PlatformEditor::GetPlatformLocal() { return Device::Machine().language; }

void PlatformEditor::Copy(const std::string& value) { Clipboard::SetText(value); }

std::optional<std::string> PlatformEditor::Paste() { return Clipboard::Text(); }

}  // namespace Engine

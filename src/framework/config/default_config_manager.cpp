#include "framework/config/default_config_manager.h"

#include "framework/base/log.h"
#include "framework/config/config_helper.h"
#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

bool DefaultConfigManager::LoadData(std::string_view configText) {
  try {
    return AddLines(configText);
  } catch (const std::exception& error) {
    Log::Warning("Can not parse config string with exception '{}'.", error.what());
    return false;
  }
}

std::optional<std::string> DefaultConfigManager::Find(const std::string& key) const {
  const auto entry = m_ConfigData.find(key);
  return entry == m_ConfigData.end() ? std::nullopt : std::optional(entry->second);
}

bool DefaultConfigManager::AddLines(std::string_view configText) {
  for (const ConfigRow& row : ConfigRow::ReadAll(configText)) {
    if (!row.IsWellFormed()) {
      // By its number: the line may hold a secret.
      Log::Warning("Can not parse config line string '{}' which column count is invalid.", row.number);
      return false;
    }
    if (!m_ConfigData.emplace(row.Key(), Trim(row.Text())).second) {
      Log::Warning("Can not add config with config name '{}' which may be invalid or duplicate.", row.Key());
      return false;
    }
  }
  return true;
}

REFLECT(DefaultConfigManager, type) {}

}  // namespace Framework

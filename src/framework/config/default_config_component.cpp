/*
 * Serves typed settings out of a manager module that Entry::GetModule finds or makes. Awake
 * fetches the manager and loads the assigned text into it, so no getter may run earlier. The typed
 * getters go through GetString and parse the text again on each call, since no parsed value is
 * kept here.
 */
#include "framework/config/default_config_component.h"

#include "framework/base/entry.h"
#include "framework/base/log.h"
#include "framework/config/default_config_manager.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/core/error.h"
#include "runtime/core/numbers.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

std::string DefaultConfigComponent::GetString(const std::string& key) const {
  if (auto value = m_Manager->Find(key)) return std::move(*value);
  Log::Error("config key invalid: {}", key);
  return {};
}

template <class T>
T DefaultConfigComponent::GetParsed(const std::string& key) const {
  // For a missing key GetString has already logged an error and handed on the empty text, so the
  // log line comes before any throw below.
  const std::optional<T> parsed = Parse<T>(GetString(key));
  if (!parsed) throw Error("The value of config key '{}' is not in the correct format.", key);
  return *parsed;
}

int DefaultConfigComponent::GetInt(const std::string& key) const { return GetParsed<int>(key); }
int64_t DefaultConfigComponent::GetLong(const std::string& key) const { return GetParsed<int64_t>(key); }
float DefaultConfigComponent::GetFloat(const std::string& key) const { return GetParsed<float>(key); }
bool DefaultConfigComponent::GetBool(const std::string& key) const { return GetParsed<bool>(key); }

void DefaultConfigComponent::Awake() {
  FrameworkComponent::Awake();
  m_Manager = Entry::GetModule<IDefaultConfigManager>();
  // Without an asset nothing is loaded, and lookups see only what the manager already holds.
  if (m_ConfigAsset) m_Manager->LoadData(m_ConfigAsset->Text());
}

REFLECT(DefaultConfigComponent, type) {
  type.Saved("m_ConfigAsset", &DefaultConfigComponent::m_ConfigAsset);
  type.Method("GetString", &DefaultConfigComponent::GetString);
  type.Method("GetInt", &DefaultConfigComponent::GetInt);
  type.Method("GetLong", &DefaultConfigComponent::GetLong);
  type.Method("GetFloat", &DefaultConfigComponent::GetFloat);
  type.Method("GetBool", &DefaultConfigComponent::GetBool);
}

}  // namespace Framework

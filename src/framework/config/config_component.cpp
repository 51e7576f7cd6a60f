/*
 * Stores each value in four forms, parsed once as it is added, so that a getter only looks up the
 * name and picks a field. ParseConfig hands the text to the helper, which calls back into
 * AddConfig row by row. Awake creates that helper, so it must run before Init or ParseConfig.
 */
#include "framework/config/config_component.h"

#include "framework/base/helper.h"
#include "framework/config/config_helper.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/core/numbers.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

void ConfigComponent::Init() {
  if (m_DefaultConfig) ParseConfig(m_DefaultConfig->Text());
}

bool ConfigComponent::ParseConfig(std::string_view text) {
  if (!m_Helper) throw Error("You must set config helper first.");
  // Nothing is cleared first: a second text adds to the entries, and a name that it repeats is
  // refused by AddConfig.
  return m_Helper->ParseConfig(*this, text, {});
}

bool ConfigComponent::AddConfig(const std::string& name, const std::string& value) {
  if (HasConfig(name)) return false;
  // The text "abc" is stored as false, 0, 0 and "abc". A failed parse is not reported, so GetInt
  // cannot tell it from a real 0.
  m_Entries[name] = {Parse<bool>(value).value_or(false), Parse<int>(value).value_or(0), Parse<float>(value).value_or(0),
                     value};
  return true;
}

// The member pointer selects the form, so one lookup serves the four getters.
template <class T>
T ConfigComponent::Get(const std::string& name, T Forms::* form, const std::optional<T>& fallback) const {
  // A stored entry wins over the fallback even when its text did not parse: GetInt on "abc" with a
  // fallback of 5 gives 0.
  if (const auto entry = m_Entries.find(name); entry != m_Entries.end()) return entry->second.*form;
  if (!fallback) throw Error("Config name '{}' is not exist.", name);
  return *fallback;
}

bool ConfigComponent::GetBool(const std::string& name, std::optional<bool> fallback) const {
  return Get(name, &Forms::asBool, fallback);
}

int ConfigComponent::GetInt(const std::string& name, std::optional<int> fallback) const {
  return Get(name, &Forms::asInt, fallback);
}

float ConfigComponent::GetFloat(const std::string& name, std::optional<float> fallback) const {
  return Get(name, &Forms::asFloat, fallback);
}

std::string ConfigComponent::GetString(const std::string& name, std::optional<std::string> fallback) const {
  return Get(name, &Forms::asString, fallback);
}

void ConfigComponent::Awake() {
  FrameworkComponent::Awake();
  // Throws when the scene names a class that was not offered, and m_Helper then stays empty.
  m_Helper = CreateHelper<DefaultConfigHelper>(m_ConfigHelperTypeName);
}

REFLECT(ConfigComponent, type) {
  type.Saved("m_ConfigHelperTypeName", &ConfigComponent::m_ConfigHelperTypeName);
  type.Saved("m_DefaultConfig", &ConfigComponent::m_DefaultConfig);
  type.Property("Count", &ConfigComponent::Count);
  type.Method("Init", &ConfigComponent::Init);
  type.Method("ParseConfig", &ConfigComponent::ParseConfig);
  type.Method("HasConfig", &ConfigComponent::HasConfig);
  type.Method("AddConfig", &ConfigComponent::AddConfig);
  type.Method("RemoveConfig", &ConfigComponent::RemoveConfig);
  type.Method("RemoveAllConfigs", &ConfigComponent::RemoveAllConfigs);
  type.Method("GetBool", &ConfigComponent::GetBool, Defaults(nullptr));
  type.Method("GetInt", &ConfigComponent::GetInt, Defaults(nullptr));
  type.Method("GetFloat", &ConfigComponent::GetFloat, Defaults(nullptr));
  type.Method("GetString", &ConfigComponent::GetString, Defaults(nullptr));
}

}  // namespace Framework

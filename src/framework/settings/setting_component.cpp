/*
 * Holds all settings as text in one key-value file, opened at the first access. The typed setters
 * format their value and end in SetString, and the typed getters parse what GetString finds.
 * Changes stay in memory until Save, which shutdown also calls.
 */
#include "framework/settings/setting_component.h"

#include "runtime/core/error.h"
#include "runtime/core/numbers.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"

namespace Framework {

using namespace Runtime;

std::vector<std::string> SettingComponent::GetAllSettingNames() const {
  std::vector<std::string> names;
  for (const auto& [name, value] : File().All()) names.push_back(name);
  return names;
}

// The fallback travels as 1 or 0, and any number but zero is true: "2" gives true, while "true" is
// no number and gives the fallback.
bool SettingComponent::GetBool(const std::string& name, bool fallback) const { return GetInt(name, fallback) != 0; }

int SettingComponent::GetInt(const std::string& name, int fallback) const {
  // Absent settings and unreadable text leave the same way: Parse yields nothing, so "abc" with a
  // fallback of 5 gives 5.
  return Parse<int>(GetString(name)).value_or(fallback);
}

float SettingComponent::GetFloat(const std::string& name, float fallback) const {
  return Parse<float>(GetString(name)).value_or(fallback);
}

std::string SettingComponent::GetString(const std::string& name, const std::string& fallback) const {
  // The fallback covers absence only; a setting stored as empty text comes back empty.
  return File().Find(name).value_or(fallback);
}

void SettingComponent::SetInt(const std::string& name, int value) { SetString(name, std::to_string(value)); }

void SettingComponent::SetFloat(const std::string& name, float value) { SetString(name, FormatNumber(value)); }

void SettingComponent::SetString(const std::string& name, std::string value) {
  // The other setters pass through here, so this one check covers them, and nothing is stored when
  // it throws.
  if (name.empty()) throw Error("A setting needs a name.");
  File().Set(name, std::move(value));
}

KeyValueFile& SettingComponent::File() const {
  // Const, because getters may be the first to open the file, hence the mutable member. Later
  // calls return the same object, which holds the unsaved changes.
  return m_File ? *m_File : m_File.emplace(Application::PersistentPath() / "settings.json");
}

REFLECT(SettingComponent, type) {
  type.Property("Count", &SettingComponent::Count);
  type.Method("GetAllSettingNames", &SettingComponent::GetAllSettingNames);
  type.Method("HasSetting", &SettingComponent::HasSetting);
  type.Method("RemoveSetting", &SettingComponent::RemoveSetting);
  type.Method("RemoveAllSettings", &SettingComponent::RemoveAllSettings);
  type.Method("GetBool", &SettingComponent::GetBool, Defaults(false));
  type.Method("GetInt", &SettingComponent::GetInt, Defaults(0));
  type.Method("GetFloat", &SettingComponent::GetFloat, Defaults(0.0f));
  type.Method("GetString", &SettingComponent::GetString, Defaults(""));
  type.Method("SetBool", &SettingComponent::SetBool);
  type.Method("SetInt", &SettingComponent::SetInt);
  type.Method("SetFloat", &SettingComponent::SetFloat);
  type.Method("SetString", &SettingComponent::SetString);
  type.Method("Save", &SettingComponent::Save);
}

}  // namespace Framework

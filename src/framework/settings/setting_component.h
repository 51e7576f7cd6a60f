#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/base/framework_component.h"
#include "runtime/os/preferences.h"

namespace Framework {

// The persisted settings, in the data folder. They are written by Save and when the framework shuts down. A setting
// that is absent, or does not read as the kind asked for, answers the fallback.
class SettingComponent final : public FrameworkComponent {
 public:
  int Count() const { return static_cast<int>(File().All().size()); }
  std::vector<std::string> GetAllSettingNames() const;
  bool HasSetting(const std::string& name) const { return File().All().contains(name); }
  bool RemoveSetting(const std::string& name) { return File().Remove(name); }
  void RemoveAllSettings() { File().Clear(); }

  bool GetBool(const std::string& name, bool fallback = false) const;
  int GetInt(const std::string& name, int fallback = 0) const;
  float GetFloat(const std::string& name, float fallback = 0) const;
  std::string GetString(const std::string& name, const std::string& fallback = {}) const;

  void SetBool(const std::string& name, bool value) { SetInt(name, value); }
  void SetInt(const std::string& name, int value);
  void SetFloat(const std::string& name, float value);
  void SetString(const std::string& name, std::string value);

  // A failure is logged, and leaves the earlier file.
  bool Save() { return File().Save(); }

 private:
  void OnShutdown() override { Save(); }

  Runtime::KeyValueFile& File() const;

  mutable std::optional<Runtime::KeyValueFile> m_File;  // read on first need
};

}  // namespace Framework

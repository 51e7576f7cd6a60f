#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/base/framework_component.h"

namespace Runtime {
class TextAsset;
}

namespace Framework {

class DefaultConfigHelper;

// The typed configuration that the host reads at launch. A value that does not parse as a kind is false or 0 in it.
class ConfigComponent final : public FrameworkComponent {
 public:
  // Parses the text that the scene assigns, if any.
  void Init();
  bool ParseConfig(std::string_view text);

  int Count() const { return static_cast<int>(m_Entries.size()); }
  bool HasConfig(const std::string& name) const { return m_Entries.contains(name); }
  // False when the name is taken.
  bool AddConfig(const std::string& name, const std::string& value);
  bool RemoveConfig(const std::string& name) { return m_Entries.erase(name) > 0; }
  void RemoveAllConfigs() { m_Entries.clear(); }

  // Without a fallback, a missing name throws.
  bool GetBool(const std::string& name, std::optional<bool> fallback = {}) const;
  int GetInt(const std::string& name, std::optional<int> fallback = {}) const;
  float GetFloat(const std::string& name, std::optional<float> fallback = {}) const;
  std::string GetString(const std::string& name, std::optional<std::string> fallback = {}) const;

 private:
  REFLECTED(ConfigComponent);

  struct Forms {
    bool asBool;
    int asInt;
    float asFloat;
    std::string asString;
  };

  void Awake() override;
  void OnShutdown() override { RemoveAllConfigs(); }
  template <class T>
  T Get(const std::string& name, T Forms::* form, const std::optional<T>& fallback) const;

  std::string m_ConfigHelperTypeName = "Framework.DefaultConfigHelper";
  Runtime::Handle<Runtime::TextAsset> m_DefaultConfig;

  std::shared_ptr<DefaultConfigHelper> m_Helper;
  std::map<std::string, Forms> m_Entries;
};

}  // namespace Framework

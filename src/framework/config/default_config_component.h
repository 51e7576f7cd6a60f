#pragma once

#include <string>

#include "framework/base/framework_component.h"

namespace Runtime {
class TextAsset;
}

namespace Framework {

class IDefaultConfigManager;

// The table of plain texts that the scripts read. It is loaded as the component wakes.
class DefaultConfigComponent final : public FrameworkComponent {
 public:
  // A missing key is logged, and answers the empty text.
  std::string GetString(const std::string& key) const;
  // These throw when that text does not parse.
  int GetInt(const std::string& key) const;
  int64_t GetLong(const std::string& key) const;
  float GetFloat(const std::string& key) const;
  bool GetBool(const std::string& key) const;

 private:
  REFLECTED(DefaultConfigComponent);

  void Awake() override;
  template <class T>
  T GetParsed(const std::string& key) const;

  Runtime::Handle<Runtime::TextAsset> m_ConfigAsset;
  Runtime::Handle<IDefaultConfigManager> m_Manager;
};

}  // namespace Framework

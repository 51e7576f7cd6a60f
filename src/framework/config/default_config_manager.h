#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "framework/base/module.h"
#include "runtime/core/object.h"

namespace Framework {

class IDefaultConfigManager {
 public:
  virtual ~IDefaultConfigManager() = default;

  // A bad line ends the parse; earlier lines stay.
  virtual bool LoadData(std::string_view configText) = 0;
  virtual std::optional<std::string> Find(const std::string& key) const = 0;
};

// Holds the table behind the DefaultConfigComponent. The Entry makes it on request, and it goes with the scene.
class DefaultConfigManager final : public Runtime::Object, public Module, public IDefaultConfigManager {
 public:
  bool LoadData(std::string_view configText) override;
  std::optional<std::string> Find(const std::string& key) const override;

 private:
  void OnShutdown() override { m_ConfigData.clear(); }
  bool AddLines(std::string_view configText);

  std::map<std::string, std::string> m_ConfigData;
};

}  // namespace Framework

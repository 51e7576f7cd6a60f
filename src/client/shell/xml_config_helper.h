#pragma once

#include "framework/config/config_helper.h"

namespace Engine {

// Reads the configuration from the Item elements of an XML document. A scene selects it by name.
class XmlConfigHelper final : public Framework::DefaultConfigHelper {
 public:
  using DefaultConfigHelper::ParseConfig;
  bool ParseConfig(Framework::ConfigComponent& config, std::string_view text, const Runtime::Value& userData) override;
  // The same for a provider of data; only the message for malformed XML differs.
  bool ParseData(Framework::ConfigComponent& config, std::string_view text, const Runtime::Value& userData);
};

}  // namespace Engine

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Runtime {
class Value;
}

namespace Framework {

class ConfigComponent;

// A row of a tab-separated configuration text that is neither empty nor a comment.
struct ConfigRow {
  static std::vector<ConfigRow> ReadAll(std::string_view text);

  bool IsWellFormed() const { return columns.size() == 4; }
  const std::string& Key() const { return columns[1]; }
  const std::string& Text() const { return columns[3]; }

  int number = 0;  // from 1, counting every row
  std::vector<std::string> columns;
};

// Reads tab-separated text into the ConfigComponent, which owns it. A bad row ends the parse; earlier rows stay.
// The text may hold a password, so no message quotes it.
class DefaultConfigHelper {
 public:
  virtual ~DefaultConfigHelper() = default;

  virtual bool ParseConfig(ConfigComponent& config, std::string_view text, const Runtime::Value& userData);
  // There is no binary form: this throws.
  virtual bool ParseConfig(ConfigComponent& config, std::span<const std::byte> bytes, const Runtime::Value& userData);
};

}  // namespace Framework

/*
 * Turns tab-separated text into entries of a ConfigComponent. ReadAll splits the text into
 * numbered rows; ParseConfig then takes the second column as the name and the fourth as the value.
 */
#include "framework/config/config_helper.h"

#include "framework/base/helper.h"
#include "framework/base/log.h"
#include "framework/config/config_component.h"
#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

std::vector<ConfigRow> ConfigRow::ReadAll(std::string_view text) {
  std::vector<ConfigRow> rows;
  int number = 0;
  // The "\r\n" pairs must be replaced before the lone "\r", or each pair would become two line
  // ends and throw the row numbers off.
  for (const std::string& line : Split(ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n"), '\n')) {
    // Counted before the skip: after a comment and an empty line, the first real row has number 3.
    ++number;
    if (!line.empty() && line[0] != '#') rows.push_back({number, Split(line, '\t')});
  }
  return rows;
}

bool DefaultConfigHelper::ParseConfig(ConfigComponent& config, std::string_view text, const Value&) {
  for (const ConfigRow& row : ConfigRow::ReadAll(text)) {
    if (!row.IsWellFormed()) {
      Log::Warning("Can not parse config '{}'.", row.number);
      return false;
    }
    if (!config.AddConfig(row.Key(), row.Text())) {
      Log::Warning("Can not add raw string with config name '{}' which may be invalid or duplicate.", row.Key());
      return false;
    }
  }
  return true;
}

bool DefaultConfigHelper::ParseConfig(ConfigComponent&, std::span<const std::byte>, const Value&) {
  throw Error("Parsing a configuration from bytes is not implemented.");
}

REFLECT(DefaultConfigHelper, type) { OfferAsHelper(type); }

}  // namespace Framework

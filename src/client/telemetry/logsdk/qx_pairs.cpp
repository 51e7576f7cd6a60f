#include "client/telemetry/logsdk/qx_pairs.h"

#include <nlohmann/json.hpp>

#include "runtime/core/numbers.h"

namespace Engine {

using namespace Runtime;

namespace {

struct AsJson {
  Json operator()(std::monostate) const { return nullptr; }
  // By way of its digits, or 0.1 would be sent as 0.10000000149011612.
  Json operator()(float number) const { return Parse<double>(FormatNumber(number)).value_or(number); }
  Json operator()(const JsonNode& node) const { return node.Raw(); }
  Json operator()(const auto& plain) const { return plain; }
};

}  // namespace

Json QXPairs::ToJson() const {
  Json object = Json::object();
  for (const QXPair& pair : m_Pairs) {
    if (!pair || pair->GetKey().empty()) continue;
    Json value = std::visit(AsJson(), pair->GetValue());
    if (!value.is_null()) object[pair->GetKey()] = std::move(value);
  }
  return object;
}

std::string ToQXText(const Json& json) { return WriteJson(json, 2); }

}  // namespace Engine

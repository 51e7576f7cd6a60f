#include "tools/pack/bundle_plan.h"

#include <algorithm>

#include "runtime/core/error.h"

using namespace Runtime;

namespace Pack {
namespace {

BundlePlan::Rule ReadRule(const JsonNode& node) {
  node.AllowOnly({"name", "loadType", "include"});
  BundlePlan::Rule rule{.name = node["name"].Text()};
  if (const auto loadType = node.Find("loadType")) rule.loadType = ReadLoadType(*loadType);
  for (const JsonNode& prefix : node["include"].Elements()) rule.prefixes.push_back(prefix.Text());
  return rule;
}

}  // namespace

BundlePlan BundlePlan::Read(const JsonNode& root) {
  root.AllowOnly({"cipher", "bundles"});
  BundlePlan plan;
  if (const auto cipher = root.Find("cipher")) {
    if (cipher->Text() != "stream" && cipher->Text() != "xor") cipher->Fail("expected \"stream\" or \"xor\"");
    plan.streamCipher = cipher->Text() == "stream";
  }
  for (const JsonNode& node : root["bundles"].Elements()) {
    Rule rule = ReadRule(node);
    if (std::ranges::count(plan.rules, rule.name, &Rule::name) > 0) node["name"].Fail("the name is taken");
    plan.rules.push_back(std::move(rule));
  }
  return plan;
}

const BundlePlan::Rule& BundlePlan::RuleFor(std::string_view asset) const {
  const Rule* best = nullptr;
  size_t longest = 0;
  for (const Rule& rule : rules) {
    for (const std::string& prefix : rule.prefixes) {
      if (!asset.starts_with(prefix) || (best && prefix.size() <= longest)) continue;
      best = &rule;
      longest = prefix.size();
    }
  }
  if (!best) throw Error("No bundle of bundles.json includes '{}'.", asset);
  return *best;
}

}  // namespace Pack

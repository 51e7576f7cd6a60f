#pragma once

#include <string>
#include <vector>

#include "runtime/assets/bundles/bundle_info.h"
#include "runtime/core/json.h"

namespace Pack {

// What bundles.json says: which files go into which bundle, and how each is stored (docs/formats/bundles.md).
struct BundlePlan {
  struct Rule {
    std::string name;
    Runtime::LoadType loadType = Runtime::LoadType::LoadFromFile;
    std::vector<std::string> prefixes;
  };

  static BundlePlan Read(const Runtime::JsonNode& root);

  // The rule with the longest prefix that the asset's path starts with. An Error when there is none.
  const Rule& RuleFor(std::string_view asset) const;

  std::vector<Rule> rules;
  bool streamCipher = true;
};

}  // namespace Pack

#pragma once

#include "runtime/assets/asset_kind.h"
#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/shape.h"

namespace Runtime {

// Reads saved fields whose references are all of the form {"asset": path}.
class AssetContext final : public ReadContext {
 public:
  explicit AssetContext(AssetResolver& assets) : m_Assets(assets) {}

  Handle<Object> Resolve(const JsonNode& node, const Type& wanted) override;

 private:
  AssetResolver& m_Assets;
};

// Runs a step of loading that does not know which file it is working on, and adds that to its error.
template <class Step>
auto NamingFile(std::string_view path, Step step) {
  try {
    return step();
  } catch (const Error& error) {
    throw Error("{}: {}", path, error.what());
  }
}

// For an asset whose file is just its saved fields: AssetKind({".clip"}, JsonDecoder(&ReadDescribed<Clip>)).
template <class T>
Handle<Object> ReadDescribed(const JsonNode& document, AssetResolver& assets) {
  Handle<T> asset = Create<T>();
  const ScopeExit cleanUp([&] { DestroyImmediate(asset); });
  AssetContext context(assets);
  ReadRecord(TypeOf<T>(), asset.Get(), document, context);
  return std::exchange(asset, nullptr);
}

}  // namespace Runtime

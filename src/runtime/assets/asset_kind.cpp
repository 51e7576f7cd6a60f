/*
 * Picks a decoder by file ending and supplies the one that JSON formats share. AssetKind
 * constructors fill a process-wide table that Decode reads without a lock, so registration must be
 * over before other threads decode. A decoder does the parsing and lists dependencies; creating
 * objects is put off to the `finish` function it returns.
 */
#include "runtime/assets/asset_kind.h"

#include <nlohmann/json.hpp>

#include <map>

#include "runtime/assets/asset_record.h"
#include "runtime/core/scoped.h"
#include "runtime/os/files.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"

namespace Runtime {
namespace {

using Decoders = std::map<std::string, AssetKind::Decoder, std::less<>>;

void CollectDependencies(const Json& json, std::vector<std::string>& paths) {
  if (!json.is_structured()) return;
  for (auto member = json.begin(); member != json.end(); ++member) {
    // Keys exist only on objects, so is_object has to be asked before key(). {"asset": "a.png",
    // "parts": [{"template": "b.json"}]} gives both paths; repeated ones are kept.
    if (json.is_object() && member->is_string() && (member.key() == "asset" || member.key() == "template")) {
      paths.push_back(member->get<std::string>());
    }
    CollectDependencies(*member, paths);
  }
}

}  // namespace

Handle<Object> PartOf(Handle<Object> object, const Type& wanted) {
  if (!object || TypeOf(*object).IsA(wanted)) return object;
  const auto owner = object.As<GameObject>();
  return owner ? owner->FindComponent(wanted) : nullptr;
}

AssetKind::AssetKind(std::initializer_list<std::string_view> endings, const Decoder& decoder) {
  // Endings must be in lower case with a single dot, as Decode looks up the lowered last
  // extension: "A.PNG" finds ".png". The first decoder registered for an ending stays.
  for (const std::string_view ending : endings) Immortal<Decoders>().emplace(ending, decoder);
}

DecodedAsset AssetKind::Decode(AssetFile file) {
  const Decoders& decoders = Immortal<Decoders>();
  const auto decoder = decoders.find(ToLowerAscii(Path(file.path).extension().string()));
  if (decoder != decoders.end()) return decoder->second(std::move(file));
  // The bytes are moved into the function and then out of it into the asset, so it can run only
  // once.
  return {.finish = [bytes = std::move(file.bytes)](AssetResolver&) mutable {
    return std::vector<Handle<Object>>{Create<TextAsset>(std::move(bytes))};
  }};
}

AssetKind::Decoder JsonDecoder(Handle<Object> (*read)(const JsonNode&, AssetResolver&)) {
  return [read](const AssetFile& file) {
    const JsonNode document = JsonNode::Parse(file.bytes, file.path);
    DecodedAsset decoded{.finish = [=](AssetResolver& assets) { return std::vector{read(document, assets)}; }};
    CollectDependencies(document.Raw(), decoded.dependencies);
    return decoded;
  };
}

Handle<Object> AssetContext::Resolve(const JsonNode& node, const Type& wanted) {
  const std::string& path = node["asset"].Text();
  try {
    return m_Assets.Resolve(path, wanted);
  } catch (const Error& error) {
    // Reports the failure through the node, which can tell where in the document the reference
    // stands.
    node.Fail(error.what());
  }
}

REFLECT(TextAsset, type) {
  type.Constructor<Bytes>();
  type.Property("Text", &TextAsset::Text);
  type.Property("Bytes", &TextAsset::GetBytes);
}

}  // namespace Runtime

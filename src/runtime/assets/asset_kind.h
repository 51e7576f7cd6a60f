#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/json.h"
#include "runtime/core/object.h"
#include "runtime/core/text.h"

// A file becomes objects in two steps: it is decoded on any thread, and finished on the main one.
namespace Runtime {

class Type;

// Finds the assets that another refers to. "path#name" picks a part of a file by name.
class AssetResolver {
 public:
  virtual ~AssetResolver() = default;

  // Throws when the file cannot be loaded or holds no such thing.
  virtual Handle<Object> Resolve(std::string_view path, const Type& wanted) = 0;
};

// `object` if it is a `wanted`, or else such a component of it.
Handle<Object> PartOf(Handle<Object> object, const Type& wanted);

struct AssetFile {
  std::string path;
  Bytes bytes;
  std::optional<JsonNode> sidecar;  // the file path + ".meta", which holds import settings
};

struct DecodedAsset {
  // The paths that `finish` will resolve.
  std::vector<std::string> dependencies;
  // Makes the objects, the main one first. One that has no name gets the file's, less its last ending.
  std::function<std::vector<Handle<Object>>(AssetResolver&)> finish;
};

// Registers the decoder of some file endings, from the asset's own source file:
//   const AssetKind kPictures({".png", ".jpg"}, &DecodePicture);
// A file of any other ending is a TextAsset.
class AssetKind {
 public:
  using Decoder = std::function<DecodedAsset(AssetFile)>;

  AssetKind(std::initializer_list<std::string_view> endings, const Decoder& decoder);

  // From any thread. Throws when the file is damaged.
  static DecodedAsset Decode(AssetFile file);
};

// The decoder of a JSON format. The text of every "asset" and "template" member, at any depth, is a dependency.
AssetKind::Decoder JsonDecoder(Handle<Object> (*read)(const JsonNode& document, AssetResolver& assets));

// The bytes of a file, as they are.
class TextAsset final : public Object {
 public:
  explicit TextAsset(Bytes bytes) : m_Bytes(std::move(bytes)) {}

  const Bytes& GetBytes() const { return m_Bytes; }
  std::string_view Text() const { return WithoutByteOrderMark(m_Bytes); }

 private:
  Bytes m_Bytes;
};

}  // namespace Runtime

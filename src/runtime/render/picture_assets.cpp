// Loads pictures with their sprites, and sprite atlases.

#include "runtime/assets/asset_record.h"
#include "runtime/os/files.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"

namespace Runtime {
namespace {

// An absent key leaves the slot alone, so it keeps its default or inherited value.
template <class T>
void ReadIfPresent(const JsonNode& node, std::string_view key, T& slot) {
  if (const auto member = node.Find(key)) slot = FromJson<T>(*member);
}

// The order of the fields matters: PictureSettings initialises name and rect by position, and
// FinishPicture unpacks all five the same way.
struct SpriteSettings {
  std::string name;
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
  Vector4 border;

  void ReadShape(const JsonNode& node) {
    ReadIfPresent(node, "pivot", pivot);
    ReadIfPresent(node, "pixelsPerUnit", pixelsPerUnit);
    ReadIfPresent(node, "border", border);
  }
};

// All of it is read and checked before any object is made, so that a failed load leaves nothing behind.
struct PictureSettings {
  TextureFilter filter = TextureFilter::Bilinear;
  TextureWrap wrap = TextureWrap::Clamp;
  bool mipmaps = false;
  std::vector<SpriteSettings> sprites;

  // Starts with one sprite that covers the whole picture and is named after the file without its
  // extension. The checks run after the sidecar is read, on the final list, each under a name such
  // as "a.png#walk".
  PictureSettings(const std::string& path, Vector2 size, const std::optional<JsonNode>& sidecar)
      : sprites{{Path(path).stem(), Rect::FromSize({}, size)}} {
    if (sidecar) Read(*sidecar);
    for (const SpriteSettings& sprite : sprites) {
      NamingFile(path + "#" + sprite.name,
                 [&] { Sprite::Check(size, sprite.rect, sprite.pixelsPerUnit, sprite.border); });
    }
  }

  void Read(const JsonNode& sidecar) {
    sidecar.AllowOnly({"filter", "wrap", "mipmaps", "pivot", "pixelsPerUnit", "border", "sprites"});
    ReadIfPresent(sidecar, "filter", filter);
    ReadIfPresent(sidecar, "wrap", wrap);
    ReadIfPresent(sidecar, "mipmaps", mipmaps);
    // Must come before the list is read, as each listed sprite starts as a copy of this one. With
    // pixelsPerUnit 50 at the top, a sprite that gives only a name and a rect gets 50 too.
    sprites.front().ReadShape(sidecar);
    if (!sidecar.Find("sprites")) return;

    // Takes the whole-picture sprite out of the list, so it is not made when the sidecar has
    // "sprites". An empty list there leaves the texture alone.
    const SpriteSettings whole = std::exchange(sprites, {}).front();
    for (const JsonNode& node : sidecar["sprites"].Elements()) {
      node.AllowOnly({"name", "rect", "pivot", "pixelsPerUnit", "border"});
      SpriteSettings& sprite = sprites.emplace_back(whole);
      sprite.name = node["name"].Text();
      sprite.rect = FromJson<Rect>(node["rect"]);
      sprite.ReadShape(node);
    }
  }
};

std::vector<Handle<Object>> FinishPicture(Bitmap pixels, const std::string& path,
                                          const std::optional<JsonNode>& sidecar) {
  // Reads the size, so it must come before the pixels are moved into the texture.
  const PictureSettings settings(path, Vector2Int{pixels.Width(), pixels.Height()}.ToFloat(), sidecar);
  const auto texture = Create<ImageTexture>(std::move(pixels), settings.mipmaps);
  // Few pictures are ever read.
  texture->SetKeepsPixels(false);
  texture->SetFilter(settings.filter);
  texture->SetWrap(settings.wrap);
  // The texture comes first, then the sprites in the sidecar's order.
  std::vector<Handle<Object>> objects{texture};
  for (const auto& [name, rect, pivot, pixelsPerUnit, border] : settings.sprites) {
    objects.emplace_back(Create<Sprite>(*texture, rect, pivot, pixelsPerUnit, border))->SetName(name);
  }
  return objects;
}

DecodedAsset DecodePicture(const AssetFile& file) {
  Bitmap pixels = NamingFile(file.path, [&] { return Bitmap::Decode(file.bytes); });
  // The pixels are decoded by now, and objects are made only in finish. It holds its own path and
  // sidecar, and can run only once, because it moves the pixels out; hence the mutable.
  return {.finish = [pixels = std::move(pixels), path = file.path, sidecar = file.sidecar](AssetResolver&) mutable {
    return FinishPicture(std::move(pixels), path, sidecar);
  }};
}

Handle<Object> ReadAtlas(const JsonNode& document, AssetResolver& assets) {
  document.AllowOnly({"sprites"});
  auto sprites = FromJson<std::vector<Handle<Sprite>>>(document["sprites"], AssetContext(assets));
  // Drops the empty handles, and keeps the others in order.
  std::erase_if(sprites, std::logical_not());
  return Create<SpriteAtlas>(sprites);
}

const AssetKind kPictures({".png", ".jpg", ".jpeg"}, &DecodePicture);
const AssetKind kAtlases({".atlas"}, JsonDecoder(&ReadAtlas));

}  // namespace
}  // namespace Runtime

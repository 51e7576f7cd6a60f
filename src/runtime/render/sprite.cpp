/*
 * Builds sprites from pixel rectangles and looks them up by name. The constructor checks its
 * input, then works out the texture coordinates and the world extent once, so that the getters
 * only hand them out.
 */
#include "runtime/render/sprite.h"

#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

Vector4 UvOf(Vector2 min, Vector2 max, Vector2 size) {
  return {min.x / size.x, min.y / size.y, max.x / size.x, max.y / size.y};
}

}  // namespace

Sprite::Sprite(Texture& texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border)
    : m_Texture(&texture), m_Rect(rect), m_Pivot(pivot), m_PixelsPerUnit(pixelsPerUnit), m_Border(border) {
  const Vector2 size = texture.Size();
  // Must come before the divisions below, which need a texture and a scale that are not zero.
  Check(size, rect, pixelsPerUnit, border);
  m_OuterUv = UvOf(rect.Min(), rect.Max(), size);
  m_InnerUv = UvOf(rect.Min() + border.Xy(), rect.Max() - Vector2(border.z, border.w), size);
  // With 200 x 100 pixels, a centred pivot and 100 pixels per unit, this starts at (-1, -0.5) and
  // measures 2 x 1.
  m_Extent = Rect::FromSize(-pivot * rect.Size() / pixelsPerUnit, rect.Size() / pixelsPerUnit);
}

Sprite::Sprite(Texture& texture) : Sprite(texture, Rect::FromSize({}, texture.Size())) {}

void Sprite::Check(Vector2 size, Rect rect, float pixelsPerUnit, Vector4 border) {
  // The comparisons are negated as a whole so that a NaN fails them too.
  if (rect.IsEmpty() || !(rect.x >= 0 && rect.y >= 0 && rect.XMax() <= size.x && rect.YMax() <= size.y)) {
    throw Error("A sprite of {} x {} at ({}, {}) does not lie inside its texture of {} x {}.", rect.width, rect.height,
                rect.x, rect.y, size.x, size.y);
  }
  // The first part holds only if no border is negative. Borders may meet exactly, which leaves an
  // inner part without width or height.
  if (!(Vector4::Max(border, {}) == border && border.x + border.z <= rect.width &&
        border.y + border.w <= rect.height)) {
    throw Error("The borders do not fit into a sprite of {} x {}.", rect.width, rect.height);
  }
  if (!(pixelsPerUnit > 0)) throw Error("A sprite cannot have {} pixels per unit.", pixelsPerUnit);
}

SpriteAtlas::SpriteAtlas(const std::vector<Handle<Sprite>>& sprites) {
  // emplace leaves an existing entry alone, which is what lets the first of two equal names win.
  for (const auto& sprite : sprites) m_Sprites.emplace(sprite->Name(), sprite);
}

Handle<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  const auto found = m_Sprites.find(name);
  // An unknown name gives a null handle.
  return found == m_Sprites.end() ? nullptr : found->second;
}

REFLECT(Sprite, type) {
  type.Constructor<Texture&>();
  type.Constructor<Texture&, Rect, Vector2, float, Vector4>(
      Defaults(Vector2(0.5f, 0.5f), Sprite::kDefaultPixelsPerUnit, Vector4()));
  type.Property("Texture", &Sprite::GetTexture);
  type.Property("Rect", &Sprite::GetRect);
  type.Property("Pivot", &Sprite::Pivot);
  type.Property("PixelsPerUnit", &Sprite::PixelsPerUnit);
  type.Property("Border", &Sprite::Border);
}

REFLECT(SpriteAtlas, type) {
  type.Property("SpriteCount", &SpriteAtlas::SpriteCount);
  type.Method("GetSprite", &SpriteAtlas::GetSprite);
}

}  // namespace Runtime

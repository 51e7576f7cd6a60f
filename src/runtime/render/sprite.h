#pragma once

#include <map>
#include <vector>

#include "runtime/core/maths/shapes.h"
#include "runtime/render/texture.h"

namespace Runtime {

// A rectangle of a texture, with a pivot and the borders that slicing keeps unstretched. It never changes, and does
// not own the texture.
class Sprite final : public Object {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100;

  // `rect` and `border` are in pixels, `pivot` is a fraction of the rectangle. Throws when the rectangle leaves the
  // texture or the borders leave the rectangle.
  Sprite(Texture& texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = kDefaultPixelsPerUnit,
         Vector4 border = {});
  // Over the whole texture, with the pivot in the middle.
  explicit Sprite(Texture& texture);
  static void Check(Vector2 textureSize, Rect rect, float pixelsPerUnit, Vector4 border);

  Handle<Texture> GetTexture() const { return m_Texture; }
  const Rect& GetRect() const { return m_Rect; }
  Vector2 Pivot() const { return m_Pivot; }
  float PixelsPerUnit() const { return m_PixelsPerUnit; }
  // Left, bottom, right, top.
  Vector4 Border() const { return m_Border; }
  bool HasBorder() const { return m_Border.x + m_Border.y + m_Border.z + m_Border.w > 0; }

  // Least u and v, then greatest u and v: of the whole sprite, and of what lies inside its borders.
  Vector4 OuterUv() const { return m_OuterUv; }
  Vector4 InnerUv() const { return m_InnerUv; }
  // What it covers in world units, with the pivot at the origin.
  const Rect& Extent() const { return m_Extent; }

 private:
  Handle<Texture> m_Texture;
  Rect m_Rect;
  Vector2 m_Pivot;
  float m_PixelsPerUnit;
  Vector4 m_Border;
  Vector4 m_OuterUv;
  Vector4 m_InnerUv;
  Rect m_Extent;
};

// An asset that finds sprites by name. They belong to the pictures that it was loaded with.
class SpriteAtlas final : public Object {
 public:
  // The first sprite of a name wins.
  explicit SpriteAtlas(const std::vector<Handle<Sprite>>& sprites);

  Handle<Sprite> GetSprite(std::string_view name) const;
  int SpriteCount() const { return static_cast<int>(m_Sprites.size()); }

 private:
  std::map<std::string, Handle<Sprite>, std::less<>> m_Sprites;
};

}  // namespace Runtime

#pragma once

#include "runtime/render/renderers/renderer.h"

namespace Runtime {

class Sprite;

// Draws a sprite with its pivot at the object's origin. Neighbours in the order of drawing that share a texture and a
// material, and have no property block, are one draw call.
class SpriteRenderer final : public Renderer {
 public:
  Handle<Sprite> GetSprite() const { return m_Sprite; }
  void SetSprite(Handle<Sprite> sprite) { m_Sprite = sprite; }
  Color GetColor() const { return m_Color; }
  void SetColor(Color color) { m_Color = color; }
  // Mirrored about the pivot.
  bool FlipX() const { return m_FlipX; }
  void SetFlipX(bool flip) { m_FlipX = flip; }
  bool FlipY() const { return m_FlipY; }
  void SetFlipY(bool flip) { m_FlipY = flip; }

  Bounds GetBounds() const override;

 private:
  REFLECTED(SpriteRenderer);

  void Draw(DrawQueue& queue) override;
  // With a negative side where it is flipped.
  Rect Area() const;

  Handle<Sprite> m_Sprite;
  Color m_Color = Color::White();
  bool m_FlipX = false;
  bool m_FlipY = false;
};

}  // namespace Runtime

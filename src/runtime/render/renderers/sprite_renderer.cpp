/*
 * Draws a sprite as one quad whose corners are moved into the world here, so the vertices go to
 * the queue already placed. Area gives the quad in local space to both Draw and GetBounds, which
 * keeps the two in agreement when the sprite is flipped.
 */
#include "runtime/render/renderers/sprite_renderer.h"

#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/transform.h"

namespace Runtime {

Rect SpriteRenderer::Area() const {
  const Sprite* sprite = m_Sprite.Get();
  const Rect extent = sprite ? sprite->Extent() : Rect();
  const Vector2 mirror(m_FlipX ? -1 : 1, m_FlipY ? -1 : 1);
  // Position and size change sign together: an extent from -1 with width 3 becomes one from 1 with
  // width -3, reaching -2.
  return Rect::FromSize(extent.Position() * mirror, extent.Size() * mirror);
}

// A negative size does no harm, since ToWorldBounds takes absolute reaches.
Bounds SpriteRenderer::GetBounds() const { return ToWorldBounds({Area().Center(), Area().Size()}); }

void SpriteRenderer::Draw(DrawQueue& queue) {
  const Sprite* sprite = m_Sprite.Get();
  if (!sprite || !sprite->GetTexture()) return;
  DrawState state = StateOf(0);
  state.texture = sprite->GetTexture();
  state.whiteVertices = Color32(m_Color) == Color32::White();
  const auto corners = QuadCorners<SlimVertex>(Area(), m_Color, sprite->OuterUv());
  const std::span<SlimVertex> placed = queue.AddSlimInWorld(corners.size(), kQuadIndices, state);
  // No room was given, so there is nothing to write the corners into.
  if (placed.empty()) return;
  const Matrix4& toWorld = GetTransform()->LocalToWorld();
  std::ranges::transform(corners, placed.begin(), [&toWorld](SlimVertex corner) {
    corner.position = toWorld.MultiplyPointAffine(corner.position);
    return corner;
  });
}

REFLECT(SpriteRenderer, type) {
  type.Saved("m_Sprite", &SpriteRenderer::m_Sprite);
  type.Saved("m_Color", &SpriteRenderer::m_Color);
  type.Saved("m_FlipX", &SpriteRenderer::m_FlipX);
  type.Saved("m_FlipY", &SpriteRenderer::m_FlipY);
  type.Field("Sprite", &SpriteRenderer::m_Sprite);
  type.Field("Color", &SpriteRenderer::m_Color);
  type.Field("FlipX", &SpriteRenderer::m_FlipX);
  type.Field("FlipY", &SpriteRenderer::m_FlipY);
}

}  // namespace Runtime

#include "runtime/render/renderers/sprite_renderer.h"

#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/transform.h"

namespace Runtime {

Rect SpriteRenderer::Area() const {
  const Rect extent = m_Sprite ? m_Sprite->Extent() : Rect();
  const Vector2 mirror(m_FlipX ? -1 : 1, m_FlipY ? -1 : 1);
  return Rect::FromSize(extent.Position() * mirror, extent.Size() * mirror);
}

Bounds SpriteRenderer::GetBounds() const { return ToWorldBounds({Area().Center(), Area().Size()}); }

void SpriteRenderer::Draw(DrawQueue& queue) {
  if (!m_Sprite || !m_Sprite->GetTexture()) return;
  DrawState state = StateOf(0);
  state.texture = m_Sprite->GetTexture();
  const auto corners = QuadCorners(Area(), m_Color, m_Sprite->OuterUv());
  const std::span<SlimVertex> placed = queue.AddSlimInWorld(corners.size(), kQuadIndices, state);
  if (placed.empty()) return;
  const Matrix4& toWorld = GetTransform()->LocalToWorld();
  std::ranges::transform(corners, placed.begin(), [&toWorld](const Vertex& corner) {
    return SlimVertex{toWorld.MultiplyPointAffine(corner.position), corner.color, corner.uv0};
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

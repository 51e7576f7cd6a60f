#pragma once

#include "runtime/render/material.h"
#include "runtime/render/render_texture.h"

// Drawing one texture over the whole of another, at once. The two must differ.
namespace Runtime {

// Replaces the destination with the source's part from `offset` to `offset + scale`, in texture coordinates.
void Blit(Texture& source, RenderTexture& destination, Vector2 scale = Vector2::One(), Vector2 offset = {});
// Through one pass of a material, which sees the source as "_MainTex". Throws when there is no such pass.
void Blit(Texture& source, RenderTexture& destination, Material& material, int pass = 0);
// Into a texture of the format Float or Depth, 0 at the near plane and 1 at the far one. A material's shader sees the
// source's depth buffer as "_MainTex".
void CopyDepth(RenderTexture& source, RenderTexture& destination, Handle<Material> material = nullptr);

}  // namespace Runtime

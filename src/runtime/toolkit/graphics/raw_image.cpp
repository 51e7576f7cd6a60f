/*
 * Stretches one quad over the object's rectangle, with m_UvRect choosing the part of the texture
 * it shows.
 */
#include "runtime/toolkit/graphics/raw_image.h"

#include "runtime/reflect/reflect.h"
#include "runtime/render/texture.h"

namespace Runtime {

void RawImage::SetTexture(Handle<Texture> texture) {
  if (Assign(m_Texture, texture)) SetMaterialDirty();
}

void RawImage::SetNativeSize() {
  // A UV width of 0.5 on a texture 256 wide gives 128. The absolute values keep a mirrored part,
  // whose width is negative, from asking for a negative size.
  if (m_Texture) ResizeTo(m_Texture->Size() * Vector2(std::abs(m_UvRect.width), std::abs(m_UvRect.height)));
}

void RawImage::OnPopulateMesh(Geometry& mesh) {
  mesh.AddQuad(GetRect(), GetColor(), {m_UvRect.x, m_UvRect.y, m_UvRect.XMax(), m_UvRect.YMax()});
}

REFLECT(RawImage, type) {
  type.Saved("m_Texture", &RawImage::m_Texture);
  type.Saved("m_UvRect", &RawImage::m_UvRect);
  type.Property("Texture", &RawImage::GetTexture, &RawImage::SetTexture);
  type.Property("UvRect", &RawImage::UvRect, &RawImage::SetUvRect);
}

}  // namespace Runtime

#pragma once

#include "runtime/toolkit/graphics/graphic.h"

namespace Runtime {

// Shows a part of any texture, such as one that a camera draws into.
class RawImage : public Graphic {
 public:
  Handle<Texture> GetTexture() const { return m_Texture; }
  void SetTexture(Handle<Texture> texture);
  Rect UvRect() const { return m_UvRect; }
  void SetUvRect(Rect uv) { ChangeMesh(m_UvRect, uv); }

  Handle<Texture> MainTexture() const override { return m_Texture; }
  void SetNativeSize() override;

 protected:
  void OnPopulateMesh(Geometry& mesh) override;

 private:
  REFLECTED(RawImage);

  Handle<Texture> m_Texture;
  Rect m_UvRect{0, 0, 1, 1};
};

}  // namespace Runtime

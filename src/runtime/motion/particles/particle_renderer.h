#pragma once

#include "runtime/render/renderers/renderer.h"

namespace Runtime {

// Draws the particles of the ParticleSystem on its object, as quads that face the camera.
class ParticleRenderer final : public Renderer {
 public:
  Bounds GetBounds() const override;
  // False: the material's own.
  Handle<Texture> GetTexture() const { return m_Texture; }

 private:
  REFLECTED(ParticleRenderer);

  void Draw(DrawQueue& queue) override;
  // Good until the next call, on any renderer.
  const Geometry& Shape(Quaternion facing) const;

  Handle<Texture> m_Texture;  // false: the material's own
};

}  // namespace Runtime

#pragma once

#include "runtime/render/renderers/renderer.h"

namespace Runtime {

class Mesh;

// Draws a mesh, which it does not own, each part with the material of the same slot.
class MeshRenderer : public Renderer {
 public:
  Handle<Mesh> GetMesh() const { return m_Mesh; }
  void SetMesh(Handle<Mesh> mesh) { m_Mesh = mesh; }

  Bounds GetBounds() const override;

 private:
  REFLECTED(MeshRenderer);

  void Draw(DrawQueue& queue) override;

  Handle<Mesh> m_Mesh;
};

}  // namespace Runtime

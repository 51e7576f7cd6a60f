#pragma once

#include <vector>

#include "runtime/render/geometry.h"
#include "runtime/toolkit/canvas/widget.h"

namespace Runtime {

class Graphic;

// Rewrites the mesh of the graphic on its object each time that is built. Enabled effects run in component order.
class MeshEffect : public Widget {
 public:
  virtual void ModifyMesh(Geometry& mesh) = 0;

  Handle<Graphic> GetGraphic() const;

 protected:
  MeshEffect() = default;

  // A mesh as three vertices for each triangle, which makes six for a quad, and back.
  static void ReadTriangles(const Geometry& mesh, std::vector<Vertex>& stream);
  static void WriteTriangles(Geometry& mesh, const std::vector<Vertex>& stream);
  // Makes the mesh three vertices for each triangle in place, unless it is that already, and answers its vertices, to
  // be changed where they are. `spare` keeps the storage that this gives up, so that a mesh of the same size is turned
  // again without allocating.
  static std::vector<Vertex>& AsTriangles(Geometry& mesh, std::vector<Vertex>& spare);

  void SetVerticesDirty();
  // The graphic's mesh is built again only if the effects it was built with are not those enabled now: an object
  // that is deactivated and activated again keeps it.
  void EffectsChanged();

  void OnEnable() override { EffectsChanged(); }
  void OnDisable() override { EffectsChanged(); }
  void OnAnimated() override { SetVerticesDirty(); }
};

}  // namespace Runtime

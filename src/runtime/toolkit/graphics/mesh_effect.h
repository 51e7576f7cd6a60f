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
  // For an effect that reshapes every triangle: `rewrite(a, b, c, out)` writes the three vertices of each triangle of
  // the mesh to `out`, straight into `spare`, which then becomes the mesh, three vertices for each triangle. The
  // indices are checked once, before the first triangle. `spare` keeps the storage that this gives up, as above.
  template <class Rewrite>
  static void RewriteTriangles(Geometry& mesh, std::vector<Vertex>& spare, Rewrite rewrite) {
    const size_t count = PrepareRewrite(mesh, spare);
    const uint32_t* index = mesh.indices.data();
    const Vertex* from = mesh.vertices.data();
    Vertex* to = spare.data();
    for (size_t i = 0; i < count; i += 3) rewrite(from[index[i]], from[index[i + 1]], from[index[i + 2]], to + i);
    FinishRewrite(mesh, spare);
  }

  void SetVerticesDirty();
  // The graphic's mesh is built again only if the effects it was built with are not those enabled now: an object
  // that is deactivated and activated again keeps it.
  void EffectsChanged();

  void OnEnable() override { EffectsChanged(); }
  void OnDisable() override { EffectsChanged(); }
  void OnAnimated() override { SetVerticesDirty(); }

 private:
  // Answers how many vertices the mesh has as triangles, with `spare` sized for them.
  static size_t PrepareRewrite(const Geometry& mesh, std::vector<Vertex>& spare);
  static void FinishRewrite(Geometry& mesh, std::vector<Vertex>& spare);
};

}  // namespace Runtime

/*
 * Hands the mesh to the queue one part at a time, each as a batch with the state of the equally
 * numbered slot, placed by the object's matrix.
 */
#include "runtime/render/renderers/mesh_renderer.h"

#include "runtime/reflect/reflect.h"
#include "runtime/render/mesh.h"
#include "runtime/scene/transform.h"

namespace Runtime {

Bounds MeshRenderer::GetBounds() const { return ToWorldBounds(m_Mesh ? m_Mesh->GetBounds() : Bounds()); }

void MeshRenderer::Draw(DrawQueue& queue) {
  // Without a mesh the loop ends at once and nothing is added.
  for (int part = 0; m_Mesh && part < m_Mesh->PartCount(); ++part) {
    const auto [first, count] = m_Mesh->Part(part);
    const Batch batch{StateOf(part), first, count};
    queue.Add(m_Mesh->Buffer(), {&batch, 1}, GetTransform()->LocalToWorld());
  }
}

REFLECT(MeshRenderer, type) {
  type.Saved("m_Mesh", &MeshRenderer::m_Mesh);
  type.Field("Mesh", &MeshRenderer::m_Mesh);
}

}  // namespace Runtime

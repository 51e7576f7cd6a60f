/*
 * Draws the particles of the system beside it. Bounds and drawing both have Shape rebuild the
 * geometry, in one buffer that all particle renderers share, so its result must be used up before
 * the next call.
 */
#include "runtime/motion/particles/particle_renderer.h"

#include "runtime/core/scoped.h"
#include "runtime/motion/particles/particle_system.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/render/texture.h"
#include "runtime/scene/transform.h"

namespace Runtime {

const Geometry& ParticleRenderer::Shape(Quaternion facing) const {
  Geometry& geometry = Immortal<Geometry, ParticleRenderer>();
  geometry.Clear();
  if (const auto system = GetComponent<ParticleSystem>()) system->AppendGeometry(geometry, facing);
  return geometry;
}

Bounds ParticleRenderer::GetBounds() const {
  const std::vector<Vertex>& vertices = Shape({}).vertices;
  // Starts from a real vertex, since a start at the world's origin would stretch the bounds to
  // there. Without particles they are a point at the transform.
  Bounds bounds(vertices.empty() ? GetTransform()->Position() : vertices.front().position, {});
  for (const Vertex& vertex : vertices) bounds.Encapsulate(vertex.position);
  return bounds;
}

void ParticleRenderer::Draw(DrawQueue& queue) {
  const Geometry& geometry = Shape(queue.GetCamera()->GetTransform()->Rotation());
  if (geometry.IsEmpty()) return;
  DrawState state = StateOf(0);
  state.texture = m_Texture;
  // Identity, because the system has already put the vertices in world space.
  queue.Add(geometry, state, Matrix4::Identity());
}

REFLECT(ParticleRenderer, type) {
  type.Requires<ParticleSystem>();
  type.SavedAndField("m_Texture", "Texture", &ParticleRenderer::m_Texture);
}

}  // namespace Runtime

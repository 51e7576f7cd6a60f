/*
 * Turns a skeleton's bones and parts into one triangle mesh. The constructor sizes the bone, part
 * and place arrays from the blueprint, so one index means the same bone or part in both. Callers
 * change bones and parts in place, then call UpdatePlaces, and only then BuildMesh or BonePlace,
 * which read the matrices made there. BoundsOf needs just the finished mesh.
 */
#include "runtime/motion/skeletons/skeleton_pose.h"

#include <cmath>

#include "runtime/core/maths/scalar.h"
#include "runtime/render/sprite.h"

namespace Runtime {
namespace {

// Scales, then turns, then moves, in the plane.
Matrix4 PlaceOf(const SkeletonPose::BoneState& bone) {
  const float radians = bone.turn * Maths::Deg2Rad;
  const float cos = std::cos(radians);
  const float sin = std::sin(radians);
  Matrix4 place;
  // The columns hold the bone's turned and scaled axes: a turn of 90 degrees with scale (2, 1)
  // gives about (0, 2) and (-1, 0), so the point (1, 0) lands 2 above the bone's position.
  place.columns[0] = {cos * bone.scale.x, sin * bone.scale.x, 0, 0};
  place.columns[1] = {-sin * bone.scale.y, cos * bone.scale.y, 0, 0};
  place.columns[3] = {bone.position.x, bone.position.y, 0, 1};
  return place;
}

}  // namespace

// m_Blueprint is declared first and so is set first; the sizes are read from it because the
// parameter has been moved from by then. It must not be null.
SkeletonPose::SkeletonPose(std::shared_ptr<const SkeletonBlueprint> blueprint)
    : m_Blueprint(std::move(blueprint)),
      m_Bones(m_Blueprint->bones.size()),
      m_Parts(m_Blueprint->parts.size()),
      m_Places(m_Blueprint->bones.size()) {
  ResetToRest();
  UpdatePlaces();
}

// Leaves m_Places alone, so the matrices stay those of the earlier pose until UpdatePlaces runs.
void SkeletonPose::ResetToRest() {
  for (size_t i = 0; i < m_Bones.size(); ++i) {
    const SkeletonBlueprint::Bone& bone = m_Blueprint->bones[i];
    m_Bones[i] = {bone.position, bone.turn, bone.scale};
  }
  for (size_t i = 0; i < m_Parts.size(); ++i) {
    m_Parts[i] = {m_Blueprint->parts[i].sprite, m_Blueprint->parts[i].color};
  }
}

void SkeletonPose::UpdatePlaces() {
  for (size_t i = 0; i < m_Bones.size(); ++i) {
    const int parent = m_Blueprint->bones[i].parent;
    // One pass is enough only if a parent comes before its children in the blueprint; otherwise a
    // child would take its parent's old matrix. With a parent at (10, 0) turned 90 degrees, a
    // child at (5, 0) stands at (10, 5).
    m_Places[i] = parent < 0 ? PlaceOf(m_Bones[i]) : m_Places[static_cast<size_t>(parent)] * PlaceOf(m_Bones[i]);
  }
}

void SkeletonPose::BuildMesh(Geometry& mesh, std::vector<Run>& runs, float scale, Color tint) const {
  mesh.Clear();
  runs.clear();
  for (const int index : m_Blueprint->drawOrder) {
    const SkeletonBlueprint::Part& part = m_Blueprint->parts[static_cast<size_t>(index)];
    const PartState& state = m_Parts[static_cast<size_t>(index)];
    if (!state.sprite || !state.sprite->GetTexture()) continue;
    const Color color = state.color * tint;
    if (color.a <= 0) continue;
    const Vector2 size = state.sprite->Extent().Size();
    // The pivot is a fraction of the sprite's size that falls on the bone's origin: a 4 by 2
    // sprite with pivot (0.5, 0) starts at (-2, 0).
    const Rect area = Rect::FromSize(-Vector2::Scale(size, part.pivot), size);
    std::array<Vertex, 4> corners = QuadCorners(area, color, state.sprite->OuterUv());
    const Matrix4& place = m_Places[static_cast<size_t>(part.bone)];
    for (Vertex& corner : corners) corner.position = place.MultiplyPointAffine(corner.position) * scale;
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), corners.begin(), corners.end());
    const auto start = static_cast<uint32_t>(mesh.indices.size());
    for (const uint32_t index : kQuadIndices) mesh.indices.push_back(first + index);

    const Handle<Texture> texture = state.sprite->GetTexture();
    // Only neighbours in draw order share a run. Textures A, A, B, A give three runs, since
    // joining the last A to the first would draw it beneath B.
    if (runs.empty() || runs.back().texture != texture) runs.push_back({texture, start, 0});
    runs.back().indexCount += std::size(kQuadIndices);
  }
}

Bounds SkeletonPose::BoundsOf(const Geometry& mesh) {
  if (mesh.vertices.empty()) return {};
  // Starts from a real vertex, not zero, which would stretch the bounds to the origin.
  Vector3 min = mesh.vertices.front().position;
  Vector3 max = min;
  for (const Vertex& vertex : mesh.vertices) {
    min = Vector3::Min(min, vertex.position);
    max = Vector3::Max(max, vertex.position);
  }
  return Bounds::FromMinMax(min, max);
}

}  // namespace Runtime

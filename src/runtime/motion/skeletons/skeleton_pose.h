#pragma once

#include <memory>
#include <vector>

#include "runtime/core/maths/matrix.h"
#include "runtime/motion/skeletons/skeleton_model.h"
#include "runtime/render/geometry.h"

namespace Runtime {

class Texture;

// Where the bones of one skeleton stand and what its parts show, in the skeleton's own space, and the triangles that
// draw it. Made once for a blueprint; posing and meshing allocate nothing after the first time.
class SkeletonPose {
 public:
  struct BoneState {
    Vector2 position;
    float turn = 0;
    Vector2 scale = Vector2::One();

    bool operator==(const BoneState&) const = default;
  };
  struct PartState {
    Handle<Sprite> sprite;
    Color color = Color::White();

    bool operator==(const PartState&) const = default;
  };
  // A run of the mesh's indices that shares a texture.
  struct Run {
    Handle<Texture> texture;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };

  explicit SkeletonPose(std::shared_ptr<const SkeletonBlueprint> blueprint);

  const SkeletonBlueprint& Blueprint() const { return *m_Blueprint; }
  const std::shared_ptr<const SkeletonBlueprint>& SharedBlueprint() const { return m_Blueprint; }

  void ResetToRest();
  std::vector<BoneState>& Bones() { return m_Bones; }
  const std::vector<BoneState>& Bones() const { return m_Bones; }
  std::vector<PartState>& Parts() { return m_Parts; }
  const std::vector<PartState>& Parts() const { return m_Parts; }

  // Takes each bone into the skeleton's space. Call it after posing, before the bone places and the mesh are read.
  void UpdatePlaces();
  // From a bone's space to the skeleton's.
  const Matrix4& BonePlace(int bone) const { return m_Places[static_cast<size_t>(bone)]; }

  // The parts in their order of drawing, scaled by `scale`, tinted by `tint`. Runs that share a texture are merged.
  void BuildMesh(Geometry& mesh, std::vector<Run>& runs, float scale, Color tint) const;
  // Of the last mesh, in the skeleton's space at that scale; empty when nothing is shown.
  static Bounds BoundsOf(const Geometry& mesh);

 private:
  std::shared_ptr<const SkeletonBlueprint> m_Blueprint;
  std::vector<BoneState> m_Bones;
  std::vector<PartState> m_Parts;
  std::vector<Matrix4> m_Places;
};

}  // namespace Runtime

#pragma once

#include <string>
#include <vector>

#include "runtime/motion/skeletons/skeleton_instance.h"
#include "runtime/render/renderers/renderer.h"

namespace Runtime {

class Material;

// Shows a skeleton in the world: it plays the model's animations late in every frame while updating is on, poses the
// bones and draws all parts as one mesh, with the material of its first slot. Runs of parts that share a texture are
// one draw call each. Without a material of its own it takes the shared one of the skeleton shader, which dissolves by
// "_DissolveAmount" while "_EnableDissolve" is 1 and draws an outline as strong as "_OutlineFactor".
class SkeletonFigure final : public Renderer {
 public:
  static constexpr std::string_view kShader = "Skeleton/Default";
  static Handle<Material> DefaultMaterial();

  Handle<SkeletonModel> Model() const { return m_Model; }
  // Builds the skeleton anew from the model, with a new playback.
  void SetModel(Handle<SkeletonModel> model);
  // Builds it again from the model, when it has none or when asked to.
  void Initialize(bool overwrite = false);
  // Has a pose, from a model.
  bool IsValid() const { return m_Instance.IsValid(); }
  // Made on demand; null while it is not valid.
  const std::shared_ptr<SkeletonPlayback>& Playback() { return m_Instance.Playback(); }
  const std::shared_ptr<SkeletonPlayback>& CurrentPlayback() const { return m_Instance.CurrentPlayback(); }
  // The next ask makes a new one; the old one keeps its handlers, for whoever still holds it.
  void DropPlayback() { m_Instance.DropPlayback(); }
  // Drops pose, playback and mesh: nothing is drawn until it is built again.
  void Clear();

  float TimeScale() const { return m_Instance.TimeScale(); }
  void SetTimeScale(float scale) { m_Instance.SetTimeScale(scale); }
  // Off: the skeleton stands as it was, and its playback waits.
  bool IsUpdating() const { return m_Updating; }
  void SetUpdating(bool updating) { m_Updating = updating; }
  Color GetColor() const { return m_Color; }
  void SetColor(Color color) { m_Color = color; }

  // For scripts: track 0 unless named. Answers whether the animation exists.
  bool SetAnimation(int track, const std::string& name, bool loop);
  // Empty when the track plays nothing.
  std::string CurrentAnimation(int track) const;
  bool HasAnimation(const std::string& name) const;
  void ClearTracks();

  // Plays, poses and meshes now, by that many seconds.
  void Step(float seconds);
  // The place of a bone in the world; none when there is no such bone.
  std::optional<Vector3> BonePosition(const std::string& bone) const;

  Bounds GetBounds() const override;
  // For tests and benchmarks: the mesh as last built, and its runs of one texture each.
  const Geometry& Mesh() const { return m_Mesh; }
  int RunCount() const { return static_cast<int>(m_Runs.size()); }

 private:
  REFLECTED(SkeletonFigure);

  void Awake() override;
  void LateUpdate() override;
  void Draw(DrawQueue& queue) override;
  void Rebuild();

  Handle<SkeletonModel> m_Model;
  std::string m_Animation;  // played on track 0 when it wakes
  bool m_Loop = true;
  Color m_Color = Color::White();

  SkeletonInstance m_Instance;
  bool m_Updating = true;
  Geometry m_Mesh;
  std::vector<SkeletonPose::Run> m_Runs;
  Bounds m_LocalBounds;
};

}  // namespace Runtime

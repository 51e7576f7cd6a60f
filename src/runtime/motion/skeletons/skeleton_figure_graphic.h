#pragma once

#include <string>
#include <vector>

#include "runtime/motion/skeletons/skeleton_instance.h"
#include "runtime/toolkit/graphics/graphic.h"

namespace Runtime {

// Shows a skeleton in a form, as a graphic of the canvas: clipped, masked and sorted like the others. Its rectangle
// takes the skeleton's size, at `pixelsPerUnit` of the canvas to a unit of the skeleton, with the skeleton's pivot;
// the skeleton's origin stands on the rectangle's pivot. It draws with the texture of its first part that shows.
class SkeletonFigureGraphic final : public Graphic {
 public:
  Handle<SkeletonModel> Model() const { return m_Model; }
  void SetModel(Handle<SkeletonModel> model);
  void Initialize(bool overwrite = false);
  bool IsValid() const { return m_Instance.IsValid(); }
  const std::shared_ptr<SkeletonPlayback>& Playback() { return m_Instance.Playback(); }
  const std::shared_ptr<SkeletonPlayback>& CurrentPlayback() const { return m_Instance.CurrentPlayback(); }
  void DropPlayback() { m_Instance.DropPlayback(); }
  // Drops pose, playback and mesh.
  void Clear();

  float TimeScale() const { return m_Instance.TimeScale(); }
  void SetTimeScale(float scale) { m_Instance.SetTimeScale(scale); }
  bool IsUpdating() const { return m_Updating; }
  void SetUpdating(bool updating) { m_Updating = updating; }
  float PixelsPerUnit() const { return m_PixelsPerUnit; }

  bool SetAnimation(int track, const std::string& name, bool loop);
  std::string CurrentAnimation(int track) const;
  bool HasAnimation(const std::string& name) const;
  void Step(float seconds);

  Handle<Texture> MainTexture() const override;
  // The skeleton's size.
  void SetNativeSize() override;

 protected:
  void OnPopulateMesh(Geometry& mesh) override;

 private:
  REFLECTED(SkeletonFigureGraphic);

  void Awake() override;
  void LateUpdate() override;

  Handle<SkeletonModel> m_Model;
  std::string m_Animation;
  bool m_Loop = true;
  float m_PixelsPerUnit = 100;

  SkeletonInstance m_Instance;
  bool m_Updating = true;
  std::vector<SkeletonPose::Run> m_Runs;
};

}  // namespace Runtime

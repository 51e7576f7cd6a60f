#pragma once

#include <memory>
#include <optional>

#include "runtime/motion/skeletons/skeleton_playback.h"
#include "runtime/motion/skeletons/skeleton_pose.h"

namespace Runtime {

// One shown skeleton, as the world's figure and the canvas's graphic both keep it: the pose of a model's blueprint,
// its playback (made when first asked for, and dropped on demand) and its time scale.
class SkeletonInstance {
 public:
  // Made from the model when there is one, and none otherwise.
  void Build(Handle<SkeletonModel> model);
  // Drops the pose and the playback.
  void Clear();
  bool IsValid() const { return m_Pose.has_value(); }

  // Null while it is not valid.
  const std::shared_ptr<SkeletonPlayback>& Playback();
  // What it has, without making one.
  const std::shared_ptr<SkeletonPlayback>& CurrentPlayback() const { return m_Playback; }
  void DropPlayback() { m_Playback = nullptr; }

  float TimeScale() const { return m_TimeScale; }
  void SetTimeScale(float scale) { m_TimeScale = std::isfinite(scale) ? scale : m_TimeScale; }

  // Moves the playback on by `seconds` of the game, times the time scale.
  void Advance(float seconds);
  // Lays the playback over the rest pose.
  void Pose();
  SkeletonPose* CurrentPose() { return m_Pose ? &*m_Pose : nullptr; }
  const SkeletonBlueprint* Blueprint() const { return m_Pose ? &m_Pose->Blueprint() : nullptr; }

 private:
  Handle<SkeletonModel> m_Model;
  std::optional<SkeletonPose> m_Pose;
  std::shared_ptr<SkeletonPlayback> m_Playback;
  float m_TimeScale = 1;
};

}  // namespace Runtime

/*
 * Ties a pose to the playback that moves it: Advance only moves time on, and Pose then writes the
 * result into the bones.
 */
#include "runtime/motion/skeletons/skeleton_instance.h"

namespace Runtime {

void SkeletonInstance::Build(Handle<SkeletonModel> model) {
  Clear();
  m_Model = model;
  if (model) m_Pose.emplace(model->Blueprint());
}

void SkeletonInstance::Clear() {
  m_Pose.reset();
  m_Playback = nullptr;
}

const std::shared_ptr<SkeletonPlayback>& SkeletonInstance::Playback() {
  if (!m_Playback && m_Pose) {
    m_Playback = std::make_shared<SkeletonPlayback>(m_Pose->SharedBlueprint(), m_Model ? m_Model->Mixing() : nullptr);
  }
  return m_Playback;
}

void SkeletonInstance::Advance(float seconds) {
  if (m_Playback) m_Playback->Update(seconds * m_TimeScale);
}

void SkeletonInstance::Pose() {
  if (!m_Pose) return;
  // Tracks write only what they key, so without this reset values from earlier frames would
  // linger.
  m_Pose->ResetToRest();
  if (m_Playback) m_Playback->Apply(*m_Pose);
  m_Pose->UpdatePlaces();
}

}  // namespace Runtime

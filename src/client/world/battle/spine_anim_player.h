#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/maths/shapes.h"
#include "runtime/motion/tween.h"
#include "runtime/render/property_block.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class Renderer;
class SkeletonFigure;
class SkeletonPlayback;
struct PlaybackEntry;
struct SkeletonMixing;
}  // namespace Runtime

namespace GamePlay {

// Plays the animations of the skeleton on its object for the battle scripts: it reports every completed animation by
// name, pauses by time scale, turns the skeleton's updating and drawing on and off, and dissolves it through its
// material's "_DissolveAmount" and "_EnableDissolve".
class SpineAnimPlayer final : public Runtime::Behaviour {
 public:
  static inline const Runtime::PropertyId DissolveId{"_DissolveAmount"};
  static inline const Runtime::PropertyId EnableDissolveId{"_EnableDissolve"};

  // Nothing happens for an animation that the skeleton lacks.
  void Play(const std::string& animName, int trackIndex, bool loop);
  bool HasAnimation(const std::string& animName);
  void Pause();
  void Resume();
  void SetTimeScale(float timeScale);
  void SetSpineUpdateEnabled(bool enabled);
  bool IsSpineUpdateEnabled() const { return m_SpineUpdateEnabled; }
  void SetSortingOrder(int order);
  int GetSortingOrder();
  void SetSortingLayer(const std::string& layerName);
  void ResetOrder();
  std::optional<Runtime::Bounds> GetBounds();
  // Of the object's subtree, by object name; null when there is none.
  Runtime::Handle<Runtime::Transform> FindBone(const std::string& boneName);
  void EnableMix(bool enable);
  void SetDissolveAmount(float amount);
  // From the amount it shows to 1, easing out; then the callback runs. A dissolve already running is dropped.
  void PlayDissolve(float time, Runtime::Action callback);
  void StopDissolve();
  // Back to idle: the playback is dropped and updating turned off.
  void ClearSpineState();

  Runtime::Callback<void(const std::string&)> OnAnimationFinished;

  std::optional<float> PausedTimeScale() const { return m_PausedTimeScale; }

 private:
  REFLECTED(SpineAnimPlayer);

  void OnDestroy() override;

  // Finds the skeleton and its renderer the first time that they are there.
  bool Prepare();
  std::shared_ptr<Runtime::SkeletonPlayback> State();
  void OnComplete(const std::shared_ptr<Runtime::PlaybackEntry>& entry);
  void DetachHandler();

  Runtime::Handle<Runtime::SkeletonFigure> m_SkeletonAnim;
  Runtime::Handle<Runtime::Renderer> m_Renderer;
  int m_DefaultOrder = 0;
  std::shared_ptr<Runtime::SkeletonMixing> m_AnimationStateData;
  std::optional<Runtime::PropertyBlock> m_PropertyBlock;
  bool m_EventRegistered = false;
  std::weak_ptr<Runtime::SkeletonPlayback> m_HandledState;  // the playback that the handler is on
  std::map<std::string, Runtime::Handle<Runtime::Transform>, std::less<>> m_Bones;
  bool m_BonesFound = false;
  std::optional<float> m_PausedTimeScale;
  float m_MixDuration = 0;
  Runtime::TweenPtr m_DissolveTween;
  bool m_SpineUpdateEnabled = true;
};

}  // namespace GamePlay

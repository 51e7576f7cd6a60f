#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/entities/entity.h"
#include "runtime/motion/skeletons/skeleton_playback.h"

namespace Runtime {
class RectTransform;
class SkeletonFigureGraphic;
}  // namespace Runtime

namespace Engine {

// The entity logic of a skeleton that a form shows: it plays animations on track 0 with a completion callback, and when
// hidden goes back under its entity group, cleared for the pool or, at shut-down, released.
class SpineEntity final : public Framework::EntityLogic {
 public:
  Runtime::Handle<Runtime::SkeletonFigureGraphic> Graphic() const { return m_Graphic; }
  Runtime::Handle<Runtime::RectTransform> RectTransform() const { return m_RectTransform; }

  // The callback runs once when a one-shot play completes, after the handler has been taken off, so that it may play
  // again. A play of the animation that is current does nothing unless forced.
  void Play(const std::string& animName, bool loop, bool forceReplay, Runtime::Action onComplete);
  void ClearCompleteHandler();
  void Pause();
  void Resume();
  void SetTimeScale(float timeScale);
  std::optional<std::string> GetCurrentAnimation() const;
  // Of the skeleton's rectangle.
  Runtime::Vector2 GetSize() const;
  void PrepareForDestroy();
  void PrepareForPoolHide();
  void ResetParentToEntityGroup();

  void OnHide(bool isShutdown, const Runtime::Value& userData) override;

 private:
  REFLECTED(SpineEntity);

  void Awake() override;
  void OnDestroy() override;

  Runtime::Handle<Runtime::SkeletonFigureGraphic> m_Graphic;
  Runtime::Handle<Runtime::RectTransform> m_RectTransform;
  std::weak_ptr<Runtime::SkeletonPlayback> m_AnimationStateWithHandler;
  Runtime::Callback<void(const Runtime::PlaybackEntryPtr&)> m_CompleteHandler;
};

}  // namespace Engine

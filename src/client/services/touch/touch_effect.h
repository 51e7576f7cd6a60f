#pragma once

#include <memory>
#include <vector>

#include "client/services/touch/particle_effect.h"

namespace Engine {

// Plays a short effect where a touch begins, from a small pool made up front, and one drag effect that follows the
// finger in steps and fades after the touch ends. Instances are made under the root and reused, never destroyed here.
class TouchEffect final {
 public:
  struct EffectInfo {
    std::shared_ptr<Engine::ParticleEffect> ParticleEffect;
    float RecycleTime = 0;  // in game time
  };

  // Without a template, taps show nothing.
  void InitializeTouchEffect(Runtime::Handle<Runtime::Transform> root, Runtime::Handle<Runtime::GameObject> prefab);
  // Once: a later call changes nothing.
  void InitializeDragEffect(Runtime::Handle<Runtime::Transform> root, Runtime::Handle<Runtime::GameObject> prefab);

  // At most PoolSize show at once: one more restarts the oldest.
  void CreateEffectAtPosition(Runtime::Vector2 position);
  void UpdateDragEffectPosition(Runtime::Vector2 position);
  void HideDragEffect();
  // Takes back what is due, at the start of each frame's touches.
  void Tick();

  int PoolSize = 3;
  float EffectHideDelay = 1;
  float DragEffectHideDelay = 0.5f;
  float DragEffectMoveThreshold = 10;

 private:
  std::shared_ptr<ParticleEffect> TakeEffect();
  std::shared_ptr<ParticleEffect> MakeEffect() const;
  void PlaceAt(ParticleEffect& effect, Runtime::Vector2 position) const;
  bool IsWaiting(const std::shared_ptr<ParticleEffect>& effect) const;

  // Oldest first. Vectors, since they never hold more than a few and keep their room.
  std::vector<std::shared_ptr<ParticleEffect>> m_EffectPool;
  Runtime::Handle<Runtime::GameObject> m_EffectPrefab;
  Runtime::Handle<Runtime::Transform> m_Root;
  std::vector<EffectInfo> m_ActiveEffects;
  std::shared_ptr<ParticleEffect> m_DragEffect;
  bool m_IsDragEffectActive = false;
  Runtime::Vector2 m_LastDragPosition;
  bool m_IsFirstDragUpdate = true;
};

}  // namespace Engine

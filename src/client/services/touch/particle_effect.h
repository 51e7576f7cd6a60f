#pragma once

#include <memory>
#include <vector>

#include "runtime/motion/particles/particle_system.h"
#include "runtime/render/renderers/renderer.h"

namespace Engine {

// One particle object, played and stopped whole: every particle system and renderer on it and below it, as they were
// when it was wrapped. It starts stopped and hidden.
class ParticleEffect final : public std::enable_shared_from_this<ParticleEffect> {
 public:
  explicit ParticleEffect(Runtime::Handle<Runtime::GameObject> effectObj);

  void Play();
  // Also clears the particles.
  void Stop();
  // Hiding also makes it inactive; showing alone does not make it active.
  void SetVisible(bool visible);
  void SetPosition(Runtime::Vector3 position);
  // The longest run of its systems, and at least a tenth of a second.
  float GetMaxDuration() const;

  Runtime::Handle<Runtime::GameObject> EffectObj() const { return m_EffectObj; }
  bool IsActive() const { return m_IsActive; }

 private:
  Runtime::Handle<Runtime::GameObject> m_EffectObj;
  std::vector<Runtime::Handle<Runtime::ParticleSystem>> m_ParticleSystems;
  std::vector<Runtime::Handle<Runtime::Renderer>> m_Renderers;
  bool m_IsActive = false;
};

}  // namespace Engine

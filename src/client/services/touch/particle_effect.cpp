/*
 * Wraps one effect object by collecting its particle systems and renderers once, then driving both
 * lists together. Visibility goes through the renderers and playback through the systems, while
 * m_IsActive is set by Play and cleared by Stop or by hiding.
 */
#include "client/services/touch/particle_effect.h"

#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"

namespace Engine {

using namespace Runtime;

ParticleEffect::ParticleEffect(Handle<GameObject> effectObj) : m_EffectObj(effectObj) {
  // With no object both lists stay empty, so the other methods find nothing to act on.
  if (!m_EffectObj) return;
  m_ParticleSystems = m_EffectObj->GetComponentsInChildren<ParticleSystem>(true);
  m_Renderers = m_EffectObj->GetComponentsInChildren<Renderer>(true);
  Stop();
  SetVisible(false);
}

void ParticleEffect::Play() {
  if (!m_EffectObj) return;
  SetVisible(true);
  for (const auto& system : m_ParticleSystems) {
    // Handles are tested on each use, as a component may have been destroyed since the lists were
    // filled.
    if (system) system->Play();
  }
  m_IsActive = true;
}

void ParticleEffect::Stop() {
  for (const auto& system : m_ParticleSystems) {
    if (system) system->Stop(true, true);
  }
  m_IsActive = false;
}

void ParticleEffect::SetVisible(bool visible) {
  for (const auto& renderer : m_Renderers) {
    if (renderer) renderer->SetEnabled(visible);
  }
  // Only the flag changes: the systems are not stopped by hiding.
  if (!visible) m_IsActive = false;
}

void ParticleEffect::SetPosition(Vector3 position) {
  if (m_EffectObj) m_EffectObj->GetTransform()->SetPosition(position);
}

// A system's run is its duration, start delay and longest lifetime together: 1 s, 0.2 s and 0.5 s
// give 1.7 s. With no systems left the result is 0.1.
float ParticleEffect::GetMaxDuration() const {
  float longest = 0.1f;
  for (const auto& system : m_ParticleSystems) {
    if (!system) continue;
    const ParticleSettings& settings = system->Settings();
    longest = std::max(longest, settings.duration + settings.startDelay + settings.lifetime.max);
  }
  return longest;
}

REFLECT(ParticleEffect, type) {
  using Self = ParticleEffect;
  type.Constructor<Handle<GameObject>>();
  type.Method("Play", &Self::Play);
  type.Method("Stop", &Self::Stop);
  type.Method("SetVisible", &Self::SetVisible);
  type.Method("SetPosition", &Self::SetPosition);
  type.Method("GetMaxDuration", &Self::GetMaxDuration);
  type.Property("EffectObj", &Self::EffectObj);
  type.Property("IsActive", &Self::IsActive);
}

}  // namespace Engine

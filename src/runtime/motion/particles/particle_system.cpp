/*
 * Controls one particle cloud as a scene behaviour. Play, Pause, Stop and Clear go through Family,
 * which yields this system alone or also those below it, and change each one's cloud and pause
 * flag. The motion phase then calls Move, which advances the cloud while it is alive and not
 * paused.
 */
#include "runtime/motion/particles/particle_system.h"

#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"

namespace Runtime {

std::vector<Handle<ParticleSystem>> ParticleSystem::Family(bool withChildren) const {
  if (withChildren) return GetComponentsInChildren<ParticleSystem>(true);
  // Looks itself up by id to get a handle that can be changed, as `this` is const here.
  return {Object::Find(Id()).As<ParticleSystem>()};
}

void ParticleSystem::Play(bool withChildren) {
  for (const auto& system : Family(withChildren)) {
    // One that is switched off would never end, and so keep the whole family alive.
    if (!system->IsEnabled() || !system->GetGameObject()->IsActiveInHierarchy()) continue;
    // A paused system merely loses its pause and goes on where it was. One neither paused nor
    // emitting starts a new cycle, while particles still alive from before remain.
    if (!std::exchange(system->m_Paused, false) && !system->IsEmitting()) system->m_Cloud.StartEmitting();
  }
}

void ParticleSystem::Pause(bool withChildren) {
  // A system with nothing going on is not marked as paused, or the next Play would just lift the
  // pause and not start it.
  for (const auto& system : Family(withChildren)) system->m_Paused = system->IsAlive(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  for (const auto& system : Family(withChildren)) {
    system->m_Cloud.StopEmitting();
    system->m_Paused = false;
  }
  if (clear) Clear(withChildren);
}

void ParticleSystem::Clear(bool withChildren) {
  for (const auto& system : Family(withChildren)) {
    system->m_Cloud.Clear();
    // With its particles gone, a system that no longer emits is not alive, so its pause is dropped
    // for the same reason as in Pause.
    system->m_Paused &= system->IsEmitting();
  }
}

// Needs no Play: the new particles make the system alive, so Move carries them on.
void ParticleSystem::Emit(int count) { m_Cloud.Emit(count, GetTransform()->LocalToWorld()); }

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (!withChildren) return IsEmitting() || ParticleCount() > 0;
  return std::ranges::any_of(Family(true), [](const auto& system) { return system->IsAlive(false); });
}

void ParticleSystem::AppendGeometry(Geometry& geometry, Quaternion facing) const {
  const Transform& transform = *GetTransform();
  // Must agree with Spawn, which stores world positions under the same setting. If it is switched
  // while particles live, they are read in the other space.
  m_Cloud.AppendGeometry(geometry, {m_Settings.worldSpace ? Matrix4::Identity() : transform.LocalToWorld(),
                                    transform.WorldScale().Xy(), facing});
}

void ParticleSystem::OnEnable() {
  Mover::OnEnable();
  // Without children, which play by their own setting when they are enabled.
  if (m_PlayOnEnable) Play(false);
}

void ParticleSystem::Move(float seconds) {
  if (IsPlaying()) m_Cloud.Advance(seconds * m_TimeScale, GetTransform()->LocalToWorld());
}

REFLECT(ParticleSystem, type) {
  type.Saved("m_Settings", &ParticleSystem::m_Settings);
  type.ReadOnly("Settings", &ParticleSystem::m_Settings);
  type.SavedAndField("m_PlayOnEnable", "PlayOnEnable", &ParticleSystem::m_PlayOnEnable);
  // A function pointer does not carry C++ default arguments, so they are repeated here and must be
  // kept equal to the header's.
  type.Method("Play", &ParticleSystem::Play, Defaults(true));
  type.Method("Pause", &ParticleSystem::Pause, Defaults(true));
  type.Method("Stop", &ParticleSystem::Stop, Defaults(true, false));
  type.Method("Clear", &ParticleSystem::Clear, Defaults(true));
  type.Method("Emit", &ParticleSystem::Emit);
  type.Method("IsAlive", &ParticleSystem::IsAlive, Defaults(true));
  type.Property("IsPlaying", &ParticleSystem::IsPlaying);
  type.Property("IsPaused", &ParticleSystem::IsPaused);
  type.Property("IsEmitting", &ParticleSystem::IsEmitting);
  type.Property("ParticleCount", &ParticleSystem::ParticleCount);
  type.Property("EmissionEnabled", &ParticleSystem::IsEmissionEnabled, &ParticleSystem::SetEmissionEnabled);
}

}  // namespace Runtime

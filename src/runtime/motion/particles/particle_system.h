#pragma once

#include <cmath>

#include "runtime/motion/mover.h"
#include "runtime/motion/particles/particle_cloud.h"

namespace Runtime {

// Emits and moves particles, which a ParticleRenderer beside it shows. With `withChildren`, an operation also reaches
// the systems below its object. Disabling stops and clears it.
class ParticleSystem final : public Mover {
 public:
  ParticleSettings& Settings() { return m_Settings; }
  const ParticleSettings& Settings() const { return m_Settings; }

  // Resumes a paused system, and starts one that is not emitting from its beginning.
  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  // Ends the emission. The particles live out their time, unless they are cleared.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  void Emit(int count);

  // Alive is emitting or having particles left; playing is alive and not paused.
  bool IsAlive(bool withChildren = true) const;
  bool IsPlaying() const { return IsAlive(false) && !m_Paused; }
  bool IsPaused() const { return m_Paused; }
  bool IsEmitting() const { return m_Cloud.IsEmitting(); }
  int ParticleCount() const { return m_Cloud.Count(); }

  // Whether the rate and the bursts make particles; the cycles run on either way.
  bool IsEmissionEnabled() const { return m_Settings.emission; }
  void SetEmissionEnabled(bool enabled) { m_Settings.emission = enabled; }
  // Multiplies the game's time for this system alone, as a graphic that shows it asks.
  float TimeScale() const { return m_TimeScale; }
  void SetTimeScale(float scale) { m_TimeScale = std::isfinite(scale) ? scale : 1; }

  // Adds the particles in world space, turned toward a viewer with that rotation.
  void AppendGeometry(Geometry& geometry, Quaternion facing) const;

 private:
  REFLECTED(ParticleSystem);

  void OnEnable() override;
  void OnDisable() override { Stop(false, true); }
  void Move(float seconds) override;

  std::vector<Handle<ParticleSystem>> Family(bool withChildren) const;

  ParticleSettings m_Settings;
  bool m_PlayOnEnable = true;

  ParticleCloud m_Cloud{m_Settings};
  bool m_Paused = false;
  float m_TimeScale = 1;
};

}  // namespace Runtime

#pragma once

#include <random>
#include <vector>

#include "runtime/core/maths/matrix.h"
#include "runtime/motion/particles/particle_settings.h"

namespace Runtime {

struct Geometry;

// The particles of one particle system, which owns it: their birth, motion and shape. It knows nothing of the scene.
class ParticleCloud {
 public:
  // The space that geometry is wanted in.
  struct View {
    Matrix4 fromParticles;
    Vector2 sizeScale = Vector2::One();
    Quaternion facing;  // of the viewer
  };

  explicit ParticleCloud(const ParticleSettings& settings);

  // Starts the first cycle, after the start delay.
  void StartEmitting();
  void StopEmitting() { m_Emitting = false; }
  void Clear() { m_Particles.clear(); }

  // `toWorld` places the emitter. Seconds are before the simulation speed.
  void Advance(float seconds, const Matrix4& toWorld);
  void Emit(int count, const Matrix4& toWorld);

  bool IsEmitting() const { return m_Emitting; }
  int Count() const { return static_cast<int>(m_Particles.size()); }

  // A quad for each particle, and its trail.
  void AppendGeometry(Geometry& geometry, const View& view) const;

 private:
  static constexpr int kTrailPoints = 8;

  struct Particle {
    Vector3 origin;
    Vector3 velocity;  // at birth
    float age = 0;
    float lifetime = 0;
    float sizeDraw = 0;
    float rotationDraw = 0;
    float spinDraw = 0;
    float spun = 0;
  };

  float Draw();
  void EmitOver(double from, double to, const Matrix4& toWorld);
  void Spawn(int count, float age, float cycleShare, const Matrix4& toWorld);
  Vector3 PositionAt(const Particle& particle, float age) const;
  void AppendTrail(Geometry& geometry, const View& view, const Particle& particle, float size, Color color) const;

  const ParticleSettings& m_Settings;
  std::vector<Particle> m_Particles;
  std::minstd_rand m_Random;
  double m_Time = 0;  // since the first cycle began
  bool m_Emitting = false;
};

}  // namespace Runtime

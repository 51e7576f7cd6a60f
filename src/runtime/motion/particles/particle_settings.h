#pragma once

#include <vector>

#include "runtime/core/maths/color.h"
#include "runtime/motion/curve.h"

// What a template says of a particle system (docs/formats/particles.md). Plain values.
namespace Runtime {

// A number that each particle draws from a range, and that a curve over 0 to 1 may then scale.
struct ParticleValue {
  ParticleValue() = default;
  ParticleValue(float constant) : min(constant), max(constant) {}

  float Evaluate(float draw, float time) const;
  bool IsFinite() const;

  float min = 0;
  float max = 0;  // what it counts as where one number is wanted
  Curve curve;
};

struct ParticleBurst {
  float time = 0;  // into each cycle
  int count = 0;
};

// A ribbon behind each particle.
struct ParticleTrail {
  bool enabled = false;
  float seconds = 0.3f;
  ParticleValue width = 1;  // as a share of the particle's size; its curve runs from head to tail
};

struct ParticleSettings {
  float duration = 5;  // of one cycle
  float startDelay = 0;
  bool looping = true;
  float simulationSpeed = 1;
  bool worldSpace = false;  // particles stay behind when the system moves
  int maxParticles = 1000;

  bool emission = true;  // off: the rate and the bursts make none
  float rate = 10;       // a second
  std::vector<ParticleBurst> bursts;
  // A particle sets out in the xy plane, within `spread` degrees around +y, `radius` from a point in the box.
  float spread = 360;
  float radius = 0;
  Vector3 box;

  // The curves of these run over the cycle.
  ParticleValue lifetime = 5;
  ParticleValue speed = 5;
  // The curves of these run over the particle's life.
  ParticleValue size = 1;
  ParticleValue rotation;  // degrees
  ParticleValue spin;      // degrees a second

  Vector3 gravity;
  std::vector<Color> colors;  // spread evenly over the particle's life; none is white
  ParticleTrail trail;
};

// A number, [min, max], or the whole record.
template <>
struct Codec<ParticleValue> {
  static void Read(ParticleValue& value, const JsonNode& node, ReadContext& context);
  static void Copy(ParticleValue& to, const ParticleValue& from, const Remap&) { to = from; }
  static Value Get(const ParticleValue& value) { return std::make_shared<ParticleValue>(value); }
};

}  // namespace Runtime

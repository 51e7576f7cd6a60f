#pragma once

#include <vector>

#include "runtime/core/maths/vector.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {

// How strong a shake is over its life, in seconds: it rises over the attack, holds over the sustain and falls away
// over the decay. Past the three it is nothing.
struct ImpulseEnvelope {
  float attack = 0;
  float sustain = 0.2f;
  float decay = 0.7f;

  float Duration() const;
  // Within 0 to 1.
  float At(float seconds) const;
};

// One kind of shake: its strength, how fast it trembles and how it rises and falls. The signal is a fixed blend of two
// waves of unrelated frequencies around `baseFrequency`, which `frequencyGain` scales.
struct ImpulseDefinition {
  float amplitude = 1;
  float frequencyGain = 1;
  float baseFrequency = 9;  // hertz
  ImpulseEnvelope envelope;

  // Within -1 to 1; 0 at 0.
  float Signal(float seconds) const;
};

// Makes shakes that the impulse listeners of virtual cameras feel. A shake lives on after its source is gone, until
// its envelope ends.
class ImpulseSource final : public Behaviour {
 public:
  ImpulseDefinition& Definition() { return m_Definition; }
  // Along `velocity`, whose length scales it, from now in scaled game time.
  void GenerateImpulse(Vector3 velocity);
  void GenerateImpulse() { GenerateImpulse(Vector3::Down()); }

  // The sum of the shakes that are still running, at the current game time, before any listener's gain. Shakes whose
  // envelope has ended are let go here.
  static Vector3 LiveOffset();
  static int LiveCount();

 private:
  REFLECTED(ImpulseSource);

  ImpulseDefinition m_Definition;
};

// Adds the live shakes, times its gain, to the virtual camera on its object.
class ImpulseListener final : public Behaviour {
 public:
  float Gain() const { return m_Gain; }
  void SetGain(float gain) { m_Gain = gain; }
  Vector3 Offset() const { return ImpulseSource::LiveOffset() * m_Gain; }

 private:
  REFLECTED(ImpulseListener);

  float m_Gain = 1;
};

}  // namespace Runtime

/*
 * Keeps one list of running shakes for the whole process and adds them up on request.
 * GenerateImpulse puts a shake in the list with its start time; LiveOffset drops those that have
 * ended and sums the rest, each as its velocity times amplitude, envelope and signal at its age.
 * Nothing is stepped per frame, so asking twice at the same game time gives the same offset.
 */
#include "runtime/render/rig/impulse.h"

#include <algorithm>
#include <cmath>

#include "runtime/reflect/reflect.h"
#include "runtime/scene/time.h"

namespace Runtime {

namespace {

// Holds its own copy of the definition, so later edits to the source do not alter a shake that is
// running.
struct Impulse {
  ImpulseDefinition definition;
  Vector3 velocity;
  double start = 0;
};

// Belongs to the process: shakes outlive their sources, and a frame has only one game time.
std::vector<Impulse>& Live() {
  static std::vector<Impulse> s_Live = [] {
    std::vector<Impulse> live;
    live.reserve(16);
    return live;
  }();
  return s_Live;
}

// Eases in and out, so that a shake neither starts nor ends with a jump.
float Smooth(float t) {
  t = Maths::Clamp01(t);
  return t * t * (3 - 2 * t);
}

constexpr float kSecondWaveRatio = 1.618f;  // far from any small fraction, so the two never fall into step
constexpr float kSecondWavePhase = 1.1f;

}  // namespace

float ImpulseEnvelope::Duration() const {
  // A negative stretch counts as 0: an attack of -1 with a sustain of 0.2 and a decay of 0.7 lasts
  // 0.9 seconds.
  return std::max(attack, 0.0f) + std::max(sustain, 0.0f) + std::max(decay, 0.0f);
}

float ImpulseEnvelope::At(float seconds) const {
  const float rise = std::max(attack, 0.0f), hold = std::max(sustain, 0.0f), fall = std::max(decay, 0.0f);
  // Written as a negation so that NaN gives 0 as well. The checks in this order also keep a
  // stretch of 0 from being divided by.
  if (!(seconds >= 0) || seconds >= rise + hold + fall) return 0;
  if (seconds < rise) return Smooth(seconds / rise);
  if (seconds < rise + hold) return 1;
  // With the default envelope, 0.55 seconds is halfway through the decay: (0.55 - 0.2) / 0.7 is
  // 0.5, and the strength is 0.5.
  return 1 - Smooth((seconds - rise - hold) / fall);
}

float ImpulseDefinition::Signal(float seconds) const {
  const float phase = 2 * Maths::Pi * baseFrequency * frequencyGain * seconds;
  // The sine of 1.1 is about 0.89, so this lies between about -1.89 and 0.11, and the weighted sum
  // between about -0.98 and 0.62.
  const float second = std::sin(phase * kSecondWaveRatio + kSecondWavePhase) - std::sin(kSecondWavePhase);
  // The second wave is shifted to start at 0 too; the sum stays within -1 to 1 after the scaling.
  return Maths::Clamp((0.6f * std::sin(phase) + 0.2f * second), -1, 1);
}

void ImpulseSource::GenerateImpulse(Vector3 velocity) {
  // One velocity that is not finite would spoil the sum for every listener while it lived.
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z)) return;
  if (m_Definition.envelope.Duration() <= 0) return;
  Live().push_back({m_Definition, velocity, Time::Now()});
}

Vector3 ImpulseSource::LiveOffset() {
  auto& live = Live();
  const double now = Time::Now();
  std::erase_if(
      live, [now](const Impulse& impulse) { return now - impulse.start >= impulse.definition.envelope.Duration(); });
  Vector3 offset;
  for (const Impulse& impulse : live) {
    // Subtracted as doubles and narrowed afterwards, so the age stays exact enough late in a long
    // game.
    const auto age = static_cast<float>(now - impulse.start);
    const ImpulseDefinition& shape = impulse.definition;
    offset += impulse.velocity * (shape.amplitude * shape.envelope.At(age) * shape.Signal(age));
  }
  return offset;
}

int ImpulseSource::LiveCount() {
  // Called for its clearing of ended shakes, which would otherwise still be counted.
  LiveOffset();
  return static_cast<int>(Live().size());
}

REFLECT(ImpulseEnvelope, type) {
  type.SavedAndField("Attack", &ImpulseEnvelope::attack);
  type.SavedAndField("Sustain", &ImpulseEnvelope::sustain);
  type.SavedAndField("Decay", &ImpulseEnvelope::decay);
}

REFLECT(ImpulseDefinition, type) {
  type.SavedAndField("Amplitude", &ImpulseDefinition::amplitude);
  type.SavedAndField("FrequencyGain", &ImpulseDefinition::frequencyGain);
  type.SavedAndField("BaseFrequency", &ImpulseDefinition::baseFrequency);
  type.SavedAndField("Envelope", &ImpulseDefinition::envelope);
}

REFLECT(ImpulseSource, type) {
  type.Saved("m_Definition", &ImpulseSource::m_Definition);
  type.Method("GenerateImpulse", Overloaded<Vector3>(&ImpulseSource::GenerateImpulse));
  type.Method("GenerateImpulse", Overloaded<>(&ImpulseSource::GenerateImpulse));
  type.Static("LiveCount", &ImpulseSource::LiveCount);
}

REFLECT(ImpulseListener, type) {
  type.Saved("m_Gain", &ImpulseListener::m_Gain);
  type.Property("Gain", &ImpulseListener::Gain, &ImpulseListener::SetGain);
}

}  // namespace Runtime

/*
 * Evaluates and reads particle values, and describes the settings types to reflection. A
 * ParticleValue comes from JSON either as a plain number or through ReadRecord, which works from
 * the fields registered below. ParticleCloud later calls Evaluate with a particle's stored or
 * fresh draw and a share of the cycle, the life or the trail.
 */
#include "runtime/motion/particles/particle_settings.h"

#include "runtime/reflect/reflect.h"

namespace Runtime {

float ParticleValue::Evaluate(float draw, float time) const {
  // The draw picks a place in the range, then the curve scales it: min 2, max 4 and a draw of 0.25
  // give 2.5, and a curve value of 0.5 makes that 1.25. An empty curve leaves it at 2.5.
  return Maths::Lerp(min, max, draw) * (curve.Keys().empty() ? 1 : curve.Evaluate(time));
}

bool ParticleValue::IsFinite() const {
  const auto allFinite = [](auto... numbers) { return (std::isfinite(numbers) && ...); };
  // One infinite or NaN number in any key is enough to fail. An empty curve passes.
  return allFinite(min, max) && std::ranges::all_of(curve.Keys(), [&](const Keyframe& key) {
           return allFinite(key.time, key.value, key.inTangent, key.outTangent, key.inWeight, key.outWeight);
         });
}

void Codec<ParticleValue>::Read(ParticleValue& value, const JsonNode& node, ReadContext& context) {
  // The assignment replaces the whole value, so an earlier range or curve does not survive. The
  // number 3 becomes min = max = 3 without a curve; other nodes start from a constant 1 before the
  // record is read over it.
  value = node.IsNumber() ? node.Float() : 1;
  if (!node.IsNumber()) ReadRecord(TypeOf<ParticleValue>(), &value, node, context);
}

REFLECT(ParticleValue, type) {
  type.SavedAndField("min", "Min", &ParticleValue::min);
  type.SavedAndField("max", "Max", &ParticleValue::max);
  type.SavedAndField("curve", "Curve", &ParticleValue::curve);
  // Matches the converting constructor, which sets both ends of the range to one number.
  type.Constructor<float>();
}

REFLECT(ParticleBurst, type) {
  type.SavedAndField("time", "Time", &ParticleBurst::time);
  type.SavedAndField("count", "Count", &ParticleBurst::count);
  // ParticleBurst is an aggregate without a constructor of its own to register, so a function
  // builds it.
  type.Factory([](float time, int count) { return ParticleBurst{time, count}; });
}

REFLECT(ParticleTrail, type) {
  type.SavedAndField("enabled", "Enabled", &ParticleTrail::enabled);
  type.SavedAndField("seconds", "Seconds", &ParticleTrail::seconds);
  type.SavedAndField("width", "Width", &ParticleTrail::width);
}

// The names are strings, separate from the members: renaming a member leaves them as they are, and
// a new member needs its own line here.
REFLECT(ParticleSettings, type) {
  type.SavedAndField("duration", "Duration", &ParticleSettings::duration);
  type.SavedAndField("startDelay", "StartDelay", &ParticleSettings::startDelay);
  type.SavedAndField("looping", "Looping", &ParticleSettings::looping);
  type.SavedAndField("simulationSpeed", "SimulationSpeed", &ParticleSettings::simulationSpeed);
  type.SavedAndField("worldSpace", "WorldSpace", &ParticleSettings::worldSpace);
  type.SavedAndField("maxParticles", "MaxParticles", &ParticleSettings::maxParticles);
  type.SavedAndField("emission", "Emission", &ParticleSettings::emission);
  type.SavedAndField("rate", "Rate", &ParticleSettings::rate);
  type.SavedAndField("bursts", "Bursts", &ParticleSettings::bursts);
  type.SavedAndField("spread", "Spread", &ParticleSettings::spread);
  type.SavedAndField("radius", "Radius", &ParticleSettings::radius);
  type.SavedAndField("box", "Box", &ParticleSettings::box);
  type.SavedAndField("lifetime", "Lifetime", &ParticleSettings::lifetime);
  type.SavedAndField("speed", "Speed", &ParticleSettings::speed);
  type.SavedAndField("size", "Size", &ParticleSettings::size);
  type.SavedAndField("rotation", "Rotation", &ParticleSettings::rotation);
  type.SavedAndField("spin", "Spin", &ParticleSettings::spin);
  type.SavedAndField("gravity", "Gravity", &ParticleSettings::gravity);
  type.SavedAndField("colors", "Colors", &ParticleSettings::colors);
  type.SavedAndField("trail", "Trail", &ParticleSettings::trail);
}

}  // namespace Runtime

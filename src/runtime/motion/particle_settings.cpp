/*
 * Works out a particle value from its range and curve, and tells whether its numbers are all
 * finite.
 */
#include "runtime/motion/particle_settings.h"

namespace Runtime {

float ParticleValue::Evaluate(float draw, float time) const {
  // An empty curve scales by 1: min 2, max 4 and a draw of 0.5 give 3.
  return Maths::Lerp(min, max, draw) * (curve.Keys().empty() ? 1 : curve.Evaluate(time));
}

bool ParticleValue::IsFinite() const {
  const auto allFinite = [](auto... numbers) { return (std::isfinite(numbers) && ...); };
  return allFinite(min, max) && std::ranges::all_of(curve.Keys(), [&](const Keyframe& key) {
           return allFinite(key.time, key.value, key.inTangent, key.outTangent, key.inWeight, key.outWeight);
         });
}

}  // namespace Runtime

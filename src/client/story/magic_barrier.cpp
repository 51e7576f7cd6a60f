/*
 * Drives the dissolve of two particle materials from a single tweened number. The spawn parameters
 * have to be set first, because that call also fetches the materials; the spawn then runs the
 * tween, and destroying brings it to its end. A missing particle system, renderer or material is
 * skipped, so the barrier also works with one system or none.
 */
#include "client/story/magic_barrier.h"

#include "runtime/core/numbers.h"
#include "runtime/motion/particles/particle_renderer.h"
#include "runtime/motion/particles/particle_system.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/material.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"

namespace Fablet::FX {

using namespace Runtime;

namespace {

Handle<Material> OwnMaterialOf(const Handle<ParticleSystem>& particles) {
  const auto renderer = particles ? particles->GetGameObject()->GetComponent<ParticleRenderer>() : nullptr;
  return renderer ? renderer->OwnMaterial() : nullptr;
}

template <class Number>
Number ParsedOr(const std::vector<std::string>& parameters, size_t index, Number fallback) {
  // A parameter that is absent or does not parse takes its default: {"1", "x"} gives intensity 1
  // and the default duration.
  if (index >= parameters.size()) return fallback;
  return Parse<Number>(parameters[index]).value_or(fallback);
}

}  // namespace

void MagicBarrier::Awake() {
  const float depth = Engine::HasConfig() ? Engine::Config().backgroundDepth : 0;
  // One unit less than the background depth: a depth of 100 puts the barrier at z 99, and without
  // a config it stands at -1.
  GetTransform()->SetPosition({0, 0, depth - 1});
}

void MagicBarrier::SetSpawnParameters(std::vector<std::string> parameters, bool) {
  Intensity = ParsedOr<int>(parameters, 0, defaultIntensity);
  duration = ParsedOr<float>(parameters, 1, defaultDuration);
  particlesMaterial1 = OwnMaterialOf(particles1);
  particlesMaterial2 = OwnMaterialOf(particles2);
  for (const auto& material : {particlesMaterial1, particlesMaterial2}) {
    if (material) material->SetFloat(kAnimator, 1);
  }
}

void MagicBarrier::Apply(float value) const {
  for (const auto& material : {particlesMaterial1, particlesMaterial2}) {
    // The four values travel in one vector, so the three constant ones are sent again with each
    // step.
    if (material) material->SetVector(kDissolve, {value, kEdgeSharpness, kOffset, kClamp});
  }
}

Task<> MagicBarrier::AwaitSpawn(AsyncToken token) {
  // Ends an earlier run before the new values are set, so that its end value cannot overwrite
  // them.
  intensityTweener.Complete();
  // A request to complete counts as a duration of zero: the end value is set within this call and
  // no tween starts.
  const float seconds = token.IsCompletionRequested() ? 0 : duration;
  const float from = Intensity == 1 ? 1.0f : 0.0f;
  const float to = 1 - from;
  const Handle<MagicBarrier> self = this;
  if (seconds <= 0) {
    Apply(to);
    return Task<>::Completed();
  }
  // Shows the start value at once instead of whatever the material held until the first step of
  // the tween.
  Apply(from);
  return intensityTweener.Run(from, to, seconds, {self, [self](float value) { self->Apply(value); }}, false,
                              GetGameObject());
}

// The barrier goes as it stands; a dissolve still running ends at its end value first.
Task<> MagicBarrier::AwaitDestroy(AsyncToken) {
  intensityTweener.Complete();
  return Task<>::Completed();
}

REFLECT(MagicBarrier, type) {
  type.Saved("defaultIntensity", &MagicBarrier::defaultIntensity);
  type.Saved("defaultDuration", &MagicBarrier::defaultDuration);
  type.Saved("particles1", &MagicBarrier::particles1);
  type.Saved("particles2", &MagicBarrier::particles2);
  type.Field("Intensity", &MagicBarrier::Intensity);
  type.Field("duration", &MagicBarrier::duration);
}

}  // namespace Fablet::FX

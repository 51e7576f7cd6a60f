#pragma once

#include <string>
#include <vector>

#include "framework/fablet/spawn.h"
#include "runtime/motion/tween_runner.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class Material;
class ParticleSystem;
}  // namespace Runtime

namespace Fablet::FX {

// A barrier of two particle systems that dissolves in when a story spawns it, just in front of the backgrounds. Its
// parameters are the intensity (1 dissolves from 1 down to 0, any other from 0 up to 1) and the seconds it takes.
class MagicBarrier final : public Runtime::Behaviour, public ISpawnParameters, public IAwaitableSpawn {
 public:
  static constexpr char kAnimator[] = "_Dissolve_ParSysAnimator";
  static constexpr char kDissolve[] = "_DissolveIntensityEdgeSharpnessOffsetClamped";
  static constexpr float kEdgeSharpness = 3;
  static constexpr float kOffset = 0.5f;
  static constexpr float kClamp = 1;

  void SetSpawnParameters(std::vector<std::string> parameters, bool asap) override;
  Runtime::Task<> AwaitSpawn(AsyncToken token) override;
  void SetDestroyParameters(std::vector<std::string>) override {}
  Runtime::Task<> AwaitDestroy(AsyncToken token) override;

  int Intensity = 0;
  float duration = 1;

 protected:
  void Awake() override;
  void OnDestroy() override { intensityTweener.Stop(); }

 private:
  REFLECTED(MagicBarrier);

  void Apply(float value) const;

  int defaultIntensity = 0;
  float defaultDuration = 1;
  Runtime::Handle<Runtime::ParticleSystem> particles1;
  Runtime::Handle<Runtime::ParticleSystem> particles2;
  Runtime::Handle<Runtime::Material> particlesMaterial1;
  Runtime::Handle<Runtime::Material> particlesMaterial2;
  Runtime::TweenRunner<float> intensityTweener;
};

}  // namespace Fablet::FX

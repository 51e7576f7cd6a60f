#pragma once

#include <string>
#include <vector>

#include "framework/resources/load_callbacks.h"
#include "runtime/core/maths/vector.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class ParticleGraphic;
class ParticleSystem;
}  // namespace Runtime

namespace Engine {

// Lets scripts show a particle effect in a form, through the particle graphic beside it: it loads the effect by asset
// name, plays it with a completion after a delay, and passes the graphic's settings through. Numbers that are not
// finite never reach the graphic: setters fall back, and the effect's transforms and trails are mended or switched off
// before they can spoil a mesh. Only the latest load and the latest play report.
class UIParticle final : public Runtime::Behaviour {
 public:
  using PropertyKind = int;

  void Load(const std::string& path, Runtime::Callback<void(bool)> callback);
  void SetParticleSystemPrefab(Runtime::Handle<Runtime::GameObject> effectTemplate);
  void SetParticleSystemInstance(Runtime::Handle<Runtime::GameObject> instance, bool destroyOldParticles = true);
  void RefreshParticles();
  void Clear();
  void Recycle();

  void Play(Runtime::Action onFinished, float delay);
  void Pause();
  void Resume();
  void Stop();
  void StartEmission();
  void StopEmission();
  bool IsPlaying() const;
  bool IsAlive() const;

  float Scale() const;
  void SetScale(float scale);
  Runtime::Vector3 Scale3D() const;
  void SetScale3D(Runtime::Vector3 scale);
  bool IsPaused() const;
  float TimeScaleMultiplier() const;
  void SetTimeScaleMultiplier(float multiplier);
  bool UseCustomView() const;
  void SetUseCustomView(bool use);
  float CustomViewSize() const;
  void SetCustomViewSize(float size);
  int GroupId() const;
  void SetGroupId(int group);
  std::vector<Runtime::Handle<Runtime::ParticleSystem>> Particles() const;
  int ParticleCount() const;

  void SetAnimatableProperty(const std::string& name, int propertyType);
  void SetAnimatableProperties(const std::vector<std::string>& names, const std::vector<int>& propertyTypes);

  const std::string& LastLoadedPath() const { return m_LastLoadedPath; }
  bool LastLoadSucceeded() const { return m_LastLoadSucceeded; }

 private:
  REFLECTED(UIParticle);

  void Awake() override;
  void OnDestroy() override;

  void OnLoaded(const std::string& assetName, const Runtime::Value& asset, float duration,
                const Runtime::Value& userData);
  void OnLoadFailed(const std::string& assetName, Framework::LoadResourceStatus status, const std::string& errorMessage,
                    const Runtime::Value& userData);
  bool IsCurrent(const Runtime::Value& userData) const;
  void Report(bool success);
  Runtime::Routine MonitorPlayFinished(float delay);
  void StopMonitor();
  // After every change of the effect.
  void Repair();
  void SanitizeProblematicTrails();
  void EnsureParticleTransformsValid();

  Runtime::Handle<Runtime::ParticleGraphic> m_Particle;
  std::string m_LastLoadedPath;
  bool m_LastLoadSucceeded = false;
  Runtime::RoutineHandle m_PlayFinishedCoroutine;
  Runtime::Action m_OnPlayFinished;
  Runtime::Callback<void(bool)> m_PendingLoadCallback;
  Framework::LoadAssetCallbacks m_LoadAssetCallbacks;
  int m_LoadSerial = 0;
};

}  // namespace Engine

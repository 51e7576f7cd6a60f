/*
 * Drives the particle graphic that sits on the same object, and stands between it and the callers.
 * A load goes through the resource component and comes back to OnLoaded or OnLoadFailed with the
 * serial it was sent with; a result whose serial is no longer current is dropped. A new effect is
 * handed to the graphic and then goes through Repair, which edits trails and transforms in place.
 * Play stops the systems, starts the topmost ones, and leaves the completion to a timed routine.
 * Awake must have run first, since it finds the graphic and binds the load callbacks; without a
 * graphic, calls do nothing or answer with a default.
 */
#include "client/ui/media/ui_particle.h"

#include <cmath>

#include "client/shell/component_manager.h"
#include "client/ui/framework/binding/widget_type.h"
#include "framework/base/base_component.h"
#include "framework/base/log.h"
#include "framework/resources/resource_component.h"
#include "runtime/motion/particles/particle_renderer.h"
#include "runtime/motion/particles/particle_system.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"
#include "runtime/toolkit/graphics/particle_graphic.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

bool IsFinite(Vector3 vector) { return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z); }
bool IsFinite(Quaternion rotation) {
  return std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
         std::isfinite(rotation.w);
}

// Only NaN and the infinities are replaced; zero and negative numbers pass. A CustomViewSize of
// NaN becomes 10, while -2 goes through as it is.
float Checked(float value, float fallback, std::string_view name) {
  if (std::isfinite(value)) return value;
  Log::Warning("UIParticle: Invalid {} value '{}', fallback to {}.", name, value, fallback);
  return fallback;
}

// One bad component discards the whole vector: a Scale3D of (2, NaN, 2) becomes (1, 1, 1), not (2,
// 1, 2).
Vector3 Checked(Vector3 value, Vector3 fallback, std::string_view name) {
  if (IsFinite(value)) return value;
  Log::Warning("UIParticle: Invalid {} value '({}, {}, {})', fallback to '({}, {}, {})'.", name, value.x, value.y,
               value.z, fallback.x, fallback.y, fallback.z);
  return fallback;
}

// Walks from the transform up to the scene root, so a bad value on an ancestor outside the effect
// counts too. The const_cast is there only to start the handle walk; nothing is written.
bool IsHierarchyFinite(const Transform& transform) {
  for (Handle<Transform> place(const_cast<Transform*>(&transform)); place; place = place->Parent()) {
    if (!IsFinite(place->LocalPosition()) || !IsFinite(place->LocalRotation()) || !IsFinite(place->LocalScale())) {
      return false;
    }
  }
  return true;
}

// The search starts at the parent, since starting at the system's own object could find the system
// itself.
bool IsRoot(const ParticleSystem& system) {
  const Handle<Transform> parent = system.GetTransform()->Parent();
  return !parent || !parent->GetComponentInParent<ParticleSystem>(true);
}

}  // namespace

// One pair of callbacks serves every load; the serial passed as user data is what tells the loads
// apart.
void UIParticle::Awake() {
  m_Particle = GetComponent<ParticleGraphic>();
  m_LoadAssetCallbacks = {{this, &UIParticle::OnLoaded}, {this, &UIParticle::OnLoadFailed}};
}

// A load still under way when the widget goes finds nothing to fill, and calls nothing.
void UIParticle::OnDestroy() {
  StopMonitor();
  m_OnPlayFinished = nullptr;
  m_PendingLoadCallback = nullptr;
  // Moves the serial on, so that IsCurrent turns down whatever result arrives afterwards.
  ++m_LoadSerial;
}

// An empty path is refused before any state changes, so a load already under way stays current and
// still reports to its own callback.
void UIParticle::Load(const std::string& path, Callback<void(bool)> callback) {
  if (path.empty()) {
    Log::Warning("UIParticle: Load path is empty!");
    if (callback) callback(false);
    return;
  }
  // Replaces the callback of a load still under way, which is then never called. If loads 1 and 2
  // overlap, the result carrying 1 no longer matches the serial 2 and is ignored, whichever
  // arrives first.
  m_PendingLoadCallback = std::move(callback);
  const int serial = ++m_LoadSerial;
  const auto resources = ComponentManager::GetResourceComponent();
  // Goes through the ordinary failure path with the current serial, so that the caller still hears
  // false.
  if (!resources) return OnLoadFailed(path, Framework::LoadResourceStatus::NotReady, "no resource component", serial);
  resources->LoadAsset(path, m_LoadAssetCallbacks, serial);
}

bool UIParticle::IsCurrent(const Value& userData) const { return userData.AsInteger() == m_LoadSerial; }

// Taken out first: the callback may load again.
void UIParticle::Report(bool success) {
  // Set before the callback runs, so that the callback can already read the outcome of this load.
  m_LastLoadSucceeded = success;
  if (auto callback = std::exchange(m_PendingLoadCallback, nullptr)) callback(success);
}

void UIParticle::OnLoaded(const std::string& assetName, const Value& asset, float, const Value& userData) {
  if (!IsCurrent(userData)) return;
  const Handle<GameObject> effect = asset.AsObject<GameObject>();
  if (!effect) {
    Log::Error("UIParticle: Asset {} is not a GameObject.", assetName);
    return Report(false);
  }
  // The effect is in place and the path recorded before the report, so the callback may use both
  // at once.
  SetParticleSystemPrefab(effect);
  m_LastLoadedPath = assetName;
  Report(true);
}

void UIParticle::OnLoadFailed(const std::string& assetName, Framework::LoadResourceStatus,
                              const std::string& errorMessage, const Value& userData) {
  if (!IsCurrent(userData)) return;
  Log::Error("UIParticle: Failed to load {}: {}", assetName, errorMessage);
  Report(false);
}

void UIParticle::SetParticleSystemPrefab(Handle<GameObject> effectTemplate) {
  if (!m_Particle) return;
  m_Particle->SetParticleSystemPrefab(effectTemplate);
  Repair();
}

void UIParticle::SetParticleSystemInstance(Handle<GameObject> instance, bool destroyOldParticles) {
  if (!m_Particle) return;
  m_Particle->SetParticleSystemInstance(instance, destroyOldParticles);
  Repair();
}

void UIParticle::RefreshParticles() {
  if (!m_Particle) return;
  m_Particle->RefreshParticles();
  Repair();
}

// Swaps the effect for an empty object, whereas Recycle keeps the present effect and only stops
// and clears it.
void UIParticle::Clear() {
  if (!m_Particle) return;
  m_Particle->SetParticleSystemInstance(GameObject::Make("PtcClear"), true);
  RefreshParticles();
}

void UIParticle::Recycle() {
  if (!m_Particle) return;
  m_Particle->Stop();
  m_Particle->Clear();
}

// Restarts the effect from a stopped state. With no graphic there is nothing to wait for, so the
// completion is called at once and callers waiting on it do not hang.
void UIParticle::Play(Action onFinished, float delay) {
  if (!m_Particle) {
    Log::Error("UIParticle.Play: m_Particle is null");
    if (onFinished) onFinished();
    return;
  }
  // Must come before the new callback is stored: the old routine would otherwise wake at its own
  // time and call the new completion early.
  StopMonitor();
  // Transforms can have changed since the last Repair, so they are mended again before each play.
  EnsureParticleTransformsValid();
  m_OnPlayFinished = onFinished;
  const std::vector<Handle<ParticleSystem>>& systems = m_Particle->Particles();
  for (const Handle<ParticleSystem>& system : systems) {
    if (!system) continue;
    if (IsHierarchyFinite(*system->GetTransform())) {
      system->Stop(true, true);
    } else {
      Log::Warning("UIParticle: Skip invalid particle transform hierarchy on '{}'.", system->Name());
      if (const auto renderer = system->GetComponent<ParticleRenderer>()) renderer->SetEnabled(false);
    }
  }
  // An earlier Pause may still stand, and IsPlaying answers false for as long as the graphic
  // reports itself paused.
  m_Particle->Resume();
  for (const Handle<ParticleSystem>& system : systems) {
    // Nested systems are passed over. With B under A, and C apart, all three are stopped above but
    // only A and C are given Play(true).
    if (system && IsRoot(*system) && IsHierarchyFinite(*system->GetTransform())) system->Play(true);
  }
  if (onFinished) {
    if (const auto base = ComponentManager::GetBaseComponent()) {
      m_PlayFinishedCoroutine = base->StartRoutine(MonitorPlayFinished(delay));
    }
  }
}

// On the framework's base component, so that it outlives the widget's own activity; the widget stops it when it goes.
Routine UIParticle::MonitorPlayFinished(float delay) {
  // The delay alone decides when the completion comes; the particles are not asked whether they
  // have ended. With a delay of 1.5 it comes after that wait even if the effect loops.
  co_await Wait::Seconds(delay);
  // Forgotten before the callback runs: a callback that calls Play again reaches StopMonitor,
  // which would otherwise stop the very routine it is running in.
  m_PlayFinishedCoroutine = {};
  // Emptied before the call, so that a completion stored by a nested Play is not wiped afterwards.
  if (auto finished = std::exchange(m_OnPlayFinished, nullptr)) finished();
}

// Leaves the stored callback alone; Play overwrites it and OnDestroy empties it.
void UIParticle::StopMonitor() {
  if (m_PlayFinishedCoroutine) m_PlayFinishedCoroutine.Stop();
  m_PlayFinishedCoroutine = {};
}

void UIParticle::Pause() {
  if (m_Particle) m_Particle->Pause();
}
void UIParticle::Resume() {
  if (m_Particle) m_Particle->Resume();
}
// Neither this nor Pause touches the completion routine, so a pending completion still comes.
void UIParticle::Stop() {
  if (m_Particle) m_Particle->Stop();
}
void UIParticle::StartEmission() {
  if (m_Particle) m_Particle->StartEmission();
}
void UIParticle::StopEmission() {
  if (m_Particle) m_Particle->StopEmission();
}

bool UIParticle::IsPlaying() const {
  if (!m_Particle || m_Particle->IsPaused()) return false;
  return std::ranges::any_of(m_Particle->Particles(), [](const auto& system) { return system && system->IsPlaying(); });
}

// Unlike IsPlaying, this does not look at the pause, so a paused effect can be alive without
// playing.
bool UIParticle::IsAlive() const {
  if (!m_Particle) return false;
  return std::ranges::any_of(m_Particle->Particles(),
                             [](const auto& system) { return system && system->IsAlive(false); });
}

float UIParticle::Scale() const { return m_Particle ? m_Particle->Scale() : 1; }
void UIParticle::SetScale(float scale) {
  if (m_Particle) m_Particle->SetScale(Checked(scale, 1, "Scale"));
}
Vector3 UIParticle::Scale3D() const { return m_Particle ? m_Particle->Scale3D() : Vector3::One(); }
void UIParticle::SetScale3D(Vector3 scale) {
  if (m_Particle) m_Particle->SetScale3D(Checked(scale, Vector3::One(), "Scale3D"));
}
// True without a graphic, in keeping with IsPlaying, which is then false.
bool UIParticle::IsPaused() const { return !m_Particle || m_Particle->IsPaused(); }
float UIParticle::TimeScaleMultiplier() const { return m_Particle ? m_Particle->TimeScaleMultiplier() : 1; }
void UIParticle::SetTimeScaleMultiplier(float multiplier) {
  if (m_Particle) m_Particle->SetTimeScaleMultiplier(Checked(multiplier, 1, "TimeScaleMultiplier"));
}
bool UIParticle::UseCustomView() const { return m_Particle && m_Particle->UseCustomView(); }
void UIParticle::SetUseCustomView(bool use) {
  if (m_Particle) m_Particle->SetUseCustomView(use);
}
// The default here is the same 10 that the setter falls back to; Scale, Scale3D and
// TimeScaleMultiplier pair their defaults in the same way.
float UIParticle::CustomViewSize() const { return m_Particle ? m_Particle->CustomViewSize() : 10; }
void UIParticle::SetCustomViewSize(float size) {
  if (m_Particle) m_Particle->SetCustomViewSize(Checked(size, 10, "CustomViewSize"));
}
int UIParticle::GroupId() const { return m_Particle ? m_Particle->GroupId() : 0; }
void UIParticle::SetGroupId(int group) {
  if (m_Particle) m_Particle->SetGroupId(group);
}
std::vector<Handle<ParticleSystem>> UIParticle::Particles() const {
  return m_Particle ? m_Particle->Particles() : std::vector<Handle<ParticleSystem>>();
}
int UIParticle::ParticleCount() const { return m_Particle ? static_cast<int>(m_Particle->Particles().size()) : 0; }

void UIParticle::SetAnimatableProperty(const std::string& name, int propertyType) {
  if (!name.empty()) SetAnimatableProperties({name}, {propertyType});
}

// The lists are matched by index. Names {a, b} with types {1} give a the kind 1 and b the kind
// Float; surplus types are ignored. The numbers are cast unchecked, so callers must pass values of
// PropertyKind.
void UIParticle::SetAnimatableProperties(const std::vector<std::string>& names, const std::vector<int>& propertyTypes) {
  if (names.empty() || !m_Particle) return;
  std::vector<ParticleGraphic::AnimatableProperty> properties;
  for (size_t i = 0; i < names.size(); ++i) {
    const int kind =
        i < propertyTypes.size() ? propertyTypes[i] : static_cast<int>(ParticleGraphic::PropertyKind::Float);
    properties.push_back({names[i], static_cast<ParticleGraphic::PropertyKind>(kind)});
  }
  m_Particle->SetAnimatableProperties(std::move(properties));
  RefreshParticles();
}

void UIParticle::Repair() {
  SanitizeProblematicTrails();
  EnsureParticleTransformsValid();
}

// Uses the graphic without a check, so callers of Repair must have made sure that there is one.
void UIParticle::SanitizeProblematicTrails() {
  for (const Handle<ParticleSystem>& system : m_Particle->Particles()) {
    if (!system) continue;
    // Held by reference, so that switching the trail off changes the system's own settings and not
    // a copy.
    ParticleTrail& trail = system->Settings().trail;
    // Trails already off are left alone, whatever their numbers. An enabled one needs both a
    // finite width and a finite time to stay on.
    if (!trail.enabled || (trail.width.IsFinite() && std::isfinite(trail.seconds))) continue;
    trail.enabled = false;
    Log::Warning("UIParticle: Disabled invalid trail module on '{}' to avoid NaN mesh bounds.", system->Name());
  }
}

// Each part is mended by itself: a NaN position goes to zero while a good rotation and scale stay.
// The walk goes on to the scene root, so ancestors shared with other objects are mended too. A
// parent shared by two systems is put right during the first one's walk, and the warning names
// only that one.
void UIParticle::EnsureParticleTransformsValid() {
  if (!m_Particle) return;
  for (const Handle<ParticleSystem>& system : m_Particle->Particles()) {
    if (!system) continue;
    bool repaired = false;
    for (Handle<Transform> place = system->GetTransform(); place; place = place->Parent()) {
      if (!IsFinite(place->LocalPosition())) {
        place->SetLocalPosition({});
        repaired = true;
      }
      if (!IsFinite(place->LocalRotation())) {
        place->SetLocalRotation(Quaternion::Identity());
        repaired = true;
      }
      if (!IsFinite(place->LocalScale())) {
        place->SetLocalScale(Vector3::One());
        repaired = true;
      }
    }
    if (repaired) Log::Warning("UIParticle: Found non-finite transform values and sanitized on '{}'.", system->Name());
  }
}

ZUVI_WIDGET_KIND(UIWidgetType::UIParticle, UIParticle)

REFLECT(UIParticle, type) {
  type.Method("Load", &UIParticle::Load);
  type.Method("SetParticleSystemPrefab", &UIParticle::SetParticleSystemPrefab);
  type.Method("SetParticleSystemInstance", &UIParticle::SetParticleSystemInstance, Defaults(true));
  type.Method("RefreshParticles", &UIParticle::RefreshParticles);
  type.Method("Clear", &UIParticle::Clear);
  type.Method("Recycle", &UIParticle::Recycle);
  // The default stands for the trailing delay, so a script that leaves it out gets its completion
  // after a wait of zero seconds.
  type.Method("Play", &UIParticle::Play, Defaults(0.0f));
  type.Method("Pause", &UIParticle::Pause);
  type.Method("Resume", &UIParticle::Resume);
  type.Method("Stop", &UIParticle::Stop);
  type.Method("StartEmission", &UIParticle::StartEmission);
  type.Method("StopEmission", &UIParticle::StopEmission);
  type.Method("IsPlaying", &UIParticle::IsPlaying);
  type.Method("IsAlive", &UIParticle::IsAlive);
  type.Property("Scale", &UIParticle::Scale, &UIParticle::SetScale);
  type.Property("Scale3D", &UIParticle::Scale3D, &UIParticle::SetScale3D);
  // Registered with a getter alone; scripts change the pause through Pause and Resume.
  type.Property("IsPaused", &UIParticle::IsPaused);
  type.Property("TimeScaleMultiplier", &UIParticle::TimeScaleMultiplier, &UIParticle::SetTimeScaleMultiplier);
  type.Property("UseCustomView", &UIParticle::UseCustomView, &UIParticle::SetUseCustomView);
  type.Property("CustomViewSize", &UIParticle::CustomViewSize, &UIParticle::SetCustomViewSize);
  type.Property("GroupId", &UIParticle::GroupId, &UIParticle::SetGroupId);
  type.Property("Particles", &UIParticle::Particles);
  type.Property("ParticleCount", &UIParticle::ParticleCount);
  type.Method("SetAnimatableProperty", &UIParticle::SetAnimatableProperty);
  type.Method("SetAnimatableProperties", &UIParticle::SetAnimatableProperties);
}

}  // namespace Engine

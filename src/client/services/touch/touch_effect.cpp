/*
 * Shows tap effects and one drag effect at screen points, which PlaceAt turns into interface
 * positions. A tap's instance goes from m_EffectPool to m_ActiveEffects with a time at which it is
 * due, and Tick stops it, hides it and puts it back. The drag effect enters the active list only
 * while it waits to be hidden after a touch, so that list mixes both kinds and is searched by
 * instance.
 */
#include "client/services/touch/touch_effect.h"

#include <ranges>

#include "client/services/cameras/camera_manager.h"
#include "runtime/scene/template.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;

namespace {

// In front of the interface camera.
constexpr float kEffectDepth = 10;

float Now() { return static_cast<float>(Time::Now()); }

}  // namespace

std::shared_ptr<ParticleEffect> TouchEffect::MakeEffect() const {
  return std::make_shared<ParticleEffect>(Instantiate(m_EffectPrefab, m_Root));
}

void TouchEffect::InitializeTouchEffect(Handle<Transform> root, Handle<GameObject> prefab) {
  m_Root = root;
  m_EffectPrefab = prefab;
  m_EffectPool.clear();
  m_ActiveEffects.clear();
  m_EffectPool.reserve(static_cast<size_t>(std::max(PoolSize, 0)));
  // One place more than the pool, for the drag effect: with PoolSize 3, three taps and a waiting
  // drag effect make four entries. A negative PoolSize counts as 0.
  m_ActiveEffects.reserve(static_cast<size_t>(std::max(PoolSize, 0)) + 1);
  if (!m_EffectPrefab || !m_Root) return;
  for (int i = 0; i < PoolSize; ++i) m_EffectPool.push_back(MakeEffect());
}

void TouchEffect::InitializeDragEffect(Handle<Transform> root, Handle<GameObject> prefab) {
  if (!root || !prefab || m_DragEffect) return;
  m_DragEffect = std::make_shared<ParticleEffect>(Instantiate(prefab, root));
  m_IsDragEffectActive = false;
}

void TouchEffect::PlaceAt(ParticleEffect& effect, Vector2 position) const {
  effect.SetPosition(CameraManager::Instance()->ScreenToUI({position.x, position.y, kEffectDepth}));
}

std::shared_ptr<ParticleEffect> TouchEffect::TakeEffect() {
  if (!m_EffectPool.empty()) {
    auto effect = std::move(m_EffectPool.front());
    // Taken from the front and given back at the end, so the instances serve in turn.
    m_EffectPool.erase(m_EffectPool.begin());
    return effect;
  }
  // The oldest tap that still shows. The drag effect waits in the same list, but is never a tap's.
  const auto oldest = std::ranges::find_if(m_ActiveEffects,
                                           [&](const EffectInfo& info) { return info.ParticleEffect != m_DragEffect; });
  if (oldest != m_ActiveEffects.end()) {
    auto effect = std::move(oldest->ParticleEffect);
    // The entry goes with its old due time, which would otherwise let Tick hide the effect in the
    // middle of its new run.
    m_ActiveEffects.erase(oldest);
    effect->Stop();
    effect->SetVisible(false);
    return effect;
  }
  // Reached when no tap effect is pooled or showing. With PoolSize 0 the first tap makes an
  // instance here, and Tick later pools it for the next.
  return m_EffectPrefab && m_Root ? MakeEffect() : nullptr;
}

void TouchEffect::CreateEffectAtPosition(Vector2 position) {
  if (!m_EffectPrefab) return;
  const auto effect = TakeEffect();
  if (!effect) return;
  PlaceAt(*effect, position);
  effect->Play();
  m_ActiveEffects.push_back({effect, Now() + EffectHideDelay});
}

bool TouchEffect::IsWaiting(const std::shared_ptr<ParticleEffect>& effect) const {
  return std::ranges::find(m_ActiveEffects, effect, &EffectInfo::ParticleEffect) != m_ActiveEffects.end();
}

void TouchEffect::UpdateDragEffectPosition(Vector2 position) {
  if (!m_DragEffect) return;
  // The first update of a touch only notes where the drag starts; nothing shows yet.
  if (std::exchange(m_IsFirstDragUpdate, false)) {
    m_LastDragPosition = position;
    return;
  }
  // Small steps add up, since the last position stays as it was: from x = 100 with a threshold of
  // 10, 109 does nothing and 110 moves the effect.
  if (Vector2::Distance(position, m_LastDragPosition) < DragEffectMoveThreshold) return;
  if (!m_IsDragEffectActive || IsWaiting(m_DragEffect)) {
    m_DragEffect->Play();
    PlaceAt(*m_DragEffect, position);
    m_IsDragEffectActive = true;
    const auto waiting =
        std::ranges::find(m_ActiveEffects | std::views::reverse, m_DragEffect, &EffectInfo::ParticleEffect);
    // A reverse iterator's base is one element further on, so it is advanced first to erase the
    // very entry found. If the entry stayed, Tick would hide the effect during the new drag.
    if (waiting != std::ranges::rend(m_ActiveEffects)) m_ActiveEffects.erase(std::next(waiting).base());
  } else {
    PlaceAt(*m_DragEffect, position);
  }
  m_LastDragPosition = position;
}

void TouchEffect::HideDragEffect() {
  m_IsFirstDragUpdate = true;
  // Queued once at most, so hiding again while it waits does not put off the due time.
  if (m_DragEffect && m_IsDragEffectActive && !IsWaiting(m_DragEffect))
    m_ActiveEffects.push_back({m_DragEffect, Now() + DragEffectHideDelay});
}

void TouchEffect::Tick() {
  const float now = Now();
  // Backwards, so an erase shifts only entries that were already visited.
  for (size_t i = m_ActiveEffects.size(); i-- > 0;) {
    if (m_ActiveEffects[i].RecycleTime > now) continue;
    auto effect = std::move(m_ActiveEffects[i].ParticleEffect);
    m_ActiveEffects.erase(m_ActiveEffects.begin() + static_cast<ptrdiff_t>(i));
    if (effect == m_DragEffect) {
      // The drag effect is kept out of the pool, where a tap could take it.
      if (!std::exchange(m_IsDragEffectActive, false)) continue;
      effect->Stop();
      effect->SetVisible(false);
    } else {
      effect->Stop();
      effect->SetVisible(false);
      m_EffectPool.push_back(std::move(effect));
    }
  }
}

}  // namespace Engine

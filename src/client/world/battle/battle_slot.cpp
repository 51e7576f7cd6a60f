/*
 * Shows and hides the effects of a battle slot, and controls their particles and sorting orders.
 * An effect's particle systems and renderers are collected on first use and kept by object, and
 * playing, pausing and sorting all go through those lists. Original sorting orders are recorded
 * before the first change, so shifts start from them and a reset can return to them. The five
 * played effects are handled as a group, while the shadow, the plain marker and the quality aura
 * are handled apart.
 */
#include "client/world/battle/battle_slot.h"

#include <array>

#include "runtime/motion/particles/particle_system.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/renderers/renderer.h"
#include "runtime/scene/template.h"
#include "runtime/scene/transform.h"

namespace GamePlay {

using namespace Runtime;

namespace {

// The aura of each quality from 1 to 9; any other takes the last entry.
constexpr std::array<size_t, 9> kAuraOfQuality{0, 1, 1, 2, 2, 3, 3, 4, 4};
// The table above uses entries 0 to 4, so a full m_QualityEffects has six.
constexpr size_t kOtherAura = 5;

void SetActive(Handle<GameObject> object, bool active) {
  if (object) object->SetActive(active);
}

// Depth first, the object itself whatever its own state, and below it what is not switched off itself.
template <class T>
void CollectBelow(const GameObject& object, std::vector<Handle<T>>& found) {
  for (const Handle<T>& component : object.GetComponents<T>(GameObject::Reach::Self, true)) found.push_back(component);
  for (const Handle<Transform>& child : object.GetTransform()->Children()) {
    // Tests the child's own switch, not whether it is active in the scene: an effect that is off
    // as a whole still yields its children. A child switched off itself is skipped with everything
    // below it.
    if (child && child->GetGameObject()->IsActiveSelf()) CollectBelow(*child->GetGameObject(), found);
  }
}

}  // namespace

// The enter and dead effects are not in this list and stay as the template has them.
void BattleSlot::Awake() {
  for (const Handle<GameObject>& effect : {m_AttackEffect, m_TipEffect, m_PlayedEffect, m_SlotEffect, m_Shadow}) {
    SetActive(effect, false);
  }
}

// Done on each enable, not once in Awake, so a slot that is switched off and on again comes back
// without m_Effect showing.
void BattleSlot::OnEnable() { SetActive(m_Effect, false); }

// Entries may be null when the template lacks an effect; the methods that take an entry check for
// that.
std::vector<Handle<GameObject>> BattleSlot::PlayedEffects() const {
  return {m_AttackEffect, m_TipEffect, m_PlayedEffect, m_EnterEffect, m_DeadEffect};
}

void BattleSlot::ShowEffect(bool show) { SetActive(m_Effect, show); }
void BattleSlot::ShowShadow(bool show) { SetActive(m_Shadow, show); }

// Destroys at once, so the old aura is gone before SetQuality creates the next under the same
// transform.
void BattleSlot::DestroyAura() {
  if (m_ActiveQuality) DestroyImmediate(m_ActiveQuality);
  m_ActiveQuality = nullptr;
}

// An entry that the list lacks, or leaves empty, shows no aura.
void BattleSlot::SetQuality(int quality) {
  DestroyAura();
  if (quality == 0) return SetActive(m_SlotEffect, true);
  SetActive(m_SlotEffect, false);
  // Quality 5 reads index 4 and gets entry 2; 12 or -1 gets entry 5. With a list of three entries,
  // quality 6 asks for entry 3 and shows nothing, and the plain marker stays off too.
  const size_t entry = quality >= 1 && quality <= 9 ? kAuraOfQuality[static_cast<size_t>(quality - 1)] : kOtherAura;
  if (entry >= m_QualityEffects.size() || !m_QualityEffects[entry]) return;
  m_ActiveQuality = Instantiate(m_QualityEffects[entry], GetTransform());
}

void BattleSlot::PlayEffect(Handle<GameObject> effectObject, bool play) {
  if (!effectObject) return;
  // Activated before Play, since particles do not run on an inactive object.
  effectObject->SetActive(play);
  for (const Handle<ParticleSystem>& system : GetParticles(effectObject)) {
    if (!system) continue;
    if (play) {
      system->Play();
    } else {
      // Clears the live particles too, so that none are left over when the effect is next shown.
      system->Stop(true, true);
    }
  }
}

// Leaves m_Effect and m_GlowEffect alone. The plain marker is off afterwards, until SetQuality(0)
// shows it again.
void BattleSlot::ResetAllEffects() {
  DestroyAura();
  SetActive(m_SlotEffect, false);
  for (const Handle<GameObject>& effect : PlayedEffects()) PlayEffect(effect, false);
  SetActive(m_Shadow, false);
  ResetEffectOrder();
  ResetShadowOrder();
}

void BattleSlot::PauseEffects() {
  for (const Handle<GameObject>& effect : PlayedEffects()) {
    if (effect && effect->IsActiveSelf()) PauseEffects(effect, true);
  }
}

// Nothing records what was paused: this plays the particles of whichever played effects are active
// now. The active check keeps hidden effects from being started.
void BattleSlot::ResumeEffects() {
  for (const Handle<GameObject>& effect : PlayedEffects()) {
    if (effect && effect->IsActiveSelf()) PauseEffects(effect, false);
  }
}

void BattleSlot::PauseEffects(Handle<GameObject> effectObject, bool pause) {
  if (!effectObject) return;
  for (const Handle<ParticleSystem>& system : GetParticles(effectObject)) {
    if (!system) continue;
    if (pause) {
      system->Pause();
    } else {
      system->Play();
    }
  }
}

void BattleSlot::SetEffectOrder(int order) {
  for (const Handle<GameObject>& effect : PlayedEffects()) SetSortingOrder(effect, order);
}

void BattleSlot::ResetEffectOrder() {
  for (const Handle<GameObject>& effect : PlayedEffects()) ResetSortingOrder(effect);
}

// Fills both maps together, so one lookup answers for both, and an effect with no particles still
// counts as collected. Children added or switched on later are not picked up. The object must not
// be null; GetParticles and GetRenderers check that first.
void BattleSlot::Collect(Handle<GameObject> effectObject) {
  if (m_EffectParticles.contains(effectObject)) return;
  CollectBelow(*effectObject, m_EffectParticles[effectObject]);
  CollectBelow(*effectObject, m_ParticleRenderers[effectObject]);
}

// The returned reference stays valid when other effects are collected later, because a std::map
// does not move its elements.
const std::vector<Handle<ParticleSystem>>& BattleSlot::GetParticles(Handle<GameObject> effectObject) {
  static const std::vector<Handle<ParticleSystem>> s_None;
  if (!effectObject) return s_None;
  Collect(effectObject);
  return m_EffectParticles[effectObject];
}

const std::vector<Handle<Renderer>>& BattleSlot::GetRenderers(Handle<GameObject> effectObject) {
  static const std::vector<Handle<Renderer>> s_None;
  if (!effectObject) return s_None;
  Collect(effectObject);
  return m_ParticleRenderers[effectObject];
}

void BattleSlot::CacheSortingOrders(Handle<GameObject> effectObject) {
  if (!effectObject || m_MaxSortingOrders.contains(effectObject)) return;
  int highest = 0;
  for (const Handle<Renderer>& renderer : GetRenderers(effectObject)) {
    if (!renderer) continue;
    // try_emplace keeps an order already recorded. A renderer reached through two effects
    // therefore keeps its first value, even if it has been shifted since.
    const auto [recorded, _] = m_OriginalSortingOrders.try_emplace(renderer, renderer->SortingOrder());
    highest = std::max(highest, recorded->second);
  }
  m_MaxSortingOrders[effectObject] = highest;
}

void BattleSlot::SetSortingOrder(Handle<GameObject> effectObject, int order) {
  if (!effectObject) return;
  CacheSortingOrders(effectObject);
  const int highest = m_MaxSortingOrders[effectObject];
  for (const Handle<Renderer>& renderer : GetRenderers(effectObject)) {
    const auto recorded = m_OriginalSortingOrders.find(renderer);
    if (renderer && recorded != m_OriginalSortingOrders.end()) {
      // Counts from the recorded order, not the current one, so repeated calls do not add up.
      // Renderers at 2 and 5 with order 100 land on 97 and 100; a later call with 50 gives 47 and
      // 50.
      renderer->SetSortingOrder(order + recorded->second - highest);
    }
  }
}

// Renderers without a recorded order are left as they are, so a reset before any SetSortingOrder
// changes nothing. The records stay for the next shift.
void BattleSlot::ResetSortingOrder(Handle<GameObject> effectObject) {
  if (!effectObject) return;
  for (const Handle<Renderer>& renderer : GetRenderers(effectObject)) {
    const auto recorded = m_OriginalSortingOrders.find(renderer);
    if (renderer && recorded != m_OriginalSortingOrders.end()) renderer->SetSortingOrder(recorded->second);
  }
}

REFLECT(BattleSlot, type) {
  using Self = BattleSlot;
  type.Saved("m_Index", &Self::m_Index);
  type.Saved("m_Effect", &Self::m_Effect);
  type.Saved("m_QualityEffects", &Self::m_QualityEffects);
  type.Saved("m_GlowEffect", &Self::m_GlowEffect);
  type.Saved("m_SlotEffect", &Self::m_SlotEffect);
  type.Saved("m_AttackEffect", &Self::m_AttackEffect);
  type.Saved("m_TipEffect", &Self::m_TipEffect);
  type.Saved("m_PlayedEffect", &Self::m_PlayedEffect);
  type.Saved("m_EnterEffect", &Self::m_EnterEffect);
  type.Saved("m_DeadEffect", &Self::m_DeadEffect);
  type.Saved("m_Shadow", &Self::m_Shadow);
  type.Property("Index", &Self::Index);
  type.Method("ShowEffect", &Self::ShowEffect);
  type.Method("SetQuality", &Self::SetQuality);
  type.Method("ShowAttackEffect", &Self::ShowAttackEffect);
  type.Method("ShowTipEffect", &Self::ShowTipEffect);
  type.Method("ShowPlayEffect", &Self::ShowPlayEffect);
  type.Method("ShowEnterEffect", &Self::ShowEnterEffect);
  type.Method("ShowDeadEffect", &Self::ShowDeadEffect);
  type.Method("ShowShadow", &Self::ShowShadow);
  type.Method("ResetAllEffects", &Self::ResetAllEffects);
  // The empty Overloaded picks the form without arguments, which covers the played effects; the
  // next line registers the one for a single effect.
  type.Method("PauseEffects", Overloaded<>(&Self::PauseEffects));
  type.Method("PauseEffects", Overloaded<Handle<GameObject>, bool>(&Self::PauseEffects));
  type.Method("ResumeEffects", &Self::ResumeEffects);
  type.Method("SetEffectOrder", &Self::SetEffectOrder);
  type.Method("ResetEffectOrder", &Self::ResetEffectOrder);
  type.Method("SetShadowOrder", &Self::SetShadowOrder);
  type.Method("ResetShadowOrder", &Self::ResetShadowOrder);
  type.Method("SetSortingOrder", &Self::SetSortingOrder);
  type.Method("ResetSortingOrder", &Self::ResetSortingOrder);
  type.Method("PlayEffect", &Self::PlayEffect);
  type.Method("GetParticles", &Self::GetParticles);
  type.Method("GetRenderers", &Self::GetRenderers);
  type.Method("CacheSortingOrders", &Self::CacheSortingOrders);
}

}  // namespace GamePlay

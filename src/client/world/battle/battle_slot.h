#pragma once

#include <map>
#include <set>
#include <vector>

#include "runtime/scene/behaviour.h"

namespace Runtime {
class ParticleSystem;
class Renderer;
}  // namespace Runtime

namespace GamePlay {

// A place of the battle where a unit stands, with the effects around it: selection, quality aura, attack, tip, played,
// enter and dead effects, and a shadow. It turns them on and off, plays, pauses and resumes their particles, and moves
// the sorting orders of each effect as a group. The effects belong to the slot's template.
class BattleSlot final : public Runtime::Behaviour {
 public:
  int Index() const { return m_Index; }

  void ShowEffect(bool show);
  // Instead of the last aura; 0 shows the plain marker.
  void SetQuality(int quality);
  void ShowAttackEffect(bool show) { PlayEffect(m_AttackEffect, show); }
  void ShowTipEffect(bool show) { PlayEffect(m_TipEffect, show); }
  void ShowPlayEffect(bool show) { PlayEffect(m_PlayedEffect, show); }
  void ShowEnterEffect(bool show) { PlayEffect(m_EnterEffect, show); }
  void ShowDeadEffect(bool show) { PlayEffect(m_DeadEffect, show); }
  void ShowShadow(bool show);
  void ResetAllEffects();
  // Of the five played effects that are themselves active.
  void PauseEffects();
  void ResumeEffects();
  void SetEffectOrder(int order);
  void ResetEffectOrder();
  void SetShadowOrder(int order) { SetSortingOrder(m_Shadow, order); }
  void ResetShadowOrder() { ResetSortingOrder(m_Shadow); }

  // Activates or deactivates an effect, and plays or stops and clears its particles.
  void PlayEffect(Runtime::Handle<Runtime::GameObject> effectObject, bool play);
  void PauseEffects(Runtime::Handle<Runtime::GameObject> effectObject, bool pause);
  // Collected once: of the object, active or not, and of those below it that are not switched off themselves.
  const std::vector<Runtime::Handle<Runtime::ParticleSystem>>& GetParticles(
      Runtime::Handle<Runtime::GameObject> effectObject);
  const std::vector<Runtime::Handle<Runtime::Renderer>>& GetRenderers(
      Runtime::Handle<Runtime::GameObject> effectObject);
  // The highest renderer lands on `order`, the others keep their distances below it.
  void SetSortingOrder(Runtime::Handle<Runtime::GameObject> effectObject, int order);
  void ResetSortingOrder(Runtime::Handle<Runtime::GameObject> effectObject);
  void CacheSortingOrders(Runtime::Handle<Runtime::GameObject> effectObject);

  Runtime::Handle<Runtime::GameObject> ActiveQuality() const { return m_ActiveQuality; }

 private:
  REFLECTED(BattleSlot);

  void Awake() override;
  void OnEnable() override;

  std::vector<Runtime::Handle<Runtime::GameObject>> PlayedEffects() const;
  void DestroyAura();
  void Collect(Runtime::Handle<Runtime::GameObject> effectObject);

  int m_Index = 0;
  Runtime::Handle<Runtime::GameObject> m_Effect;
  std::vector<Runtime::Handle<Runtime::GameObject>> m_QualityEffects;
  Runtime::Handle<Runtime::GameObject> m_GlowEffect;
  Runtime::Handle<Runtime::GameObject> m_SlotEffect;
  Runtime::Handle<Runtime::GameObject> m_AttackEffect;
  Runtime::Handle<Runtime::GameObject> m_TipEffect;
  Runtime::Handle<Runtime::GameObject> m_PlayedEffect;
  Runtime::Handle<Runtime::GameObject> m_EnterEffect;
  Runtime::Handle<Runtime::GameObject> m_DeadEffect;
  Runtime::Handle<Runtime::GameObject> m_Shadow;

  Runtime::Handle<Runtime::GameObject> m_ActiveQuality;
  std::map<Runtime::Handle<Runtime::GameObject>, std::vector<Runtime::Handle<Runtime::ParticleSystem>>>
      m_EffectParticles;
  std::map<Runtime::Handle<Runtime::GameObject>, std::vector<Runtime::Handle<Runtime::Renderer>>> m_ParticleRenderers;
  std::map<Runtime::Handle<Runtime::Renderer>, int> m_OriginalSortingOrders;
  std::map<Runtime::Handle<Runtime::GameObject>, int> m_MaxSortingOrders;
};

}  // namespace GamePlay

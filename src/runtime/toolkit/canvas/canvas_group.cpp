/*
 * Works out how nested groups fade and disable what they hold, and passes changes on. EffectAt
 * combines the groups from the outermost inwards, with Apply as the step for one group. Setters
 * redraw, and where controls may look different they go through Announce, which also has the
 * selectables below show their state.
 */
#include "runtime/toolkit/canvas/canvas_group.h"

#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/controls/selectable.h"

namespace Runtime {

// Recurses to the top first, so that a group which ignores its parents can discard what came from
// outside.
CanvasGroup::Effect CanvasGroup::EffectAt(const Transform* place) {
  if (!place) return {};
  const Effect outer = EffectAt(place->Parent().Get());
  const auto* group = FindEnabled<CanvasGroup>(*place->GetGameObject());
  return group ? group->Apply(outer) : outer;
}

// Alphas multiply, so 0.5 inside 0.5 leaves 0.25, while one false flag outside is enough to turn
// that flag off. The clamp also covers an alpha written to the field without SetAlpha.
CanvasGroup::Effect CanvasGroup::Apply(Effect outer) const {
  if (m_IgnoreParentGroups) outer = {};
  return {outer.alpha * Maths::Clamp01(m_Alpha), outer.interactable && m_Interactable,
          outer.blocksRaycasts && m_BlocksRaycasts};
}

void CanvasGroup::SetAlpha(float alpha) {
  if (Assign(m_Alpha, Maths::Clamp01(alpha))) Redraw();
}

void CanvasGroup::SetInteractable(bool interactable) {
  if (Assign(m_Interactable, interactable)) Announce();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignores) {
  if (Assign(m_IgnoreParentGroups, ignores)) Announce();
}

void CanvasGroup::OnAnimated() {
  Redraw();
  // Animation has already overwritten the field, so the change shows only against the value last
  // announced. Controls are not visited for a mere fade.
  if (m_Interactable != m_AnnouncedInteractable) Announce();
}

void CanvasGroup::Announce() {
  m_AnnouncedInteractable = m_Interactable;
  Redraw();
  for (const auto& control : GetComponentsInChildren<Selectable>()) control->ShowState();
}

REFLECT(CanvasGroup, type) {
  type.Saved("m_Alpha", &CanvasGroup::m_Alpha);
  type.Saved("m_Interactable", &CanvasGroup::m_Interactable);
  type.Saved("m_BlocksRaycasts", &CanvasGroup::m_BlocksRaycasts);
  type.Saved("m_IgnoreParentGroups", &CanvasGroup::m_IgnoreParentGroups);
  type.Property("Alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
  type.Property("Interactable", &CanvasGroup::IsInteractable, &CanvasGroup::SetInteractable);
  type.Property("BlocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
  type.Property("IgnoreParentGroups", &CanvasGroup::IgnoresParentGroups, &CanvasGroup::SetIgnoreParentGroups);
}

}  // namespace Runtime

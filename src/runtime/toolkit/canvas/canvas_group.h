#pragma once

#include "runtime/toolkit/canvas/widget.h"

namespace Runtime {

// Fades, disables or makes untouchable all that is at and below its object. Groups inside one another combine.
class CanvasGroup final : public Widget {
 public:
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };

  // Of all the groups at and above an object.
  static Effect EffectAt(const Transform* place);
  // What is left of `outer` inside this group.
  Effect Apply(Effect outer) const;

  float Alpha() const { return m_Alpha; }
  void SetAlpha(float alpha);
  bool IsInteractable() const { return m_Interactable; }
  void SetInteractable(bool interactable);
  bool BlocksRaycasts() const { return m_BlocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { m_BlocksRaycasts = blocks; }
  bool IgnoresParentGroups() const { return m_IgnoreParentGroups; }
  void SetIgnoreParentGroups(bool ignores);

 protected:
  void OnEnable() override { Announce(); }
  void OnDisable() override { Announce(); }
  void OnAnimated() override;

 private:
  REFLECTED(CanvasGroup);

  void Announce();

  float m_Alpha = 1;
  bool m_Interactable = true;
  bool m_BlocksRaycasts = true;
  bool m_IgnoreParentGroups = false;

  bool m_AnnouncedInteractable = true;
};

}  // namespace Runtime

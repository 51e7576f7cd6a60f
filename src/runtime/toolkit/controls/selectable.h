#pragma once

#include "runtime/core/maths/color.h"
#include "runtime/toolkit/canvas/widget.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {

class Graphic;

enum class Transition { None, ColorTint };

// The tints of a control's states.
struct StateColors {
  Color normal = Color::White();
  Color highlighted{0.96f, 0.96f, 0.96f};
  Color pressed{0.78f, 0.78f, 0.78f};
  Color selected{0.96f, 0.96f, 0.96f};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float fadeSeconds = 0.1f;
};

// The base of the controls: it can be selected, pressed and made not interactable, and tints a graphic to show that.
class Selectable : public Widget,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectionHandler {
 public:
  // Its own setting, and whether the canvas groups above it agree.
  bool Interactable() const { return m_Interactable; }
  void SetInteractable(bool interactable);
  bool IsInteractable() const;

  // The graphic on its own object, unless another is set.
  Handle<Graphic> TargetGraphic() const;
  void SetTargetGraphic(Handle<Graphic> graphic);
  Transition GetTransition() const { return m_Transition; }
  void SetTransition(Transition transition);
  StateColors Colors() const { return m_Colors; }
  void SetColors(const StateColors& colors);

  void Select();
  // For when something outside it has changed its state.
  void ShowState() { ShowState(m_Colors.fadeSeconds); }

  void OnPointerEnter(PointerEventData& event) override;
  void OnPointerExit(PointerEventData& event) override;
  void OnPointerDown(PointerEventData& event) override;
  void OnPointerUp(PointerEventData& event) override;
  bool AcceptsSelection() const override { return IsInteractable(); }
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  // Whether the user may work it with that event.
  bool Accepts(const PointerEventData& event) const;

  // A subclass that overrides one of these calls it.
  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override { ShowState(); }
  void OnAnimated() override { ShowState(); }

 private:
  REFLECTED(Selectable);

  void Deselect();
  void Enter(bool& state, bool entered);
  Color StateColor() const;
  void ShowState(float seconds);
  void ClearTint();

  bool m_Interactable = true;
  Handle<Graphic> m_TargetGraphic;
  Transition m_Transition = Transition::ColorTint;
  StateColors m_Colors;

  bool m_Hovered = false;
  bool m_Pressed = false;
  bool m_Selected = false;
};

}  // namespace Runtime

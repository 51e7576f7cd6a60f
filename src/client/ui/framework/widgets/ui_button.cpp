/*
 * Filters pointer clicks and raises the wrapped button's click event, which leads back to
 * OnButtonClicked while this component is enabled. EnsureInited looks up the button, image, label
 * and child images once and records the target's rest scale. Setters that need those parts call it
 * first, so they also work before the node wakes. Press feedback tweens the target between the
 * rest scale and a smaller one, and disabling the component restores the rest scale.
 */
#include "client/ui/framework/widgets/ui_button.h"

#include "client/foundation/component_helper.h"
#include "client/foundation/kiln_extensions.h"
#include "client/services/localisation/loc.h"
#include "client/services/sound/sound.h"
#include "client/ui/framework/binding/widget_type.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "framework/base/log.h"
#include "runtime/motion/shortcuts/transform_tweens.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/graphics/image.h"

namespace Engine {

using namespace Runtime;

void UIButton::EnsureInited() {
  // The flag is set before the work, so the lookups run once, whether Awake or an earlier setter
  // gets here first.
  if (std::exchange(m_Inited, true)) return;
  if (!m_TweenTarget) m_TweenTarget = GetTransform();
  m_Button = GetComponent<Button>();
  if (m_Button) {
    // The toolkit button's setting is copied before it is switched off; from then on
    // m_Interactable decides. The button's click event stays in use as the list of listeners.
    m_Interactable = m_Button->Interactable();
    m_Button->SetEnabled(false);
  }
  m_ClickListeners.button = m_Button;
  // The rest scale has to be taken before any press tween runs, since every shrink and return is
  // measured from it.
  m_InitScale = m_TweenTarget->LocalScale();
  m_Image = GetComponent<Image>();
  m_Text = GetGameObject()->GetComponentInChildren<UIText>(true);

  // The list is taken once, so images added below the node later are not coloured or turned gray
  // with the rest.
  m_ChildrenImages = ComponentHelper::GetComponentsInChildrenOnly<Image>(GetTransform(), true);
  if (m_ExcludeGraphics.empty()) return;
  // Images below an excluded object leave the list, so SetChildrenImageColor and SetGray pass them
  // by. Empty entries in the exclusion list are skipped.
  std::erase_if(m_ChildrenImages, [&](const Handle<Image>& image) {
    return std::ranges::any_of(m_ExcludeGraphics, [&](const Handle<GameObject>& excluded) {
      return excluded && image->GetTransform()->IsChildOf(*excluded->GetTransform());
    });
  });
}

// The pointer leads into the toolkit button, so it must not be kept beyond that button's life. It
// is null until EnsureInited has found one.
SavedEvent<>* UIButton::OnClick() const { return m_Button ? &m_Button->OnClick : nullptr; }

void UIButton::ClickListeners::Add(Handler handler) const {
  if (button) button->OnClick.Add(std::move(handler));
}

bool UIButton::ClickListeners::Remove(const Handler& handler) const {
  // Without a button the answer is false, as nothing can have been removed.
  return button && button->OnClick.Remove(handler);
}

size_t UIButton::ClickListeners::Count() const { return button ? button->OnClick.Count() : 0; }

void UIButton::ClickListeners::Clear() const {
  if (button) button->OnClick.Clear();
}

void UIButton::SetImageColor(Color color) {
  EnsureInited();
  if (m_Image) m_Image->SetColor(color);
}

void UIButton::SetTextColor(Color color) {
  EnsureInited();
  if (m_Text) m_Text->SetColor(color);
}

void UIButton::SetFontSize(int size) {
  EnsureInited();
  if (m_Text) m_Text->SetFontSize(size);
}

void UIButton::SetOutlineColor(Color color) {
  EnsureInited();
  if (m_Text) m_Text->SetOutlineColor(color);
}

void UIButton::SetOutlineWidth(float width) {
  EnsureInited();
  if (m_Text) m_Text->SetOutlineWidth(width);
}

void UIButton::SetText(std::string text) {
  EnsureInited();
  if (m_Text) m_Text->SetText(std::move(text));
}

void UIButton::SetButtonEnabled(bool enabled) {
  EnsureInited();
  // This switches the component itself, which also unsubscribes the click handler and resets the
  // scale through OnDisable. The toolkit button stays off either way.
  SetEnabled(enabled);
}

// Before the button has woken its label is not known, so nothing happens.
void UIButton::SetKey(std::string key) {
  if (!m_Text) return;
  m_Text->m_Key = key;
  m_Text->m_AutoLocalize = true;
  // A key without a value leaves the shown text as it is, but the label keeps the key.
  if (Loc::Instance()->HasValue(key)) m_Text->OnLocalize();
}

void UIButton::SetAutoText(bool autoText) {
  if (m_Text) m_Text->m_AutoLocalize = autoText;
}

void UIButton::SetChildrenImageColor(Color color) {
  EnsureInited();
  for (const auto& image : m_ChildrenImages) {
    // The handles were stored at initialisation, and an image may have been destroyed since.
    if (image) image->SetColor(color);
  }
}

void UIButton::SetSelected(bool selected) {
  if (m_ActiveGraphic) m_ActiveGraphic->SetActive(selected);
}

void UIButton::SetGray(bool gray) {
  EnsureInited();
  if (m_Image) KilnExtensions::SetGray(*m_Image, gray);
  for (const auto& image : m_ChildrenImages) {
    if (image) KilnExtensions::SetGray(*image, gray);
  }
}

void UIButton::SetButtonInteractable(bool interactable) {
  // Only the flag changes here; OnPointerClick and ScalesOnPress read it when the next event
  // arrives.
  m_Interactable = interactable;
  if (m_disEnableImage) m_disEnableImage->GetGameObject()->SetActive(!interactable);
}

bool UIButton::ScalesOnPress(const PointerEventData& event) const {
  // Pointer ids above 0 are refused, so a second finger does not start the effect. m_GrayEffect
  // lets a button that is not interactable still shrink.
  return event.pointerId <= 0 && (m_GrayEffect || m_Interactable) && IsEnabled() && m_DoScale && m_TweenTarget;
}

void UIButton::OnPointerDown(PointerEventData& event) {
  if (!ScalesOnPress(event)) return;
  // A tween still running from the last press would compete with the new one for the same scale.
  Tweens::Kill(m_TweenTarget);
  // The scale is multiplied per axis from the rest scale and not from the current one, so quick
  // presses do not add up: a rest scale of 2 with 0.95 gives 1.9 each time.
  const auto shrink = TweenScale(*m_TweenTarget, Vector3::Scale(m_InitScale, m_ScaleValue), kPressSeconds);
  // With m_BackScale the target returns as soon as the shrink is done, even while the pointer is
  // held, and OnPointerUp then leaves it alone.
  if (m_BackScale) shrink->OnComplete({this, &UIButton::ScaleBack});
}

void UIButton::OnPointerUp(PointerEventData& event) {
  if (!ScalesOnPress(event) || m_BackScale) return;
  Tweens::Kill(m_TweenTarget);
  ScaleBack();
}

void UIButton::ScaleBack() {
  // This may run when a tween completes, by which time the target can be gone.
  if (m_TweenTarget) TweenScale(*m_TweenTarget, m_InitScale, m_ScaleDuration);
}

void UIButton::OnPointerClick(PointerEventData& event) {
  // Scripts can replay a click before the node has woken, so the button is looked up here if need
  // be.
  EnsureInited();
  const bool primary = event.pointerId <= 0 && event.button == MouseButton::Left;
  if (!primary || !m_Interactable || !m_Button) return;
  // OnClicked is not called directly: it runs because OnButtonClicked listens to this event, along
  // with the listeners scripts have added.
  m_Button->OnClick.Raise();
}

void UIButton::OnButtonClicked() {
  // A standard exception from the sound or the delegate is logged here and does not travel up into
  // the event being raised. The sound comes first, so it is heard even if the delegate throws.
  try {
    if (!m_ClickSoundName.empty()) Sound::PlayUISound(m_ClickSoundName);
    if (OnClicked) OnClicked(Handle<UIButton>(this));
  } catch (const std::exception& error) {
    Framework::Log::Error(std::string("UIButton OnButtonCLicked error: ") + error.what());
  }
}

void UIButton::OnEnable() {
  // OnDisable removes the same pair of object and method, so switching the component off and on
  // does not make one click count twice.
  if (m_Button) m_Button->OnClick.Add({this, &UIButton::OnButtonClicked});
}

void UIButton::OnDisable() {
  if (m_Button) m_Button->OnClick.Remove({this, &UIButton::OnButtonClicked});
  if (!m_TweenTarget) return;
  // The tween has to go before the scale is set, or its next step would overwrite the rest scale.
  Tweens::Kill(m_TweenTarget);
  m_TweenTarget->SetLocalScale(m_InitScale);
}

// The template's own calls stay.
void UIButton::OnDestroy() {
  OnClicked = nullptr;
  if (m_Button) m_Button->OnClick.Clear();
}

ZUVI_WIDGET_KIND(UIWidgetType::Button, UIButton)

REFLECT(UIButton, type) {
  type.Saved("m_TweenTarget", &UIButton::m_TweenTarget);
  type.Saved("m_ClickSoundName", &UIButton::m_ClickSoundName);
  type.Saved("m_ActiveGraphic", &UIButton::m_ActiveGraphic);
  type.Saved("m_ExcludeGraphics", &UIButton::m_ExcludeGraphics);
  type.Saved("m_disEnableImage", &UIButton::m_disEnableImage);
  type.Saved("m_DoScale", &UIButton::m_DoScale);
  type.Saved("m_ScaleValue", &UIButton::m_ScaleValue);
  type.Saved("m_BackScale", &UIButton::m_BackScale);
  type.Saved("m_ScaleDuration", &UIButton::m_ScaleDuration);
  type.Saved("m_State", &UIButton::m_State);
  type.Saved("m_GrayEffect", &UIButton::m_GrayEffect);

  type.Field("OnClicked", &UIButton::OnClicked);
  type.Field("m_DoScale", &UIButton::m_DoScale);
  type.Field("m_ScaleValue", &UIButton::m_ScaleValue);
  type.Field("m_BackScale", &UIButton::m_BackScale);
  type.Field("m_ScaleDuration", &UIButton::m_ScaleDuration);
  type.Property("ClickSoundName", &UIButton::ClickSoundName);
  // Listeners are added to it and removed by identity, so it is handed out live. Without a wrapped button they go
  // nowhere.
  type.Property("onClick", [](UIButton& button) -> UIButton::ClickListeners& { return button.m_ClickListeners; });
  type.Method("EnsureInited", &UIButton::EnsureInited);
  type.Method("SetImageColor", &UIButton::SetImageColor);
  type.Method("SetTextColor", &UIButton::SetTextColor);
  type.Method("SetFontSize", &UIButton::SetFontSize);
  type.Method("SetOutlineColor", &UIButton::SetOutlineColor);
  type.Method("SetOutlineWidth", &UIButton::SetOutlineWidth);
  type.Method("SetText", &UIButton::SetText);
  // Scripts know SetButtonEnabled under this shorter name.
  type.Method("SetEnabled", &UIButton::SetButtonEnabled);
  type.Method("SetKey", &UIButton::SetKey);
  type.Method("SetAutoText", &UIButton::SetAutoText);
  type.Method("SetChildrenImageColor", &UIButton::SetChildrenImageColor);
  type.Method("SetSelected", &UIButton::SetSelected);
  type.Method("SetGray", &UIButton::SetGray);
  type.Method("SetButtonInteractable", &UIButton::SetButtonInteractable);
  // Scripts may replay a pointer event, or pass none, which does nothing.
  type.Method("OnPointerClick", [](UIButton& button, std::shared_ptr<PointerEventData> event) {
    if (event) button.OnPointerClick(*event);
  });
  type.Method("OnPointerDown", [](UIButton& button, std::shared_ptr<PointerEventData> event) {
    if (event) button.OnPointerDown(*event);
  });
  type.Method("OnPointerUp", [](UIButton& button, std::shared_ptr<PointerEventData> event) {
    if (event) button.OnPointerUp(*event);
  });
}

}  // namespace Engine

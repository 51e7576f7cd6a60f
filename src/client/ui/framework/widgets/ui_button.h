#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/callback.h"
#include "runtime/core/maths/color.h"
#include "runtime/core/maths/vector.h"
#include "runtime/reflect/saved_event.h"
#include "runtime/scene/behaviour.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {
class Button;
class Image;
}  // namespace Runtime

namespace Engine {

class UIText;

// The button of forms. It takes the click away from the toolkit button beside it, which it switches off: only its
// own click handler, after filtering the pointer, raises that button's click event. A click plays the click sound
// and calls the delegate that scripts set. It also shrinks while pressed, shows a selected graphic and a picture for
// when it is not interactable, turns gray, and colours its images and its label.
class UIButton final : public Runtime::Behaviour,
                       public Runtime::IPointerDownHandler,
                       public Runtime::IPointerUpHandler,
                       public Runtime::IPointerClickHandler {
 public:
  static constexpr float kPressSeconds = 0.2f;

  // What scripts see as `onClick`: the listeners of the wrapped button's click event. It holds the button by handle,
  // so that a script which kept it reaches nothing once the button is gone.
  struct ClickListeners {
    using Handler = Runtime::Action;

    void Add(Handler handler) const;
    bool Remove(const Handler& handler) const;
    size_t Count() const;
    void Clear() const;

    Runtime::Handle<Runtime::Button> button;
  };

  void EnsureInited();

  // The wrapped button's, or none.
  Runtime::SavedEvent<>* OnClick() const;
  const std::string& ClickSoundName() const { return m_ClickSoundName; }

  void SetImageColor(Runtime::Color color);
  void SetTextColor(Runtime::Color color);
  void SetFontSize(int size);
  void SetOutlineColor(Runtime::Color color);
  void SetOutlineWidth(float width);
  void SetText(std::string text);
  void SetButtonEnabled(bool enabled);
  void SetKey(std::string key);
  void SetAutoText(bool autoText);
  void SetChildrenImageColor(Runtime::Color color);
  void SetSelected(bool selected);
  void SetGray(bool gray);
  void SetButtonInteractable(bool interactable);

  void OnPointerDown(Runtime::PointerEventData& event) override;
  void OnPointerUp(Runtime::PointerEventData& event) override;
  void OnPointerClick(Runtime::PointerEventData& event) override;

  Runtime::Callback<void(Runtime::Handle<UIButton>)> OnClicked;

  bool m_DoScale = true;
  Runtime::Vector3 m_ScaleValue{0.95f, 0.95f, 0.95f};
  bool m_BackScale = false;
  float m_ScaleDuration = 0.1f;

 private:
  REFLECTED(UIButton);

  void Awake() override { EnsureInited(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool ScalesOnPress(const Runtime::PointerEventData& event) const;
  void ScaleBack();
  void OnButtonClicked();

  Runtime::Handle<Runtime::Transform> m_TweenTarget;
  std::string m_ClickSoundName = "UI/tab_3.wav";
  Runtime::Handle<Runtime::GameObject> m_ActiveGraphic;
  std::vector<Runtime::Handle<Runtime::GameObject>> m_ExcludeGraphics;
  Runtime::Handle<Runtime::Image> m_disEnableImage;
  Runtime::Vector3 m_InitScale{1, 1, 1};
  bool m_State = true;
  bool m_GrayEffect = false;

  Runtime::Handle<Runtime::Button> m_Button;
  bool m_Interactable = true;
  bool m_Inited = false;
  Runtime::Handle<Runtime::Image> m_Image;
  Runtime::Handle<UIText> m_Text;
  std::vector<Runtime::Handle<Runtime::Image>> m_ChildrenImages;
  ClickListeners m_ClickListeners;
};

}  // namespace Engine

#pragma once

#include <memory>
#include <string>

#include "framework/localization/localization_component.h"
#include "runtime/core/maths/color.h"
#include "runtime/motion/tween.h"
#include "runtime/scene/behaviour.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {
class Label;
class Text;
class TextMesh;
}  // namespace Runtime

namespace Engine {

class UITextScroll;

// The text widget of forms, beside one label of either kind, which it never makes itself. It shows texts by key from
// the dictionary and follows the language, prepares zero-width-space breaks for the full label, opens the links of
// the full label when they are tapped, hands its text to a marquee, and decides whether the text takes pointers.
class UIText final : public Runtime::Behaviour, public Runtime::IPointerClickHandler {
 public:
  // What is shown: the prepared text.
  std::string GetText();
  void SetText(std::string text);

  // Stores the key and follows it; shows its text at once when the dictionary has one.
  void SetKey(std::string key);
  void OnLocalize();

  int FontSize();
  void SetFontSize(int size);
  Runtime::Color GetColor();
  void SetColor(Runtime::Color color);
  // A text that is no colour applies clear black.
  void SetColorText(std::string_view html);
  Runtime::Color OutlineColor();
  void SetOutlineColor(Runtime::Color color);
  float OutlineWidth();
  void SetOutlineWidth(float width);
  Runtime::TweenPtr TweenFade(float endValue, float duration);
  int KillTweens(bool completed = false);
  float GetPreferedHeight();

  // The marquee's settings reach it only once it exists.
  bool AutoScrollEnabled() const { return m_AutoScrollEnabled; }
  void SetAutoScrollEnabled(bool enabled);
  float ScrollSpeed() const;
  void SetScrollSpeed(float speed);
  float ScrollDelay() const;
  void SetScrollDelay(float seconds);
  float ScrollThreshold() const;
  void SetScrollThreshold(float threshold);
  bool IsScrolling() const;
  void StartAutoScroll();
  void StopAutoScroll();

  void OnPointerClick(Runtime::PointerEventData& event) override;

  std::string m_Key;
  bool m_AutoLocalize = false;
  bool m_UpperCase = false;
  bool m_AutoFont = true;
  bool m_EnableZwspLineBreak = false;

 private:
  REFLECTED(UIText);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Initialize();
  Runtime::Handle<Runtime::Label> Renderer();
  std::string DisplayText(std::string text);
  void ApplyRaycastRule();
  void ScheduleRaycastRefresh();
  Runtime::Routine RefreshRaycastAtEndOfFrame();
  Runtime::Handle<UITextScroll> TextScroll();

  bool m_NeedSplit = false;
  bool m_OptimizeChinese = false;
  float m_LineSpacing = 0;
  bool m_LineSpacingValid = false;
  std::string m_Value;
  bool m_AutoScrollEnabled = false;
  bool m_ScrollText = false;
  float m_ScrollHeight = 0;
  bool m_EnableRaycast = false;

  Runtime::Handle<Runtime::TextMesh> m_MeshText;
  Runtime::Handle<Runtime::Text> m_Text;
  bool m_Initialized = false;
  Framework::Language m_Language = Framework::Language::Unspecified;
  Runtime::Handle<UITextScroll> m_TextScroll;
  bool m_HasLinkTag = false;
  bool m_PendingRaycastRefresh = false;
  Runtime::RoutineHandle m_RaycastRefreshCoroutine;
};

}  // namespace Engine

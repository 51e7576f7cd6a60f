/*
 * Puts one interface over two kinds of label, and adds localisation, links, a marquee and pointer
 * handling. Methods that touch the label first call Initialize, which finds it once, so they work
 * before Awake too. SetText is the common path: it prepares the string, writes it to the label,
 * notes the language, passes it to the marquee and schedules a new look at the height. Work missed
 * while the object is inactive, such as a language change or that look at the height, is made up
 * for in OnEnable.
 */
#include "client/ui/framework/widgets/ui_text.h"

#include "client/foundation/zwsp_line_break_util.h"
#include "client/services/localisation/loc.h"
#include "client/ui/framework/binding/widget_type.h"
#include "client/ui/framework/widgets/ui_text_scroll.h"
#include "runtime/core/text.h"
#include "runtime/motion/shortcuts/ui_tweens.h"
#include "runtime/os/url_opener.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/text/text.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Engine {

using namespace Runtime;

namespace {

// Answered by the getters while there is no marquee. A speed of 80 set before then is dropped, and
// ScrollSpeed still gives 50.
constexpr float kDefaultScrollSpeed = 50;
constexpr float kDefaultScrollDelay = 1;
constexpr float kDefaultScrollThreshold = 5;

// Looks for the start of an opening tag in either case, so "<LINK=" counts as well.
bool HasLinkTag(std::string_view text) { return !text.empty() && ContainsIgnoreCase(text, "<link"); }

}  // namespace

// The full label wins, and the plain one is looked for when there is none, so at most one of
// m_MeshText and m_Text is set. The flag is raised even when neither is found, and the search is
// not repeated.
void UIText::Initialize() {
  if (std::exchange(m_Initialized, true)) return;
  m_MeshText = GetComponent<TextMesh>();
  if (m_MeshText) {
    // Comes before ApplyRaycastRule, which may turn pointers on again for a text with links or one
    // tall enough to scroll.
    if (!m_EnableRaycast) m_MeshText->SetRaycastTarget(false);
    m_HasLinkTag = HasLinkTag(m_MeshText->GetText());
    ApplyRaycastRule();
  } else {
    m_Text = GetComponent<Text>();
  }
}

Handle<Label> UIText::Renderer() {
  Initialize();
  if (m_Text) return m_Text;
  return m_MeshText;
}

std::string UIText::GetText() {
  const auto renderer = Renderer();
  return renderer ? renderer->GetText() : "";
}

// Depends on m_MeshText, so Initialize must have run. Text that does not wrap is left as it is,
// since it has no lines to break.
std::string UIText::DisplayText(std::string text) {
  if (m_MeshText && m_EnableZwspLineBreak && m_MeshText->WordWrapping())
    return ZwspLineBreakUtil::PrepareForMeshText(text);
  return text;
}

// m_AutoLocalize is left alone: on a widget that follows a key, a text set here lasts until the
// next language change.
void UIText::SetText(std::string text) {
  Initialize();
  const std::string shown = DisplayText(std::move(text));
  if (m_Text) m_Text->SetText(shown);
  if (m_MeshText) {
    m_MeshText->SetText(shown);
    m_HasLinkTag = HasLinkTag(shown);
    ApplyRaycastRule();
  }
  // OnEnable compares this with the current language to see whether the text is out of date.
  m_Language = Loc::Instance()->CurrentLang;
  if (m_AutoScrollEnabled) TextScroll()->SetText(shown);
  ScheduleRaycastRefresh();
}

void UIText::SetKey(std::string key) {
  m_Key = std::move(key);
  m_AutoLocalize = true;
  // With no entry for the key, the text shown so far stays. OnLocalize makes no such check.
  if (Loc::Instance()->HasValue(m_Key)) OnLocalize();
}

// Also the handler for language changes; a widget that follows no key keeps its text.
void UIText::OnLocalize() {
  if (m_AutoLocalize) SetText(Loc::Instance()->GetValue(m_Key));
}

int UIText::FontSize() {
  Initialize();
  if (m_Text) return m_Text->FontSize();
  // The full label's size is cut to a whole number, so 17.8 reads as 17.
  return m_MeshText ? static_cast<int>(m_MeshText->FontSize()) : 0;
}

void UIText::SetFontSize(int size) {
  Initialize();
  if (m_Text) m_Text->SetFontSize(size);
  if (m_MeshText) m_MeshText->SetFontSize(static_cast<float>(size));
}

Color UIText::GetColor() {
  const auto renderer = Renderer();
  return renderer ? renderer->GetColor() : Color::White();
}

void UIText::SetColor(Color color) {
  Initialize();
  if (m_Text) m_Text->SetColor(color);
  if (m_MeshText) m_MeshText->SetColor(color);
}

void UIText::SetColorText(std::string_view html) { SetColor(Color::Parse(html).value_or(Color::Clear())); }

// Outlines exist for the full label alone. With a plain one, the getters give white and 0 and the
// setters do nothing.
Color UIText::OutlineColor() {
  Initialize();
  return m_MeshText ? m_MeshText->OutlineColor() : Color::White();
}

void UIText::SetOutlineColor(Color color) {
  Initialize();
  if (m_MeshText) m_MeshText->SetOutlineColor(color);
}

float UIText::OutlineWidth() {
  Initialize();
  return m_MeshText ? m_MeshText->OutlineWidth() : 0;
}

void UIText::SetOutlineWidth(float width) {
  Initialize();
  if (m_MeshText) m_MeshText->SetOutlineWidth(width);
}

TweenPtr UIText::TweenFade(float endValue, float duration) {
  Initialize();
  // Qualified, because the member of the same name hides the free function.
  if (m_MeshText) return Runtime::TweenFade(*m_MeshText, endValue, duration);
  // Without a label the result is null, so a caller that chains on it has to check.
  return m_Text ? Runtime::TweenFade(*m_Text, endValue, duration) : nullptr;
}

// Names the label as the target, the same object that TweenFade animates.
int UIText::KillTweens(bool completed) {
  Initialize();
  if (m_MeshText) return Tweens::Kill(m_MeshText, completed);
  return m_Text ? Tweens::Kill(m_Text, completed) : 0;
}

float UIText::GetPreferedHeight() {
  Initialize();
  if (m_Text) return m_Text->PreferredHeight();
  return m_MeshText ? m_MeshText->PreferredHeight() : 0;
}

// Adds the marquee on first need. The getters, the setters of speed, delay and threshold, and
// StopAutoScroll test m_TextScroll instead, so that they do not create one.
Handle<UITextScroll> UIText::TextScroll() {
  if (!m_TextScroll) m_TextScroll = GetGameObject()->GetOrAddComponent<UITextScroll>();
  return m_TextScroll;
}

void UIText::SetAutoScrollEnabled(bool enabled) {
  if (enabled == m_AutoScrollEnabled) return;
  m_AutoScrollEnabled = enabled;
  // No text is passed here; a marquee that was given none reads it from the label.
  TextScroll()->SetAutoScrollEnabled(enabled);
}

float UIText::ScrollSpeed() const { return m_TextScroll ? m_TextScroll->ScrollSpeed() : kDefaultScrollSpeed; }
float UIText::ScrollDelay() const { return m_TextScroll ? m_TextScroll->ScrollDelay() : kDefaultScrollDelay; }
float UIText::ScrollThreshold() const {
  return m_TextScroll ? m_TextScroll->OverflowThreshold() : kDefaultScrollThreshold;
}

void UIText::SetScrollSpeed(float speed) {
  if (m_TextScroll) m_TextScroll->SetScrollSpeed(speed);
}

void UIText::SetScrollDelay(float seconds) {
  if (m_TextScroll) m_TextScroll->SetScrollDelay(seconds);
}

void UIText::SetScrollThreshold(float threshold) {
  if (m_TextScroll) m_TextScroll->SetOverflowThreshold(threshold);
}

bool UIText::IsScrolling() const { return m_TextScroll && m_TextScroll->IsScrolling(); }

void UIText::StartAutoScroll() { TextScroll()->StartAutoScroll(); }

void UIText::StopAutoScroll() {
  if (m_TextScroll) m_TextScroll->StopAutoScroll();
}

// Works on the full label. A scrolling text takes pointers when it is taller than its window: with
// m_ScrollHeight at 200, a height of 260 does and 150 does not. Links come second and win, since a
// short text must still be tappable.
void UIText::ApplyRaycastRule() {
  if (!m_MeshText) return;
  if (m_ScrollText) m_MeshText->SetRaycastTarget(m_MeshText->GetRect().height > m_ScrollHeight);
  if (m_HasLinkTag) m_MeshText->SetRaycastTarget(true);
}

void UIText::ScheduleRaycastRefresh() {
  if (!m_ScrollText) return;
  if (!GetGameObject()->IsActiveInHierarchy()) {
    // A routine needs an active object, so the request is kept for OnEnable.
    m_PendingRaycastRefresh = true;
    return;
  }
  m_PendingRaycastRefresh = false;
  // Several texts set in one frame leave a single refresh waiting.
  if (m_RaycastRefreshCoroutine) m_RaycastRefreshCoroutine.Stop();
  m_RaycastRefreshCoroutine = StartRoutine(RefreshRaycastAtEndOfFrame());
}

// At the end of the frame layout has given the new text its height.
Routine UIText::RefreshRaycastAtEndOfFrame() {
  co_await Wait::EndOfFrame();
  // Cleared once the wait is over, so a later request does not stop a routine that has done its
  // work.
  m_RaycastRefreshCoroutine = nullptr;
  // The plain label is handled here because ApplyRaycastRule returns without a full one.
  if (m_Text) m_Text->SetRaycastTarget(m_Text->GetRect().height > m_ScrollHeight);
  ApplyRaycastRule();
}

void UIText::OnPointerClick(PointerEventData& event) {
  Initialize();
  if (!m_MeshText || !m_HasLinkTag) return;
  const auto canvas = GetGameObject()->GetComponentInParent<Canvas>();
  // An overlay canvas is drawn without a camera, so the hit test gets null for it.
  const Handle<Camera> camera = canvas && canvas->Mode() != CanvasMode::Overlay ? canvas->WorldCamera() : nullptr;
  const int link = m_MeshText->FindLinkAt(event.position, camera);
  // Opening whatever the text links to is the point; the opener takes it as one argument, never through a shell.
  if (link >= 0) OpenUrl(m_MeshText->LinkId(link));
}

void UIText::Awake() {
  Initialize();
  if (m_AutoLocalize) {
    // SetText also feeds the marquee. The other branch does so for a text already in the label,
    // which has not passed through SetText.
    SetText(Loc::Instance()->GetValue(m_Key));
  } else if (m_AutoScrollEnabled) {
    const std::string current = GetText();
    if (!current.empty()) TextScroll()->SetText(current);
  }
}

void UIText::OnEnable() {
  Loc::OnLanguageChanged().Add({this, &UIText::OnLocalize});
  // Language changes are not heard while disabled, so one that happened meanwhile is caught up
  // with here.
  if (m_AutoLocalize && m_Language != Loc::Instance()->CurrentLang) SetText(Loc::Instance()->GetValue(m_Key));
  if (m_AutoScrollEnabled) {
    const auto scroll = TextScroll();
    if (!scroll->AutoScrollEnabled()) {
      // CheckAndStartAutoScroll returns at once while the marquee's own flag is off, so the
      // marking has to come first.
      scroll->MarkAutoScrollEnabled();
      scroll->CheckAndStartAutoScroll();
    }
  }
  if (m_PendingRaycastRefresh) ScheduleRaycastRefresh();
}

void UIText::OnDisable() { Loc::OnLanguageChanged().Remove({this, &UIText::OnLocalize}); }

ZUVI_WIDGET_KIND(UIWidgetType::Text, UIText)

REFLECT(UIText, type) {
  type.Saved("m_Key", &UIText::m_Key);
  type.Saved("m_AutoLocalize", &UIText::m_AutoLocalize);
  type.Saved("m_UpperCase", &UIText::m_UpperCase);
  type.Saved("m_AutoFont", &UIText::m_AutoFont);
  type.Saved("m_NeedSplit", &UIText::m_NeedSplit);
  type.Saved("m_OptimizeChinese", &UIText::m_OptimizeChinese);
  type.Saved("m_LineSpacing", &UIText::m_LineSpacing);
  type.Saved("m_LineSpacingValid", &UIText::m_LineSpacingValid);
  type.Saved("m_Value", &UIText::m_Value);
  type.Saved("m_AutoScrollEnabled", &UIText::m_AutoScrollEnabled);
  type.Saved("m_ScrollText", &UIText::m_ScrollText);
  type.Saved("m_ScrollHeight", &UIText::m_ScrollHeight);
  type.Saved("m_EnableZwspLineBreak", &UIText::m_EnableZwspLineBreak);
  type.Saved("m_EnableRaycast", &UIText::m_EnableRaycast);

  type.Field("m_Key", &UIText::m_Key);
  type.Field("m_AutoLocalize", &UIText::m_AutoLocalize);
  type.Field("m_UpperCase", &UIText::m_UpperCase);
  // Stores the key and no more. SetKey is the call that also turns localisation on and shows the
  // text.
  type.Property(
      "Key", [](const UIText& text) { return text.m_Key; },
      [](UIText& text, std::string key) { text.m_Key = std::move(key); });
  type.Property(
      "AutoLocalize", [](const UIText& text) { return text.m_AutoLocalize; },
      [](UIText& text, bool automatic) { text.m_AutoLocalize = automatic; });
  type.Property(
      "AutoFont", [](const UIText& text) { return text.m_AutoFont; },
      [](UIText& text, bool automatic) { text.m_AutoFont = automatic; });
  type.Property(
      "UpperCase", [](const UIText& text) { return text.m_UpperCase; },
      [](UIText& text, bool upper) { text.m_UpperCase = upper; });
  // Takes effect with the next SetText; the text on show is not prepared again.
  type.Property(
      "EnableZwspLineBreak", [](const UIText& text) { return text.m_EnableZwspLineBreak; },
      [](UIText& text, bool enable) { text.m_EnableZwspLineBreak = enable; });
  type.Property("text", &UIText::GetText, &UIText::SetText);
  type.Property("fontSize", &UIText::FontSize, &UIText::SetFontSize);
  type.Property("color", &UIText::GetColor, &UIText::SetColor);
  type.Property("outlineColor", &UIText::OutlineColor, &UIText::SetOutlineColor);
  type.Property("outlineWidth", &UIText::OutlineWidth, &UIText::SetOutlineWidth);
  type.Property("ScrollSpeed", &UIText::ScrollSpeed, &UIText::SetScrollSpeed);
  type.Property("ScrollDelay", &UIText::ScrollDelay, &UIText::SetScrollDelay);
  type.Property("scrollThreshold", &UIText::ScrollThreshold, &UIText::SetScrollThreshold);
  type.Property("AutoScrollEnabled", &UIText::AutoScrollEnabled, &UIText::SetAutoScrollEnabled);
  type.Property("IsScrolling", &UIText::IsScrolling);
  type.Method("OnLocalize", &UIText::OnLocalize);
  type.Method("SetKey", &UIText::SetKey);
  // Scripts pass a colour as text to this method, while the "color" property takes a Color.
  type.Method("SetColor", &UIText::SetColorText);
  type.Method("StartAutoScroll", &UIText::StartAutoScroll);
  type.Method("StopAutoScroll", &UIText::StopAutoScroll);
  type.Method("TweenFade", &UIText::TweenFade);
  type.Method("KillTweens", &UIText::KillTweens, Defaults(false));
  type.Method("GetPreferedHeight", &UIText::GetPreferedHeight);
}

}  // namespace Engine

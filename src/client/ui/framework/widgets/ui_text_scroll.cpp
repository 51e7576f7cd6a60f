/*
 * Slides a label sideways inside a clipped box when its text is wider than the box. SetText resets
 * everything and asks for a check; Check waits for layout, measures, and either starts Scroll or
 * leaves the text at rest. SetUp must have found the label and put it in the mask container before
 * anything can be measured or moved. m_AutoScrollEnabled is read again after waits, so switching
 * it off ends the routines, and their handles keep a second check or scroll from running beside
 * the first.
 */
#include "client/ui/framework/widgets/ui_text_scroll.h"

#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/graphics/masks.h"
#include "runtime/toolkit/layout/layout.h"
#include "runtime/toolkit/layout/layout_group.h"
#include "runtime/toolkit/text/text.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Engine {

using namespace Runtime;

namespace {

// With anchors on opposite corners and no extra size or offset, the rectangle fills its parent and
// follows its size.
void StretchOverParent(RectTransform& rect) {
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
}

}  // namespace

void UITextScroll::SetText(std::string text) {
  SetUp();
  m_OriginalText = std::move(text);
  if (m_Label) m_Label->SetText(m_OriginalText);
  // Lets a long text run past its rectangle, where the clip cuts it off.
  if (const auto mesh = m_Label.As<TextMesh>()) mesh->SetOverflowMode(TextOverflow::Overflow);
  m_OriginalPosition = {0, 0};
  MoveToRest();
  // Ends the scroll alone, so a check still waiting from the previous text is stopped separately
  // below.
  StopAutoScroll();
  if (m_CheckRoutine) m_CheckRoutine.Stop();
  m_CheckRoutine = nullptr;
  if (m_AutoScrollEnabled) CheckAndStartAutoScroll();
}

void UITextScroll::SetAutoScrollEnabled(bool enabled) {
  if (enabled == m_AutoScrollEnabled) return;
  // Set before the call below, which reads it.
  m_AutoScrollEnabled = enabled;
  enabled ? CheckAndStartAutoScroll() : StopAutoScroll();
}

void UITextScroll::CheckAndStartAutoScroll() {
  if (!m_AutoScrollEnabled || !GetGameObject()->IsActiveInHierarchy()) return;
  // Starts the wait afresh, so several calls close together end in one measurement.
  if (m_CheckRoutine) m_CheckRoutine.Stop();
  m_CheckRoutine = StartRoutine(Check());
}

void UITextScroll::StartAutoScroll() {
  if (!m_AutoScrollEnabled || m_ScrollCoroutine) return;
  SetUp();
  // A label that was filled without SetText supplies its own text.
  if (m_OriginalText.empty() && m_Label) m_OriginalText = m_Label->GetText();
  if (m_OriginalText.empty()) return;
  StopAutoScroll();
  // A routine can only run on an active object; enabling it again checks anew.
  if (GetGameObject()->IsActiveInHierarchy()) m_ScrollCoroutine = StartRoutine(Scroll());
}

void UITextScroll::StopAutoScroll() {
  if (m_ScrollCoroutine) m_ScrollCoroutine.Stop();
  m_ScrollCoroutine = nullptr;
  m_IsScrolling = false;
  MoveToRest();
}

// A check asked for while inactive was refused, so it is made here.
void UITextScroll::OnEnable() {
  if (m_AutoScrollEnabled && !m_OriginalText.empty()) CheckAndStartAutoScroll();
}

void UITextScroll::SetUp() {
  if (m_MaskContainerCreated) return;
  m_ContainerRectTransform = GetGameObject()->GetRectTransform();
  if (!m_Label) m_Label = GetComponent<TextMesh>();
  if (!m_Label) m_Label = GetComponent<Text>();
  if (m_Label) {
    PlaceMaskContainer();
    // Marked as done only when there is a label; until then each call searches again.
    m_MaskContainerCreated = true;
  }
  m_TextRectTransform = m_Label ? m_Label->GetGameObject()->GetRectTransform() : nullptr;
  if (m_TextRectTransform) StretchOverParent(*m_TextRectTransform);
  m_OriginalPosition = {0, 0};
}

// Uses a container the text already sits in, then one beside it with the right name, and makes a
// new one last, so repeated set-ups do not nest containers.
void UITextScroll::PlaceMaskContainer() {
  const Handle<Transform> text = m_Label->GetTransform();
  const Handle<Transform> parent = text->Parent() ? text->Parent() : GetTransform();
  Handle<Transform> container;
  if (text->Parent() && text->Parent()->Name() == kMaskContainer) {
    container = text->Parent();
  } else {
    for (const auto& child : parent->Children()) {
      if (child->Name() == kMaskContainer) {
        container = child;
        break;
      }
    }
  }
  if (container) {
    m_MaskContainer = container.As<RectTransform>();
    m_Mask = container->GetGameObject()->GetOrAddComponent<RectClip>();
    if (text->Parent() == container) return;
  } else {
    const auto made = GameObject::MakeRect(kMaskContainer);
    made->GetTransform()->SetParent(parent, false);
    m_MaskContainer = made->GetRectTransform();
    // The container takes the whole area of the text's former parent, and that becomes the visible
    // width.
    StretchOverParent(*m_MaskContainer);
    m_Mask = made->AddComponent<RectClip>();
  }
  if (m_MaskContainer) text->SetParent(m_MaskContainer, false);
}

void UITextScroll::MoveToRest() const {
  if (m_TextRectTransform) m_TextRectTransform->SetAnchoredPosition(m_OriginalPosition);
}

// A box that has no width yet borrows that of the nearest ancestor with one: 0, then 0, then 320
// gives 320. A result of 0 means the width is unknown, and Overflows takes that as fitting.
float UITextScroll::BoxWidth() const {
  const Handle<RectTransform> box = m_MaskContainer ? m_MaskContainer : m_ContainerRectTransform;
  if (!box) return 0;
  if (box->GetRect().width > 0) return box->GetRect().width;
  for (Handle<Transform> above = box->Parent(); above; above = above->Parent()) {
    const auto rect = above.As<RectTransform>();
    if (rect && rect->GetRect().width > 0) return rect->GetRect().width;
  }
  return 0;
}

std::string UITextScroll::MeasuredText() const {
  if (!m_OriginalText.empty() || !m_Label) return m_OriginalText;
  return m_Label->GetText();
}

float UITextScroll::TextWidth() const {
  const std::string text = MeasuredText();
  return text.empty() || !m_Label ? 0 : m_Label->PreferredWidthOf(text);
}

bool UITextScroll::Overflows() {
  if (!m_ContainerRectTransform) SetUp();
  if (!m_ContainerRectTransform) return false;
  // Rebuilds from the nearest layout group, starting at the container itself, because the group
  // decides the width. With no group the container alone is rebuilt. Measured before this, the box
  // could still have its old width.
  Handle<RectTransform> rebuilt = m_ContainerRectTransform;
  for (Handle<Transform> above = m_ContainerRectTransform; above; above = above->Parent()) {
    const auto rect = above.As<RectTransform>();
    if (rect && rect->GetGameObject()->GetComponent<LayoutGroup>()) {
      rebuilt = rect;
      break;
    }
  }
  Layout::RebuildNow(*rebuilt);
  const float box = BoxWidth();
  if (box <= 0 || MeasuredText().empty()) return false;
  // The threshold ignores small excesses: with a box of 200 and a threshold of 5, a text of 204
  // stays still and one of 206 scrolls.
  return TextWidth() > box + m_OverflowThreshold;
}

Routine UITextScroll::Check() {
  if (!m_ContainerRectTransform) SetUp();
  // Two frames pass before measuring, and the conditions are tested after each, since the flag may
  // change meanwhile.
  co_await Wait::NextFrame();
  if (!m_AutoScrollEnabled || !m_ContainerRectTransform) {
    m_CheckRoutine = nullptr;
    co_return;
  }
  co_await Wait::NextFrame();
  m_CheckRoutine = nullptr;
  if (!m_AutoScrollEnabled || !m_ContainerRectTransform) co_return;
  if (BoxWidth() <= 0 || !Overflows()) {
    m_OriginalPosition = {0, 0};
    StopAutoScroll();
    MoveToRest();
  } else {
    StartAutoScroll();
  }
}

// One round rests at the start, waits, slides to the end and waits again; the next round jumps
// back. Widths are measured anew each time, so a text that has come to fit ends the loop.
Routine UITextScroll::Scroll() {
  m_IsScrolling = true;
  while (m_AutoScrollEnabled && m_TextRectTransform && m_ContainerRectTransform) {
    const float box = BoxWidth();
    const float length = TextWidth();
    MoveToRest();
    if (!(length > box + m_OverflowThreshold)) break;
    co_await Wait::Seconds(m_ScrollDelay);
    if (!m_AutoScrollEnabled) break;

    const Vector2 start = m_OriginalPosition;
    // The text moves left by what does not fit. With a box of 200, a text of 320 and a speed of
    // 50, it ends at -120 after 2.4 seconds.
    const Vector2 end = start - Vector2(length - box, 0);
    const float duration = (length - box) / m_ScrollSpeed;
    for (float elapsed = 0; elapsed < duration && m_AutoScrollEnabled;) {
      elapsed += Time::Delta();
      float t = Maths::Clamp01(elapsed / duration);
      // Eases in and out: a quarter of the time gives 0.0625 * 2.5, about 0.16 of the way, and
      // half the time gives exactly half.
      t = Maths::Clamp01(t * t * (3 - 2 * t));
      m_TextRectTransform->SetAnchoredPosition(start + (end - start) * t);
      co_await Wait::NextFrame();
    }
    if (m_AutoScrollEnabled) m_TextRectTransform->SetAnchoredPosition(end);
    co_await Wait::Seconds(m_ScrollDelay);
  }
  // For a loop that ends by itself; StopAutoScroll clears the same two when it is stopped from
  // outside.
  m_IsScrolling = false;
  m_ScrollCoroutine = nullptr;
}

REFLECT(UITextScroll, type) {
  type.Saved("m_AutoScrollEnabled", &UITextScroll::m_AutoScrollEnabled);
  type.Saved("m_ScrollSpeed", &UITextScroll::m_ScrollSpeed);
  type.Saved("m_ScrollDelay", &UITextScroll::m_ScrollDelay);
  type.Saved("m_OverflowThreshold", &UITextScroll::m_OverflowThreshold);
  type.Method("SetText", &UITextScroll::SetText);
  type.Method("CheckAndStartAutoScroll", &UITextScroll::CheckAndStartAutoScroll);
  // A second script name for the method above.
  type.Method("StartCheck", &UITextScroll::CheckAndStartAutoScroll);
  type.Method("StartAutoScroll", &UITextScroll::StartAutoScroll);
  type.Method("StopAutoScroll", &UITextScroll::StopAutoScroll);
  type.Property("AutoScrollEnabled", &UITextScroll::AutoScrollEnabled, &UITextScroll::SetAutoScrollEnabled);
  type.Property("ScrollSpeed", &UITextScroll::ScrollSpeed, &UITextScroll::SetScrollSpeed);
  type.Property("ScrollDelay", &UITextScroll::ScrollDelay, &UITextScroll::SetScrollDelay);
  type.Property("OverflowThreshold", &UITextScroll::OverflowThreshold, &UITextScroll::SetOverflowThreshold);
  type.Property("IsScrolling", &UITextScroll::IsScrolling);
}

}  // namespace Engine

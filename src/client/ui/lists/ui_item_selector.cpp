/*
 * Runs a wheel of text rows whose selection is derived from where the content stands. Create
 * builds the rows; Update then clamps the content, works out the middle row, raises OnValueChanged
 * when it differs, glides if a snap is pending and restyles the rows. m_NeedsSnap says that a
 * glide is due and m_JumpIndex names its row, or is -1 for the nearest one. Awake must come before
 * Create, since it finds the content and measures the template.
 */
#include "client/ui/lists/ui_item_selector.h"

#include <algorithm>
#include <cmath>

#include "client/foundation/kiln_extensions.h"
#include "client/foundation/utils/ui.h"
#include "client/ui/framework/binding/widget_type.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "runtime/core/maths/scalar.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/template.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/events/pointer_event_data.h"
#include "runtime/toolkit/layout/linear_layout_group.h"

namespace Engine {

using namespace Runtime;

namespace {

// Closer than this to its row, a gliding wheel is at rest.
constexpr float kRestDistance = 0.1f;
// Rows this many slots or more from the middle are drawn smallest.
constexpr float kShrinkSlots = 2.5f;
// The share of its size that a farthest row loses: such rows are drawn at 0.7.
constexpr float kShrink = 0.3f;

}  // namespace

void UIItemSelector::Awake() {
  m_ScrollRect = GetGameObject()->GetComponent<ScrollRect>();
  if (m_ScrollRect) {
    m_Content = m_ScrollRect->Content();
    // Update clamps the content itself, so the scroll rect is told not to apply bounds of its own.
    m_ScrollRect->SetMovementType(ScrollMovement::Unrestricted);
  }
  if (m_Content) {
    if (const auto group = m_Content->GetGameObject()->GetComponent<VerticalLayoutGroup>()) {
      m_ItemSpacing = group->Spacing();
    }
  }
  if (m_Template) {
    if (const auto rect = m_Template->GetRectTransform()) m_ItemHeight = rect->SizeDelta().y;
    m_Template->SetActive(false);
  }
}

void UIItemSelector::Create(const std::vector<std::string>& items) {
  if (!m_Content || !m_Template) return;
  KilnExtensions::DestroyChildren(*m_Content);
  m_ItemList.clear();
  m_Texts.clear();
  // No slot matches -1, so the next Update raises OnValueChanged for the new rows even if the same
  // index is in the middle.
  m_CurrentIndex = -1;
  m_ItemCount = static_cast<int>(items.size());
  for (int i = 0; i < m_ItemCount; ++i) {
    const auto row = Instantiate(m_Template, m_Content);
    row->SetActive(true);
    const auto text = row->GetComponentInChildren<UIText>(true);
    if (text) text->SetText(items[i]);
    m_ItemList.push_back(row);
    // Pushed even when null: UpdateRowLooks reads both vectors with one index, so they must stay
    // equally long.
    m_Texts.push_back(text);
    if (const auto button = row->GetComponent<Button>()) {
      button->OnClick.Add({this, [this, i] { JumpToIndex(i, true); }});
    }
  }
  // The content's height is out of date until the layout runs. JumpToIndex rebuilds it before it
  // computes a position from that height.
  m_LayoutDirty = true;
}

float UIItemSelector::ContentHeight() const { return m_Content->SizeDelta().y; }

// Five rows of 40 with gaps of 10 make a slot of 50 and, without padding, a content height of 240.
// Row 2 then rests at 100 + 25 - 5 - 120 = 0 and row 0 at -100.
float UIItemSelector::RestingY(int index) const {
  const float s = Slot();
  return s * static_cast<float>(index) + s / 2 - m_ItemSpacing / 2 - ContentHeight() / 2;
}

// The slot nearest the middle; on the border between two, the lower one.
int UIItemSelector::SelectionAt(float y) const {
  const float s = Slot();
  if (s <= 0) return 0;
  // Measured from the content's edge instead of its middle. With a height of 240 and a slot of 50,
  // y = 30 gives p = 150 and so slot 3.
  const float p = y + ContentHeight() / 2;
  int k = static_cast<int>(std::floor(p / s));
  const auto centre = [s](int slot) { return s / 2 + s * static_cast<float>(slot); };
  if (std::abs(p - centre(k + 1)) < std::abs(p - centre(k))) ++k;
  return k < 0 ? 0 : std::min(k, m_ItemCount - 1);
}

void UIItemSelector::Update() {
  if (m_ItemCount == 0 || !m_Content || !m_ScrollRect) return;
  const float half = ContentHeight() / 2;
  const Vector2 at = m_Content->AnchoredPosition();
  // A content of negative height crosses the bounds, which std::clamp does not take.
  const float y = Maths::Clamp(at.y, -half, half);
  m_Content->SetAnchoredPosition({at.x, y});
  const int selected = SelectionAt(y);
  if (selected != m_CurrentIndex) {
    // Stored before the callback, so that a listener asking for CurrentIndex gets the new row.
    m_CurrentIndex = selected;
    if (OnValueChanged) OnValueChanged(selected);
  }
  if (m_NeedsSnap) Glide(selected);
  // Comes after the glide, so that the scales match the position this frame ends with.
  UpdateRowLooks();
}

void UIItemSelector::Glide(int selected) {
  // The scroll rect's leftover speed would otherwise work against the glide.
  m_ScrollRect->StopMovement();
  // A jump target outranks the nearest row, which changes while the wheel passes over the rows
  // between.
  const float target = RestingY(m_JumpIndex >= 0 ? m_JumpIndex : selected);
  const Vector2 at = m_Content->AnchoredPosition();
  // At a speed of 30, a delta of 1/60 covers half of what is left. From 1/30 on, the factor is
  // held at 1, so a long frame lands on the row and does not overshoot.
  float y = at.y + (target - at.y) * std::clamp(Time::Delta() * m_SnapSpeed, 0.f, 1.f);
  if (std::abs(y - target) < kRestDistance) {
    m_NeedsSnap = false;
    m_JumpIndex = -1;
    m_ScrollRect->StopMovement();
    y = target;
  }
  m_Content->SetAnchoredPosition({at.x, y});
}

void UIItemSelector::UpdateRowLooks() const {
  if (!m_Content) return;
  const float s = Slot();
  const float p = ContentHeight() / 2 + m_Content->AnchoredPosition().y;
  for (int j = 0; j < static_cast<int>(m_ItemList.size()); ++j) {
    // A row one slot away has distance 1 / 2.5 = 0.4 and is drawn at 1 - 0.3 * 0.4 = 0.88. A zero
    // slot keeps rows at full size and avoids the division.
    const float distance = s > 0 ? std::abs(s / 2 + s * static_cast<float>(j) - p) / s / kShrinkSlots : 0;
    const float scale = 1 - kShrink * std::clamp(distance, 0.f, 1.f);
    if (m_ItemList[j]) m_ItemList[j]->GetTransform()->SetLocalScale({scale, scale, 1});
    if (m_Texts[j]) m_Texts[j]->SetColor(j == m_CurrentIndex ? m_SelectedColor : m_NormalColor);
  }
}

void UIItemSelector::JumpToIndex(int index, bool animate) {
  if (m_LayoutDirty && m_Content) {
    Utils::UI::RebuildLayout(m_Content, false);
    m_LayoutDirty = false;
  }
  index = index < 0 ? 0 : std::min(index, m_ItemCount - 1);
  m_NeedsSnap = true;
  if (animate) {
    // Only the target is noted; Update does the moving.
    m_JumpIndex = index;
    return;
  }
  if (!m_Content) return;
  // The content moves at once, but m_CurrentIndex and OnValueChanged follow in the next Update,
  // which derives them from the new position.
  m_Content->SetAnchoredPosition({m_Content->AnchoredPosition().x, RestingY(index)});
  UpdateRowLooks();
}

// A pending glide is dropped, or Update would keep pulling the content away from the finger.
void UIItemSelector::OnBeginDrag(PointerEventData&) {
  m_NeedsSnap = false;
  m_JumpIndex = -1;
}

// No target is set, so the wheel glides to whichever row is nearest on release.
void UIItemSelector::OnEndDrag(PointerEventData&) { m_NeedsSnap = true; }

REFLECT(UIItemSelector, type) {
  using Self = UIItemSelector;
  type.Saved("m_Template", &Self::m_Template);
  type.Saved("m_NormalColor", &Self::m_NormalColor);
  type.Saved("m_SelectedColor", &Self::m_SelectedColor);
  type.Saved("m_SnapSpeed", &Self::m_SnapSpeed);
  type.Field("OnValueChanged", &Self::OnValueChanged);
  type.Method("Create", &Self::Create);
  type.Method("JumpToIndex", &Self::JumpToIndex);
  type.Method("OnBeginDrag", &Self::OnBeginDrag);
  type.Method("OnEndDrag", &Self::OnEndDrag);
}

ZUVI_WIDGET_KIND(UIWidgetType::ItemSelector, UIItemSelector)

}  // namespace Engine

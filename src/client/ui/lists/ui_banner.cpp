/*
 * Runs a carousel of pages that advances by itself, follows a drag and wraps around at both ends.
 * CreateBanners lays out the real pages between a clone of the last and a clone of the first, and
 * StartAutoScroll then waits and advances in a routine. Automatic advances and the alignment after
 * a drag share the same steps: BeginPageChange, StepPageChange once a frame, EndPageChange.
 * currentState decides who may move the content, so a drag takes over by changing it and stopping
 * the routines. Page numbers count the clones, while data and indicator indices do not.
 */
#include "client/ui/lists/ui_banner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "client/foundation/utils/objects.h"
#include "client/services/cameras/camera_manager.h"
#include "client/services/touch/long_pressable.h"
#include "client/ui/framework/binding/widget_type.h"
#include "client/ui/framework/forms/ui_panel.h"
#include "framework/base/log.h"
#include "runtime/core/console.h"
#include "runtime/core/numbers.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/canvas/rect_utility.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/events/pointer_event_data.h"

namespace Engine {

using namespace Runtime;

void NavItem::SetIndex(int index, Callback<void(int)> onClick) {
  if (m_Off) {
    const auto touch = Utils::AddLongPressable(m_Off);
    // Assigned, not added, so setting the index again replaces the handler. It reads the index and
    // the callback at the time of the click, which lets both be stored after it.
    touch->OnClick = {this, [this](Vector3) {
                        if (_onClick) _onClick(m_index);
                      }};
  }
  m_index = index;
  _onClick = std::move(onClick);
  SwitchOn(false);
}

void NavItem::SwitchOn(bool state) const {
  if (m_On) m_On->SetActive(state);
  // With m_OnOff set, the off object is left alone and stays as it is beneath the on object.
  if (!m_OnOff && m_Off) m_Off->SetActive(!state);
}

namespace {

// Gives the scroll rect back to the finger however a page change ends.
struct ScrollRectRelease {
  explicit ScrollRectRelease(Handle<ScrollRect> rect) : scrollRect(std::move(rect)) {}
  // Not copyable, so that a copy going out of scope cannot enable the scroll rect in the middle of
  // a page change.
  ScrollRectRelease(const ScrollRectRelease&) = delete;
  Handle<ScrollRect> scrollRect;
  ~ScrollRectRelease() {
    if (scrollRect) scrollRect->SetEnabled(true);
  }
};

}  // namespace

void UIBanner::Start() {
  if (m_ScrollRect) {
    // Without inertia the content does not drift on after the finger lifts, which would work
    // against the alignment that starts then.
    m_ScrollRect->SetInertia(false);
    m_ScrollRect->SetMovementType(ScrollMovement::Clamped);
  }
  m_BannerRect = GetRectTransform();
}

int UIBanner::GetCurrentPage() const {
  if (!m_Content || m_ItemWidth == 0) return 0;
  // Rounds to the nearest page: with pages 300 wide, a content at x = -640 is on page 2. A zero
  // width is caught above, before the division.
  return RoundToInt(-m_Content->AnchoredPosition().x / m_ItemWidth);
}

// Turns a page position into a data index. With three items, page 0 (the clone of the last) gives
// 2, pages 1 to 3 give 0 to 2, and page 4 (the clone of the first) gives 0.
int UIBanner::RealPage(int page) const {
  if (page == 0) return m_RealItemCount - 1;
  if (page == m_RealItemCount + 1) return 0;
  return page - 1;
}

void UIBanner::SetContentAt(int page) const {
  if (m_Content) m_Content->SetAnchoredPosition({-static_cast<float>(page) * m_ItemWidth, 0});
}

void UIBanner::Clear() {
  // Children must be destroyed at once, because the loop ends when the child count reaches zero; a
  // deferred destroy would leave the count unchanged and the loop running. Everything under the
  // parent goes, not just what the banner made.
  const auto destroyChildren = [](const Handle<Transform>& parent) {
    if (!parent) return;
    while (parent->ChildCount() > 0) DestroyImmediate(parent->GetChild(parent->ChildCount() - 1)->GetGameObject());
  };
  if (m_Content) destroyChildren(m_Content);
  destroyChildren(m_IndicatorParent);
  m_Indicators.clear();
  m_Items.clear();
}

void UIBanner::CreateBanners(int count, CreateCallback onItemCreate) {
  StopAllRoutines();
  // Stays Disabled unless StartAutoScroll finds at least two items, so an empty or single banner
  // ignores drags.
  currentState = BannerState::Disabled;
  Clear();
  if (count <= 0) {
    m_RealItemCount = 0;
    return;
  }
  OnCreate = std::move(onItemCreate);
  m_RealItemCount = count;
  m_ItemWidth =
      m_BannerPrefab && m_BannerPrefab->GetRectTransform() ? m_BannerPrefab->GetRectTransform()->GetRect().width : 0;
  const bool wraps = count >= 2;
  // The pages are made in sibling order. Three items give the data indices 2, 0, 1, 2, 0, so the
  // create callback runs twice for the first and the last item and must allow for that.
  if (wraps) CreatePage(count - 1, 0, true);
  for (int i = 0; i < count; ++i) CreatePage(i, i + 1, false);
  if (wraps) CreatePage(0, count + 1, true);

  const int pages = wraps ? count + 2 : count;
  if (m_Content) {
    m_Content->SetSizeDelta({m_ItemWidth * static_cast<float>(pages - 1), m_Content->SizeDelta().y});
    // Page 0 is a clone when the banner wraps, so the first real page is 1.
    SetContentAt(wraps ? 1 : 0);
  }
  if (m_IndicatorParent && m_IndicatorPrefab && wraps) {
    for (int i = 0; i < count; ++i) {
      const auto indicator = Instantiate(m_IndicatorPrefab, m_IndicatorParent);
      if (const auto item = indicator->GetComponent<NavItem>()) {
        // The indicators show the current page; with no callback, a click on one does nothing.
        item->SetIndex(i, nullptr);
        m_Indicators.push_back(item);
      }
    }
    UpdateIndicator(0);
  }
  StartAutoScroll();
}

void UIBanner::CreatePage(int dataIndex, int siblingIndex, bool clone) {
  if (!m_BannerPrefab || !m_Content) return;
  const auto page = Instantiate(m_BannerPrefab, m_Content);
  m_Items.push_back(page);
  page->SetActive(true);
  page->GetTransform()->SetSiblingIndex(siblingIndex);
  page->SetName(clone ? fmt::format("Clone_{}", siblingIndex) : fmt::format("item{}", dataIndex + 1));
  const auto panel = page->GetComponent<UIPanel>();
  // A page without a panel stays in the carousel, but the create callback is not run for it.
  if (!panel) {
    Framework::Log::Error("UIBanner: UIPanel not found on banner item {}", page->Name());
    return;
  }
  if (OnCreate) OnCreate(panel->GetLuaTable(), dataIndex);
}

void UIBanner::UpdateIndicator(int index) const {
  for (size_t i = 0; i < m_Indicators.size(); ++i) {
    if (m_Indicators[i]) m_Indicators[i]->SwitchOn(static_cast<int>(i) == index);
  }
}

void UIBanner::StartAutoScroll() {
  if (m_RealItemCount < 2) return;
  currentState = BannerState::AutoScrolling;
  StopAllRoutines();
  if (GetGameObject()->IsActiveInHierarchy()) StartRoutine(AutoScroll(Handle<UIBanner>(this)));
}

Routine UIBanner::AutoScroll(Handle<UIBanner> banner) {
  while (banner->currentState == BannerState::AutoScrolling) {
    co_await Wait::Seconds(banner->m_StayDuration);
    // The state may have changed during the wait, so it is checked again before the content is
    // touched.
    if (banner->currentState != BannerState::AutoScrolling) co_return;
    {
      // In place rather than as a routine of its own, so that an advance makes nothing.
      const ScrollRectRelease release{banner->m_ScrollRect};
      // From the last real page this goes on to the clone of the first, and FinishPageChange then
      // jumps back to page 1, so the movement keeps one direction.
      PageChange change = banner->BeginPageChange(banner->GetCurrentPage() + 1);
      while (banner->StepPageChange(change)) co_await Wait::NextFrame();
      banner->EndPageChange(change);
    }
    if (banner->GetCurrentPage() >= banner->m_RealItemCount + 1) {
      banner->SetContentAt(1);
      banner->UpdateIndicator(0);
    }
  }
}

UIBanner::PageChange UIBanner::BeginPageChange(int target) {
  currentState = BannerState::Aligning;
  if (m_ScrollRect) m_ScrollRect->SetEnabled(false);
  PageChange change;
  change.start = m_Content ? m_Content->AnchoredPosition() : Vector2();
  change.goal = {-static_cast<float>(target) * m_ItemWidth, 0};
  // A speed that is not above zero changes the page at once.
  change.duration = m_ScrollSpeed > 0 ? std::abs(change.goal.x - change.start.x) / m_ScrollSpeed : 0;
  return change;
}

// The first step already takes a frame's time.
bool UIBanner::StepPageChange(PageChange& change) const {
  // A zero duration ends the change here, before the division below. A state other than Aligning
  // ends it too, which is how a drag interrupts it.
  if (!m_Content || change.elapsed >= change.duration || currentState != BannerState::Aligning) return false;
  change.elapsed += Time::Delta();
  const float s = Maths::SmoothStep(0, 1, change.elapsed / change.duration);
  m_Content->SetAnchoredPosition(change.start + (change.goal - change.start) * s);
  return true;
}

void UIBanner::EndPageChange(const PageChange& change) {
  // An interrupted change must not snap to its goal, since the content now belongs to whoever
  // changed the state.
  if (currentState != BannerState::Aligning || !m_Content) return;
  m_Content->SetAnchoredPosition(change.goal);
  FinishPageChange();
}

// Swaps a clone for the real page it copies. With three items, arriving at page 4 moves the
// content to page 1 and lights indicator 0; both were filled from the same data index, so the jump
// is meant to go unnoticed.
void UIBanner::FinishPageChange() {
  const int page = GetCurrentPage();
  int indicator = RealPage(page);
  if (page == 0) {
    SetContentAt(m_RealItemCount);
    // The jump puts a different page object in the middle, so the scales are worked out again for
    // the new positions.
    CheckChangeScale();
    indicator = m_RealItemCount - 1;
  } else if (page == m_RealItemCount + 1) {
    SetContentAt(1);
    CheckChangeScale();
    indicator = 0;
  }
  UpdateIndicator(indicator);
  currentState = BannerState::AutoScrolling;
}

Routine UIBanner::AlignTo(Handle<UIBanner> banner, int target) {
  {
    // The inner scope gives the scroll rect back before StartAutoScroll, which stops all the
    // banner's routines, this one included, and starts a new one.
    const ScrollRectRelease release{banner->m_ScrollRect};
    PageChange change = banner->BeginPageChange(target);
    while (banner->StepPageChange(change)) co_await Wait::NextFrame();
    banner->EndPageChange(change);
  }
  banner->StartAutoScroll();
}

void UIBanner::AlignToNearest() { AlignToTarget(std::clamp(GetCurrentPage(), 0, m_RealItemCount + 1)); }

void UIBanner::AlignToTarget(int target) {
  if (!GetGameObject()->IsActiveInHierarchy()) return;
  currentState = BannerState::Aligning;
  StartRoutine(AlignTo(Handle<UIBanner>(this), target));
}

void UIBanner::OnBeginDrag(PointerEventData& event) {
  if (currentState == BannerState::Disabled) return;
  // Changed before the routines are stopped, so a page change under way can no longer move the
  // content.
  currentState = BannerState::Dragging;
  m_DragStartPosition = event.position;
  StopAllRoutines();
}

void UIBanner::OnEndDrag(PointerEventData& event) {
  if (currentState != BannerState::Dragging) return;
  const float delta = event.position.x - m_DragStartPosition.x;
  const float distance = std::abs(delta);
  Console::Log(fmt::format("Drag Distance: {}, Threshold: {}", distance, m_dragDIs));
  // A long drag has already carried the content along, so the nearest page wins. A shorter one
  // counts as a flick and moves one page in its direction: with a threshold of 200, a drag of -40
  // on page 2 goes to page 3.
  if (distance >= m_dragDIs || delta == 0) return AlignToNearest();
  const int current = GetCurrentPage();
  if (delta > 0) {
    const int target = current - 1;
    AlignToTarget(target < 0 ? m_RealItemCount : target);
  } else {
    const int target = current + 1;
    AlignToTarget(target > m_RealItemCount + 1 ? 1 : target);
  }
}

// Goes through screen space, as the two rects need not share a parent. A failed conversion warns
// and returns zero, which a caller cannot tell from a true origin.
Vector2 UIBanner::CalculateUIPositionInAnotherUI(Handle<RectTransform> fromUI, Handle<RectTransform> targetParent,
                                                 Handle<Camera> uiCamera) {
  if (fromUI && targetParent) {
    const Vector2 screen = RectUtility::WorldToScreenPoint(uiCamera, fromUI->Position());
    if (const auto local = RectUtility::ScreenPointToLocalPoint(*targetParent, screen, uiCamera)) return *local;
  }
  Console::Warning("坐标转换失败，请检查参数设置");
  return {};
}

void UIBanner::CheckChangeScale() const {
  if (!m_toScale || m_ItemWidth == 0) return;
  const auto camera = CameraManager::Instance()->GetUICamera();
  if (!camera) return;
  const float half = m_ItemWidth / 2;
  for (const auto& page : m_Items) {
    if (!page) continue;
    const float x = CalculateUIPositionInAnotherUI(page->GetRectTransform(), m_BannerRect, camera).x;
    // m_toScaleMin is the amount taken off at the edge, not the smallest scale. With pages 300
    // wide and a value of 0.2, a page at the centre has scale 1, one 75 away has 0.9, and one 150
    // or more away has 0.8.
    const float scale = 1 - (std::min(std::abs(x), std::abs(half)) / std::abs(half)) * m_toScaleMin;
    page->GetTransform()->SetLocalScale({scale, scale, 1});
  }
}

REFLECT(NavItem, type) {
  type.Saved("m_On", &NavItem::m_On);
  type.Saved("m_Off", &NavItem::m_Off);
  type.Saved("m_OnOff", &NavItem::m_OnOff);
  type.Saved("m_index", &NavItem::m_index);
}

REFLECT_ENUM(BannerState, AutoScrolling, Dragging, Aligning, Disabled)

REFLECT(UIBanner, type) {
  using Self = UIBanner;
  type.Saved("m_ScrollRect", &Self::m_ScrollRect);
  type.Saved("m_Content", &Self::m_Content);
  type.Saved("m_ScrollSpeed", &Self::m_ScrollSpeed);
  type.Saved("m_StayDuration", &Self::m_StayDuration);
  type.Saved("m_IndicatorParent", &Self::m_IndicatorParent);
  type.Saved("m_IndicatorPrefab", &Self::m_IndicatorPrefab);
  type.Saved("m_BannerPrefab", &Self::m_BannerPrefab);
  type.Saved("m_toScale", &Self::m_toScale);
  type.Saved("m_toScaleMin", &Self::m_toScaleMin);
  type.Saved("m_dragDIs", &Self::m_dragDIs);
  // The one method registered here; page changes follow from it, from the drag events and from the
  // routines.
  type.Method("CreateBanners", &Self::CreateBanners);
}

ZUVI_WIDGET_KIND(UIWidgetType::UIBanner, UIBanner)

}  // namespace Engine

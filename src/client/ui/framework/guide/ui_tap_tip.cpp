/*
 * Shows a tip beside a target or a point and hides it when its time runs out or a touch lands
 * outside it. SetPosition records the anchor point and the side, and Show then sizes, places,
 * flips and shifts the tip. The steps depend on each other: the size decides the place, the place
 * decides the flip, and the arrow comes last because it points from the final position. Start, the
 * fade and the touch event each hold back a part of this through a flag.
 */
#include "client/ui/framework/guide/ui_tap_tip.h"

#include <cmath>

#include "client/foundation/utils/timing.h"
#include "client/services/cameras/camera_manager.h"
#include "client/services/touch/touch_component.h"
#include "client/services/touch/touch_manager.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/canvas/rect_utility.h"

namespace GamePlay {

using namespace Runtime;
using Engine::Utils::UI::UIAreaTestResult;

namespace {

// Where the centre of something of that size lies beside a point on the given side.
Vector3 Beside(Direction direction, Vector2 size) {
  switch (direction) {
    case Direction::Up:
      return {0, size.y / 2, 0};
    case Direction::Down:
      return {0, -size.y / 2, 0};
    case Direction::Left:
      return {-size.x / 2, 0, 0};
    case Direction::Right:
      return {size.x / 2, 0, 0};
  }
  // Reached by a value outside the enumeration; the centre then lies on the point itself.
  return {};
}

// The side it turns to when the area test says it is out, or the same side.
Direction Flipped(Direction direction, UIAreaTestResult result) {
  switch (direction) {
    case Direction::Up:
      return result == UIAreaTestResult::UpOut ? Direction::Down : direction;
    case Direction::Down:
      return result == UIAreaTestResult::DownOut ? Direction::Up : direction;
    // The area test names the side opposite the one left by: a tip on the left turns when its left edge is out.
    case Direction::Left:
      return result == UIAreaTestResult::RightOut ? Direction::Right : direction;
    case Direction::Right:
      return result == UIAreaTestResult::LeftOut ? Direction::Left : direction;
  }
  return direction;
}

}  // namespace

void UITapTip::Start() {
  m_Ready = true;
  // Emptied before it is called, so the deferred showing runs once.
  if (const auto deferred = std::exchange(OnReady, {})) deferred();
}

void UITapTip::Show() {
  if (m_Ready) return ShowNow();
  // Before Start the showing is put off, and a second call replaces the first instead of adding to
  // it. The handle is tested because the tip may be gone by then.
  OnReady = [tip = Handle<UITapTip>(this)] {
    if (tip) tip->ShowNow();
  };
  // It starts only once it is active.
  GetGameObject()->SetActive(true);
}

void UITapTip::ShowNow() {
  // An earlier EndFadeIn still waiting would clear m_WillShow in the middle of the new fade.
  StopAllRoutines();
  m_WillShow = true;
  // A duration of zero or less leaves the tip up until it is touched away. Update uses the
  // duration up, so a tip that has timed out needs it set again to time out the next time.
  m_AutoHide = m_Duration > 0;
  GetGameObject()->SetActive(true);
  CalculateLayout();
  Engine::Utils::FadeIn(*GetTransform(), kFadeSeconds);
  StartRoutine(EndFadeIn(this));
}

Routine UITapTip::EndFadeIn(Handle<UITapTip> tip) {
  co_await Wait::Seconds(kFadeSeconds);
  tip->m_WillShow = false;
}

void UITapTip::Hide() {
  // Deactivated before the callback, which may therefore show the tip again.
  GetGameObject()->SetActive(false);
  if (const auto callback = OnHide) callback();
}

// Records the place without moving anything, so a tip already on screen moves when Show is called
// again.
void UITapTip::SetPosition(Handle<RectTransform> target, Direction direction) {
  m_Target = target;
  m_Direction = direction;
  Anchor();
}

void UITapTip::SetPosition(Vector3 worldPoint, Direction direction) {
  // A point stands for itself: an earlier target would pull a flipped tip back to it.
  m_Target = nullptr;
  m_TargetPos = worldPoint;
  m_Direction = direction;
}

// On the edge of the target, carried through its transform so that any scale above it applies.
void UITapTip::Anchor() {
  if (!m_Target) return;
  m_TargetPos = m_Target->Position() + m_Target->TransformVector(Beside(m_Direction, m_Target->Size()));
}

// Puts the tip's centre half its own size beyond the anchor. Above a target 40 high, a tip 60 high
// has its centre 20 + 30 = 50 over the target's centre when nothing is scaled.
void UITapTip::Place() {
  const auto rect = GetTransform().As<RectTransform>();
  const auto parent = rect->Parent();
  Vector3 centre = m_TargetPos + Beside(m_Direction, rect->Size());
  if (parent) {
    // The offset goes through the parent's transform, so that the parent's scale counts for the
    // tip as it does for the target.
    centre = m_TargetPos + parent->TransformVector(Beside(m_Direction, rect->Size()));
    rect->SetLocalPosition(parent->InverseTransformPoint(centre));
  } else {
    rect->SetLocalPosition(centre);
  }
  rect->SetLocalScale({1, 1, 1});
}

Handle<Transform> UITapTip::UIRoot() const {
  const auto manager = ZuviUIManager::Instance();
  if (manager && manager->ZuviUI()) return manager->Root();
  const auto canvas = GetComponentInParent<Canvas>();
  return canvas ? canvas->RootCanvas()->GetTransform() : GetTransform();
}

void UITapTip::CalculateLayout() {
  const auto rect = GetTransform().As<RectTransform>();
  if (m_Root) {
    // The content is laid out first, because its size is copied to the tip and Place and the area
    // test both work from that size.
    Engine::Utils::UI::RebuildLayout(m_Root, true);
    const Vector2 size = m_Root->Size();
    rect->SetSize(1, size.y);
    rect->SetSize(0, size.x);
    m_Root->SetLocalPosition({0, 0, 0});
  }
  Place();
  const auto parent = rect->Parent().As<RectTransform>();
  if (const auto root = UIRoot(); parent && root) {
    const auto result = Engine::Utils::UI::UIAreaTest(*rect, parent->GetRect(), *root, m_Direction);
    // Turns at most once, and the new side is not tested again. Anchor moves the point to the
    // target's other edge before Place uses it; a plain point stays where it is.
    if (const auto flipped = Flipped(m_Direction, result); flipped != m_Direction) {
      m_Direction = flipped;
      Anchor();
      Place();
    }
  }
  UpdateUIArea();
  SetupArrow();
}

void UITapTip::UpdateUIArea() {
  const auto root = UIRoot().As<RectTransform>();
  const auto rect = GetTransform().As<RectTransform>();
  if (!root || root == rect) return;
  const float width = root->Size().x;
  const float screen = static_cast<float>(Screen::Width());
  const Rect safe = Screen::SafeArea();
  // Turns the margins outside the safe area into units of the root. On a screen 2000 wide with a
  // safe area from 100 to 1900 and a root 1000 wide, both margins are 50.
  const float right = (1 - (safe.x + safe.width) / screen) * width;
  const float left = safe.x / screen * width;
  const Bounds bounds = RectUtility::RelativeBounds(*root, *rect);
  const float x = bounds.center.x, half = bounds.extents.x;
  float shift = 0;
  // Measured from the middle of the root. With those numbers the tip may reach from -450 to 450: a
  // centre of 400 and a half width of 100 end at 500, so the shift is -50. A tip too wide for both
  // sides is aligned on the right.
  if (x + half > width / 2 - right) {
    shift = -((x + half) - (width / 2 - right));
  } else if (x - half < left - width / 2) {
    shift = std::abs((left - width / 2) - (x - half));
  }
  auto position = rect->LocalPosition();
  position.x += shift;
  rect->SetLocalPosition(position);
}

void UITapTip::SetupArrow() {
  if (m_Arrows.empty()) return;
  for (const auto& arrow : m_Arrows)
    if (arrow) arrow->GetGameObject()->SetActive(false);
  // The direction's value is the index, so the arrows must be listed in the order of the
  // enumeration. A missing arrow leaves them all hidden.
  const auto index = static_cast<size_t>(m_Direction);
  if (index >= m_Arrows.size() || !m_Arrows[index]) return;
  const auto arrow = m_Arrows[index];
  arrow->GetGameObject()->SetActive(true);
  const auto parent = arrow->Parent();
  arrow->SetLocalPosition(parent ? parent->InverseTransformPoint(m_TargetPos) : m_TargetPos);
  if (m_Direction != Direction::Up) return;
  const auto arrowRect = arrow.As<RectTransform>();
  const float arrowHalf = arrowRect ? arrowRect->Size().x / 2 : 0;
  const float tipHalf = GetTransform().As<RectTransform>()->Size().x / 2;
  // The shift into the safe area can leave the arrow beyond the tip's edge. With half widths of
  // 100 and 15, an arrow at 90 reaches 105 and is hidden.
  if (std::abs(arrow->LocalPosition().x) + arrowHalf > tipHalf) arrow->GetGameObject()->SetActive(false);
}

void UITapTip::Update() {
  if (!m_AutoHide || !GetGameObject()->IsActiveInHierarchy()) return;
  // Tested before the time is taken off, so the tip is hidden one frame after its time has run
  // out.
  if (m_Duration <= 0) Hide();
  m_Duration -= Time::Delta();
}

void UITapTip::OnEnable() {
  // Heard only while the tip is enabled; OnDisable has to name the same object and method to take
  // it off.
  if (GameMain::Touch) GameMain::Touch->Manager()->TouchedUI.Add({this, &UITapTip::OnTouchedUI});
}

void UITapTip::OnDisable() {
  if (GameMain::Touch) GameMain::Touch->Manager()->TouchedUI.Remove({this, &UITapTip::OnTouchedUI});
}

void UITapTip::OnTouchedUI(Vector2 screenPosition) {
  const auto camera = Engine::CameraManager::Instance()->GetUICamera();
  if (RectUtility::ContainsScreenPoint(*GetTransform().As<RectTransform>(), screenPosition, camera)) return;
  // During the fade-in a touch outside is ignored, so the touch that brought the tip up does not
  // close it at once.
  if (!m_WillShow) Hide();
}

REFLECT(UITapTip, type) {
  type.Saved("m_Arrows", &UITapTip::m_Arrows);
  type.Saved("m_Root", &UITapTip::m_Root);
  type.Method("Show", &UITapTip::Show);
  type.Method("Hide", &UITapTip::Hide);
  type.Method("SetPosition", [](UITapTip& tip, Handle<RectTransform> target, Direction direction) {
    tip.SetPosition(std::move(target), direction);
  });
  type.Method("SetPosition",
              [](UITapTip& tip, Vector3 point, Direction direction) { tip.SetPosition(point, direction); });
  type.Method("OnTouchedUI", &UITapTip::OnTouchedUI);
  type.Property("Duration", &UITapTip::Duration, &UITapTip::SetDuration);
  type.Field("m_Arrows", &UITapTip::m_Arrows);
  type.Field("m_Root", &UITapTip::m_Root);
  type.Field("OnHide", &UITapTip::OnHide);
}

}  // namespace GamePlay

/*
 * Holds helpers for panels, layout, hit tests and UI groups, and registers them for scripts. The
 * hit tests build on each other: a rectangle is tested as the polygon of its world corners, and a
 * polygon edge by edge, for touching the point and for crossing a ray from it. The group functions
 * look a group up by name through ZuviUIManager and act on its helper, and a missing one ends the
 * call quietly. The only state kept here is the corner buffer of GetWorldCenter.
 */
#include "client/foundation/utils/ui.h"

#include <cmath>

#include "client/foundation/kiln_extensions.h"
#include "client/foundation/utils/paths.h"
#include "client/ui/framework/forms/ui_group_helper.h"
#include "client/ui/framework/forms/ui_manager.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/canvas/rect_utility.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/layout/content_size_fitter.h"
#include "runtime/toolkit/layout/layout.h"
#include "runtime/toolkit/layout/layout_group.h"
#include "runtime/toolkit/text/label.h"

namespace GamePlay {
REFLECT_ENUM(Direction, Up, Down, Left, Right)
}

namespace Engine::Utils::UI {

using namespace Runtime;

namespace {

// The buffer of GetWorldCenter, which so allocates nothing.
std::array<Vector3, 4> s_WorldCorners;

bool IsActiveSelf(const Handle<RectTransform>& rect) { return rect && rect->GetGameObject()->IsActiveSelf(); }

Handle<Framework::UIGroupHelperBase> GroupHelper(std::string_view groupName) {
  const auto group = GamePlay::ZuviUIManager::Instance()->GetUIGroup(groupName);
  return group ? group->Helper() : nullptr;
}

// Null also for a helper of another kind. The depth functions and SetUIGroup need this kind, while
// GetUIGroup and ShowUIGroup work with whatever helper there is.
Handle<UIGroupHelper> DepthHelper(std::string_view groupName) { return GroupHelper(groupName).As<UIGroupHelper>(); }

}  // namespace

void SetText(Handle<Object> text, std::string content) {
  if (const auto widget = text.As<UIText>()) return widget->SetText(std::move(content));
  if (const auto label = text.As<Label>()) label->SetText(std::move(content));
}

Handle<RectTransform> CreatePanel(std::string name, float alpha) {
  const auto panel = GameObject::MakeRect(std::move(name));
  panel->AddComponent<Image>()->SetColor({0, 0, 0, alpha});
  const auto rect = panel->GetRectTransform();
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetOffsets({-50, -50}, {50, 50});
  panel->SetLayer(Layers::FromName("UI"));
  return rect;
}

void RebuildLayout(Handle<RectTransform> rect, bool updateLayoutGroup) {
  if (!IsActiveSelf(rect)) return;
  // Runs over a copy of the child list, so a rebuild that changes the list cannot upset the loop.
  // A child that is no RectTransform becomes null here and is skipped with its subtree.
  for (const Handle<Transform>& child : std::vector(rect->Children())) {
    RebuildLayout(child.As<RectTransform>(), updateLayoutGroup);
  }
  if (const auto group = rect->GetGameObject()->GetComponent<LayoutGroup>(); group && updateLayoutGroup) {
    group->Arrange(0);
    group->Arrange(1);
  }
  if (rect->GetGameObject()->GetComponent<ContentSizeFitter>()) Layout::RebuildNow(*rect);
}

void RebuildSelf(Handle<RectTransform> rect) {
  if (IsActiveSelf(rect)) Layout::RebuildNow(*rect);
}

bool IsPointInsideRect(const RectTransform& rect, Vector3 point) {
  // World corners carry the rectangle's rotation and scale, so the point must be in world space
  // too. Only x and y count.
  const std::array<Vector3, 4> corners = rect.WorldCorners();
  return IsPointInPolygon(point, corners);
}

bool IsPointInsideRect(Handle<Transform> transform, Vector3 point) {
  const auto rect = transform.As<RectTransform>();
  return rect && IsPointInsideRect(*rect, point);
}

bool IsPointInPolygon(Vector3 point, std::span<const Vector3> corners) {
  int crossings = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vector3 a = corners[i];
    const Vector3 b = corners[(i + 1) % corners.size()];
    // Must come before the count, which by itself takes a point on the left edge of a square as
    // inside and one on the right edge as outside.
    if (IsPointOnSegment(point, a, b)) return true;
    crossings += RayIntersectsSegment(point, a, b);
  }
  // In the square from (0, 0) to (2, 2) the ray from (1, 1) crosses the right side only, so the
  // point is inside. From (-1, 1) it crosses two sides, so that point is outside.
  return crossings % 2 == 1;
}

bool IsPointOnSegment(Vector3 point, Vector3 a, Vector3 b) {
  // Zero when the three points lie on one line. The box test below is still needed: (3, 3) is in
  // line with (0, 0) and (2, 2) but past the end.
  const float cross = (point.x - a.x) * (b.y - a.y) - (point.y - a.y) * (b.x - a.x);
  return point.x >= std::min(a.x, b.x) && point.x <= std::max(a.x, b.x) && point.y >= std::min(a.y, b.y) &&
         point.y <= std::max(a.y, b.y) && std::abs(static_cast<double>(cross)) < 1e-6;
}

bool RayIntersectsSegment(Vector3 point, Vector3 a, Vector3 b) {
  // An end at the height of the ray counts as below, so a corner where one edge comes up and the
  // next goes on upward is counted once. Level edges drop out here, which keeps the division below
  // from meeting zero.
  if ((a.y > point.y) == (b.y > point.y)) return false;
  return point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
}

UIAreaTestResult UIAreaTest(const RectTransform& target, Rect area, const Transform& canvas,
                            UIAreaTestDirection direction) {
  const Bounds bounds = RectUtility::RelativeBounds(canvas, target);
  const Vector3 c = bounds.center;
  const Vector3 e = bounds.extents;
  if (direction == UIAreaTestDirection::Vertical) {
    if (c.y - e.y < area.YMin()) return UIAreaTestResult::DownOut;
    // Half the height is the upper limit because the area is centred. With a height of 200, a
    // target centred at 90 with an extent of 20 reaches 110, past 100, and gives UpOut. The lower
    // side is asked first, so a target that sticks out at both gives DownOut.
    if (c.y + e.y > area.height * 0.5f) return UIAreaTestResult::UpOut;
    return UIAreaTestResult::Nan;
  }
  if (c.x - e.x < area.XMin()) return UIAreaTestResult::RightOut;
  if (c.x + e.x > area.width * 0.5f) return UIAreaTestResult::LeftOut;
  return UIAreaTestResult::Nan;
}

UIAreaTestResult UIAreaTest(const RectTransform& target, Rect area, const Transform& canvas,
                            GamePlay::Direction direction) {
  // Rests on the order of Direction: Up is 0 and Down is 1, below Left at 2. A new value before
  // Left would count as vertical.
  const bool vertical = static_cast<int>(direction) < static_cast<int>(GamePlay::Direction::Left);
  return UIAreaTest(target, area, canvas, vertical ? UIAreaTestDirection::Vertical : UIAreaTestDirection::Horizontal);
}

Handle<Transform> GetUIGroup(std::string_view groupName) {
  const auto helper = GroupHelper(groupName);
  return helper ? helper->GetTransform() : nullptr;
}

void ShowUIGroup(std::string_view groupName, bool show) {
  if (const auto helper = GroupHelper(groupName)) helper->GetGameObject()->SetActive(show);
}

void RaiseUIGroup(std::string_view groupName, int depth) {
  if (const auto helper = DepthHelper(groupName)) helper->RaiseDepth(depth);
}

void ResetUIGroupDepth(std::string_view groupName) {
  if (const auto helper = DepthHelper(groupName)) helper->ResetDepth();
}

void SetUIGroup(Handle<Transform> transform, std::string_view groupName) {
  if (!transform || groupName.empty()) return;
  const auto helper = DepthHelper(groupName);
  if (!helper || transform->Parent() == helper->GetTransform()) return;
  transform->SetParent(helper->GetTransform(), true);
  transform->SetAsLastSibling();
}

void SetTopmostInPopup(Transform& transform) {
  transform.SetParent(UIManager::Instance()->PopupRoot(), true);
  transform.SetAsLastSibling();
}

void CloseUIForm(std::string_view uiAssetName) {
  const auto manager = GamePlay::ZuviUIManager::Instance();
  if (const auto form = manager->GetUIForm(GetUIAsset(uiAssetName))) manager->CloseUIForm(form);
}

Vector3 GetWorldCenter(Handle<Transform> transform) {
  const auto rect = transform.As<RectTransform>();
  if (!rect) return {};
  s_WorldCorners = rect->WorldCorners();
  // Corners 0 and 2 face each other, so their midpoint is the centre wherever the pivot is.
  return (s_WorldCorners[0] + s_WorldCorners[2]) / 2;
}

void SetGray(Handle<Transform> transform, bool gray) {
  if (!transform) return;
  for (const auto& image : transform->GetGameObject()->GetComponentsInChildren<Image>(true)) {
    KilnExtensions::SetGray(*image, gray);
  }
}

REFLECT_ENUM(UIAreaTestResult, Nan, LeftOut, RightOut, UpOut, DownOut)
REFLECT_ENUM(UIAreaTestDirection, Horizontal, Vertical)

REFLECT_STATICS("Engine.Utils.UI", type) {
  type.Static("SetText", &SetText);
  type.Static("CreatePanel", &CreatePanel, Defaults(0.6f));
  type.Static("RebuildLayout", &RebuildLayout, Defaults(true));
  type.Static("RebuildSelf", &RebuildSelf);
  type.Static("IsPointInsideRect", Overloaded<Handle<Transform>, Vector3>(&IsPointInsideRect));
  // Scripts hand over a vector; the span made from it is used only during the call.
  type.Static("IsPointInPolygon",
              [](Vector3 point, const std::vector<Vector3>& corners) { return IsPointInPolygon(point, corners); });
  type.Static("IsPointOnSegment", &IsPointOnSegment);
  type.Static("RayIntersectsSegment", &RayIntersectsSegment);
  // Both enumerations are plain numbers to a script, which so cannot choose the form by a direction: it gets the one
  // that names the axis.
  type.Static("UIAreaTest", Overloaded<const RectTransform&, Rect, const Transform&, UIAreaTestDirection>(&UIAreaTest));
  type.Static("GetUIGroup", &GetUIGroup);
  type.Static("ShowUIGroup", &ShowUIGroup);
  type.Static("RaiseUIGroup", &RaiseUIGroup);
  type.Static("ResetUIGroupDepth", &ResetUIGroupDepth);
  type.Static("SetUIGroup", &SetUIGroup);
  type.Static("SetTopmostInPopup", &SetTopmostInPopup);
  type.Static("CloseUIForm", &CloseUIForm);
  type.Static("GetWorldCenter", &GetWorldCenter);
  type.Static("SetGray", &SetGray);
}

}  // namespace Engine::Utils::UI

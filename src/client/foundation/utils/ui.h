#pragma once

#include <array>
#include <span>
#include <string>

#include "runtime/core/maths/shapes.h"
#include "runtime/scene/rect_transform.h"

namespace Runtime {
class Label;
}

namespace GamePlay {
enum class Direction { Up, Down, Left, Right };
}

// The part of Utils that works on the interface: layout, hit tests against rectangles, the UI groups and panels.
namespace Engine::Utils::UI {

enum class UIAreaTestResult { Nan, LeftOut, RightOut, UpOut, DownOut };
enum class UIAreaTestDirection { Horizontal, Vertical };

// A text widget of forms, or a bare label.
void SetText(Runtime::Handle<Runtime::Object> text, std::string content);

// Black at that alpha, stretched over its parent once it has one, and 50 units beyond it on every side.
Runtime::Handle<Runtime::RectTransform> CreatePanel(std::string name, float alpha = 0.6f);

// Children before parents; an inactive node is skipped with all below it.
void RebuildLayout(Runtime::Handle<Runtime::RectTransform> rect, bool updateLayoutGroup = true);
void RebuildSelf(Runtime::Handle<Runtime::RectTransform> rect);

// The edges count as inside.
bool IsPointInsideRect(const Runtime::RectTransform& rect, Runtime::Vector3 point);
bool IsPointInsideRect(Runtime::Handle<Runtime::Transform> transform, Runtime::Vector3 point);
// By the even-odd rule in the x-y plane, the boundary inside.
bool IsPointInPolygon(Runtime::Vector3 point, std::span<const Runtime::Vector3> corners);
bool IsPointOnSegment(Runtime::Vector3 point, Runtime::Vector3 a, Runtime::Vector3 b);
// Whether a ray from the point towards +x crosses the segment.
bool RayIntersectsSegment(Runtime::Vector3 point, Runtime::Vector3 a, Runtime::Vector3 b);

// Where the target leaves an area centred on the canvas. Across, the result names the side opposite to the one it
// leaves by.
UIAreaTestResult UIAreaTest(const Runtime::RectTransform& target, Runtime::Rect area, const Runtime::Transform& canvas,
                            UIAreaTestDirection direction);
UIAreaTestResult UIAreaTest(const Runtime::RectTransform& target, Runtime::Rect area, const Runtime::Transform& canvas,
                            GamePlay::Direction direction);

// The node of a UI group; null without the group. Each of the others does nothing then, or when the group's helper
// is not of the kind that it needs.
Runtime::Handle<Runtime::Transform> GetUIGroup(std::string_view groupName);
void ShowUIGroup(std::string_view groupName, bool show);
// Remembers the depth it had, which ResetUIGroupDepth puts back.
void RaiseUIGroup(std::string_view groupName, int depth);
void ResetUIGroupDepth(std::string_view groupName);
// Last among the group's children, unless it is one already.
void SetUIGroup(Runtime::Handle<Runtime::Transform> transform, std::string_view groupName);
void SetTopmostInPopup(Runtime::Transform& transform);
// The open form of that short asset name, if there is one.
void CloseUIForm(std::string_view uiAssetName);

// Zero without a rectangle.
Runtime::Vector3 GetWorldCenter(Runtime::Handle<Runtime::Transform> transform);
// Every image below, inactive ones too.
void SetGray(Runtime::Handle<Runtime::Transform> transform, bool gray);

}  // namespace Engine::Utils::UI

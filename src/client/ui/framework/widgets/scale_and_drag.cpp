/*
 * Lets the user drag a rect and scale it by pinch or mouse wheel. The pointer events set
 * isDragging or isScaling, never both at once, and OnDrag moves the target directly while Update
 * does the scaling. Pinch and Wheel both go through AddToScale, the one place where the scale
 * limits apply. The target is pulled back into its parent only once neither gesture is under way.
 */
#include "client/ui/framework/widgets/scale_and_drag.h"

#include "framework/base/log.h"
#include "runtime/input/input.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/canvas/rect_utility.h"

using namespace Runtime;

namespace {

constexpr float kPixelsPerStep = 100;

// Reads touches 0 and 1, so callers first make sure that there are two.
float TouchDistance() { return Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position); }

}  // namespace

Handle<RectTransform> ScaleAndDrag::targetRectTransform() const {
  return _targetRectTransform ? _targetRectTransform : GetGameObject()->GetRectTransform();
}

// Also switches the limits on, but the present scale is not touched until the next change of
// scale.
void ScaleAndDrag::SetScaleLimits(float min, float max) {
  minScale = min;
  maxScale = max;
  enableScaleLimit = true;
}

void ScaleAndDrag::ResetTransform() {
  const auto target = targetRectTransform();
  if (!target) return;
  target->SetAnchoredPosition({0, 0});
  target->SetLocalScale({1, 1, 1});
}

void ScaleAndDrag::Start() {
  if (!targetRectTransform())
    Framework::Log::Error("ScaleAndDrag: the target object '{}' has no RectTransform.", GetGameObject()->Name());
  canvas = GetGameObject()->GetComponentInParent<Canvas>();
}

void ScaleAndDrag::Update() {
  // Comes first, so that a pinch found to be over lets the parent limit apply in the same frame.
  if (isScaling) Pinch();
  Wheel();
  if (restrictWithinParent && !isDragging && !isScaling) KeepWithinParent();
}

void ScaleAndDrag::OnBeginDrag(PointerEventData&) {
  if (!enableDrag) return;
  if (Input::TouchCount() > 1) {
    isDragging = false;
    isScaling = true;
    // The starting distance, from which the first Pinch measures its change.
    lastTouchDistance = TouchDistance();
  } else if (!isScaling) {
    isDragging = true;
  }
}

void ScaleAndDrag::OnDrag(PointerEventData& event) {
  const auto target = targetRectTransform();
  if (!enableDrag || isScaling || !isDragging || !target) return;
  // The delta is in screen pixels, so 30 pixels at a canvas factor of 1.5 move the target by 20.
  // The other branch puts the target's position right under the pointer.
  if (dragInCanvasSpace && canvas) {
    target->SetAnchoredPosition(target->AnchoredPosition() + event.delta / canvas->ScaleFactor());
  } else if (const auto point =
                 RectUtility::ScreenPointToWorldPoint(*target, event.position, event.PressEventCamera())) {
    target->SetPosition(*point);
  }
}

void ScaleAndDrag::OnEndDrag(PointerEventData&) { isDragging = false; }

void ScaleAndDrag::Pinch() {
  if (Input::TouchCount() != 2) {
    isScaling = false;
    return;
  }
  isDragging = false;
  const float distance = TouchDistance();
  const bool began = Input::GetTouch(0).phase == TouchPhase::Began || Input::GetTouch(1).phase == TouchPhase::Began;
  // A touch that has just begun makes the distance jump, so that frame only renews the starting
  // distance. With a scaleSpeed of 1, spreading from 200 to 250 pixels adds 0.5.
  if (!began) AddToScale(scaleSpeed * (distance - lastTouchDistance) / kPixelsPerStep);
  lastTouchDistance = distance;
}

// Whether or not dragging is enabled.
void ScaleAndDrag::Wheel() {
  const float axis = Input::GetAxis("Mouse ScrollWheel");
  if (axis != 0) AddToScale(axis * mouseWheelSensitivity);
}

void ScaleAndDrag::AddToScale(float delta) {
  const auto target = targetRectTransform();
  if (!target) return;
  Vector3 scale = target->LocalScale();
  scale.x += delta;
  scale.y += delta;
  // Limits that a layout or a caller crossed are taken as they come: the lower one is tested first.
  if (enableScaleLimit) {
    scale.x = Maths::Clamp(scale.x, minScale, maxScale);
    scale.y = Maths::Clamp(scale.y, minScale, maxScale);
  }
  target->SetLocalScale(scale);
}

void ScaleAndDrag::KeepWithinParent() {
  const auto target = targetRectTransform();
  const auto parent = target ? target->Parent().As<RectTransform>() : nullptr;
  if (!parent) return;
  const Vector2 room = parent->Size();
  const Vector2 size = Vector2::Scale(target->Size(), {target->LocalScale().x, target->LocalScale().y});
  Vector2 position = target->AnchoredPosition();
  // The bounds hold for a pivot and anchors in the middle. A target 100 wide at scale 2 in a
  // parent 400 wide may go from -100 to 100. An axis that fills or exceeds the parent is left
  // free.
  if (size.x < room.x) position.x = Maths::Clamp(position.x, size.x / 2 - room.x / 2, room.x / 2 - size.x / 2);
  if (size.y < room.y) position.y = Maths::Clamp(position.y, size.y / 2 - room.y / 2, room.y / 2 - size.y / 2);
  target->SetAnchoredPosition(position);
}

REFLECT(ScaleAndDrag, type) {
  type.Saved("_targetRectTransform", &ScaleAndDrag::_targetRectTransform);
  type.Saved("scaleSpeed", &ScaleAndDrag::scaleSpeed);
  type.Saved("mouseWheelSensitivity", &ScaleAndDrag::mouseWheelSensitivity);
  type.Saved("enableScaleLimit", &ScaleAndDrag::enableScaleLimit);
  type.Saved("minScale", &ScaleAndDrag::minScale);
  type.Saved("maxScale", &ScaleAndDrag::maxScale);
  type.Saved("enableDrag", &ScaleAndDrag::enableDrag);
  type.Saved("dragInCanvasSpace", &ScaleAndDrag::dragInCanvasSpace);
  type.Saved("restrictWithinParent", &ScaleAndDrag::restrictWithinParent);
}

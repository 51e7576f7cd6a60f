#pragma once

#include "runtime/scene/behaviour.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {
class Canvas;
class RectTransform;
}  // namespace Runtime

// Lets the user zoom a UI element with two fingers or the mouse wheel and move it with one finger, optionally held
// inside its parent. The icon widget adds it to a picture that may be zoomed.
class ScaleAndDrag final : public Runtime::Behaviour,
                           public Runtime::IBeginDragHandler,
                           public Runtime::IDragHandler,
                           public Runtime::IEndDragHandler {
 public:
  // Its own rectangle unless another is set.
  Runtime::Handle<Runtime::RectTransform> targetRectTransform() const;
  void SetScaleLimits(float min, float max);
  void SetDragEnabled(bool enabled) { enableDrag = enabled; }
  void ResetTransform();

  void OnBeginDrag(Runtime::PointerEventData& event) override;
  void OnDrag(Runtime::PointerEventData& event) override;
  void OnEndDrag(Runtime::PointerEventData& event) override;

  Runtime::Handle<Runtime::RectTransform> _targetRectTransform;
  Runtime::Handle<Runtime::Canvas> canvas;
  float scaleSpeed = 1;
  float mouseWheelSensitivity = 0.1f;
  bool enableScaleLimit = true;
  float minScale = 0.5f;
  float maxScale = 3;
  bool enableDrag = true;
  bool dragInCanvasSpace = true;
  bool restrictWithinParent = false;

 private:
  REFLECTED(ScaleAndDrag);

  void Start() override;
  void Update() override;

  void Pinch();
  void Wheel();
  void AddToScale(float delta);
  void KeepWithinParent();

  bool isDragging = false;
  bool isScaling = false;
  float lastTouchDistance = 0;
};

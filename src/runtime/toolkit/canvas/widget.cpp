/*
 * Places a widget on the screen by way of the nearest canvas and the camera in use, leaving the
 * geometry to RectUtility.
 */
#include "runtime/toolkit/canvas/widget.h"

#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/canvas/rect_utility.h"

namespace Runtime {

Handle<Canvas> Widget::GetCanvas() const { return Canvas::At(GetTransform().Get()); }

std::optional<Vector2> Widget::LocalPointAt(Vector2 screenPoint, Handle<Camera> camera) const {
  return RectUtility::ScreenPointToLocalPoint(*GetRectTransform(), screenPoint, camera);
}

// Without a canvas or an event camera, world x and y are taken as pixels. The result is upright,
// so for a turned widget it also covers ground outside the widget.
Rect Widget::ScreenRect() const {
  const Handle<Canvas> canvas = GetCanvas();
  const Handle<Camera> camera = canvas ? canvas->EventCamera() : nullptr;
  const Matrix4 toWorld = GetTransform()->LocalToWorld();
  return RectUtility::Enclose(GetRect(), [&](Vector2 corner) {
    return RectUtility::WorldToScreenPoint(camera, toWorld.MultiplyPointAffine(corner));
  });
}

void Widget::OnSavedFieldsChanged() {
  Behaviour::OnSavedFieldsChanged();
  OnAnimated();
}

REFLECT(Widget, type) {
  type.Requires<RectTransform>();
  type.Property("Canvas", &Widget::GetCanvas);
}

}  // namespace Runtime

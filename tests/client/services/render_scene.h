#pragma once

#include "runtime/render/camera.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/graphics/image.h"

namespace Testing {

// A camera that draws a canvas of its own layer, one unit of it to a pixel, with boxes of colour on it.
struct CanvasCamera {
  CanvasCamera(int layer, float depth) : layer(layer) {
    using namespace Runtime;
    const auto object = GameObject::Make(fmt::format("camera {}", layer));
    camera = object->AddComponent<Camera>();
    camera->SetCullingMask(1 << layer);
    camera->SetDepth(depth);
    if (depth > 0) camera->SetClearMode(ClearMode::DepthOnly);
    const auto root = GameObject::MakeRect(fmt::format("canvas {}", layer));
    root->SetLayer(layer);
    canvas = root->AddComponent<Canvas>();
    canvas->SetMode(CanvasMode::Camera);
    canvas->SetWorldCamera(camera);
  }

  // `area` in pixels from the bottom left of the screen.
  Runtime::Handle<Runtime::Image> Box(Runtime::Rect area, Runtime::Color color) const {
    using namespace Runtime;
    const auto object = GameObject::MakeRect("box", canvas->GetTransform());
    object->SetLayer(layer);
    object->GetRectTransform()->SetAnchors({}, {});
    object->GetRectTransform()->SetOffsets(area.Min(), area.Max());
    const auto image = object->AddComponent<Image>();
    image->SetColor(color);
    return image;
  }

  int layer;
  Runtime::Handle<Runtime::Camera> camera;
  Runtime::Handle<Runtime::Canvas> canvas;
};

}  // namespace Testing

#include "runtime/toolkit/canvas/canvas_node.h"

#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "runtime/toolkit/graphics/masks.h"

namespace Runtime {
namespace {

template <class T>
bool Take(T*& slot, Widget& widget) {
  T* match = dynamic_cast<T*>(&widget);
  if (match && !slot && widget.IsEnabled()) slot = match;
  return match != nullptr;
}

}  // namespace

CanvasNode::CanvasNode(const GameObject& object) {
  for (const auto& component : object.Components()) {
    auto* widget = dynamic_cast<Widget*>(component.Get());
    if (!widget || Take(graphic, *widget) || Take(group, *widget) || Take(clip, *widget) || Take(stencil, *widget)) {
      continue;
    }
    if (!canvas) canvas = dynamic_cast<Canvas*>(widget);
  }
  if (!graphic) stencil = nullptr;
}

bool CanvasNode::EndsWalk() const { return canvas && (!canvas->IsEnabled() || canvas->OverridesSorting()); }

}  // namespace Runtime

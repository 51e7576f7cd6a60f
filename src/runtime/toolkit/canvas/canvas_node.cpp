#include "runtime/toolkit/canvas/canvas_node.h"

#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "runtime/toolkit/graphics/masks.h"

namespace Runtime {
namespace {

template <class T>
bool Take(T*& slot, Component& component) {
  T* match = Detail::CastTo<T>(&component);
  if (match && !slot && match->IsEnabled()) slot = match;
  return match != nullptr;
}

}  // namespace

// A canvas that is built anew every frame asks this of each of its objects: by casts whose answers are remembered.
CanvasNode::CanvasNode(const GameObject& object) {
  for (const auto& handle : object.Components()) {
    Component* component = handle.Get();
    if (!Detail::CastTo<Widget>(component) || Take(graphic, *component) || Take(group, *component) ||
        Take(clip, *component) || Take(stencil, *component)) {
      continue;
    }
    if (!canvas) canvas = Detail::CastTo<Canvas>(component);
  }
  if (!graphic) stencil = nullptr;
}

bool CanvasNode::EndsWalk() const { return canvas && (!canvas->IsEnabled() || canvas->OverridesSorting()); }

}  // namespace Runtime

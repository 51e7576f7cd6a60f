#pragma once

namespace Runtime {

class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class RectClip;
class StencilMask;

// The components of one object that decide how it is drawn and hit, gathered in one pass for a walk down a canvas.
struct CanvasNode {
  explicit CanvasNode(const GameObject& object);

  // Whether a walk that comes from above passes the object over, with all that is below it.
  bool EndsWalk() const;

  Canvas* canvas = nullptr;  // enabled or not; the others only when enabled
  CanvasGroup* group = nullptr;
  Graphic* graphic = nullptr;
  RectClip* clip = nullptr;
  StencilMask* stencil = nullptr;  // only along with a graphic
};

}  // namespace Runtime

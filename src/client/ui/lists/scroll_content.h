#pragma once

#include "runtime/core/callback.h"
#include "runtime/core/maths/vector.h"

namespace Runtime {
class Behaviour;
class RectTransform;
class ScrollRect;
}  // namespace Runtime

namespace Engine {

struct ListGeometry;

// What the virtualised lists do to their scroll rect and its content, written once for all of them.
namespace ScrollContent {

// Anchors the content at the edge of the viewport where the list starts, at rest and with no size of its own.
void Anchor(Runtime::RectTransform& content, const ListGeometry& geometry);
// Brings the content back to the start of the list along `axis`; the other coordinate stays.
void Rewind(Runtime::ScrollRect& scrollRect, int axis);
// Tells the scroll rect's listeners where it is, as a drag would.
void RaiseValueChanged(Runtime::ScrollRect& scrollRect);
// Puts the content at `target`, over `duration` seconds when that is positive, then raises the value change and runs
// `callback`. A tween's completion is bound to `owner`, and comes to nothing once that is gone.
void MoveTo(Runtime::Behaviour& owner, Runtime::ScrollRect& scrollRect, Runtime::Vector2 target, float duration,
            Runtime::Action callback);
// A locked scroll rect takes no drag and stops where it is.
void Lock(Runtime::ScrollRect& scrollRect, bool locked);

}  // namespace ScrollContent

}  // namespace Engine

/*
 * Places, rewinds, moves and locks the content of a scroll rect on behalf of the virtualised
 * lists. Anchor comes first, since Rewind reads the start of the list back from the anchors it
 * set.
 */
#include "client/ui/lists/scroll_content.h"

#include "client/ui/lists/list_geometry.h"
#include "runtime/motion/shortcuts/transform_tweens.h"
#include "runtime/motion/tweens.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/controls/scroll_rect.h"

namespace Engine::ScrollContent {

using namespace Runtime;

void Anchor(RectTransform& content, const ListGeometry& geometry) {
  const auto [min, max] = geometry.ContentAnchors();
  content.SetAnchors(min, max);
  content.SetAnchoredPosition({});
  content.SetSizeDelta({});
}

void Rewind(ScrollRect& scrollRect, int axis) {
  const auto content = scrollRect.Content();
  Vector2 position = content->AnchoredPosition();
  position[axis] = 0;
  content->SetAnchoredPosition(position);
  // The minimum anchor doubles as the normalized position of the start: (0, 1), the top, for a
  // forward vertical list, and (1, 0), the right end, for a reversed horizontal one.
  scrollRect.SetNormalizedPosition(content->AnchorMin());
}

void RaiseValueChanged(ScrollRect& scrollRect) { scrollRect.OnValueChanged.Raise(scrollRect.NormalizedPosition()); }

void MoveTo(Behaviour& owner, ScrollRect& scrollRect, Vector2 target, float duration, Action callback) {
  // Holds a handle, not the reference, because a tween finishes after this call has returned.
  const auto arrive = [scrollRect = Handle<ScrollRect>(&scrollRect), target, callback = std::move(callback)] {
    scrollRect->Content()->SetAnchoredPosition(target);
    RaiseValueChanged(*scrollRect);
    if (callback) callback();
  };
  if (duration > 0) {
    TweenAnchoredPosition(*scrollRect.Content(), target, duration)->OnComplete({&owner, arrive});
  } else {
    // Without a positive duration the callback runs before MoveTo returns.
    arrive();
  }
}

void Lock(ScrollRect& scrollRect, bool locked) {
  scrollRect.SetEnabled(!locked);
  if (locked) scrollRect.StopMovement();
}

}  // namespace Engine::ScrollContent

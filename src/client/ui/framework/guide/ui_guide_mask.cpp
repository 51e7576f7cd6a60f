/*
 * Compares each hole's target with the one of the frame before: a new target gets its highlight
 * rectangle placed and opened, an unchanged one is followed. That rectangle is the single source
 * for a hole, since the shader receives its world bounds and pointer hits are tested against it.
 * The lists run parallel by hole index and are padded before the code that fills them indexes
 * them. A press stores its receiver in m_InteractingTarget for the release and the click; a drag
 * keeps its own in m_DraggingTarget from beginning to end.
 */
#include "client/ui/framework/guide/ui_guide_mask.h"

#include <algorithm>
#include <cmath>

#include "client/foundation/utils/objects.h"
#include "client/services/cameras/camera_manager.h"
#include "client/services/touch/draggable.h"
#include "client/ui/framework/binding/widget_type.h"
#include "client/ui/framework/guide/ui_click_forwarder.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/material.h"
#include "runtime/render/renderers/mesh_renderer.h"
#include "runtime/render/shader.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/canvas/rect_utility.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/events/pointer_event_data.h"
#include "runtime/toolkit/graphics/image.h"

namespace Engine {

using namespace Runtime;

namespace {

// A hole follows its target once that has moved or grown by more than this, in the mask's units.
constexpr float kTrackingSlack = 0.1f;
constexpr float kMaskHitThreshold = 0.2f;

struct Ids {
  PropertyId rects[UIGuideMask::MAX_TARGETS] = {"_HighlightRect0", "_HighlightRect1", "_HighlightRect2"};
  PropertyId count{"_HighlightCount"};
  PropertyId color{"_HighlightColor"};
  PropertyId feather{"_Feather"};
  PropertyId cornerRatio{"_CornerRatio"};
};

const Ids& PropertyIds() {
  static const Ids ids;
  return ids;
}

// The search for a draggable under the pointer, shared by every mask and valid during one search.
PointerEventData& SearchEvent() {
  static const auto event = PointerEventData::Create();
  return *event;
}
std::vector<RaycastResult>& SearchHits() {
  static std::vector<RaycastResult> hits;
  return hits;
}

bool IsWithin(const Transform& part, const Transform& root) { return &part == &root || part.IsChildOf(root); }

bool InRange(int index) { return index >= 0 && index < UIGuideMask::MAX_TARGETS; }

}  // namespace

// The saved lists may hold fewer entries than there are holes, and the setters can run before
// Start. Growing them leaves the existing entries alone and adds empty ones; longer lists are not
// cut, so loops stop at MAX_TARGETS.
void UIGuideMask::PadLists() {
  const auto pad = [](auto& list) {
    if (list.size() < MAX_TARGETS) list.resize(MAX_TARGETS);
  };
  pad(m_Targets);
  pad(m_HighlightRects);
  pad(m_TargetCorners);
  pad(m_LastTargets);
  pad(m_IsAnimating);
  pad(m_AnimationRoutines);
}

// Bounded by the list's own size as well, because a const method cannot pad it first.
bool UIGuideMask::HasAnyTarget() const {
  return std::any_of(m_Targets.begin(), m_Targets.begin() + std::min<size_t>(m_Targets.size(), MAX_TARGETS),
                     [](const auto& target) { return bool(target); });
}

void UIGuideMask::Start() {
  if (!m_MaskImage) {
    m_MaskImage = GetComponent<Image>();
    if (m_MaskImage) {
      m_MaskImage->SetAlphaHitThreshold(kMaskHitThreshold);
      m_MaskAlpha = m_MaskImage->GetColor().a;
    }
  }
  auto shader = Shader::Find("UI/GuideMask");
  if (!shader) shader = Shader::Find("UI/Default");
  // A material of its own, so that the holes written by RefreshShader belong to this mask alone;
  // OnDestroy destroys it.
  m_MaskMaterial = Create<Material>(*shader);
  if (m_MaskImage) m_MaskImage->SetMaterial(m_MaskMaterial);
  PadLists();
  for (int i = 0; i < MAX_TARGETS; ++i)
    if (m_Targets[i]) Highlight(i, m_Targets[i]);
}

void UIGuideMask::OnDestroy() {
  OnTriggered = nullptr;
  OnClicked = nullptr;
  Destroy(m_MaskMaterial);
}

// Has to run before m_Targets[index] is overwritten, since it finds the old target there. Setting
// the same target again keeps its forwarder.
void UIGuideMask::ForgetForwarder(int index, const Handle<Transform>& next) {
  const auto previous = m_Targets[index];
  if (!previous || previous == next) return;
  if (const auto forwarder = previous->GetComponent<UIClickForwarder>()) Destroy(forwarder);
}

// Stores the target and leaves the opening to Update, which sees that it differs from
// m_LastTargets. An index out of range changes no target.
void UIGuideMask::SetTarget(int index, Handle<Transform> target, Handle<Component> forwardTarget) {
  PadLists();
  if (InRange(index)) {
    ForgetForwarder(index, target);
    m_Targets[index] = target;
    if (target && forwardTarget) {
      // A forwarder already on the target is reused, because ReceiverOf looks up a single one.
      auto forwarder = target->GetComponent<UIClickForwarder>();
      if (!forwarder) forwarder = target->GetGameObject()->AddComponent<UIClickForwarder>();
      forwarder->SetEventTarget(forwardTarget);
    }
  }
  RefreshShader();
}

// Targets beyond the third are ignored, and a shorter list leaves the remaining holes as they
// were: two targets change holes 0 and 1, while hole 2 keeps its own.
void UIGuideMask::SetTargets(const std::vector<Handle<Transform>>& targets) {
  const int count = std::min(static_cast<int>(targets.size()), MAX_TARGETS);
  for (int i = 0; i < count; ++i) SetTarget(i, targets[i]);
}

void UIGuideMask::HighlightTarget(int index, Handle<Transform> target) { Highlight(index, std::move(target)); }

void UIGuideMask::RefreshHighlight() {
  PadLists();
  for (int i = 0; i < MAX_TARGETS; ++i) {
    if (!m_Targets[i]) continue;
    // The opening under way ends first, because Highlight puts the new routine's handle in the
    // same slot.
    StopOpening(i);
    Highlight(i, m_Targets[i]);
  }
}

void UIGuideMask::Highlight(int index, Handle<Transform> target) {
  if (!InRange(index)) {
    Framework::Log::Warning("UIGuideMask: HighlightTarget index {} out of range (0-{})", index, MAX_TARGETS - 1);
    return;
  }
  PadLists();
  ForgetForwarder(index, target);
  m_Targets[index] = target;
  if (!target) {
    if (!HasAnyTarget()) CollapseHighlights();
    return;
  }
  GetGameObject()->SetActive(true);
  // Placing comes before opening: it sets position and size, while Open animates the scale alone.
  // A target that is neither an interface element nor has a mesh renderer stays recorded, but no
  // opening starts for it.
  if (const auto rect = target.As<RectTransform>()) {
    PlaceUITarget(index, *rect);
  } else if (!PlaceSceneObject(index, *target)) {
    return;
  }
  m_AnimationRoutines[index] = StartRoutine(Open(this, index));
}

// A stopped routine never reaches the lines that clear its own flag and handle, so both are
// cleared here. A flag left set would make Update refresh the shader each frame.
void UIGuideMask::StopOpening(int index) {
  std::exchange(m_AnimationRoutines[index], nullptr).Stop();
  m_IsAnimating[index] = false;
}

void UIGuideMask::Show() { GetGameObject()->SetActive(true); }

// m_LastTargets keeps its entries too, so Update sees no change after a plain Show and the holes
// stay collapsed. RefreshHighlight, HighlightTarget or a different target opens them again.
void UIGuideMask::Hide() {
  GetGameObject()->SetActive(false);
  CollapseHighlights();
}

void UIGuideMask::CollapseHighlights() {
  PadLists();
  // At scale zero the world corners of a rectangle coincide, so the refresh below sends holes
  // without any extent.
  for (const auto& rect : m_HighlightRects)
    if (rect) rect->SetLocalScale({0, 0, 0});
  // An opening still running would scale its rectangle up again on the next frame.
  for (int i = 0; i < MAX_TARGETS; ++i) StopOpening(i);
  RefreshShader();
}

void UIGuideMask::SetMaskAlpha(float alpha) {
  if (!m_MaskImage) return;
  auto color = m_MaskImage->GetColor();
  color.a = alpha;
  m_MaskImage->SetColor(color);
}

// Turning it on also enables the long press, without which OnPointerDown passes nothing on.
// Turning it off leaves the long press enabled.
void UIGuideMask::SetLongPressOnly(bool only) {
  m_LongPressOnly = only;
  if (only) m_EnableLongPress = true;
}

// Enables dragging in the same way, and clearing it does not disable dragging again.
void UIGuideMask::SetDragOnly(bool only) {
  m_DragOnly = only;
  if (only) m_DragEnable = true;
}

void UIGuideMask::PlaceUITarget(int index, const RectTransform& target) {
  const auto space = m_MaskImage ? m_MaskImage->GetTransform() : GetTransform();
  auto& corners = m_TargetCorners[index];
  corners = target.WorldCorners();
  // The corners go into the space of the mask image. PlaceFromCorners writes them as local
  // positions, so the highlight rectangles have to share that space through their parent.
  for (auto& corner : corners) corner = space->InverseTransformPoint(corner);
  PlaceFromCorners(index);
}

// Projects the eight corners of the renderer's bounds to the interface and takes the box around
// them. Without a mesh renderer it returns false before it has changed anything.
bool UIGuideMask::PlaceSceneObject(int index, const Transform& target) {
  const auto renderer = target.GetComponent<MeshRenderer>();
  if (!renderer) return false;
  const Bounds bounds = renderer->GetBounds();
  const auto& cameras = *CameraManager::Instance();
  Vector2 low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the number choose the side on each axis: corner 5 is binary 101 and gives
    // the signs (1, -1, 1).
    const Vector3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
    const Vector3 onScreen = cameras.WorldToUI(bounds.center + Vector3::Scale(bounds.extents, sign));
    low = Vector2::Min(low, {onScreen.x, onScreen.y});
    high = Vector2::Max(high, {onScreen.x, onScreen.y});
  }
  const auto space = m_MaskImage ? m_MaskImage->GetTransform() : GetTransform();
  // Goes round the box so that entries 0 and 2 are opposite corners, as PlaceFromCorners expects.
  m_TargetCorners[index] = {
      space->InverseTransformPoint({low.x, low.y, 0}), space->InverseTransformPoint({low.x, high.y, 0}),
      space->InverseTransformPoint({high.x, high.y, 0}), space->InverseTransformPoint({high.x, low.y, 0})};
  PlaceFromCorners(index);
  if (const auto rect = m_HighlightRects[index]) rect->SetLocalScale(Vector3(1, 1, 1) * m_HighlightScale);
  return true;
}

void UIGuideMask::PlaceFromCorners(int index) {
  const auto rect = m_HighlightRects[index];
  if (!rect) return;
  const auto& corners = m_TargetCorners[index];
  // Two opposite corners are enough: (-50, -20) and (150, 60) give the middle (50, 20) and a size
  // of 200 by 80. The absolute value keeps the size positive when the target is mirrored.
  rect->SetLocalPosition((corners[0] + corners[2]) / 2);
  rect->SetSize(0, std::abs(corners[2].x - corners[0].x));
  rect->SetSize(1, std::abs(corners[2].y - corners[0].y));
}

// The comparison is with where the hole was last placed, not with the previous frame, so slow
// drift adds up: at 0.04 a frame the hole stays for two frames and follows on the third, at 0.12.
// Objects of the scene are no RectTransform and give false.
bool UIGuideMask::Track(int index) {
  const auto target = m_Targets[index].As<RectTransform>();
  const auto rect = m_HighlightRects[index];
  if (!target || !rect) return false;
  const auto space = m_MaskImage ? m_MaskImage->GetTransform() : GetTransform();
  auto& corners = m_TargetCorners[index];
  corners = target->WorldCorners();
  for (auto& corner : corners) corner = space->InverseTransformPoint(corner);
  const Vector3 middle = (corners[0] + corners[2]) / 2;
  const Vector2 size{std::abs(corners[2].x - corners[0].x), std::abs(corners[2].y - corners[0].y)};
  const bool moved = Vector3::Distance(rect->LocalPosition(), middle) > kTrackingSlack ||
                     std::abs(rect->Size().x - size.x) > kTrackingSlack ||
                     std::abs(rect->Size().y - size.y) > kTrackingSlack;
  if (moved) PlaceFromCorners(index);
  return moved;
}

void UIGuideMask::Update() {
  // Padding up front also keeps the reference to the target below valid, as the padding inside
  // Highlight then has nothing left to grow.
  PadLists();
  bool moved = false;
  for (int i = 0; i < MAX_TARGETS; ++i) {
    const auto& target = m_Targets[i];
    if (target != m_LastTargets[i]) {
      StopOpening(i);
      if (target) {
        Highlight(i, target);
      } else {
        if (m_HighlightRects[i]) m_HighlightRects[i]->SetLocalScale({1, 1, 1});
        if (!HasAnyTarget()) CollapseHighlights();
      }
      // Recorded even when the target could not be placed, so that Highlight is not tried anew on
      // each frame.
      m_LastTargets[i] = target;
    } else if (target) {
      // Track stands on the left so that it runs for each hole; with the operands swapped, the
      // first hole that moved would keep the later ones from being followed.
      moved = Track(i) || moved;
    }
  }
  // An opening hole changes its size from frame to frame, so the shader needs new bounds even when
  // no target moves.
  const bool opening = std::find(m_IsAnimating.begin(), m_IsAnimating.end(), true) != m_IsAnimating.end();
  // A hole that followed its target is drawn where it went.
  if (HasAnyTarget() && (opening || moved)) RefreshShader();
}

// Scales the rectangle in a straight line from m_HighlightScale to 1. With 1.2 and a duration of
// 0.5 seconds, the scale after 0.25 seconds is 1.2 - 0.2 * 0.5 = 1.1. A duration of zero skips the
// loop, and with it the division, and goes straight to the final scale.
Routine UIGuideMask::Open(Handle<UIGuideMask> mask, int index) {
  mask->m_IsAnimating[index] = true;
  const float start = mask->m_HighlightScale;
  if (const auto rect = mask->m_HighlightRects[index]) rect->SetLocalScale(Vector3(1, 1, 1) * start);
  for (float elapsed = 0; elapsed < mask->m_AnimDuration;) {
    elapsed += Time::Delta();
    // The cap matters on the last step, where a long frame would carry the scale past 1.
    const float scale = start + (1 - start) * std::min(1.0f, elapsed / mask->m_AnimDuration);
    if (const auto rect = mask->m_HighlightRects[index]) rect->SetLocalScale(Vector3(1, 1, 1) * scale);
    co_await Wait::NextFrame();
  }
  if (const auto rect = mask->m_HighlightRects[index]) rect->SetLocalScale({1, 1, 1});
  // The final size is sent from here, since Update stops refreshing for this hole once its flag is
  // cleared.
  mask->RefreshShader();
  mask->m_IsAnimating[index] = false;
  mask->m_AnimationRoutines[index] = nullptr;
}

void UIGuideMask::RefreshShader() {
  // Nothing to write to until Start has made the material; calls that come earlier are harmless.
  if (!m_MaskMaterial) return;
  PadLists();
  const auto& ids = PropertyIds();
  int count = 0;
  for (int i = 0; i < MAX_TARGETS; ++i) {
    Vector4 bounds;
    if (m_Targets[i] && m_HighlightRects[i]) {
      // World corners include the scale, which is how the opening shows in the shader. The vector
      // holds the lower corner and then the size: a box from (2, 1) to (5, 3) becomes (2, 1, 3,
      // 2).
      const auto corners = m_HighlightRects[i]->WorldCorners();
      Vector3 low = corners[0], high = corners[0];
      for (const auto& corner : corners) low = Vector3::Min(low, corner), high = Vector3::Max(high, corner);
      bounds = {low.x, low.y, high.x - low.x, high.y - low.y};
      ++count;
    }
    m_MaskMaterial->SetVector(ids.rects[i], bounds);
  }
  m_MaskMaterial->SetInt(ids.count, count);
  m_MaskMaterial->SetColor(ids.color, m_BackgroundColor);
  m_MaskMaterial->SetFloat(ids.feather, m_Feature);
  m_MaskMaterial->SetFloat(ids.cornerRatio, m_CornerSize);
}

// Gives the index of the hole under the pointer, or -1 for none and whenever events are switched
// off. Where holes overlap, the lowest index wins.
int UIGuideMask::HitHole(Vector2 screenPosition) const {
  if (!m_InvokeEvents) return -1;
  const Vector3 point = CameraManager::Instance()->ScreenToUI({screenPosition.x, screenPosition.y, 0});
  int hit = -1;
  for (int i = 0; i < static_cast<int>(std::min<size_t>(m_HighlightRects.size(), MAX_TARGETS)); ++i) {
    const auto& rect = m_HighlightRects[i];
    if (rect && RectUtility::ContainsScreenPoint(*rect, {point.x, point.y})) {
      hit = i;
      break;
    }
  }
  // With the primary target only, holes 1 and 2 count as a miss, while hole 0 still hits.
  return m_PrimaryTargetOnly && hit > 0 ? -1 : hit;
}

Handle<Component> UIGuideMask::ReceiverOf(const Handle<Transform>& target) const {
  if (!target) return nullptr;
  const auto forwarder = target->GetComponent<UIClickForwarder>();
  // A forwarder whose receiver is empty does not swallow the event: the target itself receives it.
  return forwarder && forwarder->EventTarget() ? forwarder->EventTarget() : Handle<Component>(target);
}

// Prefers a draggable found under the pointer inside the target, and falls back to the usual
// receiver when there is none or no event system. The target must not be null.
Handle<Component> UIGuideMask::DragReceiverOf(const Handle<Transform>& target, Vector2 screenPosition) const {
  if (const auto events = EventSystem::Current()) {
    auto& search = SearchEvent();
    search.Reset();
    search.position = screenPosition;
    auto& hits = SearchHits();
    hits.clear();
    events->RaycastAll(search, hits);
    for (const auto& hit : hits) {
      if (!hit.object || !IsWithin(*hit.object->GetTransform(), *target)) continue;
      const auto draggable = hit.object->GetComponentInParent<Draggable>();
      // The search through the parents can climb above the target, so the draggable found has to
      // lie within it as well.
      if (draggable && IsWithin(*draggable->GetTransform(), *target)) return draggable;
    }
  }
  return ReceiverOf(target);
}

// Remembers the receiver for the release and the click. The press itself is passed on only with
// the long press enabled and outside drag-only mode; a press beside the holes forgets the
// receiver.
void UIGuideMask::OnPointerDown(PointerEventData& event) {
  const int hole = HitHole(event.position);
  if (hole < 0) {
    m_InteractingTarget = nullptr;
    return;
  }
  m_Entered = true;
  const auto& target = m_Targets[hole];
  if (!target) return;
  m_InteractingTarget = ReceiverOf(target);
  if (m_EnableLongPress && !m_DragOnly) Utils::InvokeDown(m_InteractingTarget, event.position);
}

void UIGuideMask::OnPointerUp(PointerEventData& event) {
  // Taking the flag with the test means that a release without a press in a hole before it does
  // nothing.
  if (!std::exchange(m_Entered, false)) return;
  if (m_InteractingTarget) Utils::InvokeUp(m_InteractingTarget, event.position);
  const int hole = HitHole(event.position);
  const auto released = hole >= 0 ? ReceiverOf(m_Targets[hole]) : Handle<Component>();
  // The receiver is kept for OnPointerClick only if the pointer is released over the same one:
  // pressing in hole 0 and releasing in hole 1 clicks neither, unless both lead to one receiver.
  if (released != m_InteractingTarget || m_DragOnly) m_InteractingTarget = nullptr;
}

void UIGuideMask::OnPointerClick(PointerEventData& event) {
  if (m_DragOnly) return;
  if (m_InteractingTarget && !m_LongPressOnly) {
    Utils::InvokeClick(m_InteractingTarget, event.position);
    // The callback is copied before it is called, so it can replace or clear the member while it
    // runs.
    if (const auto triggered = OnTriggered) triggered();
  }
  // Told of clicks inside and outside the holes alike, after the target has had its click;
  // drag-only mode has returned before this.
  if (const auto clicked = OnClicked) clicked();
}

void UIGuideMask::OnBeginDrag(PointerEventData& event) {
  if (!m_DragEnable) {
    // With no receiver, the drag and end events of this gesture are ignored.
    m_DraggingTarget = nullptr;
    return;
  }
  const int hole = HitHole(event.position);
  if (hole < 0 || !m_Targets[hole]) return;
  // Chosen once at the start, so the receiver goes on getting the drag after the pointer has left
  // the hole.
  m_DraggingTarget = DragReceiverOf(m_Targets[hole], event.position);
  Utils::InvokeBeginDrag(m_DraggingTarget, event.position);
  if (const auto began = OnDragBegan) began();
}

void UIGuideMask::OnDrag(PointerEventData& event) {
  if (!m_DraggingTarget) return;
  Utils::InvokeDrag(m_DraggingTarget, event.position);
  if (const auto dragging = OnDragging) dragging();
}

void UIGuideMask::OnEndDrag(PointerEventData& event) {
  if (!m_DraggingTarget) return;
  // The member is emptied before the call, so code reached from it finds no drag in progress.
  Utils::InvokeEndDrag(std::exchange(m_DraggingTarget, nullptr), event.position);
  if (const auto ended = OnDragEnd) ended();
}

ZUVI_WIDGET_KIND(UIWidgetType::GuideMask, UIGuideMask)

REFLECT(UIGuideMask, type) {
  using Self = UIGuideMask;
  type.Saved("m_Targets", &Self::m_Targets);
  type.Saved("m_HighlightRects", &Self::m_HighlightRects);
  type.Saved("m_HighlightScale", &Self::m_HighlightScale);
  type.Saved("m_CornerSize", &Self::m_CornerSize);
  type.Saved("m_Feature", &Self::m_Feature);
  type.Saved("m_AnimDuration", &Self::m_AnimDuration);
  type.Saved("m_BackgroundColor", &Self::m_BackgroundColor);
  type.Saved("m_MaskImage", &Self::m_MaskImage);
  type.Constant("MAX_TARGETS", Self::MAX_TARGETS);
  // A number first names the hole; an object first is the target of hole 0.
  type.Method("SetTarget", [](Self& mask, int index, Handle<Transform> target) { mask.SetTarget(index, target); });
  type.Method("SetTarget", [](Self& mask, int index, Handle<Transform> target, Handle<Component> forward) {
    mask.SetTarget(index, target, forward);
  });
  type.Method("SetTarget", [](Self& mask, Handle<Transform> target) { mask.SetTarget(0, target); });
  type.Method("SetTarget", [](Self& mask, Handle<Transform> target, Handle<Component> forward) {
    mask.SetTarget(0, target, forward);
  });
  type.Method("SetTarget2", [](Self& mask, Handle<Transform> target) { mask.SetTarget(1, target); });
  type.Method("SetTargets", &Self::SetTargets);
  type.Method("HighlightTarget", &Self::HighlightTarget);
  type.Method("RefreshHighlight", &Self::RefreshHighlight);
  type.Method("Show", &Self::Show);
  type.Method("Hide", &Self::Hide);
  type.Method("SetMaskAlpha", &Self::SetMaskAlpha);
  type.Method("ResetMaskAlpha", &Self::ResetMaskAlpha);
  type.Method("SetPrimaryTargetOnly", &Self::SetPrimaryTargetOnly);
  type.Method("SetLongPressOnly", &Self::SetLongPressOnly);
  type.Method("SetDragOnly", &Self::SetDragOnly);
  type.Method("SetInvokeEvents", &Self::SetInvokeEvents);
  type.Method("SetEnableDrag", &Self::SetEnableDrag);
  type.Method("SetEnableLongPress", &Self::SetEnableLongPress);
  type.Field("m_AnimDuration", &Self::m_AnimDuration);
  type.Field("m_BackgroundColor", &Self::m_BackgroundColor);
  type.Field("m_MaskImage", &Self::m_MaskImage);
  type.Field("OnTriggered", &Self::OnTriggered);
  type.Field("OnClicked", &Self::OnClicked);
  type.Field("OnDragBegan", &Self::OnDragBegan);
  type.Field("OnDragging", &Self::OnDragging);
  type.Field("OnDragEnd", &Self::OnDragEnd);
}

}  // namespace Engine

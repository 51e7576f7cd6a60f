/*
 * Lists the graphics under a screen point for the canvas beside the raycaster. Raycast checks that
 * the canvas can be seen at the point, then walks down from its sorting canvas and appends a hit
 * for each graphic that the canvas owns and the point touches. Filters run on the new hits at the
 * end. Enabling and disabling a raycaster keeps the shared list up to date.
 */
#include "runtime/toolkit/events/raycaster.h"

#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/canvas/canvas_node.h"
#include "runtime/toolkit/canvas/rect_utility.h"
#include "runtime/toolkit/graphics/graphic.h"

namespace Runtime {
namespace {

std::vector<Handle<Raycaster>>& EnabledRaycasters() { return Immortal<std::vector<Handle<Raycaster>>>(); }

// Goes down a sorting canvas in drawing order, and collects the hit graphics of one of the canvases in it.
struct Walk {
  // Passed by value, so what a node changes reaches its descendants but not its siblings. Only the
  // depth count runs on through the whole walk.
  struct Inherited {
    bool owned = false;
    bool maskedOut = false;
    CanvasGroup::Effect effect;
  };

  void Visit(const Transform& place, const CanvasNode& node, Inherited inherited) {
    ++hit.depth;
    // A nested canvas turns this off for its subtree, whose visited nodes still count in the
    // depth, so hits of canvases under one sorting canvas compare in drawing order.
    if (node.canvas) inherited.owned = node.canvas == &canvas;
    if (node.group) inherited.effect = node.group->Apply(inherited.effect);
    if (node.graphic && inherited.owned && inherited.effect.blocksRaycasts) Try(*node.graphic, inherited.maskedOut);
    // Comes after Try because a clip or mask hides what is below it, not its own graphic. The walk
    // goes on, since graphics that aren't maskable can still be hit.
    if ((node.clip || node.stencil) && !Contains(place)) inherited.maskedOut = true;

    for (const auto& child : place.Children()) {
      if (!child->GetGameObject()->IsActiveSelf()) continue;
      const CanvasNode childNode(*child->GetGameObject());
      if (!childNode.EndsWalk()) Visit(*child, childNode, inherited);
    }
  }

  bool Contains(const Transform& place) const {
    return RectUtility::ContainsScreenPoint(dynamic_cast<const RectTransform&>(place), point, hit.camera);
  }

  void Try(const Graphic& graphic, bool maskedOut) {
    const RectTransform& rect = *graphic.GetRectTransform();
    if (!graphic.IsRaycastTarget() || (maskedOut && graphic.IsMaskable()) || !Contains(rect)) return;
    hit.object = graphic.GetGameObject();
    hit.worldPosition = RectUtility::ScreenPointToWorldPoint(rect, point, hit.camera).value_or(Vector3());
    hits.push_back(hit);
  }

  const Canvas& canvas;
  Vector2 point;
  RaycastResult hit;
  std::vector<RaycastResult>& hits;
};

bool IsShownAt(const Canvas& sorting, Handle<Camera> camera, Vector2 point) {
  if (!sorting.IsActiveAndEnabled()) return false;
  if (!camera) return sorting.Mode() != CanvasMode::World;
  // One bit per layer: layer 5 is seen if the mask has the bit of value 32.
  const bool seen = (camera->CullingMask() >> sorting.GetGameObject()->Layer() & 1) != 0;
  return seen && camera->IsActiveAndEnabled() && camera->PixelArea().Contains(point);
}

bool IsFilteredOut(const RaycastResult& hit, Vector2 point) {
  bool valid = bool(hit.object);
  if (valid) {
    ForEachEnabled<IRaycastFilter>(*hit.object, [&](IRaycastFilter& filter) {
      // Once one filter refuses, the rest are not asked.
      valid = valid && filter.IsRaycastLocationValid(point, hit.camera);
    });
  }
  return !valid;
}

}  // namespace

const std::vector<Handle<Raycaster>>& Raycaster::All() { return EnabledRaycasters(); }

void Raycaster::OnEnable() { EnabledRaycasters().emplace_back(this); }

void Raycaster::OnDisable() { std::erase(EnabledRaycasters(), Handle<Raycaster>(this)); }

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits) {
  const Canvas* canvas = FindEnabled<Canvas>(*GetGameObject());
  if (!canvas) return;
  const Canvas& sorting = *canvas->SortingCanvas();
  const Handle<Camera> camera = canvas->EventCamera();
  if (!IsShownAt(sorting, camera, screenPoint)) return;

  const Vector3 root = canvas->RootCanvas()->GetTransform()->Position();
  // The serial fills the upper 32 bits of the depth and the walk counts in the lower: with serial
  // 3, the fifth node gets 3 * 2^32 + 5.
  const RaycastResult common{.raycaster = this,
                             .camera = camera,
                             .distance = camera ? camera->WorldToScreenPoint(root).z : 0,
                             .sortingLayer = sorting.SortingLayerId(),
                             .sortingOrder = sorting.SortingOrder(),
                             .depth = sorting.EnableSerial() << 32};
  // An index rather than an iterator, since the walk may reallocate the list. It also keeps
  // earlier hits out of the filtering.
  const auto earlier = std::ssize(hits);
  const Transform& top = *sorting.GetTransform();
  // Groups above the sorting canvas lie outside the walk, so their effect is brought in here.
  Walk{*canvas, screenPoint, common, hits}.Visit(top, CanvasNode(*top.GetGameObject()),
                                                 {.effect = CanvasGroup::EffectAt(top.Parent().Get())});
  // Only after the walk, since a filter may do anything.
  const auto filtered = [&](const RaycastResult& hit) { return IsFilteredOut(hit, screenPoint); };
  hits.erase(std::remove_if(hits.begin() + earlier, hits.end(), filtered), hits.end());
}

REFLECT(Raycaster, type) {}
REFLECT(GraphicRaycaster, type) { type.Requires<Canvas>(); }

}  // namespace Runtime

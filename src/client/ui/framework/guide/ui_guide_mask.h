#pragma once

#include <array>
#include <vector>

#include "runtime/core/callback.h"
#include "runtime/core/maths/color.h"
#include "runtime/core/maths/vector.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/routine.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {
class Image;
class Material;
class RectTransform;
}  // namespace Runtime

namespace Engine {

// The tutorial's overlay: the screen darkened but for up to three holes over targets (interface elements or objects of
// the scene), which open by shrinking onto them and follow the interface ones. Presses, clicks and drags that land in
// a hole pass through to what lies under it; the tutorial's script hears of them and of clicks elsewhere.
class UIGuideMask final : public Runtime::Behaviour,
                          public Runtime::IPointerDownHandler,
                          public Runtime::IPointerUpHandler,
                          public Runtime::IPointerClickHandler,
                          public Runtime::IBeginDragHandler,
                          public Runtime::IDragHandler,
                          public Runtime::IEndDragHandler {
 public:
  static constexpr int MAX_TARGETS = 3;

  // The target of a hole, and who receives in its place.
  void SetTarget(int index, Runtime::Handle<Runtime::Transform> target,
                 Runtime::Handle<Runtime::Component> forwardTarget = {});
  void SetTargets(const std::vector<Runtime::Handle<Runtime::Transform>>& targets);
  // Places the hole and opens it at once.
  void HighlightTarget(int index, Runtime::Handle<Runtime::Transform> target);
  void RefreshHighlight();
  void Show();
  // The targets stay.
  void Hide();
  void SetMaskAlpha(float alpha);
  void ResetMaskAlpha() { SetMaskAlpha(m_MaskAlpha); }
  void SetPrimaryTargetOnly(bool only) { m_PrimaryTargetOnly = only; }
  void SetLongPressOnly(bool only);
  void SetDragOnly(bool only);
  void SetInvokeEvents(bool invoke) { m_InvokeEvents = invoke; }
  void SetEnableDrag(bool enable) { m_DragEnable = enable; }
  void SetEnableLongPress(bool enable) { m_EnableLongPress = enable; }

  void OnPointerDown(Runtime::PointerEventData& event) override;
  void OnPointerUp(Runtime::PointerEventData& event) override;
  void OnPointerClick(Runtime::PointerEventData& event) override;
  void OnBeginDrag(Runtime::PointerEventData& event) override;
  void OnDrag(Runtime::PointerEventData& event) override;
  void OnEndDrag(Runtime::PointerEventData& event) override;

  float m_AnimDuration = 0.5f;
  Runtime::Color m_BackgroundColor{0, 0, 0, 0.6f};
  Runtime::Handle<Runtime::Image> m_MaskImage;
  Runtime::Action OnTriggered;
  Runtime::Action OnClicked;
  Runtime::Action OnDragBegan;
  Runtime::Action OnDragging;
  Runtime::Action OnDragEnd;

 private:
  REFLECTED(UIGuideMask);
  using Corners = std::array<Runtime::Vector3, 4>;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void PadLists();
  bool HasAnyTarget() const;
  void Highlight(int index, Runtime::Handle<Runtime::Transform> target);
  void ForgetForwarder(int index, const Runtime::Handle<Runtime::Transform>& next);
  void StopOpening(int index);
  void CollapseHighlights();
  void PlaceUITarget(int index, const Runtime::RectTransform& target);
  bool PlaceSceneObject(int index, const Runtime::Transform& target);
  void PlaceFromCorners(int index);
  // Whether the hole moved, in which case it is placed again.
  bool Track(int index);
  void RefreshShader();
  static Runtime::Routine Open(Runtime::Handle<UIGuideMask> mask, int index);

  int HitHole(Runtime::Vector2 screenPosition) const;
  Runtime::Handle<Runtime::Component> ReceiverOf(const Runtime::Handle<Runtime::Transform>& target) const;
  Runtime::Handle<Runtime::Component> DragReceiverOf(const Runtime::Handle<Runtime::Transform>& target,
                                                     Runtime::Vector2 screenPosition) const;

  std::vector<Runtime::Handle<Runtime::Transform>> m_Targets;
  std::vector<Runtime::Handle<Runtime::RectTransform>> m_HighlightRects;
  float m_HighlightScale = 1.2f;
  float m_CornerSize = 0.3f;
  float m_Feature = 0.02f;
  Runtime::Handle<Runtime::Material> m_MaskMaterial;
  std::vector<Corners> m_TargetCorners;
  std::vector<Runtime::Handle<Runtime::Transform>> m_LastTargets;
  std::vector<bool> m_IsAnimating;
  std::vector<Runtime::RoutineHandle> m_AnimationRoutines;
  bool m_Entered = false;
  float m_MaskAlpha = 0.8f;
  bool m_LongPressOnly = false;
  bool m_DragOnly = false;
  bool m_InvokeEvents = true;
  bool m_DragEnable = false;
  bool m_EnableLongPress = false;
  Runtime::Handle<Runtime::Component> m_DraggingTarget;
  Runtime::Handle<Runtime::Component> m_InteractingTarget;
  bool m_PrimaryTargetOnly = false;
};

}  // namespace Engine

/*
 * Answers what lies under a screen position, in two separate ways. BaseTouchDelegate casts through
 * the event system and counts the interface hits, while TouchDetector casts a ray from the main
 * camera and picks the best touchable among the colliders hit. Both reuse shared buffers between
 * calls, so a result has to be read before the next query of its kind.
 */
#include "client/services/touch/touch_delegate.h"

#include <array>

#include "client/services/cameras/camera_manager.h"
#include "client/services/touch/touchable.h"
#include "runtime/core/scoped.h"
#include "runtime/input/input.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/render/colliders/raycast.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/events/raycaster.h"

namespace Engine {

using namespace Runtime;

namespace {

struct UITest {
  std::vector<RaycastResult> results;
  std::shared_ptr<PointerEventData> eventData;
};

UITest& SharedUITest() { return Immortal<UITest>(); }

// Only graphic raycasters count, and only active objects on the interface layer. An element tagged
// TAG_IGNORE_TOUCH lets touches through to the scene.
bool CountsAsUI(const RaycastResult& hit) {
  return hit.raycaster.As<GraphicRaycaster>() && hit.object && hit.object->IsActiveSelf() &&
         hit.object->Tag() != BaseTouchDelegate::TAG_IGNORE_TOUCH && hit.object->Layer() == Layers::kUI;
}

struct HitBuffers {
  std::array<RaycastHit, TouchDetector::kHitBufferSize> hits;
  std::array<RaycastHit, TouchDetector::kHitBufferSize> hits2D;
};

HitBuffers& SharedHitBuffers() { return Immortal<HitBuffers>(); }

// All layers but the air wall's: were that layer 8, only bit 8 would be cleared. An unknown layer
// name gives a negative index, which cannot be shifted by, so nothing is left out then.
int HitObjectLayerMask() {
  const int airWall = Layers::FromName(TouchDetector::AirWallLayer);
  return airWall < 0 ? ~0 : ~(1 << airWall);
}

// A touchable that is not a Behaviour counts as disabled.
bool IsEnabledBehaviour(Handle<ITouchable> touchable) {
  const auto behaviour = touchable.As<Behaviour>();
  return behaviour && behaviour->IsActiveAndEnabled();
}

// What a hit collider's object stands for: its own touchable or one below it, or else, when there is none or it has
// switched its touches off, one above it.
Handle<ITouchable> TouchableOf(const GameObject& object) {
  auto touchable = object.GetComponentInChildren<ITouchable>();
  const auto draggable = touchable.As<LongPressDraggable>();
  if (!touchable || (draggable && !draggable->TouchEnabled())) touchable = object.GetComponentInParent<ITouchable>();
  // When the chosen touchable is disabled, no other is looked for, and the hit counts for nothing.
  return IsEnabledBehaviour(touchable) ? touchable : nullptr;
}

}  // namespace

bool BaseTouchDelegate::IsPointerOverUI() {
  const Vector2 pointer = Input::PointerPosition();
  return CountOfPointerOverUI(pointer.x, pointer.y) > 0;
}

bool BaseTouchDelegate::IsPointerOverUI(Vector2 position) { return CountOfPointerOverUI(position.x, position.y) > 0; }

int BaseTouchDelegate::CountOfPointerOverUI(float x, float y) {
  const auto system = EventSystem::Current();
  // Without an event system no position counts as being over the interface.
  if (!system) return 0;
  UITest& test = SharedUITest();
  if (!test.eventData) test.eventData = PointerEventData::Create();
  // The event data is shared by all tests, so it is reset before the new position goes in.
  test.eventData->Reset();
  test.eventData->position = test.eventData->pressPosition = {x, y};
  system->RaycastAll(*test.eventData, test.results);
  return static_cast<int>(std::ranges::count_if(test.results, CountsAsUI));
}

Handle<ITouchable> TouchDetector::GetHitTouchable(Vector3 position, bool use2D) {
  const auto camera = CameraManager::Instance()->GetMainCamera();
  if (!camera) return nullptr;
  const Ray ray = camera->ScreenPointToRay(position);
  HitBuffers& buffers = SharedHitBuffers();
  // The 2D cast uses only x and y of the ray. Either way the buffer bounds the result, so at most
  // kHitBufferSize hits are compared.
  const std::span<RaycastHit> hits = use2D
                                         ? Raycast2D({{ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y}},
                                                     buffers.hits2D, Maths::Infinity, HitObjectLayerMask())
                                         : Raycast(ray, buffers.hits, Maths::Infinity, HitObjectLayerMask());

  Handle<ITouchable> best;
  // Starts below 0, so that a touchable of priority 0 can win; one below -1 never does.
  int bestPriority = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (const RaycastHit& hit : hits) {
    if (!hit.collider) continue;
    const auto touchable = TouchableOf(*hit.collider->GetGameObject());
    if (!touchable) continue;
    const int priority = touchable->GetPriority();
    // Priority comes before distance: priority 1 at distance 30 beats priority 0 at 5, but loses
    // to another of priority 1 at 12. On a full tie the earlier hit stays.
    if (priority > bestPriority || (priority == bestPriority && hit.distance < bestDistance)) {
      best = touchable;
      bestPriority = priority;
      bestDistance = hit.distance;
    }
  }
  return best;
}

REFLECT(ITouchDelegate, type) {
  type.Method("IsPointerOverUI", Overloaded<>(&ITouchDelegate::IsPointerOverUI));
  type.Method("IsPointerOverUI", Overloaded<Vector2>(&ITouchDelegate::IsPointerOverUI));
}

REFLECT(BaseTouchDelegate, type) {
  type.Constructor<>();
  type.Static("CountOfPointerOverUI", &BaseTouchDelegate::CountOfPointerOverUI);
}

REFLECT(TouchDetector, type) {
  type.Static("GetHitTouchable", [](Vector3 position, bool use2D) {
    // Scripts get the result as a Behaviour. The cast loses nothing, since TouchableOf lets only
    // behaviours through.
    return TouchDetector::GetHitTouchable(position, use2D).As<Behaviour>();
  });
}

}  // namespace Engine

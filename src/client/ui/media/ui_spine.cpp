/*
 * Drives one skeleton entity from request to release. Load asks the entity component to show it
 * under a fresh id, and the show event, or OnEnable if the widget was disabled meanwhile, leads to
 * TakeShown, which parents, places and starts it. m_EntityId ties a report to the current load,
 * while m_AbandonedEntityId remembers a load that was let go, so that its late arrival can be
 * hidden. Play and SetScale act at once when m_Spine is set and otherwise queue in
 * m_PendingActions. Recycle resets this state and runs before a new load and on destruction.
 */
#include "client/ui/media/ui_spine.h"

#include "client/shell/component_manager.h"
#include "client/shell/default_id_issuer.h"
#include "client/ui/framework/binding/widget_type.h"
#include "client/ui/media/spine_entity.h"
#include "framework/base/log.h"
#include "framework/entities/entity_component.h"
#include "framework/events/event_component.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

// The component is looked up on first use and kept in a static that the widgets share. While the
// handle tests empty the lookup is repeated, so callers check the result.
Handle<Framework::EntityComponent> UISpine::EntityMgr() {
  if (!s_EntityMgr) s_EntityMgr = ComponentManager::GetComponent<Framework::EntityComponent>();
  return s_EntityMgr;
}

Handle<Framework::EventComponent> UISpine::EventMgr() {
  if (!s_EventMgr) s_EventMgr = ComponentManager::GetEventComponent();
  return s_EventMgr;
}

void UISpine::Awake() { m_RectTansform = GetRectTransform(); }

// A show that was reported while it was disabled is taken now.
void UISpine::OnEnable() {
  if (const auto events = EventMgr()) events->Subscribe(this, &UISpine::OnShowEntitySuccess);
  const auto entities = EntityMgr();
  // The !m_Spine test keeps a skeleton that was already taken from being set up again when the
  // widget is merely switched off and on.
  if (m_EntityId > 0 && !m_Spine && entities && entities->HasEntity(m_EntityId)) {
    TakeShown(entities->GetEntity(m_EntityId));
  }
}

void UISpine::OnDisable() {
  if (const auto events = EventMgr(); events && events->Check(this, &UISpine::OnShowEntitySuccess)) {
    events->Unsubscribe(this, &UISpine::OnShowEntitySuccess);
  }
  // Only the queued operations are dropped here. The id and the load callback stay, so OnEnable
  // can still finish the load.
  m_PendingActions.clear();
}

void UISpine::OnDestroy() { Recycle(); }

void UISpine::Load(const std::string& path, Action onLoadSucc) {
  const auto entities = EntityMgr();
  // The shortcut needs the same path, a current id and an entity that the component already has.
  // Otherwise the load starts over under a new id.
  if (path == m_Path && m_EntityId > 0 && entities && entities->HasEntity(m_EntityId)) {
    if (onLoadSucc) onLoadSucc();
    return;
  }
  // Recycle wipes the id, path, callback and queue, so the new values are stored after it.
  // Operations queued before Load are dropped with them.
  Recycle();
  if (!entities) throw Error("UISpine: there is no entity component to show '{}'", path);
  const int id = DefaultIdIssuer::GetNewId();
  entities->ShowEntity<SpineEntity>(id, path, SpineEntityGroup);
  // These are set once ShowEntity has returned. If it throws, the widget is left without a load,
  // as Recycle left it.
  m_EntityId = id;
  m_Path = path;
  m_OnLoadSucc = std::move(onLoadSucc);
}

void UISpine::OnShowEntitySuccess(const Framework::ShowEntitySuccessEventArgs& shown) {
  const int id = shown.entityId;
  if (id != m_EntityId) {
    // Example: Load gives id 7, and a second Load gives id 8 before 7 is shown. Recycle has put 7
    // into m_AbandonedEntityId, so the report for 7 hides that entity here, and the report for 8
    // goes on to TakeShown.
    if (m_AbandonedEntityId > 0 && m_AbandonedEntityId == id) {
      m_AbandonedEntityId = 0;
      ReleaseOrphan(shown.entity);
    }
    return;
  }
  TakeShown(shown.entity);
}

// A logic of another kind leaves the widget loading, with its pending operations and callback kept.
void UISpine::TakeShown(Handle<Framework::Entity> entity) {
  m_AbandonedEntityId = 0;
  m_IsPlaying = false;
  m_Spine = entity ? entity->Logic().As<SpineEntity>() : nullptr;
  if (!m_Spine) return;
  // The local handle outlives a Recycle called from a queued operation or the callback, which sets
  // m_Spine to null. Recycle also empties the queue, and that ends the loop below.
  const Handle<SpineEntity> spine = m_Spine;
  spine->GetTransform()->SetParent(GetTransform(), false);
  // Scaling comes before Align, because Align multiplies its offset by the local scale.
  if (m_AutoScaleToFit) AutoScale();
  Align();
  while (!m_PendingActions.empty()) {
    // The operation is moved out and popped before it runs, so it may itself add to the queue or
    // clear it.
    const PendingAction action = std::move(m_PendingActions.front());
    m_PendingActions.pop_front();
    action(spine);
  }
  // Runs on a copy, since the callback may call Load or Recycle, and both overwrite m_OnLoadSucc.
  if (const Action loaded = m_OnLoadSucc) loaded();
}

void UISpine::AutoScale() {
  const Vector2 size = m_Spine->GetSize();
  if (!m_RectTansform || size.x <= 0 || size.y <= 0) return;
  const Vector2 room = m_RectTansform->Size();
  // The smaller ratio keeps the proportions and fits both sides: a 200 by 400 skeleton in a 100 by
  // 100 widget gets min(0.5, 0.25) = 0.25 and shows as 50 by 100. A size of zero or less was
  // turned away above, which also avoids the division.
  const float scale = std::min(room.x / size.x, room.y / size.y);
  m_Spine->GetTransform()->SetLocalScale({scale, scale, 1});
}

// The skeleton's rectangle is centred on the widget's origin.
void UISpine::Align() {
  const Handle<Transform> place = m_Spine->GetTransform();
  const Handle<RectTransform> rect = m_Spine->RectTransform();
  if (!m_AutoAlign || !rect) return place->SetLocalPosition({});
  const Vector2 size = rect->Size();
  const Vector2 pivot = rect->Pivot();
  const Vector3 scale = place->LocalScale();
  // Example: size 200 by 400, pivot (0.5, 0), scale 0.25. The x offset is 0, and y is 0.25 * 0.5 *
  // -400 = -50, so the bottom pivot sits 50 below the origin and the middle lies on it.
  place->SetLocalPosition({scale.x * (0.5f - pivot.x) * -size.x, scale.y * (0.5f - pivot.y) * -size.y, 0});
  place->SetLocalRotation({});
}

// The callback's own step runs first, so that a one-shot started by the caller's callback counts as playing.
void UISpine::Play(const std::string& animName, bool loop, bool forceReplay, Action onComplete) {
  Action completed = onComplete;
  // Looping animations leave m_IsPlaying alone, so the auto idle keeps counting while one runs.
  if (!loop) {
    m_AutoPlayAccumulation = 0;
    m_IsPlaying = true;
    completed = {this, [this, onComplete] {
                   m_IsPlaying = false;
                   m_AutoPlayAccumulation = 0;
                   onComplete();
                 }};
  }
  if (m_Spine) return m_Spine->Play(animName, loop, forceReplay, completed);
  // The lambda holds its own copy of the name, because the caller's string may be gone when the
  // queue runs.
  m_PendingActions.push_back({this, [animName, loop, forceReplay, completed](Handle<SpineEntity> spine) {
                                if (spine) spine->Play(animName, loop, forceReplay, completed);
                              }});
}

void UISpine::SetScale(Vector3 scale) {
  if (m_Spine) return m_Spine->GetTransform()->SetLocalScale(scale);
  // Queued operations run after the automatic fit in TakeShown, so this scale replaces the fitted
  // one.
  m_PendingActions.push_back({this, [scale](Handle<SpineEntity> spine) {
                                if (spine) spine->GetTransform()->SetLocalScale(scale);
                              }});
}

void UISpine::SetAutoPlayIdleSp(bool needPlay, float interval) {
  m_AutoPlayIdleSp = needPlay;
  m_AutoPlayInterval = interval;
}

void UISpine::Update() {
  // Written as !(x > 0) so that a NaN interval also turns the auto idle off, as zero and negative
  // ones do.
  if (!m_AutoPlayIdleSp || m_IsPlaying || !(m_AutoPlayInterval > 0)) return;
  m_AutoPlayAccumulation += Time::Delta();
  if (m_AutoPlayAccumulation <= m_AutoPlayInterval) return;
  // With an interval of 5 this is reached once more than 5 seconds have added up. Play zeroes the
  // sum and sets m_IsPlaying, which halts the counting until the one-shot completes. The looping
  // "idle_usual" does not set the flag, so the next interval starts then.
  Play("idle_special", false, true, {this, [this] { Play("idle_usual", true, false); }});
}

void UISpine::Recycle() {
  m_AutoPlayAccumulation = 0;
  m_IsPlaying = false;
  // The id and handle are copied before the fields are cleared, because the steps below still need
  // them.
  const int id = m_EntityId;
  const Handle<SpineEntity> shown = m_Spine;
  m_EntityId = 0;
  m_AbandonedEntityId = id > 0 ? id : 0;
  m_Spine = nullptr;
  m_Path.clear();
  m_OnLoadSucc = nullptr;
  m_PendingActions.clear();
  if (id <= 0) return;

  const auto entities = EntityMgr();
  if (!entities) return;
  // Out of the form first, so that the skeleton outlives it.
  const Handle<Framework::EntityGroup> group = entities->GetEntityGroup(SpineEntityGroup);
  const Handle<Transform> root = group ? group->GetTransform() : nullptr;
  Handle<Transform> moved = shown ? shown->GetTransform() : nullptr;
  // Covers an entity that was shown but not yet taken, for example while the widget was disabled.
  if (!shown && entities->HasEntity(id)) moved = entities->GetEntity(id)->GetTransform();
  if (root && moved) moved->SetParent(root, false);
  try {
    if (entities->IsLoadingEntity(id) || entities->HasEntity(id)) entities->HideEntity(id);
  } catch (const std::exception& error) {
    Log::Warning("UISpine HideEntity failed for entity {}: {}", id, error.what());
  }
}

void UISpine::ReleaseOrphan(Handle<Framework::Entity> entity) {
  if (!entity || !entity->Logic().As<SpineEntity>()) return;
  const auto entities = EntityMgr();
  if (!entities) return;
  // Read before the hide, so that the warning need not touch the entity afterwards.
  const int id = entity->EntityId();
  try {
    entities->HideEntity(*entity);
  } catch (const std::exception& error) {
    Log::Warning("UISpine orphan HideEntity failed for entity {}: {}", id, error.what());
  }
}

ZUVI_WIDGET_KIND(UIWidgetType::Spine, UISpine)

REFLECT(UISpine, type) {
  type.Saved("m_AutoScaleToFit", &UISpine::m_AutoScaleToFit);
  type.Saved("m_AutoAlign", &UISpine::m_AutoAlign);
  // The defaults in this block repeat those of the header's declarations and must change along
  // with them.
  type.Method("Load", &UISpine::Load, Defaults(nullptr));
  type.Method("Play", &UISpine::Play, Defaults(false, false, nullptr));
  type.Method("SetScale", &UISpine::SetScale);
  type.Method("SetAutoPlayIdleSp", &UISpine::SetAutoPlayIdleSp, Defaults(0.f));
  type.Method("Recycle", &UISpine::Recycle);
}

}  // namespace Engine

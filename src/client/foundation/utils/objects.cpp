/*
 * Gives scripts and native code null-tolerant operations on scene objects, and replays pointer
 * events on interface elements. A Target is first resolved to its game object, and from there to
 * its transform or components, so a failed lookup passes on as null and the operation does
 * nothing. The Invoke functions share one path: choose the receiving object, prepare the shared
 * event record, run the handlers, then clear the selection where the event ends an interaction.
 * The registration at the end exposes all this under the same script type as the numeric and path
 * helpers.
 */
#include "client/foundation/utils/objects.h"

#include "client/foundation/kiln_extensions.h"
#include "client/services/touch/draggable.h"
#include "client/services/touch/long_pressable.h"
#include "client/services/touch/touchable.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/events/event_system.h"

namespace Engine::Utils {

using namespace Runtime;

// A component answers with its owner; anything else is tried as a game object, which gives null
// for other kinds. The functions below lean on this null instead of checking the kind themselves.
Handle<GameObject> GetGameObject(Target object) {
  const auto component = object.As<Component>();
  return component ? component->GetGameObject() : object.As<GameObject>();
}

Handle<Transform> GetTransform(Target object) {
  const auto owner = GetGameObject(object);
  return owner ? owner->GetTransform() : nullptr;
}

Handle<GameObject> FindChild(Target object, std::string_view childName) {
  const auto transform = GetTransform(object);
  return transform ? GetGameObject(transform->Find(childName)) : nullptr;
}

// Null both when the path leads nowhere and when the child lacks the component.
Target FindChild(Target object, std::string_view childName, const Type& componentType) {
  const auto child = FindChild(object, childName);
  return child ? child->FindComponent(componentType) : nullptr;
}

void SetActive(Target object, bool active) {
  if (const auto owner = GetGameObject(object)) owner->SetActive(active);
}

void SetLocalScale(Target object, Vector3 scale) {
  if (const auto transform = GetTransform(object)) transform->SetLocalScale(scale);
}

void SetLocalPosition(Target object, Vector3 position) {
  if (const auto transform = GetTransform(object)) transform->SetLocalPosition(position);
}

void SetLocalPositionY(Target object, float y) {
  if (const auto transform = GetTransform(object)) {
    // The position is set as a whole, so x and z are read back to keep them.
    transform->SetLocalPosition({transform->LocalPosition().x, y, transform->LocalPosition().z});
  }
}

void SetLayer(Target object, int layer, bool includeChildren) {
  if (const auto owner = GetGameObject(object)) {
    includeChildren ? KilnExtensions::SetLayerRecursive(*owner, layer) : owner->SetLayer(layer);
  }
}

// The name is resolved to a layer number before the target is looked at.
void SetLayer(Target object, std::string_view layerName, bool includeChildren) {
  SetLayer(object, Layers::FromName(layerName), includeChildren);
}

// Resets to scale one, with zero position and angles, unless reset is false.
Handle<GameObject> AddChild(Target parent, Target child, bool reset) {
  return AddChild(parent, child, Vector3::One(), {}, {}, reset);
}

Handle<GameObject> AddChild(Target parent, Target child, Vector3 scale, Vector3 position, Vector3 angles, bool reset) {
  const auto owner = GetGameObject(parent);
  const auto added = GetGameObject(child);
  // Without a parent the child is answered untouched, so a result that is not null does not prove
  // it was attached.
  if (!owner || !added) return added;

  added->SetLayer(owner->Layer());
  added->GetTransform()->SetParent(owner->GetTransform());
  // Local values are relative to the parent, so they are written after SetParent. The transform is
  // looked up again, and a child that is gone by then is skipped. Without reset, the child keeps
  // what SetParent left it.
  if (const auto transform = GetTransform(added); transform && reset) {
    transform->SetLocalScale(scale);
    transform->SetLocalPosition(position);
    transform->SetLocalEulerAngles(angles);
  }
  return added;
}

// Shared by the three functions below. A null object gives a null component, and one that has the
// component already gets no second.
template <class T>
Handle<T> AddTouchComponent(Handle<GameObject> object) {
  return object ? KilnExtensions::AddMissingComponent<T>(*object) : nullptr;
}

Handle<LongPressable> AddLongPressable(Handle<GameObject> object) { return AddTouchComponent<LongPressable>(object); }
Handle<Draggable> AddDraggable(Handle<GameObject> object) { return AddTouchComponent<Draggable>(object); }
Handle<LongPressDraggable> AddLongPressDraggable(Handle<GameObject> object) {
  return AddTouchComponent<LongPressDraggable>(object);
}

namespace {

using enum PointerEventKind;

// These kinds decide where a press, release, click, enter or exit can land. A new interactive
// component must be added here to receive them.
bool IsInteractive(const GameObject& object) {
  return object.GetComponent<Button>() || object.GetComponent<LongPressable>() || object.GetComponent<Draggable>();
}

// The last drawn first, so the deepest interactive object that lies on top wins, and the element itself comes last.
Handle<GameObject> FindTopmostInteractiveComponent(Handle<Transform> transform, bool includeInactive) {
  if (!transform) return nullptr;
  const auto object = transform->GetGameObject();
  // An inactive object hides its whole branch from the search.
  if (!includeInactive && !object->IsActiveInHierarchy()) return nullptr;
  const auto children = transform->Children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    // The first hit ends the search, so a button inside a later sibling wins over one in an
    // earlier sibling, and over their common parent.
    if (const auto found = FindTopmostInteractiveComponent(*child, includeInactive)) return found;
  }
  return IsInteractive(*object) ? object : nullptr;
}

// The element itself also when it is inactive.
Handle<GameObject> InteractiveTarget(Handle<Component> target) {
  // The search skips inactive objects, so an inactive button finds nothing here and is picked by
  // the check below instead.
  if (const auto found = FindTopmostInteractiveComponent(target->GetTransform(), false)) return found;
  const auto own = target->GetGameObject();
  return IsInteractive(*own) ? own : nullptr;
}

// With no Draggable beneath it, the element's own object receives the drag, whatever handlers it
// has.
Handle<GameObject> DragTarget(Handle<Component> target) {
  const auto draggable = target->GetGameObject()->GetComponentInChildren<Draggable>();
  return draggable ? draggable->GetGameObject() : target->GetGameObject();
}

// Whatever earlier handlers left in it stays, but for the position and the used mark.
PointerEventData* GetPointerEventData(Vector2 position) {
  // No event system means no record, and Invoke then stops before it reaches a handler.
  if (!EventSystem::Current()) return nullptr;
  // Made on first use and kept for the process. An event replayed from within a handler therefore
  // overwrites the position that the outer handler sees.
  auto& s_PointerEventData = Immortal<std::shared_ptr<PointerEventData>>();
  if (!s_PointerEventData) s_PointerEventData = PointerEventData::Create();
  s_PointerEventData->Reset();
  s_PointerEventData->position = position;
  return s_PointerEventData.get();
}

void Invoke(Handle<Component> target, Vector2 position, PointerEventKind kind) {
  if (!target) return;
  const bool drags = kind == BeginDrag || kind == PointerEventKind::Drag || kind == EndDrag;
  // Drags skip the interactive search, so they can land on a different object than the press
  // before them.
  const auto object = drags ? DragTarget(target) : InteractiveTarget(target);
  PointerEventData* event = GetPointerEventData(position);
  if (!event) return;
  // Null when nothing interactive was found; the selection is still cleared below.
  if (object) EventSystem::Execute(object, kind, *event);
  if (kind == PointerClick || kind == PointerUp || kind == PointerExit) {
    // The event system is asked for again, since a handler may have removed or replaced it.
    if (const auto system = EventSystem::Current()) system->SetSelectedObject(nullptr);
  }
}

}  // namespace

void InvokeClick(Handle<Component> target, Vector2 position) { Invoke(target, position, PointerClick); }
void InvokeDown(Handle<Component> target, Vector2 position) { Invoke(target, position, PointerDown); }
void InvokeUp(Handle<Component> target, Vector2 position) { Invoke(target, position, PointerUp); }
void InvokeEnter(Handle<Component> target, Vector2 position) { Invoke(target, position, PointerEnter); }
void InvokeExit(Handle<Component> target, Vector2 position) { Invoke(target, position, PointerExit); }
void InvokeBeginDrag(Handle<Component> target, Vector2 position) { Invoke(target, position, BeginDrag); }
void InvokeDrag(Handle<Component> target, Vector2 position) { Invoke(target, position, PointerEventKind::Drag); }
void InvokeEndDrag(Handle<Component> target, Vector2 position) { Invoke(target, position, EndDrag); }

REFLECT_STATICS("Engine.Utils", type) {
  type.Static("IsObjectNull", &IsObjectNull);
  type.Static("GetGameObject", &GetGameObject);
  type.Static("GetTransform", &GetTransform);
  // FindChild is overloaded and also a template, so lambdas fix the form that scripts call.
  // Without a name it answers the object itself.
  type.Static("FindChild", [](Target object, std::string_view name) { return FindChild(object, name); }, Defaults(""));
  type.Static("FindChild",
              [](Target object, std::string_view name, const Type& wanted) { return FindChild(object, name, wanted); });
  type.Static("SetActive", &SetActive);
  type.Static("SetLocalScale", &SetLocalScale);
  // One number scales evenly: 2 becomes (2, 2, 2).
  type.Static("SetLocalScale", [](Target object, float scale) { SetLocalScale(object, Vector3::One() * scale); });
  type.Static("SetLocalScale", [](Target object, float x, float y, float z) { SetLocalScale(object, {x, y, z}); });
  type.Static("SetLocalPosition", &SetLocalPosition);
  type.Static("SetLocalPosition",
              [](Target object, float x, float y, float z) { SetLocalPosition(object, {x, y, z}); });
  type.Static("SetLocalPositionY", &SetLocalPositionY);
  type.Static("SetLayer", Overloaded<Target, int, bool>(&SetLayer));
  type.Static("SetLayer", Overloaded<Target, std::string_view, bool>(&SetLayer));
  // Both forms reset the child's local placement unless the script passes false.
  type.Static("AddChild", Overloaded<Target, Target, bool>(&AddChild), Defaults(true));
  type.Static("AddChild", Overloaded<Target, Target, Vector3, Vector3, Vector3, bool>(&AddChild), Defaults(true));
  type.Static("DestroyObjectImmediate", &DestroyObjectImmediate);
  type.Static("AddLongPressable", &AddLongPressable);
  type.Static("AddDraggable", &AddDraggable);
  type.Static("AddLongPressDraggable", &AddLongPressDraggable);
  type.Static("InvokeClick", &InvokeClick);
  type.Static("InvokeDown", &InvokeDown);
  type.Static("InvokeUp", &InvokeUp);
  type.Static("InvokeEnter", &InvokeEnter);
  type.Static("InvokeExit", &InvokeExit);
  type.Static("InvokeBeginDrag", &InvokeBeginDrag);
  type.Static("InvokeDrag", &InvokeDrag);
  type.Static("InvokeEndDrag", &InvokeEndDrag);

  // For scripts that were written with an editor in mind, which the client is not.
  for (const char* name : {"IsEditor", "IsDevBuild"}) type.Static(name, [] { return false; });
  // They take the raw argument list, so a call with any arguments is accepted and does nothing.
  for (const char* name : {"SetDirty", "RegisterFullObjectHierarchyUndo", "RegisterCreatedObjectUndo", "RecordObject",
                           "RecordObjects", "PingObject"}) {
    type.Static(name, [](const Values&) {});
  }
}

}  // namespace Engine::Utils

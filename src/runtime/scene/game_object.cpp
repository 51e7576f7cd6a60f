/*
 * Builds scene objects, keeps their activity flags, searches their components and takes them
 * apart. A new object is given its transform first, then its parent, and only then its activity,
 * because the flags derive from the parent and the hooks expect a finished object. A change of
 * activity first spreads through the subtree as flags, while the behaviours it touches are
 * collected, and then each of those is told to follow. Components enter through Attach and Link
 * and leave through Component::Unlink, with the transform kept at the front of the list.
 */
#include "runtime/scene/game_object.h"

#include <algorithm>

#include "runtime/core/console.h"
#include "runtime/core/list_pool.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/template.h"

namespace Runtime {
namespace {

// Walks every live object of whatever class, so the cost grows with all that exists, not with the
// active objects. The first match in that order wins.
template <class Predicate>
Handle<GameObject> FindActive(Predicate wanted) {
  for (const auto& object : Object::AllLive()) {
    const auto candidate = object.As<GameObject>();
    if (candidate && candidate->IsActiveInHierarchy() && wanted(*candidate)) return candidate;
  }
  return nullptr;
}

// Six fixed entries fill layers 0 to 5, so the first name in the setting becomes layer 6 and the
// third layer 8. The resize pads with empty names up to 32 and cuts off whatever goes beyond. The
// list is built again on each call.
std::vector<std::string> LayerNames() {
  std::vector<std::string> names = {"Default", "", "", "", "", "UI"};
  std::ranges::move(AppSettings::List("layers"), std::back_inserter(names));
  names.resize(Layers::kCount);
  return names;
}

}  // namespace

Handle<GameObject> GameObject::Make(std::string name, Handle<Transform> parent) {
  return MakeWith(TypeOf<Transform>(), std::move(name), parent);
}

Handle<GameObject> GameObject::MakeRect(std::string name, Handle<Transform> parent) {
  return MakeWith(TypeOf<RectTransform>(), std::move(name), parent);
}

Handle<GameObject> GameObject::MakeWith(const Type& transform, std::string name, Handle<Transform> parent) {
  const Handle<GameObject> object = Create<GameObject>(Passkey(), std::move(name));
  // Linked before anything else, since Link takes the first component for the transform and the
  // steps below use it.
  object->Link(*CreateComponent(transform));
  if (parent) {
    object->m_Layer = parent->GetGameObject()->m_Layer;
    object->m_Transform->SetParent(parent, false);
  }
  // The object was made with its hierarchy flag false. This turns it on if the parent is active,
  // or at once for a root.
  object->UpdateActivity();
  return object;
}

// For "/Menu/Panel/Title" the first step is "Menu", which must be a root because of the leading
// slash, and "Panel/Title" is left to the transform's own Find. Without the slash, "Menu" may sit
// at any depth.
Handle<GameObject> GameObject::Find(std::string_view path) {
  const bool fromRoot = path.starts_with('/');
  path.remove_prefix(fromRoot);
  const size_t slash = path.find('/');
  Handle<Transform> found;
  // FindActive would return the first step of the path, so the last one is passed out through
  // `found`. If the rest of the path is missing or inactive below one candidate, the search goes
  // on with the next object of that name.
  FindActive([&](const GameObject& first) {
    if (first.Name() != path.substr(0, slash) || (fromRoot && first.m_Transform->Parent())) return false;
    const auto last = slash == path.npos ? first.m_Transform : first.m_Transform->Find(path.substr(slash + 1));
    if (last && last->GetGameObject()->IsActiveInHierarchy()) found = last;
    return bool(found);
  });
  return found ? found->GetGameObject() : nullptr;
}

Handle<GameObject> GameObject::FindWithTag(std::string_view tag) {
  return FindActive([tag](const GameObject& object) { return object.m_Tag == tag; });
}

Handle<RectTransform> GameObject::GetRectTransform() const { return m_Transform.As<RectTransform>(); }

void GameObject::SetActive(bool active) {
  // Setting the same value again runs no hooks and does not notify the parent.
  if (std::exchange(m_ActiveSelf, active) == active) return;
  UpdateActivity();
  NotifyParentOfExtent();
}

// Only the root carries the flag, so an object deep inside a template has to ask upwards.
bool GameObject::IsTemplate() const { return m_Transform->Root()->GetGameObject()->m_IsTemplateRoot; }

void GameObject::SetLayer(int layer) {
  // A number out of range is logged and the old layer stays.
  if (layer < 0 || layer >= Layers::kCount) return Console::Error(fmt::format("There is no layer {}.", layer));
  m_Layer = layer;
  m_Transform->NoteChange();
}

// ---- Activity ----

// Every flag of the subtree is right before the first hook runs.
void GameObject::UpdateActivity() {
  // Until Link has run there is no transform, and so no parent or children to derive activity
  // from.
  if (!m_Transform) return;
  const auto parent = m_Transform->Parent();
  PooledList<Handle<Behaviour>> affected;
  // A root counts as having an active parent, except a template's root, which thereby keeps its
  // whole subtree inactive.
  SpreadActivity(parent ? parent->GetGameObject()->m_ActiveInHierarchy : !m_IsTemplateRoot, *affected);
  for (const auto& behaviour : *affected) {
    // An earlier hook may have destroyed this one, which turns its handle false. One that was
    // merely switched back finds its present state in FollowActivity.
    if (behaviour) behaviour->FollowActivity();
  }
}

void GameObject::SpreadActivity(bool parentIsActive, std::vector<Handle<Behaviour>>& affected) {
  const bool active = parentIsActive && m_ActiveSelf;
  // Where the result stays the same, everything below is right already and is skipped. When a
  // parent is activated, a child whose own flag is off stays false, and its subtree is not
  // visited.
  if (std::exchange(m_ActiveInHierarchy, active) == active) return;
  m_Transform->NoteChange();
  for (const auto& component : m_Components) {
    if (component == m_Transform) continue;
    if (const auto behaviour = component.As<Behaviour>()) affected.push_back(behaviour);
  }
  for (const auto& child : m_Transform->Children()) child->GetGameObject()->SpreadActivity(active, affected);
}

void GameObject::Notify(void (Behaviour::*hook)()) const {
  // With fewer than two components there is at most the transform, and nobody to tell.
  if (!m_ActiveInHierarchy || m_Components.size() < 2) return;
  // A hook may add or remove components: it walks those that were there when it began.
  PooledList<Handle<Component>> components;
  components->assign(m_Components.begin(), m_Components.end());
  for (const auto& component : *components) {
    // Activity is read again for each component, because the hook before may have deactivated the
    // object.
    Behaviour* behaviour = m_ActiveInHierarchy ? component.As<Behaviour>().Get() : nullptr;
    if (behaviour && behaviour->m_Woken && !behaviour->IsDying()) Guarded([&] { (behaviour->*hook)(); });
  }
}

void GameObject::NotifyParentOfExtent() const {
  if (m_Transform && m_Transform->Parent()) {
    m_Transform->Parent()->GetGameObject()->Notify(&Behaviour::OnChildExtentChanged);
  }
}

// ---- Components ----

Handle<Component> GameObject::CreateComponent(const Type& type) {
  Type::RunDescriptors();
  if (!type.create || !type.IsA(TypeOf<Component>())) throw Error("{} cannot be added as a component.", type.name);
  return type.create().As<Component>();
}

// The component is created before Attach begins, so a type that cannot be added throws while the
// object is still unchanged.
Handle<Component> GameObject::AddComponent(const Type& type) {
  return Attach(*CreateComponent(type), true).As<Component>();
}

// Puts a component on this object after those it requires. With `wake` false a behaviour is
// linked, but its hooks wait until something else calls FollowActivity.
Handle<Object> GameObject::Attach(Component& component, bool wake) {
  const Handle<Component> added = &component;
  if (const auto transform = added.As<Transform>()) return ReplaceTransform(*transform);

  Type::RunDescriptors();
  for (const Type::Ancestor& ancestor : TypeOf(component).ancestors) {
    for (const Type* required : ancestor.type->requirements) {
      // A derived class of the required one satisfies it too. The call recurses, so requirements
      // of requirements come first; they must not form a circle, as a component is not found until
      // it is linked.
      if (!FindComponent(*required)) Attach(*CreateComponent(*required), wake);
    }
  }
  // Waking a required component runs its hooks, which may destroy this object. The new component
  // then has no owner to go to and is destroyed as well.
  if (!Id().IsAlive()) {
    DestroyImmediate(added);
    return nullptr;
  }
  Link(component);
  // Only after Link, since FollowActivity asks the component for its object.
  if (const auto behaviour = added.As<Behaviour>(); behaviour && wake) behaviour->FollowActivity();
  return added;
}

void GameObject::Link(Component& component) {
  component.m_GameObject = this;
  m_Components.emplace_back(&component);
  // The first component is the transform, unless a destroy hook adds one after that has gone.
  if (m_Components.size() == 1) m_Transform = dynamic_cast<Transform*>(&component);
}

// Adding a transform never gives an object a second one. If the present transform already is of
// the new one's class or derived from it, the new one is discarded and the present one returned; a
// plain Transform added to a rectangle changes nothing.
Handle<Object> GameObject::ReplaceTransform(Transform& replacement) {
  Handle<Transform> discarded = &replacement;
  if (!TypeOf(*m_Transform).IsA(TypeOf(replacement))) {
    replacement.m_GameObject = this;
    // From here `discarded` holds the old transform, and the front of the list is overwritten to
    // match.
    std::swap(m_Transform, discarded);
    m_Components.front() = m_Transform;
    replacement.TakePlaceOf(*discarded);
    discarded->m_GameObject = nullptr;
  }
  // Either way the one destroyed has no m_GameObject, so Component::Unlink finds no list to erase
  // it from.
  DestroyImmediate(discarded);
  return m_Transform;
}

// The object the search begins with is looked at even when it is inactive; `includeInactive`
// governs only the others.
template <class Visit>
bool GameObject::Search(const Type& type, Reach reach, bool includeInactive, const Visit& visit) const {
  if (!m_Transform) return false;
  for (const auto& component : m_Components) {
    if (TypeOf(*component).IsA(type) && visit(component)) return true;
  }
  if (reach == Reach::Children) {
    for (const auto& child : m_Transform->Children()) {
      const GameObject& next = *child->GetGameObject();
      // Tests the child's own flag, not the hierarchy's, so a search from an inactive object still
      // finds things below it. A child that is switched off hides its whole subtree.
      if ((includeInactive || next.m_ActiveSelf) && next.Search(type, reach, includeInactive, visit)) return true;
    }
  } else if (reach == Reach::Parents) {
    for (auto parent = m_Transform->Parent(); parent; parent = parent->Parent()) {
      const GameObject& next = *parent->GetGameObject();
      // An inactive ancestor is passed over, but the climb goes on above it.
      if ((includeInactive || next.m_ActiveInHierarchy) && next.Search(type, Reach::Self, true, visit)) return true;
    }
  }
  return false;
}

Handle<Object> GameObject::FindComponent(const Type& type, Reach reach, bool includeInactive) const {
  Handle<Object> found;
  // The assignment yields the handle just stored, which is true, so the first match ends the
  // search.
  Search(type, reach, includeInactive, [&](Handle<Object> component) { return bool(found = component); });
  return found;
}

std::vector<Handle<Object>> GameObject::FindComponents(const Type& type, Reach reach, bool includeInactive) const {
  std::vector<Handle<Object>> found;
  // The comma expression answers false after storing, so the search runs to its end.
  Search(type, reach, includeInactive, [&](Handle<Object> component) { return found.push_back(component), false; });
  return found;
}

// ---- Destruction ----

void GameObject::Dismantle(Teardown& teardown) {
  for (const auto& component : std::vector(m_Components)) {
    if (component) teardown.Add(*component);
  }
  // A hook may have moved a child away, and so saved it.
  for (const auto& child : std::vector(m_Transform->Children())) {
    if (child && child->Parent() == m_Transform) teardown.Add(*child->GetGameObject());
  }
}

void GameObject::Unlink() {
  // Whatever is left was added by a destroy hook.
  for (const auto& component : std::vector(m_Components)) DestroyImmediate(component);
  m_ActiveInHierarchy = false;
}

Handle<RectTransform> Component::GetRectTransform() const { return m_GameObject->GetRectTransform(); }

void Component::Unlink() {
  if (m_GameObject) std::erase(m_GameObject->m_Components, Handle(this));
}

int Layers::FromName(std::string_view name) {
  const auto names = LayerNames();
  const auto found = std::ranges::find(names, name);
  // Unnamed layers hold empty strings, so an empty name would otherwise match one of them,
  // starting with layer 1. If a name occurs twice, the lower number is returned.
  return name.empty() || found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::string Layers::NameOf(int layer) { return layer >= 0 && layer < kCount ? LayerNames()[layer] : ""; }

// ---- For scripts ----

namespace {

// These two overloads let the templates below serve objects and components alike.
const GameObject& OwnerOf(const GameObject& object) { return object; }
const GameObject& OwnerOf(const Component& component) { return *component.GetGameObject(); }

// The reach is a template argument, so the lambdas need no capture.
template <class Holder, GameObject::Reach reach>
void DescribeSearch(Descriptor<Holder>& type, std::string_view one, std::string_view all) {
  type.Method(
      one,
      [](const Holder& self, const Type& wanted, bool includeInactive) {
        return OwnerOf(self).FindComponent(wanted, reach, includeInactive);
      },
      Defaults(false));
  type.Method(
      all,
      [](const Holder& self, const Type& wanted, bool includeInactive) {
        return OwnerOf(self).FindComponents(wanted, reach, includeInactive);
      },
      Defaults(false));
}

template <class Holder>
void DescribeLookUps(Descriptor<Holder>& type) {
  using enum GameObject::Reach;
  type.Property("Transform", [](const Holder& self) { return OwnerOf(self).GetTransform(); });
  type.Property("GameObject", [](const Holder& self) -> const GameObject& { return OwnerOf(self); });
  DescribeSearch<Holder, Self>(type, "GetComponent", "GetComponents");
  DescribeSearch<Holder, Parents>(type, "GetComponentInParent", "GetComponentsInParent");
  DescribeSearch<Holder, Children>(type, "GetComponentInChildren", "GetComponentsInChildren");
}

}  // namespace

REFLECT(Component, type) { DescribeLookUps(type); }

REFLECT(GameObject, type) {
  DescribeLookUps(type);
  type.Factory(&GameObject::Make, Defaults("GameObject", nullptr));
  type.Static("MakeRect", &GameObject::MakeRect);
  type.Static("Find", &GameObject::Find);
  type.Static("FindWithTag", &GameObject::FindWithTag);
  type.Property("ActiveSelf", &GameObject::IsActiveSelf);
  type.Property("ActiveInHierarchy", &GameObject::IsActiveInHierarchy);
  type.Property("Layer", &GameObject::Layer, &GameObject::SetLayer);
  type.Property("Tag", &GameObject::Tag, &GameObject::SetTag);
  type.Method("SetActive", &GameObject::SetActive);
  // The lambda selects the overload that takes a Type, since AddComponent is also a template.
  type.Method("AddComponent", [](GameObject& object, const Type& added) { return object.AddComponent(added); });
}

REFLECT_STATICS("Runtime.Layers", type) {
  type.Static("FromName", &Layers::FromName);
  type.Static("NameOf", &Layers::NameOf);
}

}  // namespace Runtime

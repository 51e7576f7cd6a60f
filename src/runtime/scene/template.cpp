/*
 * Builds trees of game objects, either from JSON or as clones of a tree that exists. Reading makes
 * the objects first and queues each component with its JSON; cloning makes the copies first and
 * lists them with their originals, while a Remap notes which copy stands for which original so
 * that references can be carried over. Both then fill the fields and let the transforms settle
 * from the root down. Only Instantiate and InstantiateScene go on to activate the result.
 */
#include "runtime/scene/template.h"

#include <algorithm>

#include "runtime/assets/asset_kind.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/rect_transform.h"

namespace Runtime {

// Reading and cloning both go in two passes: first every object and component, then their fields, which may refer to
// any of them. Nothing is active meanwhile, so no hook sees half a tree.
class TemplateBuilder final : ReadContext {
 public:
  explicit TemplateBuilder(AssetResolver& assets) : m_Assets(assets) {}

  Handle<GameObject> Read(const JsonNode& node) {
    // Destroys the half-built tree if reading throws. On success the exchange below has emptied
    // m_Root by the time this runs.
    ScopeExit cleanUp([this] { DestroyImmediate(m_Root); });
    ReadObject(node, nullptr);
    for (const auto& [component, fields] : m_Pending) ReadFields(*component, fields);
    Settle(*m_Root->m_Transform);
    return std::exchange(m_Root, nullptr);
  }

  // A component and its copy, whose fields are copied once the whole tree is there.
  struct Copied {
    const Type* type;
    const Component* from;
    Component* to;
  };

  static Handle<GameObject> Clone(const GameObject& original, Handle<Transform> parent, Remap& remap) {
    std::vector<Copied> pairs;
    // Room for all at once, rather than growing and rehashing as the tree is walked.
    const size_t parts = CountParts(original);
    pairs.reserve(parts);
    remap.Reserve(parts);
    const auto clone = CloneStructure(original, nullptr, remap, pairs);
    for (const auto& [type, from, to] : pairs) {
      // The cast to void* gives the address of the whole object, which may differ from that of its
      // Component base.
      CopyRecord(*type, dynamic_cast<void*>(to), dynamic_cast<const void*>(from), remap);
    }
    // Only once the copy is complete: `parent` may lie inside `original`, and the walk would then
    // come upon its own clone.
    if (parent) clone->m_Transform->MoveUnder(parent);
    // After the move, so that each transform settles against its final parent.
    Settle(*clone->m_Transform);
    return clone;
  }

  static Handle<Object> Instantiate(const Object& original, Handle<Transform> parent) {
    const auto* component = dynamic_cast<const Component*>(&original);
    // For a component the whole object is cloned, and its counterpart in the clone is returned.
    const auto* object = component ? component->GetGameObject().Get() : dynamic_cast<const GameObject*>(&original);
    if (!object) throw Error("'{}' is no scene object, and cannot be cloned.", original.Name());
    // CloneStructure skips such a component, so there would be no copy to return.
    if (component && !TypeOf(*component).create) throw Error("{} cannot be cloned.", TypeOf(*component).name);
    // Checked before anything is made, so that the error leaves nothing behind.
    if (parent && parent->Depth() + object->m_Transform->Height() >= Transform::kDeepest) {
      throw Error("A clone of '{}' would lie too deep.", original.Name());
    }

    Remap remap;
    const auto clone = Clone(*object, parent, remap);
    clone->SetName(object->Name() + "(Clone)");
    // Hooks may run from here on, so the name, the fields and the parent are set by now.
    clone->UpdateActivity();
    if (parent) parent->GetGameObject()->Notify(&Behaviour::OnChildrenChanged);
    return remap.CopyOf(original.Id());
  }

  static std::vector<Handle<GameObject>> InstantiateScene(const GameObject& scene) {
    Remap remap;
    // The scene's own root only holds the others together. Its clone is taken apart here and
    // destroyed before the behaviours wake.
    const auto holder = Clone(scene, nullptr, remap);
    std::vector<Handle<GameObject>> roots;
    std::vector<Handle<Behaviour>> waking;
    // A copy of the list, since MoveUnder takes each child out of the original one.
    for (const auto& child : std::vector(holder->m_Transform->Children())) {
      child->MoveUnder(nullptr);
      // Behaviours are gathered over all roots and woken after the loop, so a hook in the first
      // root finds the last one in place.
      roots.emplace_back(child->GetGameObject())->SpreadActivity(true, waking);
    }
    DestroyImmediate(holder);
    for (const auto& behaviour : waking) {
      // An earlier hook may have destroyed this one.
      if (behaviour) behaviour->FollowActivity();
    }
    return roots;
  }

 private:
  static Handle<GameObject> CloneStructure(const GameObject& original, Handle<Transform> parent, Remap& remap,
                                           std::vector<Copied>& pairs) {
    const Handle<GameObject> clone = Create<GameObject>(GameObject::Passkey(), original.Name());
    clone->m_Tag = original.m_Tag;
    clone->m_Layer = original.m_Layer;
    clone->m_ActiveSelf = original.m_ActiveSelf;
    clone->m_Components.reserve(original.m_Components.size());
    remap.Add(original.Id(), clone);

    for (const auto& component : original.m_Components) {
      // One without a descriptor was put there by code, which will see to the clone as well.
      const Type& type = TypeOf(*component);
      if (!type.create) continue;
      const Handle<Object> copy = type.create();
      clone->Link(static_cast<Component&>(*copy));
      remap.Add(component.Id(), copy);
      pairs.push_back({&type, component.Get(), clone->m_Components.back().Get()});
    }
    // Possible only after the loop, since the transform is itself one of the linked components.
    clone->m_Transform->MoveUnder(parent);
    for (const auto& child : original.m_Transform->Children()) {
      CloneStructure(*child->GetGameObject(), clone->m_Transform, remap, pairs);
    }
    return clone;
  }

  // The objects of a tree and their components.
  static size_t CountParts(const GameObject& object) {
    size_t count = 1 + object.m_Components.size();
    for (const auto& child : object.m_Transform->Children()) count += CountParts(*child->GetGameObject());
    return count;
  }

  static void Settle(Transform& transform) {
    // Parents first: a rectangle is laid out against its parent's.
    transform.OnSavedFieldsChanged();
    for (const auto& child : transform.Children()) Settle(*child);
  }

  // Inside an included template, a child that it already has is amended rather than added.
  void ReadObject(const JsonNode& node, Handle<GameObject> parent, bool amending = false) {
    node.AllowOnly({"name", "active", "layer", "tag", "template", "transform", "rect", "components", "children"});
    const auto name = node.Find("name");
    const auto existing = amending && name ? parent->m_Transform->Find(name->Text()) : nullptr;
    // Find follows a path, so a name may lead to the parent itself or to an object outside it.
    // Neither may be amended from here.
    if (existing && (existing == parent->m_Transform || !existing->IsChildOf(*parent->m_Transform))) {
      name->Fail("the name leads out of the template");
    }
    const auto object = existing ? existing->GetGameObject() : MakeObject(node, parent);
    // True if the object already has the contents of a template. A plain new child gets false
    // again, so its own children are made and not looked up.
    amending = existing || node.Find("template");

    // For an existing object the name was the path to it, not a new name.
    if (name && !existing) object->SetName(name->Text());
    if (const auto active = node.Find("active")) object->m_ActiveSelf = active->Bool();
    if (const auto tag = node.Find("tag")) object->m_Tag = tag->Text();
    if (const auto layer = node.Find("layer")) object->m_Layer = ReadLayer(*layer);
    // An included template may come with a plain transform. The swap must precede the loop below
    // that queues m_Transform.
    if (node.Find("rect") && !object->GetRectTransform()) object->Attach(*Create<RectTransform>(), false);
    for (const JsonNode& component : ListAt(node, "components")) ReadComponent(component, *object, amending);
    for (const std::string_view key : {"transform", "rect"}) {
      if (const auto fields = node.Find(key)) m_Pending.emplace_back(object->m_Transform, *fields);
    }
    for (const JsonNode& child : ListAt(node, "children")) ReadObject(child, object, amending);
  }

  Handle<GameObject> MakeObject(const JsonNode& node, Handle<GameObject> parent) {
    const auto parentTransform = parent ? parent->m_Transform : nullptr;
    Handle<GameObject> object;
    if (const auto included = node.Find("template")) {
      const auto original = ResolveAsset(*included, TypeOf<GameObject>()).As<GameObject>();
      if (parent && parentTransform->Depth() + original->m_Transform->Height() >= Transform::kDeepest) {
        included->Fail("the template would lie too deep");
      }
      Remap remap;
      object = Clone(*original, parentTransform, remap);
    } else {
      if (parent && parentTransform->Depth() >= Transform::kDeepest) node.Fail("the object would lie too deep");
      object = Create<GameObject>(GameObject::Passkey(), "");
      object->Link(*GameObject::CreateComponent(node.Find("rect") ? TypeOf<RectTransform>() : TypeOf<Transform>()));
      object->m_Transform->MoveUnder(parentTransform);
      // Inherited for now; a layer in the node itself overrides it in ReadObject.
      if (parent) object->m_Layer = parent->m_Layer;
    }
    // Noted at once, so that a later error finds the tree to destroy. CloneStructure does not copy
    // the mark, so a clone does not carry it.
    if (!parent) (m_Root = object)->m_IsTemplateRoot = true;
    return object;
  }

  void ReadComponent(const JsonNode& node, GameObject& object, bool amending) {
    const Type& type = ReadType(node["type"]);
    if (!type.create || !type.IsA(TypeOf<Component>())) node["type"].Fail(fmt::format("{} is no component", type.name));
    if (type.IsA(TypeOf<Transform>())) node["type"].Fail("a transform is given as \"transform\" or \"rect\"");

    // It may be there already, because an earlier component requires it.
    const auto present = std::ranges::find_if(object.m_Components, [&](const Handle<Component>& component) {
      // Only the exact type counts. When not amending, a queued component belongs to an earlier
      // entry, so two entries of one type ask for two components; when amending, both go to the
      // first of that type.
      return &TypeOf(*component) == &type &&
             (amending || std::ranges::find(m_Pending, component, &Pending::first) == m_Pending.end());
    });
    m_Pending.emplace_back(present != object.m_Components.end()
                               ? *present
                               : object.Attach(*GameObject::CreateComponent(type), false).As<Component>(),
                           node);
  }

  void ReadFields(Component& component, const JsonNode& fields) {
    // Relative references start here. It must be set before ReadField, which may come back through
    // Resolve.
    m_Here = component.GetTransform();
    for (const auto& [name, field] : fields.Members()) {
      if (name != "type") ReadField(TypeOf(component), dynamic_cast<void*>(&component), name, field, *this);
    }
  }

  Handle<Object> Resolve(const JsonNode& node, const Type& wanted) override {
    const auto named = node.Find("type");
    const Type& type = named ? ReadType(*named) : wanted;
    // Without a type in the node this is `wanted` itself and passes, so `named` is set where Fail
    // is called.
    if (!type.IsA(wanted)) named->Fail(fmt::format("{} is no {}", type.ShortName(), wanted.ShortName()));
    if (const auto path = node.Find("asset")) return ResolveAsset(*path, type);

    const std::string& path = node["ref"].Text();
    // "/Door/Lock" starts at the root of the whole template, "Door/Lock" at the object whose
    // component is being read.
    const auto target = (path.starts_with('/') ? m_Root->m_Transform : m_Here)->Find(path);
    if (!target) node.Fail(fmt::format("there is no object \"{}\"", path));
    const auto found = PartOf(target->GetGameObject(), type);
    if (!found) node.Fail(fmt::format("\"{}\" has no {}", path, type.ShortName()));
    return found;
  }

  Handle<Object> ResolveAsset(const JsonNode& path, const Type& type) {
    const std::string& text = path.Text();
    try {
      return m_Assets.Resolve(text, type);
    } catch (const Error& error) {
      path.Fail(error.what());
    }
  }

  static const Type& ReadType(const JsonNode& name) {
    const Type* type = Type::Find(name.Text());
    if (!type) name.Fail(fmt::format("unknown or ambiguous type \"{}\"", name.Text()));
    return *type;
  }

  static int ReadLayer(const JsonNode& node) {
    const int layer = node.IsText() ? Layers::FromName(node.Text()) : node.Int();
    if (layer < 0 || layer >= Layers::kCount) node.Fail("there is no such layer");
    return layer;
  }

  static std::vector<JsonNode> ListAt(const JsonNode& node, std::string_view key) {
    const auto list = node.Find(key);
    return list ? list->Elements() : std::vector<JsonNode>();
  }

  using Pending = std::pair<Handle<Component>, JsonNode>;

  AssetResolver& m_Assets;
  Handle<GameObject> m_Root;
  Handle<Transform> m_Here;
  // In reading order: an object's components, then its transform, then those of its children.
  // Where two entries give the same field, the later one is read last.
  std::vector<Pending> m_Pending;
};

Handle<GameObject> ReadTemplate(const JsonNode& node, AssetResolver& assets) {
  return TemplateBuilder(assets).Read(node);
}

Handle<Object> InstantiateObject(const Object& original, Handle<Transform> parent) {
  return TemplateBuilder::Instantiate(original, parent);
}

std::vector<Handle<GameObject>> InstantiateScene(const GameObject& scene) {
  return TemplateBuilder::InstantiateScene(scene);
}

namespace {

// A scene is a template whose children are its roots.
const AssetKind kTemplates({".prefab", ".scene", ".kiln"}, JsonDecoder([](const JsonNode& node, AssetResolver& assets) {
                             return Handle<Object>(ReadTemplate(node, assets));
                           }));

}  // namespace

REFLECT_MORE(Object, type) { type.Static("Instantiate", &InstantiateObject); }

}  // namespace Runtime

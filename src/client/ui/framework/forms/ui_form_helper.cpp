/*
 * Puts a newly made form instance under its group's transform and resets its placement there, then
 * returns the framework's form component, added when the instance has none.
 */
#include "client/ui/framework/forms/ui_form_helper.h"

#include "client/ui/framework/forms/lua_ui_form.h"
#include "framework/base/helper.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/rect_transform.h"

namespace Engine {

using namespace Runtime;

Handle<Framework::UIForm> UIFormHelper::CreateUIForm(GameObject& instance, Framework::UIGroup& group, const Value&) {
  Handle<RectTransform> place = instance.GetRectTransform();
  if (!place) place = instance.GetOrAddComponent<RectTransform>();
  place->SetParent(group.Helper()->GetTransform(), true);
  place->SetLocalPosition(Vector3::Zero());
  place->SetLocalScale(Vector3::One());
  place->SetAnchors({0, 0}, {1, 1});
  // Anchors on the parent's corners with zero offsets give the form the layer's size, whatever
  // size the instance came with.
  place->SetOffsets({0, 0}, {0, 0});
  place->SetAsLastSibling();
  if (const auto logic = instance.GetComponent<LuaUIForm>()) logic->PrepareScript();
  return instance.GetOrAddComponent<Framework::UIForm>();
}

REFLECT(UIFormHelper, type) { Framework::OfferAsHelper(type); }

}  // namespace Engine

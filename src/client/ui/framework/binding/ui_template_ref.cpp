#include "client/ui/framework/binding/ui_template_ref.h"

#include "runtime/assets/asset_kind.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

REFLECT(UITemplateRef, type) {
  type.SavedAndField("UILuaTemplateCommon", &UITemplateRef::UILuaTemplateCommon);
  type.SavedAndField("UIBaseTemplate", &UITemplateRef::UIBaseTemplate);
  type.SavedAndField("ItemBaseTemplate", &UITemplateRef::ItemBaseTemplate);
}

}  // namespace Engine

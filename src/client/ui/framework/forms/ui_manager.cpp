/*
 * Registers the singleton with reflection, so that its popup root can be read and replaced by
 * name.
 */
#include "client/ui/framework/forms/ui_manager.h"

#include "runtime/reflect/reflect.h"

namespace Engine {

REFLECT(UIManager, type) {
  type.StaticProperty("Instance", &UIManager::Instance);
  type.Property("PopupRoot", &UIManager::PopupRoot);
  type.Method("SetPopupRoot", &UIManager::SetPopupRoot);
}

}  // namespace Engine

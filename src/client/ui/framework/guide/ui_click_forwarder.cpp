/*
 * Exposes the receiver to the scripts as a property and through its setter, and saves it with the
 * component.
 */
#include "client/ui/framework/guide/ui_click_forwarder.h"

#include "runtime/reflect/reflect.h"

namespace Engine {

REFLECT(UIClickForwarder, type) {
  type.Saved("m_EventTarget", &UIClickForwarder::m_EventTarget);
  type.Property("EventTarget", &UIClickForwarder::EventTarget, &UIClickForwarder::SetEventTarget);
  type.Method("SetEventTarget", &UIClickForwarder::SetEventTarget);
}

}  // namespace Engine

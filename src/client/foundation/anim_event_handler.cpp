/*
 * Registers the saved handler and the method that raises it under their reflected names.
 */
#include "client/foundation/anim_event_handler.h"

#include "runtime/reflect/reflect.h"

namespace Engine {

REFLECT(AnimEventHandler, type) {
  type.Saved("m_Handler", &AnimEventHandler::m_Handler);
  type.Method("InvokeHandleEvent", &AnimEventHandler::InvokeHandleEvent);
}

}  // namespace Engine

/*
 * Registers the three login events for reflection, each with its static EventId as a property, so
 * that an event can be looked up without its C++ type.
 */
#include "client/shell/login_events.h"

#include "runtime/reflect/reflect.h"

namespace GamePlay {

REFLECT(CheckVersionSuccessEvent, type) { type.StaticProperty("EventId", &CheckVersionSuccessEvent::EventId); }
REFLECT(LoginFailEvent, type) { type.StaticProperty("EventId", &LoginFailEvent::EventId); }
REFLECT(LoginSuccessEvent, type) { type.StaticProperty("EventId", &LoginSuccessEvent::EventId); }

}  // namespace GamePlay

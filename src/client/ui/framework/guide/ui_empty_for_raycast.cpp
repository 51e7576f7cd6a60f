/*
 * Registers the component with reflection; it adds no members.
 */
#include "client/ui/framework/guide/ui_empty_for_raycast.h"

#include "runtime/reflect/reflect.h"

namespace Engine {

REFLECT(UIEmptyForRaycast, type) {}

}  // namespace Engine

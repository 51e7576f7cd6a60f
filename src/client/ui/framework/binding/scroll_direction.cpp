#include "client/ui/framework/binding/scroll_direction.h"

#include "runtime/reflect/reflect.h"

namespace Engine {

REFLECT_ENUM(ScrollDirection, Vertical, Horizontal)

}  // namespace Engine

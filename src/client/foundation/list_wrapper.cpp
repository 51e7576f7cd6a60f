/*
 * Registers the field of both list records under "List", the key that saved templates use.
 */
#include "client/foundation/list_wrapper.h"

#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Engine {

REFLECT(BoolList, type) { type.Saved("List", &BoolList::List); }

REFLECT(TextMeshList, type) { type.Saved("List", &TextMeshList::List); }

}  // namespace Engine

/*
 * Registers the dialog's type for reflection, with no members of its own.
 */
#include "client/shell/builtin/ui_builtin_dialog.h"

#include "runtime/reflect/reflect.h"

namespace GamePlay {

REFLECT(UIBuiltinDialog, type) {}

}  // namespace GamePlay

/*
 * Registers the helper types for reflection, which lets ResourceComponent create one from a saved
 * type name.
 */
#include "framework/resources/decryption_helper.h"

#include "runtime/reflect/reflect.h"

namespace Framework {

REFLECT(DecryptionHelperBase, type) {
  type.Property("VerifyIntegrityByDecryptThenCrc", &DecryptionHelperBase::VerifyIntegrityByDecryptThenCrc);
}

REFLECT(DefaultResourceDecryptionHelper, type) {}

}  // namespace Framework

#pragma once

#include "runtime/core/text.h"

namespace Runtime {

// Bytes that nobody can predict, for secrets and identifiers. Throws when the system has none to give.
Bytes SecureRandomBytes(int count);

}  // namespace Runtime

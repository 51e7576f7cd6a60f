/*
 * Issues ids from one counter shared by C++ and reflected callers.
 */
#include "client/shell/default_id_issuer.h"

#include "runtime/reflect/reflect.h"

namespace Engine::DefaultIdIssuer {

int GetNewId() {
  static int s_CurrentId = 10000;
  // Past the largest int it wraps to the smallest, where plain signed addition would be undefined.
  return s_CurrentId = Runtime::WrappingAdd(s_CurrentId, 1);
}

REFLECT_STATICS("Engine.DefaultIdIssuer", type) { type.Static("GetNewId", &GetNewId); }

}  // namespace Engine::DefaultIdIssuer

#pragma once

#include "runtime/core/callback.h"

namespace Engine::ActionUtil {

// An empty callback does nothing. A failure reaches the caller.
template <class Signature, class... Arguments>
void SafeInvoke(const Runtime::Callback<Signature>& callback, Arguments&&... arguments) {
  callback(std::forward<Arguments>(arguments)...);
}

}  // namespace Engine::ActionUtil

#pragma once

#include <string>

#include "runtime/core/callback.h"
#include "runtime/core/text.h"

namespace Engine::Utils {

// Posts a PNG to the web server under the current session. Calls back with true and the server's reply, or with false
// and the reason.
void UploadImage(const std::string& fileName, const Runtime::Bytes& data,
                 Runtime::Callback<void(bool, const std::string&)> callback);

}  // namespace Engine::Utils

#pragma once

#include <string_view>

#include "runtime/core/text.h"

// The packing side of the game's stream cipher; Engine::StreamCipherDecryptionHelper undoes it.
namespace Pack::StreamCipherEncryptionHelper {

// `hashBytes` is the key, low byte first. With fewer than four, the copy is not encrypted.
Runtime::Bytes Encrypt(Runtime::Bytes bytes, std::string_view hashBytes, bool quick);

}  // namespace Pack::StreamCipherEncryptionHelper

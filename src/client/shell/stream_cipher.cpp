/*
 * Runs one shared keystream over a range of bytes in place, with the key taken from hash bytes or
 * from a hash code.
 */
#include "client/shell/stream_cipher.h"

#include <algorithm>

#include "runtime/reflect/reflect.h"

using namespace Runtime;

namespace Engine {

void StreamCipher::StreamCipherXor(std::span<char> bytes, int startIndex, int length, std::string_view hashBytes) {
  if (const auto key = KeyFromBytes(hashBytes))
    ApplyFromStart(ApplyKeystream, RangeOf(bytes, startIndex, length), *key, false);
}

void StreamCipher::DecryptStreamCipher(std::span<char> bytes, int startIndex, int count, std::string_view hashBytes,
                                       bool quick) {
  // Quick touches no more than the first QuickEncryptLength bytes of the range and leaves the rest
  // as they are, so both directions must use the same setting.
  StreamCipherXor(bytes, startIndex, quick ? std::min(count, QuickEncryptLength) : count, hashBytes);
}

void StreamCipher::DecryptStreamCipher(std::span<char> bytes, int startIndex, int count, uint32_t hashCode,
                                       bool quick) {
  // The code becomes key bytes first, so both overloads share one path.
  DecryptStreamCipher(bytes, startIndex, count, KeyToBytes(hashCode), quick);
}

// The keystream above, as the loader goes through a bundle in pieces.
Cipher StreamCipherDecryptionHelper::GetCipher() const { return ApplyKeystream; }

REFLECT(StreamCipherDecryptionHelper, type) {}

}  // namespace Engine

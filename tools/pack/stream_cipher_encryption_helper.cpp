#include "tools/pack/stream_cipher_encryption_helper.h"

#include "runtime/assets/bundles/cipher.h"

using namespace Runtime;

Bytes Pack::StreamCipherEncryptionHelper::Encrypt(Bytes bytes, std::string_view hashBytes, bool quick) {
  if (const auto key = KeyFromBytes(hashBytes)) ApplyFromStart(ApplyKeystream, bytes, *key, quick);
  return bytes;
}

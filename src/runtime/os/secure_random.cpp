/*
 * Fills a buffer from OpenSSL's generator and throws unless that reports success.
 */
#include "runtime/os/secure_random.h"

#include <openssl/rand.h>

#include "runtime/core/error.h"

namespace Runtime {

Bytes SecureRandomBytes(int count) {
  // A negative count would otherwise become a huge size.
  Bytes bytes(std::max(count, 0), '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1) {
    throw Error("The random source did not give {} bytes.", count);
  }
  return bytes;
}

}  // namespace Runtime

/*
 * Checks which bytes the stream cipher changes, and that decrypting gives the plain bytes back.
 */
#include "client/shell/stream_cipher.h"

#include <gtest/gtest.h>

#include "tools/pack/stream_cipher_encryption_helper.h"

namespace Engine {
namespace {

using namespace Runtime;

TEST(StreamCipherTest, QuickCoversTheFirst220BytesAndDecryptingRestores) {
  for (const auto [size, quick, covered] : {std::tuple(100, true, 100), {5000, true, 220}, {5000, false, 5000}}) {
    for (const uint32_t hashCode : {0u, 0xCAFEF00Du}) {
      // Zeros XORed with the keystream show the keystream itself, so the last non-zero byte tells
      // how far it reached: index 219 for quick on 5000 bytes.
      const Bytes plain(size, '\0');
      Bytes bytes = Pack::StreamCipherEncryptionHelper::Encrypt(plain, KeyToBytes(hashCode), quick);
      EXPECT_EQ(bytes.find_last_not_of('\0'), covered - 1) << size << ' ' << hashCode;
      StreamCipher::DecryptStreamCipher(bytes, 0, size, hashCode, quick);
      EXPECT_EQ(bytes, plain);
    }
  }
}

TEST(StreamCipherTest, TheKeystreamBeginsAtTheStartIndexAndBadArgumentsChangeNothing) {
  const Bytes key = KeyToBytes(1);
  Bytes bytes(20, '\0');
  // 17 + 4 runs one past the 20 bytes, and 1 + INT_MAX would overflow an int.
  for (const auto [start, length] : {std::pair(-1, 4), {0, 0}, {0, -3}, {17, 4}, {1, INT_MAX}}) {
    StreamCipher::StreamCipherXor(bytes, start, length, key);
  }
  StreamCipher::StreamCipherXor(bytes, 0, 20, "key");
  // Each byte takes the low byte of one step: 0x21, 0x01, 0xC5. Byte 19 lies beyond the length and
  // stays zero.
  StreamCipher::StreamCipherXor(bytes, 16, 3, key);
  // From the seed 1, xorshift32 gives 0x00042021, 0x04080601, 0x9DCCA8C5.
  EXPECT_EQ(bytes, Bytes(16, '\0') + "\x21\x01\xC5" + '\0');
}

}  // namespace
}  // namespace Engine

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "framework/resources/decryption_helper.h"

namespace Engine {

// The game's cipher for bundles, over a range of some bytes. Encrypting and decrypting are the same. Nothing happens
// with a key of fewer than four bytes, or with a range that is empty or not inside the bytes. It keeps no state, since
// bundles are decrypted on worker threads.
namespace StreamCipher {

inline constexpr int QuickEncryptLength = Runtime::kQuickCipherLength;

void StreamCipherXor(std::span<char> bytes, int startIndex, int length, std::string_view hashBytes);
void DecryptStreamCipher(std::span<char> bytes, int startIndex, int count, std::string_view hashBytes, bool quick);
void DecryptStreamCipher(std::span<char> bytes, int startIndex, int count, uint32_t hashCode, bool quick);

}  // namespace StreamCipher

// Has the resource component decrypt, and verify downloads, with the stream cipher.
class StreamCipherDecryptionHelper final : public Framework::DecryptionHelperBase {
 public:
  bool VerifyIntegrityByDecryptThenCrc() const override { return true; }
  Runtime::Cipher GetCipher() const override;
};

}  // namespace Engine

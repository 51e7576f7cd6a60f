#pragma once

#include "runtime/assets/bundles/cipher.h"
#include "runtime/scene/behaviour.h"

namespace Framework {

// How the game's encrypted bundles are read. Bundles are decrypted on worker threads, which must not touch a helper, so
// it gives its cipher as a plain function, one that can go through a bundle piece by piece.
class IResourceDecryptionHelper {
 public:
  virtual ~IResourceDecryptionHelper() = default;

  // Whether downloads are checked with this cipher too, rather than with the framework's own.
  virtual bool VerifyIntegrityByDecryptThenCrc() const = 0;
  virtual Runtime::Cipher GetCipher() const = 0;

  // In place. Nothing happens unless the whole range lies inside the bytes.
  void Decrypt(std::span<char> bytes, int startIndex, int count, uint32_t hashCode, bool quick) const {
    Runtime::ApplyFromStart(GetCipher(), Runtime::RangeOf(bytes, startIndex, count), hashCode, quick);
  }
};

// A helper that the start scene can name. The resource component keeps it as a child.
class DecryptionHelperBase : public Runtime::Behaviour, public IResourceDecryptionHelper {
 public:
  bool VerifyIntegrityByDecryptThenCrc() const override { return false; }
};

class DefaultResourceDecryptionHelper final : public DecryptionHelperBase {
 public:
  Runtime::Cipher GetCipher() const override { return Runtime::ApplyRepeatedKey; }
};

}  // namespace Framework

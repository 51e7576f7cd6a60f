#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets/bundles/cipher.h"
#include "runtime/core/text.h"

namespace Runtime {

class JsonNode;

// How a bundle is stored. The binary kinds are the bytes of one file; the others are a zip of many.
enum class LoadType : uint8_t {
  LoadFromFile,
  LoadFromMemory,
  LoadFromMemoryAndQuickDecrypt,
  LoadFromMemoryAndDecrypt,
  LoadFromBinary,
  LoadFromBinaryAndQuickDecrypt,
  LoadFromBinaryAndDecrypt,
};

std::string_view NameOf(LoadType type);
// From its name.
LoadType ReadLoadType(const JsonNode& node);

bool IsBinary(LoadType type);
bool IsEncrypted(LoadType type);
bool IsQuick(LoadType type);

// The length and CRC-32 by which some bytes are known.
struct Fingerprint {
  uint32_t length = 0;
  uint32_t hashCode = 0;

  static Fingerprint Of(std::string_view bytes);
  // An Error that says which of the two differs.
  void Check(std::string_view bytes) const { Check(Of(bytes)); }
  void Check(const Fingerprint& found) const;

  bool operator==(const Fingerprint&) const = default;
};

// Checks what a server sent, and inflates it to no more than `length`. An Error when anything is amiss.
Bytes InflateDownload(std::string_view download, const Fingerprint& compressed, uint32_t length);

// What the version list says of one bundle. A bundle has three forms: plain, stored (after the cipher, if its load
// type has one) and compressed (the stored form as the server sends it).
struct BundleInfo {
  static constexpr std::string_view kExtension = "dat";

  std::string name;
  LoadType loadType = LoadType::LoadFromFile;
  Fingerprint plain;
  Fingerprint compressed;
  std::vector<std::string> assets;
  std::vector<std::string> dependencies;  // the bundles that hold what its assets refer to

  // On the server and on the device. It changes whenever the stored bytes do.
  std::string FileName() const;

  // Turns the plain form into the stored one, or back.
  void ApplyCipher(Cipher cipher, Bytes& bytes) const;
  // The plain form; an Error when that is not this bundle.
  Bytes Decipher(Cipher cipher, Bytes stored) const;
};

}  // namespace Runtime

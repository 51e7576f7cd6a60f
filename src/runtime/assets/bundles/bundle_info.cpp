/*
 * Describes how a bundle is stored and verifies its bytes at each stage. InflateDownload checks
 * the compressed bytes before unpacking them, and Decipher checks the plain ones after the cipher
 * has run. Both rely on Fingerprint, a length with a checksum, and throw on a mismatch.
 */
#include "runtime/assets/bundles/bundle_info.h"

#include <algorithm>
#include <array>

#include "runtime/assets/archive.h"
#include "runtime/core/compression.h"
#include "runtime/core/error.h"
#include "runtime/core/json.h"

namespace Runtime {
namespace {

// The position of a name is the value of its LoadType, used as an index by NameOf and cast back by
// ReadLoadType, so both lists must keep the same order.
constexpr std::array<std::string_view, 7> kLoadTypeNames = {"LoadFromFile",
                                                            "LoadFromMemory",
                                                            "LoadFromMemoryAndQuickDecrypt",
                                                            "LoadFromMemoryAndDecrypt",
                                                            "LoadFromBinary",
                                                            "LoadFromBinaryAndQuickDecrypt",
                                                            "LoadFromBinaryAndDecrypt"};

}  // namespace

std::string_view NameOf(LoadType type) { return kLoadTypeNames.at(static_cast<size_t>(type)); }

LoadType ReadLoadType(const JsonNode& node) {
  const auto* found = std::ranges::find(kLoadTypeNames, node.Text());
  if (found == kLoadTypeNames.end()) node.Fail(fmt::format("there is no load type '{}'", node.Text()));
  return static_cast<LoadType>(found - kLoadTypeNames.begin());
}

// Relies on the binary types coming last, from position 4 on.
bool IsBinary(LoadType type) { return type >= LoadType::LoadFromBinary; }

bool IsEncrypted(LoadType type) {
  return IsQuick(type) || type == LoadType::LoadFromMemoryAndDecrypt || type == LoadType::LoadFromBinaryAndDecrypt;
}

bool IsQuick(LoadType type) {
  return type == LoadType::LoadFromMemoryAndQuickDecrypt || type == LoadType::LoadFromBinaryAndQuickDecrypt;
}

Fingerprint Fingerprint::Of(std::string_view bytes) { return {static_cast<uint32_t>(bytes.size()), Crc32(bytes)}; }

void Fingerprint::Check(const Fingerprint& found) const {
  if (found.length != length) throw Error("The length is {}, not {}.", found.length, length);
  if (found.hashCode != hashCode) throw Error("The hash code is {:08x}, not {:08x}.", found.hashCode, hashCode);
}

Bytes InflateDownload(std::string_view download, const Fingerprint& compressed, uint32_t length) {
  compressed.Check(download);
  // The declared length is capped at kLargestFile: 3,000,000,000 is passed on as 1,073,741,824.
  return Gunzip(download, std::min<size_t>(length, Archive::kLargestFile));
}

// The hash is padded to eight digits, so "ui" with 0x1a2b starts "ui.00001a2b.". Different
// compressed content normally gets a different name.
std::string BundleInfo::FileName() const { return fmt::format("{}.{:08x}.{}", name, compressed.hashCode, kExtension); }

void BundleInfo::ApplyCipher(Cipher cipher, Bytes& bytes) const {
  // The cipher is given the hash of the plain content, so `plain` must be filled in before either
  // direction can run.
  if (IsEncrypted(loadType)) ApplyFromStart(cipher, bytes, plain.hashCode, IsQuick(loadType));
}

Bytes BundleInfo::Decipher(Cipher cipher, Bytes stored) const {
  ApplyCipher(cipher, stored);
  // Comes after the cipher because `plain` describes the deciphered bytes. Unencrypted bundles
  // pass through unchanged but are checked all the same.
  plain.Check(stored);
  return stored;
}

}  // namespace Runtime

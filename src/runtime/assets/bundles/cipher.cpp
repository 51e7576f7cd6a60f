#include "runtime/assets/bundles/cipher.h"

#include <algorithm>
#include <bit>

namespace Runtime {
namespace {

// Zero is the one state that xorshift never leaves.
constexpr uint32_t kSeedForZero = 0x9E3779B9;

std::span<char> Covered(std::span<char> bytes, bool quick) {
  return quick ? bytes.first(std::min(bytes.size(), kQuickCipherLength)) : bytes;
}

}  // namespace

void ApplyRepeatedKey(std::span<char> bytes, uint32_t key, bool quick) {
  for (char& byte : Covered(bytes, quick)) {
    byte = static_cast<char>(byte ^ key);
    key = std::rotr(key, 8);
  }
}

void ApplyKeystream(std::span<char> bytes, uint32_t key, bool quick) {
  uint32_t state = key != 0 ? key : kSeedForZero;
  for (char& byte : Covered(bytes, quick)) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<char>(byte ^ state);
  }
}

std::span<char> RangeOf(std::span<char> bytes, int start, int count) {
  if (start < 0 || count <= 0 || int64_t{start} + count > std::ssize(bytes)) return {};
  return bytes.subspan(start, count);
}

Bytes KeyToBytes(uint32_t key) {
  Bytes bytes(sizeof key, '\0');
  ApplyRepeatedKey(bytes, key, false);
  return bytes;
}

std::optional<uint32_t> KeyFromBytes(std::string_view bytes) {
  uint32_t key = 0;
  if (bytes.size() < sizeof key) return std::nullopt;
  for (size_t i = sizeof key; i-- > 0;) key = key << 8 | static_cast<uint8_t>(bytes[i]);
  return key;
}

}  // namespace Runtime

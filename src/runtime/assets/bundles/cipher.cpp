/*
 * Scrambles and unscrambles bytes by XOR, so the same call does both. Callers pass a stream in
 * pieces with one CipherState, whose offset tells each call where its piece begins; the pieces
 * must come in order.
 */
#include "runtime/assets/bundles/cipher.h"

#include <algorithm>
#include <bit>

namespace Runtime {
namespace {

// Zero is the one state that xorshift never leaves.
constexpr uint32_t kSeedForZero = 0x9E3779B9;

// What of the next piece the cipher changes.
std::span<char> Covered(std::span<char> bytes, const CipherState& state, bool quick) {
  if (!quick) return bytes;
  // With 200 bytes done, a piece of 50 has its first 20 changed. The min keeps the unsigned
  // subtraction from wrapping once the offset is past the limit.
  const uint64_t left = kQuickCipherLength - std::min<uint64_t>(state.offset, kQuickCipherLength);
  return bytes.first(std::min<uint64_t>(bytes.size(), left));
}

}  // namespace

void ApplyRepeatedKey(std::span<char> bytes, CipherState& state, bool quick) {
  // Takes up the key where the last piece stopped: at offset 5 it is turned by 8 bits, so its
  // second byte comes first.
  uint32_t key = std::rotr(state.key, static_cast<int>(8 * (state.offset % 4)));
  for (char& byte : Covered(bytes, state, quick)) {
    byte = static_cast<char>(byte ^ key);
    key = std::rotr(key, 8);
  }
  // Counts the whole piece, even where a quick cipher left bytes alone.
  state.offset += bytes.size();
}

void ApplyKeystream(std::span<char> bytes, CipherState& state, bool quick) {
  // Offset 0 marks the start of a stream; later pieces carry on from the stored word.
  if (state.offset == 0) state.word = state.key != 0 ? state.key : kSeedForZero;
  for (char& byte : Covered(bytes, state, quick)) {
    state.word ^= state.word << 13;
    state.word ^= state.word >> 17;
    state.word ^= state.word << 5;
    byte = static_cast<char>(byte ^ state.word);
  }
  state.offset += bytes.size();
}

void ApplyFromStart(Cipher cipher, std::span<char> bytes, uint32_t key, bool quick) {
  CipherState state(key);
  cipher(bytes, state, quick);
}

std::span<char> RangeOf(std::span<char> bytes, int start, int count) {
  // The sum is made in 64 bits, as two large ints could overflow.
  if (start < 0 || count <= 0 || int64_t{start} + count > std::ssize(bytes)) return {};
  return bytes.subspan(start, count);
}

Bytes KeyToBytes(uint32_t key) {
  Bytes bytes(sizeof key, '\0');
  // XOR over zeros leaves the key itself: 0x11223344 gives 44 33 22 11.
  ApplyFromStart(ApplyRepeatedKey, bytes, key, false);
  return bytes;
}

std::optional<uint32_t> KeyFromBytes(std::string_view bytes) {
  uint32_t key = 0;
  if (bytes.size() < sizeof key) return std::nullopt;
  // Goes from the last of the four bytes to the first, undoing KeyToBytes. The cast stops a
  // negative char from setting the higher bits.
  for (size_t i = sizeof key; i-- > 0;) key = key << 8 | static_cast<uint8_t>(bytes[i]);
  return key;
}

}  // namespace Runtime

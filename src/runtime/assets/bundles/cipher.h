#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "runtime/core/text.h"

// The two ways in which a bundle is scrambled. The key is the bundle's public CRC-32, so this keeps the idly curious
// out and is no secret. Each undoes itself, may run on any thread, and goes through a stream piece by piece, so that a
// bundle never has to be whole in memory to be deciphered.
namespace Runtime {

// A quick cipher covers only this much, which is enough to hide what kind of file it is.
inline constexpr size_t kQuickCipherLength = 220;

// How far a cipher has gone through a stream, and what it carries over to the next piece.
struct CipherState {
  explicit CipherState(uint32_t key) : key(key) {}

  uint32_t key;
  uint32_t word = 0;
  uint64_t offset = 0;
};

// Applies the cipher to the next piece of a stream. A quick one changes only the stream's first kQuickCipherLength
// bytes.
using Cipher = void (*)(std::span<char> bytes, CipherState& state, bool quick);

// XOR with the key's four bytes, low byte first, over and over.
void ApplyRepeatedKey(std::span<char> bytes, CipherState& state, bool quick);
// XOR with the low bytes of the xorshift32 sequence that the key seeds.
void ApplyKeystream(std::span<char> bytes, CipherState& state, bool quick);

// The cipher over some bytes that are a stream of their own.
void ApplyFromStart(Cipher cipher, std::span<char> bytes, uint32_t key, bool quick);

// `count` bytes from `start`; none unless all of them are there.
std::span<char> RangeOf(std::span<char> bytes, int start, int count);

// A key as four bytes, low byte first. Fewer are no key; more are ignored.
Bytes KeyToBytes(uint32_t key);
std::optional<uint32_t> KeyFromBytes(std::string_view bytes);

}  // namespace Runtime

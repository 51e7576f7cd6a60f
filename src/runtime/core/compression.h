#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "runtime/core/text.h"

// Compression and checksums, from any thread. The same input always gives the same bytes.
namespace Runtime {

// `previous` is the checksum of what came before, for data that arrives in pieces.
uint32_t Crc32(std::string_view bytes, uint32_t previous = 0);

// The bare stream, and the same with the gzip header and trailer.
Bytes Deflate(std::string_view bytes);
Bytes Gzip(std::string_view bytes);

// An Error when the stream is damaged, is cut short or holds more than `limit` bytes. What follows it is ignored.
Bytes Inflate(std::string_view stream, size_t limit);
Bytes Gunzip(std::string_view stream, size_t limit);
// The same, handing the output on in pieces as it is made, which `take` may change in place: however much the stream
// holds, only a piece of it is in memory at a time. The error comes once the pieces before it have been taken.
void GunzipInPieces(std::string_view stream, size_t limit, const std::function<void(std::span<char>)>& take);

}  // namespace Runtime

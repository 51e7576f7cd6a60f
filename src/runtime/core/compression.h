#pragma once

#include <cstdint>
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

}  // namespace Runtime

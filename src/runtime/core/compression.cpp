#include "runtime/core/compression.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <limits>

#include "runtime/core/error.h"
#include "runtime/core/scoped.h"

namespace Runtime {
namespace {

// zlib is told the framing through the window size.
constexpr int kBare = -MAX_WBITS;
constexpr int kGzip = MAX_WBITS + 16;
constexpr int kMemoryLevel = 8;
// Leaves room in zlib's 32-bit counts for data that grows when it is compressed.
constexpr size_t kLargest = std::numeric_limits<int32_t>::max();

z_stream StreamOver(std::string_view input) {
  if (input.size() > kLargest) throw Error("{} bytes are too many to compress or decompress at once.", input.size());
  return {.next_in = reinterpret_cast<const Bytef*>(input.data()), .avail_in = static_cast<uInt>(input.size())};
}

void OfferRest(z_stream& stream, Bytes& output) {
  stream.next_out = reinterpret_cast<Bytef*>(output.data()) + stream.total_out;
  stream.avail_out = static_cast<uInt>(output.size() - stream.total_out);
}

Bytes Compress(std::string_view bytes, int framing) {
  z_stream stream = StreamOver(bytes);
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, framing, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
    throw Error("There is no memory to compress with.");
  const ScopeExit ending([&] { deflateEnd(&stream); });

  Bytes output(deflateBound(&stream, bytes.size()), '\0');
  OfferRest(stream, output);
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw Error("The data cannot be compressed.");
  output.resize(stream.total_out);
  return output;
}

void Decompress(std::string_view input, size_t limit, int framing, const std::function<void(std::span<char>)>& take) {
  // Smaller than the blocks that the allocator maps on their own, so that each call takes it from the heap and gives
  // it back there, rather than leave a hole in the heap or map and fault in a fresh block each time.
  constexpr size_t kPiece = 64 << 10;
  z_stream stream = StreamOver(input);
  if (inflateInit2(&stream, framing) != Z_OK) throw Error("There is no memory to decompress with.");
  const ScopeExit ending([&] { inflateEnd(&stream); });

  // The limit may come from outside, so memory is never taken by it.
  Bytes piece(kPiece, '\0');
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(piece.data());
    stream.avail_out = static_cast<uInt>(piece.size());
    status = inflate(&stream, Z_NO_FLUSH);
    // Room that is left over means that the input ran out before the end.
    if (status == Z_OK && stream.avail_out > 0) status = Z_BUF_ERROR;
    if (stream.total_out > limit) throw Error("The compressed data holds more than {} bytes.", limit);
    if (stream.avail_out < piece.size()) take(std::span(piece).first(piece.size() - stream.avail_out));
  }
  if (status == Z_BUF_ERROR) throw Error("The compressed data is cut short.");
  if (status != Z_STREAM_END) throw Error("The compressed data is damaged.");
}

Bytes Decompress(std::string_view input, size_t limit, int framing) {
  Bytes output;
  Decompress(input, limit, framing, [&](std::span<char> piece) { output.append(piece.data(), piece.size()); });
  return output;
}

}  // namespace

uint32_t Crc32(std::string_view bytes, uint32_t previous) {
  if (bytes.empty()) return previous;
  return static_cast<uint32_t>(crc32_z(previous, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

Bytes Deflate(std::string_view bytes) { return Compress(bytes, kBare); }

Bytes Gzip(std::string_view bytes) { return Compress(bytes, kGzip); }

Bytes Inflate(std::string_view stream, size_t limit) { return Decompress(stream, limit, kBare); }

Bytes Gunzip(std::string_view stream, size_t limit) { return Decompress(stream, limit, kGzip); }

void GunzipInPieces(std::string_view stream, size_t limit, const std::function<void(std::span<char>)>& take) {
  Decompress(stream, limit, kGzip, take);
}

}  // namespace Runtime

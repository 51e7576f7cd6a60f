/*
 * Checks the checksum against its published test value, and that packing and unpacking give the
 * bytes back, within a limit on the size and with damage reported as an error.
 */
#include "runtime/core/compression.h"

#include <gmock/gmock.h>

#include "runtime/core/error.h"

namespace Runtime {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(Compression, Crc32IsTheStandardOneAndContinues) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926);
  // The second argument is the checksum so far, and an empty part leaves it as it is.
  EXPECT_EQ(Crc32("6789", Crc32("", Crc32("12345"))), 0xCBF43926);
}

TEST(Compression, InflatesUpToTheLimitAndNoFurther) {
  for (const size_t size : {0, 1, 256, 300'000}) {
    const Bytes bytes(size, 'z');
    EXPECT_EQ(Inflate(Deflate(bytes), size), bytes);
    EXPECT_EQ(Gunzip(Gzip(bytes), SIZE_MAX), bytes);
    if (size > 0) EXPECT_THAT([&] { Gunzip(Gzip(bytes), size - 1); }, ThrowsMessage<Error>(HasSubstr("more than")));
  }
}

TEST(Compression, RefusesWhatIsCutOrDamaged) {
  Bytes stream = Gzip("The lantern is lit. The lantern is lit.");
  for (size_t kept = 0; kept < stream.size(); ++kept)
    EXPECT_THAT([&] { Gunzip(stream.substr(0, kept), 100); }, ThrowsMessage<Error>(HasSubstr("cut short"))) << kept;
  // A flipped bit may break the structure or just the checksum, so no particular message is
  // expected.
  stream[stream.size() / 2] ^= 1;
  EXPECT_THROW(Gunzip(stream, 100), Error);
}

}  // namespace
}  // namespace Runtime

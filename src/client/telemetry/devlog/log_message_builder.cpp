/*
 * Lays one log line out as a 128-byte header, three payload numbers and the text, with the numbers
 * as eight little-endian bytes each. The device's part of the header is built once and kept, so
 * later messages only copy it.
 */
#include "client/telemetry/devlog/log_message_builder.h"

#include "client/foundation/md5.h"
#include "runtime/core/scoped.h"
#include "runtime/os/device.h"
#include "runtime/scene/time.h"

namespace GamePlay::LogMessageBuilder {

using namespace Runtime;

namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kPayloadNumbersSize = 24;
constexpr size_t kModelSize = 64;

// The end of the header, which is the same in every message.
Bytes& DeviceFields() { return Immortal<Bytes, struct DeviceFieldsTag>(); }

Bytes LittleEndian(std::initializer_list<uint64_t> numbers) {
  Bytes bytes;
  for (const uint64_t number : numbers) {
    for (int shift = 0; shift < 64; shift += 8) bytes += static_cast<char>(number >> shift);
  }
  return bytes;
}

}  // namespace

void Initialize() {
  const auto [first, second, third, fourth] = ConvertDeviceIdentifierToGuids(Device::Machine().uniqueId);
  // Cut to 63 bytes, so that padding to 64 leaves at least one zero byte at the end.
  Bytes model = Device::Machine().model.substr(0, kModelSize - 1);
  model.resize(kModelSize);
  DeviceFields() = LittleEndian({first, second, third, fourth, 1}) + model;
}

Bytes BuildLogMessage(std::string_view message, uint32_t logLevel) {
  if (DeviceFields().empty()) Initialize();
  // Three numbers, five device numbers and the model make 24 + 40 + 64 = 128 bytes, which
  // kHeaderSize must match. For a text of 5 bytes the third number is 29 and the whole message 157
  // bytes.
  Bytes bytes = LittleEndian({MESSAGE_LOG, kHeaderSize, kPayloadNumbersSize + message.size()}) + DeviceFields();
  bytes += LittleEndian({static_cast<uint64_t>(Time::Wall()), logLevel, message.size()});
  bytes += message;
  return bytes;
}

std::array<uint32_t, 4> ConvertDeviceIdentifierToGuids(std::string_view deviceIdentifier) {
  if (deviceIdentifier.empty()) return {0x12345678, 0x9ABCDEF0, 0x11111111, 0x22222222};
  const Bytes digest = Engine::MD5().ComputeHash(deviceIdentifier);
  std::array<uint32_t, 4> words{};
  // Packs the 16 bytes low byte first: byte 5 goes to word 1, shifted by 5 % 4 * 8 = 8 bits.
  for (size_t i = 0; i < digest.size(); ++i) words[i / 4] |= uint32_t{static_cast<uint8_t>(digest[i])} << i % 4 * 8;
  return words;
}

}  // namespace GamePlay::LogMessageBuilder

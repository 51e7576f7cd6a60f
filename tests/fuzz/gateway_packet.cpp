#include "client/net/gateway/network_channel_helper.h"
#include "client/net/gateway/packets.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace GamePlay;
using Fuzzing::Require;

// What the gateway's channel cuts from the stream: four bytes of header, then the body that it names. A header is
// taken only for a length that the client will hold, and a body only when it has that length.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static NetworkChannelHelper s_Helper;
  const std::string_view bytes(data, size);
  const auto header = s_Helper.DeserializePacketHeader(bytes.substr(0, 4));
  if (!header) return 0;
  Require(size >= 4 && header->PacketLength() >= 0 &&
          header->PacketLength() < int{NetworkChannelHelper::MaxPacketSize});
  const auto packet = s_Helper.DeserializePacket(*header, bytes.substr(4));
  if (packet) Require(std::ssize(bytes) - 4 == header->PacketLength());
  return 0;
}

#include "client/net/gateway/message_process_component.h"
#include "client/net/gateway/network_channel_helper.h"
#include "client/net/gateway/packets.h"
#include "runtime/core/error.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace GamePlay;
using namespace Runtime;

// The envelope of a reply or a push, as the message processor takes it: a malformed one is an error of that packet,
// never of the client. The same bytes also go through the framing as a whole message, read ahead as the network
// thread reads them.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static const Handle<MessageProcessComponent> s_Processor = [] {
    Fuzzing::StartApplication();
    return GameObject::Make("Gateway")->AddComponent<MessageProcessComponent>();
  }();
  static NetworkChannelHelper s_Framing;
  static const Runtime::WebSocket::Reader s_Read = s_Framing.MakeReader();
  const std::string_view message(data, size);
  std::unique_ptr<Runtime::WebSocket::Reading> reading;
  s_Read(message, reading);
  std::vector<std::shared_ptr<Framework::Packet>> packets{SCPacket::Create(message)};
  if (const auto header = s_Framing.DeserializePacketHeader(message)) {
    packets.push_back(s_Framing.DeserializeRead(*header, message.substr(std::min<size_t>(size, 4)), reading));
  }
  for (const auto& packet : packets) {
    try {
      if (!packet) continue;
      auto& reply = static_cast<SCPacket&>(*packet);
      reply.RouterId();
      reply.ActionId();
      reply.GetData();
      s_Processor->Handle({}, packet);
    } catch (const Error&) {
      // Refused, as a malformed envelope should be.
    }
  }
  return 0;
}

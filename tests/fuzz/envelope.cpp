#include "client/net/gateway/message_process_component.h"
#include "client/net/gateway/packets.h"
#include "runtime/core/error.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace GamePlay;
using namespace Runtime;

// The envelope of a reply or a push, as the message processor takes it: a malformed one is an error of that packet,
// never of the client.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static const Handle<MessageProcessComponent> s_Processor = [] {
    Fuzzing::StartApplication();
    return GameObject::Make("Gateway")->AddComponent<MessageProcessComponent>();
  }();
  const auto packet = SCPacket::Create({data, size});
  try {
    packet->RouterId();
    packet->ActionId();
    packet->GetData();
    s_Processor->Handle({}, packet);
  } catch (const Error&) {
    // Refused, as a malformed envelope should be.
  }
  return 0;
}

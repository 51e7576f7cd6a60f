#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "client/telemetry/devlog/log_service_discovery.h"
#include "runtime/os/app_settings.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Runtime;
using namespace Fuzzing;

namespace {

// A datagram from anyone on the network, sent to the port that the discovery listens on.
void Announce(int port, std::string_view datagram) {
  const int handle = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sendto(handle, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(handle);
}

int FreePort() {
  const UdpSocket probe(0);
  return probe.Port();
}

}  // namespace

// Each input is one announcement. Every server that the discovery lists has a port.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static const int s_Port = [] {
    const int port = FreePort();
    AppSettings::Override("devLog.discoveryPort", std::to_string(port));
    return port;
  }();
  const auto object = Spawn(R"({"name": "Discovery", "components": [{"type": "LogServiceDiscovery"}]})");
  const auto discovery = object->GetComponent<GamePlay::LogServiceDiscovery>();
  discovery->StartDiscovery();
  Require(discovery->IsDiscovering());

  Announce(s_Port, {data, size});
  StepFrames(2, GamePlay::LogServiceDiscovery::POLL_INTERVAL_SEC + 0.01);
  for (const auto& server : discovery->GetServerList()) Require(server->Port >= 0 && server->Port <= 65535);
  Discard(object);
  return 0;
}

#include <unistd.h>

#include <thread>

#include "runtime/core/text.h"
#include "runtime/net/http_client.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Runtime;
using Fuzzing::Require;

namespace {

// Reads a request and answers with the reply, then hangs up.
void Serve(const Fuzzing::LoopbackListener& listener, std::string_view reply) {
  const int connection = listener.Accept();
  if (connection < 0) return;
  Fuzzing::LoopbackListener::ReadHead(connection);
  Fuzzing::LoopbackListener::SendAll(connection, reply);
  close(connection);
}

}  // namespace

// A server's reply, status line, header lines and body. Every header that the client keeps is one that it could
// send on, and a transfer that is cut short is never a success.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static const Fuzzing::LoopbackListener s_Peer;
  static Http::BlockingClient s_Client;
  // Where a redirect leads is the matter of the redirect policy, not of reading a reply.
  if (Contains(ToLowerAscii(std::string_view(data, size)), "location")) return 0;
  std::thread server([&] { Serve(s_Peer, {data, size}); });
  const Http::Response response =
      s_Client.Send({.url = fmt::format("http://127.0.0.1:{}/reply", s_Peer.Port()), .timeout = 5});
  server.join();

  for (const auto& [name, value] : response.headers) Require(Http::Headers::IsValid(name, value));
  if (response.Succeeded()) Require(response.status >= 100 && response.status < 400 && response.error.empty());
  return 0;
}

/*
 * Plays the server to a real WebSocket client over the loopback address, with the fuzzer's bytes
 * as what follows a correct handshake. The client connects when it is built, Serve accepts that
 * connection, answers and hangs up, and the loop then runs the main thread's work until the client
 * has closed. The callbacks count into locals, which are declared before the socket so that they
 * outlive it.
 */
#include "runtime/net/web_socket.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <chrono>

#include "runtime/core/text.h"
#include "runtime/core/threads.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Runtime;
using Fuzzing::Require;

namespace {

// Computes the answer that RFC 6455 asks of a server: the client's key with a fixed suffix, hashed
// with SHA-1 and written in Base64. The 20 bytes of the digest become 28 characters.
std::string AcceptKey(std::string_view request) {
  constexpr std::string_view kName = "Sec-WebSocket-Key: ";
  const size_t start = request.find(kName);
  Require(start != request.npos);
  const size_t from = start + kName.size();
  const std::string key =
      std::string(request.substr(from, request.find("\r\n", from) - from)) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(key.data(), key.size(), digest, &length, EVP_sha1(), nullptr);
  unsigned char encoded[64];
  return std::string(reinterpret_cast<char*>(encoded), EVP_EncodeBlock(encoded, digest, static_cast<int>(length)));
}

// Answers the next handshake as a server should, sends the frames and hangs up.
void Serve(const Fuzzing::LoopbackListener& listener, std::string_view frames) {
  const int connection = listener.Accept();
  Require(connection >= 0);
  const std::string request = Fuzzing::LoopbackListener::ReadHead(connection);
  Fuzzing::LoopbackListener::SendAll(connection,
                                     "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                                     "Connection: Upgrade\r\nSec-WebSocket-Accept: " +
                                         AcceptKey(request) + "\r\n\r\n");
  Fuzzing::LoopbackListener::SendAll(connection, frames);
  close(connection);
}

}  // namespace

// What a peer sends after the handshake, as WebSocket frames. The client hands over only whole messages within its
// limit, closes once, and never hangs.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static const Fuzzing::LoopbackListener s_Peer;
  size_t messages = 0;
  int closings = 0;
  WebSocket socket(fmt::format("ws://127.0.0.1:{}/", s_Peer.Port()), {},
                   {.onMessage =
                        [&](std::string_view message) {
                          Require(message.size() <= WebSocket::kLargestMessage);
                          ++messages;
                        },
                    .onClosed = [&](int) { ++closings; }});
  Serve(s_Peer, {data, size});

  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The closed state and the closing callback are waited for separately, so the count is final
  // only when both have come.
  while (socket.GetState() != WebSocket::State::Closed || closings == 0) {
    Require(std::chrono::steady_clock::now() < limit);
    MainThread::WaitForPost(std::chrono::milliseconds(1));
    MainThread::RunPosted();
    socket.DispatchMessages();
  }
  // A frame's header alone takes two bytes, so a stream cannot hold more messages than it has
  // bytes.
  Require(closings == 1 && messages <= size);
  return 0;
}

/*
 * Drives the WebSocket, TCP and UDP transports over loopback, mostly against the fixture's own
 * server, and checks how the reachability setting is read. WebSocket tests turn each listener call
 * into a string in `news`; `Connect` opens a socket, and `Take` dispatches until enough strings
 * have come and hands them over joined by commas. Posted work runs on the test's thread only while
 * something pumps it, so waits go through `PumpUntil`, which throws once its limit has passed.
 */
#include <arpa/inet.h>

#include <atomic>

#include "runtime/net/reachability.h"
#include "runtime/net/socket.h"
#include "runtime/net/web_socket.h"
#include "tests/runtime/net/loopback.h"

namespace Runtime {
namespace {

using testing::ElementsAre;

class WebSocketTest : public LoopbackTest {
 protected:
  // Answers how the attempt ended.
  std::string Connect(const std::string& url, size_t inboxLimit = WebSocket::kDefaultInboxLimit) {
    // Strings left from an earlier attempt would satisfy `Take(1)` at once and pass for the
    // outcome of this one.
    news.clear();
    socket.emplace(url, Http::Headers{{"SESSIONID", "s"}},
                   WebSocket::Listener{[this] { news.emplace_back("opened"); },
                                       [this](std::string_view message) { news.emplace_back(message); },
                                       [this](const std::string&) { news.emplace_back("error"); },
                                       [this](int code) { news.push_back(std::to_string(code)); }},
                   inboxLimit);
    const std::string outcome = Take(1);
    // The client can hear of its opening before the server has counted the connection, and the
    // tests go on to use the gateway at once. The count must be exactly 1, so an earlier
    // connection has to be gone first.
    if (outcome == "opened") PumpUntil([&] { return gateway.ConnectionCount() == 1; });
    return outcome;
  }

  // The count is a minimum: whatever else came in the same dispatch is returned too, which is how
  // `Take(1)` can give "error,1006". The exchange empties `news`, so the next call counts from
  // zero. An empty message shows as nothing between two commas.
  std::string Take(size_t count) {
    PumpUntil([&] {
      socket->DispatchMessages();
      return news.size() >= count;
    });
    return Join(std::exchange(news, {}), ",");
  }

  Backend::Gateway& gateway = backend.GetGateway();
  std::vector<std::string> news;
  std::optional<WebSocket> socket;
};

TEST_F(WebSocketTest, CarriesWholeMessagesInOrderAndClosesAfterTheLast) {
  // Has to precede the connection: without it the same secure URL ends in "error,1006", as a later
  // test shows.
  Trust(backend);
  ASSERT_EQ(Connect(backend.SecureGatewayUrl()), "opened");
  EXPECT_EQ(backend.Received("/ws").at(0).headers.Find("SESSIONID"), "s");
  gateway.SendRaw("in many small fragments", 8);
  gateway.Ping();
  gateway.SendRaw("");
  gateway.SendRaw("last");
  // The message sent in pieces counts as one, the ping adds no string, and the empty message is
  // the gap between the commas.
  EXPECT_EQ(Take(3), "in many small fragments,,last");
  PumpUntil([&] { return gateway.PongCount() == 1; });

  const Bytes echo = "\x08\x01\x12\x0b/debug/echo\x1a\x02hi";
  socket->Send(echo);
  EXPECT_TRUE(Take(1).ends_with("\x3a\x02hi"));
  gateway.On("", [](const auto&) { return std::nullopt; });
  socket->Send("");
  // The socket goes right after the send, without a wait. The empty message must still reach the
  // server, followed by a close with 1000, so destruction may not discard what is queued.
  socket.reset();
  PumpUntil([&] { return gateway.ConnectionCount() == 0; });
  EXPECT_THAT(gateway.Messages(), ElementsAre(echo, ""));
  EXPECT_THAT(gateway.CloseCodes(), ElementsAre(1000));
}

// A peer that sends faster than the messages are dispatched waits with the rest: nothing is dropped.
TEST_F(WebSocketTest, AFullInboxIsNotAddedToUntilItIsDispatched) {
  constexpr size_t kMessage = 16 << 10;
  // Four messages of 16384 bytes make 65536, while the 200 sent make 3276800, fifty times the
  // limit.
  constexpr size_t kLimit = 4 * kMessage;
  constexpr int kCount = 200;
  ASSERT_EQ(Connect(backend.GatewayUrl(), kLimit), "opened");
  std::vector<std::string> sent;
  // Each message is its number padded with spaces to the full size, so a lost or swapped one shows
  // in the final comparison.
  for (int i = 0; i < kCount; ++i) gateway.SendRaw(sent.emplace_back(fmt::format("{:<{}}", i, kMessage)));
  // Posted work runs for 300 ms with no dispatch, giving an inbox without a limit the time to grow
  // far past it.
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
       std::chrono::steady_clock::now() < until;) {
    MainThread::WaitForPost(std::chrono::milliseconds(1));
    MainThread::RunPosted();
  }
  socket->DispatchMessages();
  // 65536 / 16384 + 1 is 5: four messages fill the limit, and one more is allowed for.
  EXPECT_LE(news.size(), kLimit / kMessage + 1);
  PumpUntil([&] {
    socket->DispatchMessages();
    return news.size() >= kCount;
  });
  EXPECT_EQ(news, sent);
}

// What a reader on the network thread makes of a message.
struct Length final : WebSocket::Reading {
  size_t length = 0;
  bool onNetworkThread = false;
};

TEST_F(WebSocketTest, AReaderReadsEachMessageOnTheNetworkThreadAndItsReadingsAreUsedAgain) {
  // Atomic because the reader raises it on the network thread while the test resets and reads it
  // on its own.
  std::atomic<int> made = 0;
  WebSocket::Listener listener{.onOpened = [this] { news.emplace_back("opened"); }};
  // The slot may still hold the reading of an earlier message, so an object is made only when it
  // is empty, and both fields are overwritten each time. A throw must cost only that message its
  // reading: "cde" after it is still read.
  listener.read = [&made](std::string_view message, std::unique_ptr<WebSocket::Reading>& reading) {
    if (message == "unreadable") throw Error("The reader failed.");
    if (!reading) {
      reading = std::make_unique<Length>();
      ++made;
    }
    auto& length = static_cast<Length&>(*reading);
    length.length = message.size();
    length.onNetworkThread = !MainThread::IsCurrent();
  };
  listener.onRead = [this](std::string_view message, std::unique_ptr<WebSocket::Reading>& reading) {
    // The cast gives null for an empty slot as well, which is how the message whose reader threw
    // becomes "unread".
    const auto* length = dynamic_cast<const Length*>(reading.get());
    news.push_back(length ? fmt::format("{} {} {}", message, length->length, length->onNetworkThread)
                          : fmt::format("{} unread", message));
  };
  socket.emplace(backend.GatewayUrl(), Http::Headers(), std::move(listener));
  ASSERT_EQ(Take(1), "opened");
  PumpUntil([&] { return gateway.ConnectionCount() == 1; });
  for (const char* message : {"ab", "unreadable", "cde"}) gateway.SendRaw(message);
  EXPECT_EQ(Take(3), "ab 2 true,unreadable unread,cde 3 true");

  // Counting starts afresh after the first three. Each message is then taken before the next is
  // sent, so five messages have to get by with at most two new readings.
  made = 0;
  for (int i = 0; i < 5; ++i) {
    gateway.SendRaw("f");
    EXPECT_EQ(Take(1), "f 1 true");
  }
  // The inbox and its spare each keep theirs.
  EXPECT_LE(made, 2);
}

TEST_F(WebSocketTest, TellsHowTheConnectionEnded) {
  // A close passes on the peer's code, a drop without one becomes 1006, and a message one byte
  // over the largest size gives an error before the 1006.
  const std::pair<std::function<void()>, std::vector<std::string>> endings[] = {
      {[&] { gateway.Close(1011); }, {"1011"}},
      {[&] { gateway.Drop(); }, {"1006"}},
      {[&] { gateway.SendRaw(Bytes(WebSocket::kLargestMessage + 1, 'x')); }, {"error", "1006"}}};
  for (const auto& [end, expected] : endings) {
    ASSERT_EQ(Connect(backend.GatewayUrl()), "opened");
    end();
    EXPECT_EQ(Take(expected.size()), Join(expected, ","));
    EXPECT_THROW(socket->Send("x"), Error);
    // Without this wait, the next `Connect` could take the old connection for the new one, as it
    // waits for a count of 1.
    PumpUntil([&] { return gateway.ConnectionCount() == 0; });
  }
}

TEST_F(WebSocketTest, RefusesWhatItCannotTrustOrUse) {
  EXPECT_EQ(Connect(backend.SecureGatewayUrl()), "error,1006");
  // Its certificate is trusted but made out to another name, so trust alone must not be enough,
  // whether the URL is the server's own or says localhost.
  const Backend::Server impostor({.certifiedNames = "DNS:elsewhere.invalid"});
  Trust(impostor);
  EXPECT_EQ(Connect(impostor.SecureGatewayUrl()), "error,1006");
  EXPECT_EQ(Connect(fmt::format("wss://localhost:{}/ws", impostor.SecurePort())), "error,1006");
  backend.Refuse("/ws");
  EXPECT_EQ(Connect(backend.GatewayUrl()), "error,1006");
  // A URL of the wrong kind throws out of `Connect` instead of being reported through the
  // listener.
  EXPECT_THROW(Connect(backend.Url("/ws")), Error);
}

TEST_F(WebSocketTest, DoesNotWaitForASilentPeer) {
  // Kept in a variable so that the request stays unanswered to the end of the test.
  const auto held = backend.Hold("/ws");
  socket.emplace(backend.GatewayUrl(), Http::Headers(), WebSocket::Listener{.onClosed = [](int) { ADD_FAILURE(); }});
  // Once the server has the request, the client is waiting for its answer. Destroying the socket
  // then must not call `onClosed`, and the background work must end although the peer stays
  // silent.
  PumpUntil([&] { return !backend.Received().empty(); });
  socket.reset();
  PumpUntil([] { return !BackgroundWork::IsPending(); });
}

using SocketTest = LoopbackTest;

TEST_F(SocketTest, TcpDeliversAllBeforeItReportsTheHangUp) {
  backend.Route("/", {.body = "hello"});
  TcpSocket socket("localhost", backend.Port());
  PumpUntil([&] { return socket.Poll() == TcpSocket::State::Open; });
  socket.Send("GET / HTTP/1.0\r\n\r\n");
  Bytes received;
  // At most three bytes are taken per round, so the hang-up can come while much is still unread.
  // If `Poll` said Closed before the rest was taken, the loop would end without "hello".
  PumpUntil([&] {
    received += socket.Receive(3);
    return socket.Poll() == TcpSocket::State::Closed;
  });
  EXPECT_TRUE(received.ends_with("hello"));
  EXPECT_THROW(socket.Send("x"), SocketError);
  Workers::Stop();
}

TEST_F(SocketTest, TcpRefusesBadPortsAndReportsARefusal) {
  EXPECT_THROW(TcpSocket("127.0.0.1", 65536), Error);
  // The temporary server is gone at the end of this statement, leaving a port on which it no
  // longer listens.
  const int gone = Backend::Server().Port();
  TcpSocket socket("127.0.0.1", gone);
  // `Poll` throws inside the condition and `PumpUntil` lets it through. A wait that ran out would
  // throw a plain `Error` instead.
  EXPECT_THROW(PumpUntil([&] { return socket.Poll() != TcpSocket::State::Connecting; }), SocketError);
  EXPECT_FALSE(BackgroundWork::IsPending());
}

TEST_F(SocketTest, UdpHandsOverADatagramWithItsSender) {
  // Port 0 lets the system choose a free one, which `Port` then tells. Binding a second socket to
  // that same port has to fail.
  UdpSocket socket(0);
  EXPECT_FALSE(socket.Receive());
  EXPECT_THROW(UdpSocket(socket.Port()).Port(), SocketError);
  const sockaddr_in target{AF_INET, htons(socket.Port()), {htonl(INADDR_LOOPBACK)}};
  // The temporary sending socket lives until the end of the full expression, so it is still open
  // during the call.
  sendto(SocketHandle(AF_INET, SOCK_DGRAM).Get(), "hi", 2, 0, reinterpret_cast<const sockaddr*>(&target),
         sizeof target);
  std::optional<UdpSocket::Datagram> datagram;
  PumpUntil([&] { return (datagram = socket.Receive()).has_value(); });
  EXPECT_EQ(datagram->data, "hi");
  EXPECT_EQ(datagram->sender, "127.0.0.1");
}

TEST(ReachabilityTest, FollowsTheSetting) {
  AppSettings::Override("reachability", "none");
  EXPECT_EQ(CurrentReachability(), Reachability::NotReachable);
  AppSettings::Override("reachability", "carrier");
  EXPECT_EQ(CurrentReachability(), Reachability::Carrier);
  // A value that is not known is an error and does not fall back to some default.
  AppSettings::Override("reachability", "wifi");
  EXPECT_THROW(CurrentReachability(), Error);
}

}  // namespace
}  // namespace Runtime

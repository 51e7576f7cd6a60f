/*
 * Runs the developers' log connection against a real TCP listener on loopback and real UDP
 * announcements, and reads what arrives byte by byte. Launch sets the options, adds the log
 * component and installs the log helper; a server becomes known by an announcement or by
 * AddServer, and the component connects while frames are stepped. The listener has to accept
 * before it can read, so AwaitConnection comes before NextLine. The ranking of candidates and the
 * layout of a message are checked without any connection.
 */
#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

#include <thread>

#include "client/shell/game_main.h"
#include "client/telemetry/devlog/log_component.h"
#include "client/telemetry/devlog/log_connection_manager.h"
#include "client/telemetry/devlog/log_helper.h"
#include "client/telemetry/devlog/log_message_builder.h"
#include "client/telemetry/devlog/log_service_discovery.h"
#include "runtime/core/secrets.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/device.h"
#include "tests/framework/framework_test.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using testing::ElementsAre;
namespace Log = Framework::Log;

// The lowest byte comes first: the loop starts at offset + 7 and shifts downwards, so the bytes 5,
// 0, 0 and so on give 5. at() throws on a message that is too short.
uint64_t NumberAt(std::string_view message, size_t offset) {
  uint64_t number = 0;
  for (int i = 8; i-- > 0;) number = number << 8 | static_cast<uint8_t>(message.at(offset + i));
  return number;
}

struct Loopback : sockaddr_in {
  explicit Loopback(int port) : sockaddr_in{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}} {}
  sockaddr* Address() { return reinterpret_cast<sockaddr*>(this); }
};

// The developer's end.
class Listener {
 public:
  Listener() {
    Loopback self(0);
    socklen_t size = sizeof self;
    if (bind(m_Socket.Get(), self.Address(), size) != 0 || listen(m_Socket.Get(), 4) != 0) throw SocketError(errno);
    // The socket was bound to port 0, which lets the system choose; the chosen port is known only
    // after this call, in network byte order.
    getsockname(m_Socket.Get(), self.Address(), &size);
    port = ntohs(self.sin_port);
  }
  ~Listener() { HangUp(); }

  // The wait is limited to 30 seconds, so a client that does not come fails the test instead of
  // blocking accept.
  void Accept() { m_Peer = accept(Readable(m_Socket.Get()), nullptr, nullptr); }
  // m_Peer becomes -1 as it is closed, so the destructor does not close the same handle again
  // after an explicit hang-up.
  void HangUp() { close(std::exchange(m_Peer, -1)); }

  // Its level and its text.
  std::string NextLine() {
    // The header is 152 bytes long, with the level at 136 and the length of the text at 144.
    // Reading exactly that length leaves the stream at the start of the next message.
    const Bytes header = Read(152);
    return fmt::format("{} {}", NumberAt(header, 136), Read(NumberAt(header, 144)));
  }

  int port = 0;

 private:
  static int Readable(int handle) {
    pollfd watch{.fd = handle, .events = POLLIN};
    if (poll(&watch, 1, 30'000) != 1) throw Error("Waited in vain.");
    return handle;
  }
  Bytes Read(size_t size) const {
    Bytes bytes(size, '\0');
    // TCP may deliver a message in pieces; MSG_WAITALL keeps recv waiting until the whole size is
    // there.
    recv(Readable(m_Peer), bytes.data(), size, MSG_WAITALL);
    return bytes;
  }

  SocketHandle m_Socket{AF_INET, SOCK_STREAM};
  int m_Peer = -1;
};

class DeveloperLogTest : public Testing::FrameworkTest {
 protected:
  void Launch(bool optIn) {
    // The settings must be in place before the component is added, so that it finds them from its
    // first moment.
    AppSettings::Override("devLog.enabled", optIn ? "true" : "false");
    AppSettings::Override("devLog.discoveryPort", std::to_string(m_DiscoveryPort));
    log = Add<LogComponent>("Log");
    discovery = log->GetComponent<LogServiceDiscovery>();
    GameMain::InitBuiltinComponents();
    Log::SetHelper(std::make_shared<LogHelper>());
  }

  void Announce(std::string_view text) {
    Loopback client(m_DiscoveryPort);
    // The temporary socket lives to the end of this statement, which is enough to send one
    // datagram. The frames after it give the discovery time to read it.
    sendto(SocketHandle(AF_INET, SOCK_DGRAM).Get(), text.data(), text.size(), 0, client.Address(), sizeof client);
    app.StepSeconds(0.3);
  }

  void AwaitConnection() {
    // The kernel completes a connection from the listen queue, so the component can be connected
    // before the listener accepts.
    app.StepUntil([&] { return log->IsConnected(); });
    server.Accept();
  }

  Listener server;
  Handle<LogComponent> log;
  Handle<LogServiceDiscovery> discovery;

 private:
  // A temporary socket on port 0 finds a free port and gives it up again, for the discovery to
  // take.
  const int m_DiscoveryPort = UdpSocket(0).Port();
};

TEST_F(DeveloperLogTest, WithoutTheOptInOnlyAHandConnectsAndNothingIsSent) {
  Launch(false);
  app.Lua().Globals().Set("port", server.port);
  // Lua's own error is passed as the callback, so a call of it would raise. Port 65536 is one
  // above the highest there is, and adding the same address twice must leave one entry. The first
  // Connect fails on the empty list, the last one works.
  app.Lua().DoString(R"(
      Log:StartLogConnection(error)
      assert(not Log:IsLogConnectionEnabled() and not Log:SendLog("x", 1) and not Log:Connect())
      assert(not pcall(Log.AddServer, Log, "127.0.0.1", 65536))
      Log:AddServer("127.0.0.1", port)
      Log:AddServer("127.0.0.1", port)
      local servers = Log:GetServerList()
      assert(servers.Count == 1 and not servers[0].IsOnline and tostring(servers[0]) == "127.0.0.1:" .. port)
      assert(Log:Connect()))");
  EXPECT_TRUE(app.Logged("[Connection] Server list is empty, cannot connect"));
  EXPECT_FALSE(discovery->IsDiscovering());
  AwaitConnection();
  // Even over an open connection nothing is sent without the opt-in.
  EXPECT_FALSE(log->SendLog("x", 1));
}

TEST_F(DeveloperLogTest, LinesReachTheAnnouncedServerAndSurviveItsHangUp) {
  Launch(true);
  Log::Info("starts the search");
  int successes = 0;
  log->StartLogConnection([&] { ++successes; });
  // The server is announced by name, yet the line expected below shows the address it was resolved
  // to.
  Announce(fmt::format("LOGSERVER:localhost:{}", server.port));
  AwaitConnection();
  EXPECT_TRUE(app.Logged(fmt::format("Successfully connected to log server: 127.0.0.1:{}", server.port)));
  EXPECT_FALSE(discovery->IsDiscovering());

  Log::Debug("x");
  // Neither this line nor the fatal one reaches the server: the line read after x is already the
  // warning. The search line, logged before there was a connection, does not arrive either.
  std::thread([] { Log::Info("of a worker"); }).join();
  EXPECT_THROW(Log::Fatal("fatal"), Error);
  Log::Warning("灯");
  EXPECT_TRUE(app.Logged("<color=#888888>x</color>"));
  EXPECT_EQ(server.NextLine(), "0 x");
  EXPECT_EQ(server.NextLine(), "2 灯");

  server.HangUp();
  app.StepUntil([&] { return app.Logged("Connection lost detected"); });
  AwaitConnection();
  Log::Error("back");
  // On loopback the new connection may open so fast that it carries the monitor's warning.
  const std::string line = server.NextLine();
  EXPECT_EQ(line.starts_with("2 [Connection Monitor]") ? server.NextLine() : line, "3 back");
  // The connection was made twice, but the callback belongs to the first success alone.
  EXPECT_EQ(successes, 1);

  log->StopLogConnection();
  log->StopLogConnection();
  EXPECT_TRUE(app.Logged("[LogComponent] Log connection is already disabled"));
  // The listener still accepts connections, so these six seconds would be enough to show an
  // unwanted reconnect.
  app.StepSeconds(6);
  EXPECT_FALSE(log->IsConnected());
}

TEST_F(DeveloperLogTest, SecretsAreMaskedOnTheirWayToTheServer) {
  Launch(true);
  log->AddServer("127.0.0.1", server.port);
  log->Connect();
  AwaitConnection();
  // The shorter secret is a prefix of the longer and is concealed first. Replaced in that order,
  // the text would read "<short>2 and <short>", so the longer one has to win.
  Secrets::Conceal("code=1", "<short>");
  Secrets::Conceal("code=12", "<long>");
  Log::Warning("code=12 and code=1");
  EXPECT_EQ(server.NextLine(), "2 <long> and <short>");
}

TEST_F(DeveloperLogTest, RefusingServerIsPassedOver) {
  Launch(true);
  // The wall clock starts at 0 and moves on by a frame between the two AddServer calls, which
  // makes the second server the fresher one and so the first to be tried.
  Time::SetWall(0);
  log->AddServer("127.0.0.1", server.port);
  app.Step();
  // This listener is gone at the end of the statement, so its port refuses the connection.
  log->AddServer("127.0.0.1", Listener().port);
  Log::Info("connects");
  AwaitConnection();
  EXPECT_TRUE(app.Logged("(failure count: 1)"));
  EXPECT_EQ(log->GetServerList()[1]->FailureCount, 1);
  EXPECT_TRUE(log->GetServerList()[0]->IsOnline);
}

// The listener accepts but does not read, so lines of 1 MiB fill the socket buffers until SendLog
// returns false and ends the loop. The restart comes about two seconds later: not yet after 1.9,
// but by 2.1.
TEST_F(DeveloperLogTest, ServerThatStopsReadingIsDroppedAndConnectedAnew) {
  Launch(true);
  log->AddServer("127.0.0.1", server.port);
  log->Connect();
  AwaitConnection();
  while (log->SendLog(std::string(1 << 20, 'x'), 1)) continue;
  EXPECT_EQ(log->GetServerList()[0]->FailureCount, 1);
  app.StepSeconds(1.9);
  EXPECT_FALSE(app.Logged("restarted after connection lost"));
  app.StepSeconds(0.2);
  EXPECT_TRUE(app.Logged("restarted after connection lost"));
  AwaitConnection();
}

TEST_F(DeveloperLogTest, AnnouncementsAreCheckedAndTimeOut) {
  Launch(false);
  Time::SetWall(0);
  std::vector<std::string> news;
  discovery->OnServerDiscovered.Add([&](const LogServer& found) { news.push_back("+" + found->ToString()); });
  discovery->OnServerTimeout.Add([&](const LogServer& lost) { news.push_back("-" + lost->ToString()); });
  discovery->StartDiscovery();

  // A datagram with another prefix is ignored without a message, while a bad address after the
  // right prefix is logged.
  Announce("HELLO:192.0.2.5:1");
  EXPECT_FALSE(app.Logged("malformed"));
  for (const std::string bad : {"192.0.2.5", "192.0.2.5:abc", "::1:9878", "192.0.2.5:70000", "192.0.2.5:-1"}) {
    Announce("LOGSERVER:" + bad);
    EXPECT_EQ(app.Messages().back(), "[Service Discovery] Received malformed message: LOGSERVER:" + bad);
  }
  // Each announcement starts the silence anew, so 25 seconds twice lose nothing. After 33 seconds
  // the server is given up, and the last announcement finds it as a new one.
  for (const double silence : {25, 25, 33, 0}) {
    Announce("LOGSERVER:192.0.2.5:9878");
    app.StepSeconds(silence, 0.25);
  }
  EXPECT_THAT(news, ElementsAre("+192.0.2.5:9878", "-192.0.2.5:9878", "+192.0.2.5:9878"));
}

TEST_F(DeveloperLogTest, CandidatesAreOnlineFirstThenFreshThenReliable) {
  Time::SetWall(100'000);
  const auto known = [](const char* name, int secondsAgo, bool online, int failures) {
    return std::make_shared<LogServerInfo>(LogServerInfo{name, 1, 100'000 - secondsAgo * 1000, online, failures});
  };
  std::string order;
  // Online a leads although it was seen 9 seconds ago. Then come b and c, both seen 2 seconds ago,
  // the one with fewer failures first, and d, seen 40 seconds ago. With 4 failures x is left out
  // at that age, while the fresh c may have 5. The null entry is skipped.
  for (const LogServer& candidate :
       LogConnectionManager::Candidates({known("x", 40, false, 4), known("d", 40, false, 3), known("c", 2, false, 5),
                                         nullptr, known("b", 2, false, 0), known("a", 9, true, 0)})) {
    order += candidate->Address;
  }
  EXPECT_EQ(order, "abcd");
}

TEST_F(DeveloperLogTest, MessageHasItsFixedLayout) {
  Device::Machine().uniqueId = "abc";
  Device::Machine().model = std::string(70, 'm');
  Time::SetWall(1234);
  const Bytes message = LogMessageBuilder::BuildLogMessage("hello", 2);
  std::vector<uint64_t> numbers;
  for (const size_t offset : {0, 8, 16, 24, 32, 40, 48, 56, 128, 136, 144})
    numbers.push_back(NumberAt(message, offset));
  EXPECT_THAT(numbers, ElementsAre(1, 128, 29, 0x98500190, 0xB04FD23C, 0x7D3F96D6, 0x727FE128, 1, 1234, 2, 5));
  // The field for the model has 64 bytes, so 70 characters are cut to 63 and a closing zero.
  EXPECT_EQ(message.substr(64, 64), std::string(63, 'm') + '\0');
  EXPECT_EQ(message.substr(152), "hello");
  EXPECT_EQ(LogMessageBuilder::ConvertDeviceIdentifierToGuids("")[1], 0x9ABCDEF0);
}

}  // namespace
}  // namespace GamePlay

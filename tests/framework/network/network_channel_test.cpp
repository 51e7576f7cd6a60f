/*
 * Runs a channel against a gateway on the local machine, over web sockets and over plain TCP. The
 * callbacks and handlers of the channel append to one list of news, and Take updates the channel
 * until enough has come in and hands the list over. Packets are short texts behind a
 * four-character header, so a test can write good and broken frames by hand. Frames that are read
 * wait in the channel until an update delivers them, which lets a test choose what arrives
 * together.
 */
#include "framework/network/network_channel.h"

#include "tests/runtime/net/loopback.h"

namespace Framework {
namespace {

using testing::ElementsAre;

// Serves as both packet and header. As a header it needs at least four characters, since the
// length is the digit at index 3: "len5" gives 5.
struct Note final : Packet, IPacketHeader {
  explicit Note(std::string_view text) : text(text) {}
  int Id() const override { return 1; }
  int PacketLength() const override { return text[3] - '0'; }

  std::string text;
};

// A header is three letters and a digit for the length. Requests go out bare.
struct NoteHelper final : INetworkChannelHelper {
  int PacketHeaderLength() const override { return 4; }
  void Initialize(const std::shared_ptr<NetworkChannel>&) override {}
  void Shutdown() override {}
  void PrepareForConnecting() override {}
  bool SendHeartBeat() override { return true; }
  bool Serialize(const Packet& packet, Runtime::Bytes& destination) override {
    destination = static_cast<const Note&>(packet).text;
    // An empty text fails to serialize, which gives the tests a packet that cannot be sent.
    return !destination.empty();
  }
  std::shared_ptr<IPacketHeader> DeserializePacketHeader(std::string_view source) override {
    // An HTTP reply reads as one packet with a body of 4, and then as a bad header.
    if (source == "HTTP") source = "len4";
    return source.starts_with("len") ? std::make_shared<Note>(source) : nullptr;
  }
  std::shared_ptr<Packet> DeserializePacket(const IPacketHeader& header, std::string_view source) override {
    // A body must be exactly as long as its header says. "len5abc" has 3 characters instead of 5
    // and gives no packet.
    return std::ssize(source) == header.PacketLength() ? std::make_shared<Note>(source) : nullptr;
  }
};

class NetworkChannelTest : public LoopbackTest {
 protected:
  void Make(ServiceType type) {
    channel = NetworkChannel::Create(
        "Game", type, std::make_shared<NoteHelper>(),
        {[this](NetworkChannel&) { news.emplace_back("connected"); },
         [this](NetworkChannel&, int code) { news.push_back(fmt::format("closed {}", code)); },
         [this](NetworkChannel&, int misses) { news.push_back(fmt::format("missed {}", misses)); },
         [this](NetworkChannel&, NetworkErrorCode, int, const std::string& message) { news.push_back(message); }});
    channel->RegisterHandler(1, [this](NetworkChannel& self, const std::shared_ptr<Packet>& packet) {
      news.push_back(static_cast<Note&>(*packet).text);
      if (news.back() == "raise") throw Runtime::Error("The handler failed.");
      if (news.back() != "quit") return;
      self.Shutdown();
      // Drops the test's reference from inside the channel's own handler. Take therefore looks at
      // `channel` before each update.
      channel.reset();
    });
  }

  void Open() {
    Make(ServiceType::WebSocket);
    channel->Connect(backend.GatewayUrl(), {{"PLATFORM", "Android"}});
    ASSERT_THAT(Take(1), ElementsAre("connected"));
    // The client's news may come before the gateway has counted the connection, and a frame sent
    // then could miss it.
    PumpUntil([&] { return gateway.ConnectionCount() == 1; });
  }

  // Waits for at least `count` entries but returns all there are, so an unexpected extra one fails
  // the comparison. Updates of 0 seconds keep the wait itself from advancing the heartbeat.
  std::vector<std::string> Take(size_t count) {
    PumpUntil([&] {
      if (channel) channel->Update(0);
      return news.size() >= count;
    });
    return std::exchange(news, {});
  }

  Backend::Gateway& gateway = backend.GetGateway();
  std::vector<std::string> news;
  std::shared_ptr<NetworkChannel> channel;
};

TEST_F(NetworkChannelTest, SendsOnePacketInEachUpdateAndClosesOnce) {
  Open();
  for (const char* text : {"a", "", "b"}) channel->Send(std::make_shared<Note>(text));
  // The first update sends "a", the second fails on the empty text and leaves the count at 1, and
  // the third sends "b".
  for (const int sent : {1, 1, 2}) {
    channel->Update(0);
    EXPECT_EQ(channel->SentPacketCount(), sent);
  }
  channel->Close(1011);
  // The second close is not reported, so the news holds only the code 1011.
  channel->Close(0);
  channel->Send(std::make_shared<Note>("late"));
  PumpUntil([&] { return gateway.ConnectionCount() == 0; });
  // The gateway answers "a" as a message that is no request; whether that answer came in before the close depends on
  // the scheduler, and its frame is no header of ours.
  std::erase(news, "Packet header is invalid.");
  EXPECT_THAT(news, ElementsAre("Serialized packet failure.", "closed 1011", "You must connect first."));
  EXPECT_THAT(gateway.Messages(), ElementsAre("a", "b"));
  EXPECT_TRUE(channel->HasEnded());
}

TEST_F(NetworkChannelTest, SurvivesBadFramesAndARaisingHandlerAndClosesOnAnEmptyMessage) {
  Open();
  gateway.SendRaw("bad1x");
  EXPECT_THAT(Take(1), ElementsAre("Packet header is invalid."));
  // The first three frames are dropped without news: one is shorter than a header, and two have
  // bodies that do not match their length. "len0" is valid and delivers an empty text, and the
  // frame after the raising handler still arrives.
  for (const char* frame : {"le", "len5abc", "len1alen1b", "len5raise", "len0", "len2ok"}) gateway.SendRaw(frame);
  EXPECT_THAT(Take(3), ElementsAre("raise", "", "ok"));
  channel->Update(30);
  channel->Update(30);
  // The empty message closes the channel with code 0.
  gateway.SendRaw("");
  EXPECT_THAT(Take(2), ElementsAre("missed 1", "closed 0"));
}

TEST_F(NetworkChannelTest, AHandlerMayDestroyTheChannelAndWhatIsPendingIsDropped) {
  Open();
  gateway.SendRaw("len4quit");
  gateway.SendRaw("len4late");
  gateway.Ping();
  // The channel is not updated while waiting, so both frames are pending when the first is
  // handled. "late" is then dropped with the channel.
  PumpUntil([&] { return gateway.PongCount() == 1; });
  EXPECT_THAT(Take(2), ElementsAre("quit", "closed 0"));
}

TEST_F(NetworkChannelTest, ABatchHandlerTakesWhatArrivedTogetherInOrderAndAFailureCostsOnlyItsPacket) {
  Open();
  channel->RegisterBatchHandler(1, [this](NetworkChannel&, PacketBatch& batch) {
    std::string run;
    while (Packet* packet = batch.Next()) {
      const std::string& text = static_cast<Note&>(*packet).text;
      // What lies ahead reaches to the end of what came, and no further.
      if (text == "a") {
        // From "a", index 0 ahead is "b" and index 4 is "lost", which makes "blost". Index 5 lies
        // past the sixth and last packet.
        news.push_back(static_cast<Note&>(*batch.Ahead(0)).text + static_cast<Note&>(*batch.Ahead(4)).text);
        EXPECT_EQ(batch.Ahead(5), nullptr);
      }
      if (text == "raise") {
        news.push_back(run);
        // Only the raising packet is lost. The handler is called again for the rest with a new,
        // empty `run`, so "c" is reported apart from "ab".
        throw Runtime::Error("The handler failed.");
      }
      // Leaving the loop early gives up what is left of the batch: "lost" does not come back in a
      // later update.
      if (text == "rest") break;
      run += text;
    }
    news.push_back(run);
  });
  for (const char* frame : {"len1a", "len1b", "len5raise", "len1c", "len4rest", "len4lost"}) gateway.SendRaw(frame);
  // The pong leaves after all of them have been read.
  gateway.Ping();
  PumpUntil([&] { return gateway.PongCount() == 1; });
  EXPECT_THAT(Take(3), ElementsAre("blost", "ab", "c"));
  channel->Update(0);
  EXPECT_THAT(news, testing::IsEmpty());
}

TEST_F(NetworkChannelTest, TcpCutsTheStreamIntoPacketsAndStopsAtABadHeader) {
  Make(ServiceType::Tcp);
  // A TCP channel takes a host and a port, and connecting it to a URL with headers throws.
  EXPECT_THROW(channel->Connect(backend.GatewayUrl(), Runtime::Http::Headers()), Runtime::Error);
  channel->Connect("127.0.0.1", backend.Port());
  EXPECT_THAT(Take(1), ElementsAre("connected"));
  channel->Send(std::make_shared<Note>("GET / HTTP/1.1\r\n\r\n"));
  // The reply starts with "HTTP/1.1": the first four characters count as a header for a body of 4,
  // which is "/1.1". The next four are no header, and that ends the channel. The order of the two
  // entries is left open.
  EXPECT_THAT(Take(2), testing::UnorderedElementsAre("/1.1", "Packet header is invalid."));
  EXPECT_TRUE(channel->HasEnded());
}

}  // namespace
}  // namespace Framework

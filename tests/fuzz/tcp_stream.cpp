#include <unistd.h>

#include <chrono>
#include <thread>

#include "framework/network/network_channel.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Framework;
using Fuzzing::Require;

namespace {

// A packet of this framing: two bytes of length, most significant first, and then the body. A header that starts
// with 0xFF is refused, after which nothing more of the stream can be read.
struct Piece final : Packet, IPacketHeader {
  explicit Piece(std::string_view bytes) : bytes(bytes) {}
  int Id() const override { return 1; }
  int PacketLength() const override { return uint8_t(bytes[0]) << 8 | uint8_t(bytes[1]); }

  std::string bytes;
};

struct PieceHelper final : INetworkChannelHelper {
  int PacketHeaderLength() const override { return 2; }
  void Initialize(const std::shared_ptr<NetworkChannel>&) override {}
  void Shutdown() override {}
  void PrepareForConnecting() override {}
  bool SendHeartBeat() override { return true; }
  bool Serialize(const Packet&, Runtime::Bytes&) override { return false; }
  std::shared_ptr<IPacketHeader> DeserializePacketHeader(std::string_view source) override {
    Require(source.size() == 2);
    return uint8_t(source[0]) == 0xFF ? nullptr : std::make_shared<Piece>(source);
  }
  std::shared_ptr<Packet> DeserializePacket(const IPacketHeader& header, std::string_view source) override {
    Require(std::ssize(source) == header.PacketLength());
    return std::make_shared<Piece>(source);
  }
};

// The bodies that a correct reader finds in the stream, and whether it stops at a refused header.
std::pair<std::vector<std::string>, bool> Cut(std::string_view stream) {
  std::vector<std::string> bodies;
  while (stream.size() >= 2) {
    if (uint8_t(stream[0]) == 0xFF) return {bodies, true};
    const size_t length = uint8_t(stream[0]) << 8 | uint8_t(stream[1]);
    if (stream.size() < 2 + length) break;
    bodies.emplace_back(stream.substr(2, length));
    stream.remove_prefix(2 + length);
  }
  return {bodies, false};
}

// Steps the channel while it connects, so that the peer end can be taken.
int Connect(NetworkChannel& channel, const Fuzzing::LoopbackListener& listener) {
  channel.Connect("127.0.0.1", listener.Port());
  for (int attempt = 0; attempt < 1000 && !channel.Connected() && !channel.HasEnded(); ++attempt) {
    channel.Update(0);
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  return listener.Accept();
}

}  // namespace

// The first byte sets the size of the pieces in which the peer sends the rest. However the stream is cut on its way,
// the channel hands over exactly the packets that it holds, in order, up to the first refused header.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Fuzzing::LoopbackListener s_Peer;
  if (size == 0) return 0;
  const size_t pieceSize = 1 + data[0] % 64;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::vector<std::string> received;
  bool closed = false, refused = false;
  const auto channel = NetworkChannel::Create("Fuzz", ServiceType::Tcp, std::make_shared<PieceHelper>(),
                                              {{},
                                               [&](NetworkChannel&, int) { closed = true; },
                                               {},
                                               [&](NetworkChannel&, NetworkErrorCode code, int, const std::string&) {
                                                 refused = code == NetworkErrorCode::DeserializePacketHeaderError;
                                                 closed = true;
                                               }});
  channel->RegisterHandler(1, [&](NetworkChannel&, const std::shared_ptr<Packet>& packet) {
    received.push_back(static_cast<Piece&>(*packet).bytes);
  });
  const int peer = Connect(*channel, s_Peer);
  Require(peer >= 0);

  for (size_t at = 0; at < stream.size(); at += pieceSize) {
    const std::string_view piece = stream.substr(at, pieceSize);
    Fuzzing::LoopbackListener::SendAll(peer, piece);
    channel->Update(0);
  }
  close(peer);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!closed && !channel->HasEnded() && std::chrono::steady_clock::now() < limit) {
    channel->Update(0);
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }

  const auto [expected, stops] = Cut(stream);
  Require(received == expected && refused == stops);
  channel->Shutdown();
  return 0;
}

/*
 * Turns reply bytes into pooled packets and request packets into bytes, and registers the batch
 * handler that receives the replies. The reader made here parses an envelope ahead of time and
 * leaves it in a Reading; DeserializeRead later takes it from there, or falls back to
 * DeserializePacket when it is missing or did not parse. Both ways pass the same check of header
 * against body, and a refused message costs a warning and a null answer rather than an exception.
 */
#include "client/net/gateway/network_channel_helper.h"

#include "client/net/gateway/message_process_component.h"
#include "client/net/gateway/packets.h"
#include "client/shell/game_main.h"
#include "framework/base/log.h"
#include "framework/network/network_channel.h"

namespace GamePlay {

using namespace Runtime;
using namespace Framework;

namespace {

// Most significant byte first: 00 00 01 02 gives 258. Fewer than four bytes give a number all the
// same, so both callers test the size before they rely on it.
uint32_t ReadInt(std::string_view source) {
  uint32_t number = 0;
  for (const uint8_t byte : source.substr(0, sizeof number)) number = number << 8 | byte;
  return number;
}

// A nullptr_t converts to whichever shared_ptr the caller answers, so one return both logs and
// refuses.
std::nullptr_t Refuse(std::string_view warning) {
  Log::Warning(warning);
  return nullptr;
}

// What is wrong with a reply's header for this body, if anything.
std::optional<std::string> FaultOf(const IPacketHeader& header, std::string_view body) {
  const auto* reply = dynamic_cast<const SCPacketHeader*>(&header);
  if (!reply || !reply->IsValid()) return "Packet header is invalid.";
  if (reply->Id != SCPacket::PackId()) return fmt::format("Can not deserialize packet for packet id '{}'.", reply->Id);
  // A surplus byte is refused just as a missing one is.
  if (std::ssize(body) != reply->PacketLength()) return "Packet is invalid";
  return std::nullopt;
}

// What the network thread made of a message's envelope.
struct ReadEnvelope final : WebSocket::Reading {
  // One that held a large envelope would hoard its memory.
  static constexpr size_t kLargestKept = 4096;

  // Null once a packet has taken it and given back none.
  std::unique_ptr<PBResponse> response;
  bool isParsed = false;
};

}  // namespace

void NetworkChannelHelper::Initialize(const std::shared_ptr<NetworkChannel>& channel) {
  const auto processor = GameMain::MsgProcessor.Get();
  channel->RegisterBatchHandler(processor->PacketId(), {processor, &MessageProcessComponent::HandleBatch});
}

WebSocket::Reader NetworkChannelHelper::MakeReader() const {
  return [](std::string_view message, std::unique_ptr<Reading>& reading) {
    // A reading left from an earlier message is used again; one that is missing or of another kind
    // is replaced.
    auto* envelope = dynamic_cast<ReadEnvelope*>(reading.get());
    if (!envelope) {
      reading = std::make_unique<ReadEnvelope>();
      envelope = static_cast<ReadEnvelope*>(reading.get());
    }
    if (!envelope->response || envelope->response->data().capacity() > ReadEnvelope::kLargestKept) {
      envelope->response = std::make_unique<PBResponse>();
    }
    // Only the body that its header announces is a packet's.
    const std::string_view body = message.substr(std::min<size_t>(message.size(), 4));
    // A short or malformed message only leaves the flag down. DeserializeRead then works from the
    // bytes, and the failure surfaces on its side.
    envelope->isParsed = message.size() >= 4 && ReadInt(message) == body.size() &&
                         envelope->response->ParseFromArray(body.data(), static_cast<int>(body.size()));
  };
}

std::shared_ptr<Packet> NetworkChannelHelper::DeserializeRead(const IPacketHeader& header, std::string_view source,
                                                              std::unique_ptr<Reading>& reading) {
  auto* envelope = dynamic_cast<ReadEnvelope*>(reading.get());
  // The exchange lowers the flag, so an envelope is handed out once even if the same reading comes
  // back.
  if (!envelope || !std::exchange(envelope->isParsed, false)) return DeserializePacket(header, source);
  if (const auto fault = FaultOf(header, source)) return Refuse(*fault);
  // Its bytes are not kept: the envelope is all that anyone reads of them.
  return SCPacket::Create(envelope->response, source.size());
}

bool NetworkChannelHelper::Serialize(const Packet& packet, Bytes& destination) {
  const auto* request = dynamic_cast<const CSPacket*>(&packet);
  if (!request) Log::Warning("Packet is invalid.");
  // Appends, so bytes that are already in the destination stay.
  return request && request->Request()->AppendToString(&destination);
}

std::shared_ptr<IPacketHeader> NetworkChannelHelper::DeserializePacketHeader(std::string_view source) {
  if (std::ssize(source) < PacketHeaderLength()) return Refuse("Packet length is less than head length");
  const uint32_t length = ReadInt(source);
  // Compared while unsigned: a length with its top bit set is refused here instead of turning
  // negative in the cast below. The largest that passes is 1048575.
  if (length >= MaxPacketSize)
    return Refuse(fmt::format("Packet length is greater than max packet size {}", MaxPacketSize));

  // While somebody still holds the last header a new one is made, so that its length does not
  // change under them.
  if (!m_Header || m_Header.use_count() > 1) m_Header = std::make_shared<SCPacketHeader>();
  m_Header->Id = SCPacket::PackId();
  m_Header->SetPacketLength(static_cast<int>(length));
  return m_Header;
}

std::shared_ptr<Packet> NetworkChannelHelper::DeserializePacket(const IPacketHeader& header, std::string_view source) {
  if (const auto fault = FaultOf(header, source)) return Refuse(*fault);
  // The envelope is not parsed yet, so a malformed one passes here and throws when the packet is
  // first read.
  return SCPacket::Create(source);
}

}  // namespace GamePlay

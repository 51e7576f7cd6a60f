#pragma once

#include <memory>
#include <string>
#include <utility>

#include "client/net/gateway/envelope.h"
#include "framework/network/network_channel_helper.h"
#include "runtime/reflect/value.h"

// What passes through the gateway's channel.
namespace GamePlay {

using Com::Pb::Gen::Common::PBRequest;
using Com::Pb::Gen::Common::PBResponse;

enum class PacketType : uint8_t { Undefined, ClientToServer, ServerToClient };
enum class PacketRequestType : uint8_t { HeartBeat, Get, Post, Certification };

class PacketBase : public Framework::Packet {
 public:
  virtual PacketType GetPacketType() const = 0;
  virtual bool ShouldWait() = 0;
  bool ShouldWait(std::string_view /*routerId*/, std::string_view /*actionId*/) const { return false; }
};

class CSPacketBase : public PacketBase {
 public:
  PacketType GetPacketType() const override { return PacketType::ClientToServer; }
};

class SCPacketBase : public PacketBase {
 public:
  PacketType GetPacketType() const override { return PacketType::ServerToClient; }
};

// One request. It is not pooled: scripts may keep it.
class CSPacket final : public CSPacketBase {
 public:
  CSPacket(std::string routerId, std::shared_ptr<PBRequest> request);

  int Id() const override;
  bool ShouldWait() override { return false; }

  // Never null.
  const std::shared_ptr<PBRequest>& Request() const { return m_Request; }
  const std::string& RouterId() const { return m_RouterId; }
  int MessageId() const { return m_Request->msgid(); }

  Runtime::Value RealMsg;  // for the scripts alone

 private:
  std::string m_RouterId;
  std::shared_ptr<PBRequest> m_Request;
};

// One reply or push, pooled and cleared after its dispatch. The envelope is parsed on first need, which throws when it
// is malformed, unless it came parsed.
class SCPacket final : public SCPacketBase {
 public:
  static int PackId();
  static std::shared_ptr<SCPacket> Create(std::string_view responseData);
  // Takes an envelope that was parsed elsewhere from `responseSize` bytes, and gives back its own storage, which may
  // be null.
  static std::shared_ptr<SCPacket> Create(std::unique_ptr<PBResponse>& parsed, size_t responseSize);
  // "/shop/buy" is the router "shop" and the action "buy".
  static std::pair<std::string_view, std::string_view> ParseAction(std::string_view action);

  int Id() const override { return PackId(); }
  void Clear() override;
  bool ShouldWait() override;

  // Of the envelope, as it came.
  size_t ResponseSize() const { return m_ResponseSize; }
  const PBResponse& GetResponse();
  std::string_view RouterId() { return ParseAction(GetResponse().action()).first; }
  std::string_view ActionId() { return ParseAction(GetResponse().action()).second; }
  const Runtime::Bytes& GetData() { return GetResponse().data(); }

  // An envelope parsed on the network thread is not in this core's caches. A dispatch asks for it ahead, in these
  // steps, each of which reads what the one before it fetched; it changes nothing.
  static constexpr int kFetchSteps = 3;
  void Prefetch(int step) const;

 private:
  Runtime::Bytes m_ResponseData;  // until it is parsed
  size_t m_ResponseSize = 0;
  // Held by pointer, so that one parsed elsewhere changes hands without a copy.
  std::unique_ptr<PBResponse> m_Response;
  bool m_IsParsed = false;
};

class PacketHeaderBase : public Framework::IPacketHeader {
 public:
  virtual PacketType GetPacketType() const = 0;
  int PacketLength() const override { return m_PacketLength; }
  void SetPacketLength(int length) { m_PacketLength = length; }
  bool IsValid() const { return GetPacketType() != PacketType::Undefined && m_PacketLength >= 0; }
  void Clear() { Id = m_PacketLength = 0; }

  int Id = 0;

 private:
  int m_PacketLength = 0;
};

class SCPacketHeader final : public PacketHeaderBase {
 public:
  PacketType GetPacketType() const override { return PacketType::ServerToClient; }
};

class CSPacketHeader final : public PacketHeaderBase {
 public:
  PacketType GetPacketType() const override { return PacketType::ClientToServer; }
};

struct PacketHeartBeatEventArgs final : Framework::EventArgsOf<PacketHeartBeatEventArgs> {};

struct PacketRequestSuccessEventArgs final : Framework::EventArgsOf<PacketRequestSuccessEventArgs> {
  std::string WebRequestUri;
  Runtime::Bytes PacketResponseBytes;
  Runtime::Value UserData;

  void Clear() override { *this = {}; }
};

struct PacketRequestFailureEventArgs final : Framework::EventArgsOf<PacketRequestFailureEventArgs> {
  std::string WebRequestUri;
  std::string ErrorMessage;
  int ResponseCode = 0;
  Runtime::Value UserData;
  Runtime::Bytes PacketResponseBytes;

  void Clear() override { *this = {}; }
};

}  // namespace GamePlay

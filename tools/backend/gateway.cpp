/*
 * Speaks the gateway's protocol over WebSocket peers: a message is parsed as a protobuf envelope,
 * goes to the handler registered for its action or else to the built-in answers, and the reply is
 * framed and sent to the same peer. The connections, handlers and records are shared between the
 * server's thread and the callers, and one mutex guards them. Handlers run without that mutex.
 */
#include "tools/backend/gateway.h"

#include "common/PBRequest.pb.h"
#include "common/PBResponse.pb.h"
#include "runtime/core/numbers.h"
#include "tools/backend/replies.h"

namespace Backend {
namespace {

constexpr int kNormalClosure = 1000;
constexpr int kSignedInElsewhere = 1011;
// The name that the story's naming request is refused for.
constexpr char kTakenName[] = "Admin";

// A request is the bare envelope, without the length that Frame puts before a reply. Bytes that do
// not parse give nothing.
std::optional<GatewayRequest> ReadRequest(const Bytes& message) {
  com::pb::gen::common::PBRequest envelope;
  if (!envelope.ParseFromString(message)) return std::nullopt;
  return GatewayRequest{envelope.msgid(), envelope.action(), envelope.data(), envelope.userdata()};
}

// Overwrites the number and action that a handler may have set, so that the client can match the
// reply to its request.
void Answer(Peer& peer, const GatewayRequest& request, GatewayReply reply) {
  reply.msgId = request.msgId;
  reply.action = request.action;
  peer.Send(Gateway::Frame(reply));
}

}  // namespace

Bytes Gateway::Frame(const GatewayReply& reply) {
  com::pb::gen::common::PBResponse envelope;
  envelope.set_msgid(reply.msgId);
  envelope.set_code(reply.code);
  envelope.set_action(reply.action);
  envelope.set_info(reply.info);
  envelope.set_servertimestamp(reply.serverTimestamp.value_or(UnixMilliseconds()));
  envelope.set_data(reply.data);
  envelope.set_userdata(reply.userData);

  Bytes frame;
  const size_t length = envelope.ByteSizeLong();
  // Highest byte first: a length of 300 becomes 0, 0, 1, 44. The cast keeps the low eight bits of
  // each shifted value.
  for (const int shift : {24, 16, 8, 0}) frame += static_cast<char>(length >> shift);
  envelope.AppendToString(&frame);
  return frame;
}

void Gateway::On(std::string action, Handler handler) {
  const std::scoped_lock lock(m_Mutex);
  m_Handlers[std::move(action)] = std::move(handler);
}

// Leaves the message number at 0, as no request stands behind a push.
void Gateway::Push(std::string action, Bytes data) {
  SendRaw(Frame({.action = std::move(action), .data = std::move(data)}));
}

void Gateway::SendRaw(const Bytes& message, size_t fragmentSize) {
  ForEachPeer([&](Peer& peer) { peer.Send(message, fragmentSize); });
}

void Gateway::Ping() { ForEachPeer(&Peer::Ping); }

void Gateway::Close(int code) {
  ForEachPeer([&](Peer& peer) { peer.Close(code); });
}

void Gateway::Drop() { ForEachPeer(&Peer::Drop); }

size_t Gateway::ConnectionCount() const {
  const std::scoped_lock lock(m_Mutex);
  return m_Connections.size();
}

std::vector<Bytes> Gateway::Messages() const {
  const std::scoped_lock lock(m_Mutex);
  return m_Messages;
}

std::vector<GatewayRequest> Gateway::Requests() const {
  std::vector<GatewayRequest> requests;
  // Messages takes the lock and returns a copy, so the parsing holds up no other thread. Taking
  // the lock here as well would deadlock.
  for (const Bytes& message : Messages()) {
    if (auto request = ReadRequest(message)) requests.push_back(std::move(*request));
  }
  return requests;
}

std::vector<int> Gateway::CloseCodes() const {
  const std::scoped_lock lock(m_Mutex);
  return m_CloseCodes;
}

int Gateway::PongCount() const {
  const std::scoped_lock lock(m_Mutex);
  return m_PongCount;
}

// Without a SESSIONID header the session stays empty, and LogIn then closes nobody.
void Gateway::OnOpen(const std::shared_ptr<Peer>& peer, const Request& handshake) {
  const std::scoped_lock lock(m_Mutex);
  m_Connections[peer.get()] = {.peer = peer, .sessionId = handshake.headers.Find("SESSIONID").value_or("")};
}

void Gateway::OnMessage(Peer& peer, Bytes message) {
  // Parsed before the message is moved into the record.
  const std::optional<GatewayRequest> request = ReadRequest(message);
  if (m_Record) {
    const std::scoped_lock lock(m_Mutex);
    m_Messages.push_back(std::move(message));
  }
  // There is no request to take a number or action from, so the reply carries 0 and an empty
  // action.
  if (!request) return Answer(peer, {}, {.code = 400, .info = "The message is not a request."});
  const Handler handler = FindHandler(request->action);
  if (!handler) return AnswerBuiltIn(peer, *request);
  // The lock is not held here, so a handler may itself call Push or On.
  if (auto reply = handler(*request)) Answer(peer, *request, std::move(*reply));
}

void Gateway::OnPong(Peer&) {
  const std::scoped_lock lock(m_Mutex);
  ++m_PongCount;
}

void Gateway::OnClose(Peer& peer, int code) {
  const std::scoped_lock lock(m_Mutex);
  m_Connections.erase(&peer);
  if (m_Record) m_CloseCodes.push_back(code);
}

// Returns a copy, since On may replace the handler while the old one still runs. An empty one
// means that the built-in answer applies.
Gateway::Handler Gateway::FindHandler(const std::string& action) const {
  const std::scoped_lock lock(m_Mutex);
  const auto found = m_Handlers.find(action);
  return found == m_Handlers.end() ? nullptr : found->second;
}

void Gateway::AnswerBuiltIn(Peer& peer, const GatewayRequest& request) {
  if (request.action == "/user/login") {
    // Connections of the same session are told to close before the newcomer gets its reply.
    LogIn(peer);
    Answer(peer, request, {.data = request.data});
  } else if (Runtime::ContainsIgnoreCase(request.action, "heartBeat")) {
    Answer(peer, request, {});
  } else if (request.action == "/user/rename") {
    // One name is taken, so that a refusal can be seen.
    if (Runtime::Contains(request.data, kTakenName)) {
      Answer(peer, request, {.code = 409, .info = "The name is taken."});
    } else {
      Answer(peer, request, {.data = request.data});
    }
  } else if (request.action == "/debug/echo") {
    Answer(peer, request, {.data = request.data, .userData = request.userData});
  } else if (request.action == "/debug/push") {
    Answer(peer, request, {});
    // Sent after the reply, and the peer's queue keeps that order.
    peer.Send(Frame({.action = "/debug/pushed", .data = request.data}));
  } else if (request.action == "/debug/close") {
    // "4000" closes with 4000; a payload that is no number closes with 1000.
    peer.Close(Runtime::Parse<int>(request.data).value_or(kNormalClosure));
  } else {
    Answer(peer, request, {.code = 404, .info = "Unknown action " + request.action});
  }
}

void Gateway::LogIn(Peer& peer) {
  const std::scoped_lock lock(m_Mutex);
  // Relies on OnOpen having added the peer, which the server calls before it reads the first
  // message.
  Connection& newcomer = m_Connections.at(&peer);
  newcomer.loggedIn = true;
  if (newcomer.sessionId.empty()) return;
  for (auto& [other, connection] : m_Connections) {
    if (other != &peer && connection.loggedIn && connection.sessionId == newcomer.sessionId) {
      // Close only asks for the end. The entry stays in the map until OnClose erases it, so the
      // loop's iterator remains valid.
      connection.peer->Close(kSignedInElsewhere);
    }
  }
}

// Runs the action under the lock, so it must not call back into a method that locks. The calls on
// Peer merely queue their work, so no OnClose runs inside the loop.
void Gateway::ForEachPeer(const std::function<void(Peer&)>& action) {
  const std::scoped_lock lock(m_Mutex);
  for (const auto& entry : m_Connections) action(*entry.second.peer);
}

}  // namespace Backend

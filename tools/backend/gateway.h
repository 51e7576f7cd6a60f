#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/backend/http_server.h"

namespace Backend {

struct GatewayRequest {
  int msgId = 0;
  std::string action;
  Bytes data;
  std::string userData;
};

struct GatewayReply {
  int msgId = 0;
  int code = 0;
  std::string action;
  std::string info;
  Bytes data;
  std::string userData;
  std::optional<int64_t> serverTimestamp;  // the present time unless given
};

// The game server's end of the gateway connection, owned by the Server and steered from any thread. It knows no payload
// schema, and by itself answers these actions:
//
//   /user/login     echoes the payload; another connection that logged in with the same SESSIONID is closed with 1011
//   *heartBeat*     an empty reply
//   /debug/echo     echoes the payload
//   /debug/push     an empty reply, then the payload as the push "/debug/pushed"
//   /debug/close    closes with the code that the payload spells
//
// Any other action is answered with code 404.
class Gateway final : public SocketService {
 public:
  // Runs on the server's thread. The number and action of the request are filled into the reply; nothing sends none.
  using Handler = std::function<std::optional<GatewayReply>(const GatewayRequest&)>;

  // The message that carries a reply: its length in four bytes, then its envelope.
  static Bytes Frame(const GatewayReply& reply);

  explicit Gateway(bool record) : m_Record(record) {}

  // Takes the place of the built-in answer.
  void On(std::string action, Handler handler);

  // To every open connection.
  void Push(std::string action, Bytes data);
  void SendRaw(const Bytes& message, size_t fragmentSize = 0);
  void Ping();
  void Close(int code);
  void Drop();

  size_t ConnectionCount() const;
  std::vector<Bytes> Messages() const;
  std::vector<GatewayRequest> Requests() const;  // the messages that were envelopes
  std::vector<int> CloseCodes() const;           // of the connections that have ended; 1006 without a handshake
  int PongCount() const;

 private:
  struct Connection {
    std::shared_ptr<Peer> peer;
    std::string sessionId;
    bool loggedIn = false;
  };

  void OnOpen(const std::shared_ptr<Peer>& peer, const Request& handshake) override;
  void OnMessage(Peer& peer, Bytes message) override;
  void OnPong(Peer& peer) override;
  void OnClose(Peer& peer, int code) override;

  Handler FindHandler(const std::string& action) const;
  void AnswerBuiltIn(Peer& peer, const GatewayRequest& request);
  void LogIn(Peer& peer);
  void ForEachPeer(const std::function<void(Peer&)>& action);

  const bool m_Record;
  mutable std::mutex m_Mutex;
  std::map<std::string, Handler> m_Handlers;
  std::map<const Peer*, Connection> m_Connections;
  std::vector<Bytes> m_Messages;
  std::vector<int> m_CloseCodes;
  int m_PongCount = 0;
};

}  // namespace Backend

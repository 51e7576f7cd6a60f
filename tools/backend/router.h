#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/backend/http_server.h"

namespace Backend {

// Decides what becomes of each request, from the routes and the faults that are set. It belongs to the HttpServer,
// which does the talking. For any thread.
class Router {
 public:
  // A reply stays back, whole or after so many bytes of its body, for as long as someone keeps `holder` alive.
  struct Hold {
    std::weak_ptr<void> holder;
    std::optional<size_t> afterBytes;
  };

  struct Plan {
    Reply reply;
    std::shared_ptr<SocketService> socket;  // set for a WebSocket, in place of the reply
    std::optional<Hold> hold;
    std::optional<size_t> cutAfter;
  };

  struct Route {
    std::string pattern;
    HttpServer::Handler handler;
    std::shared_ptr<SocketService> socket;
  };

  struct Fault {
    std::string pattern;
    int times = 0;
    std::function<void(Plan&)> spoil;
  };

  explicit Router(bool record) : m_Record(record) {}

  void Add(Route route);
  void Add(Fault fault);
  HeldReplies AddHold(std::string pattern, std::optional<size_t> afterBytes);
  void ClearFaults();
  std::vector<Request> Received(std::string_view pattern) const;
  void ForgetReceived();

  Plan Decide(const Request& request);

 private:
  Plan FollowRoute(const Request& request) const;

  const bool m_Record;
  mutable std::mutex m_Mutex;
  std::vector<Route> m_Routes;
  std::vector<Fault> m_Faults;
  std::vector<Request> m_Received;
};

}  // namespace Backend

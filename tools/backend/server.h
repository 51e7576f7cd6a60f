#pragma once

#include <memory>

#include "runtime/os/files.h"
#include "tools/backend/gateway.h"
#include "tools/backend/http_server.h"
#include "tools/backend/log_service.h"

namespace Backend {

// Stands in for every server that the client talks to: the version check, the content server, the gateway, the image
// upload, the log service and the notice page under "/notice/index.html", all on the same two ports. A test or the
// `zuvi-backend` program owns it.
class Server : public HttpServer {
 public:
  explicit Server(const ServerOptions& options = {});

  // Serves a folder written by the pack tool: its files under "/assets/<any platform>/", and the object in its
  // "version.json" as the `versionInfo` of the version check. Both are read anew for each request.
  void ServeContent(const Runtime::Path& folder);

  Gateway& GetGateway() { return *m_Gateway; }
  LogService& GetLogService() { return *m_LogService; }
  std::string GatewayUrl() const;        // "ws://127.0.0.1:<port>/ws"
  std::string SecureGatewayUrl() const;  // "wss://127.0.0.1:<secure port>/ws"

 private:
  std::shared_ptr<Gateway> m_Gateway;
  std::shared_ptr<LogService> m_LogService;
};

}  // namespace Backend

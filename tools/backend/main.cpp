// zuvi-backend: the stand-in for the servers, on loopback, until it is interrupted.

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <csignal>

#include "tools/backend/server.h"

namespace {

// The ports come last: whoever waits for that file finds the certificate in place.
void Announce(const Backend::Server& server, const Runtime::Path& folder) {
  Runtime::ReplaceFile(folder / "certificate.pem", server.Certificate());
  Runtime::ReplaceFile(folder / "ports", fmt::format("{} {}\n", server.Port(), server.SecurePort()));
}

// Before any thread starts, so that none of them takes the signal.
sigset_t BlockStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

void Serve(const Backend::ServerOptions& options, const std::string& content, const Runtime::Path& state) {
  const sigset_t stopSignals = BlockStopSignals();
  Backend::Server server(options);
  if (!content.empty()) server.ServeContent(content);
  if (!state.empty()) Announce(server, state);
  fmt::print("Serving on {} and {}\n", server.Url(), server.SecureUrl());
  std::fflush(stdout);

  int signal = 0;
  sigwait(&stopSignals, &signal);
  if (!state.empty()) std::filesystem::remove(state / "ports");
}

}  // namespace

int main(int argc, char** argv) try {
  Backend::ServerOptions options{.record = false};
  std::string content, state;
  CLI::App app("Stands in for the servers that the client talks to, on loopback.");
  app.add_option("--content", content, "The server folder that zuvi-pack wrote")->check(CLI::ExistingDirectory);
  app.add_option("--state", state, "A folder for 'certificate.pem' and 'ports' (the plain one, then the secure one)");
  app.add_option("--port", options.port, "For HTTP and ws; a free one by default");
  app.add_option("--secure-port", options.securePort, "For HTTPS and wss; a free one by default");
  CLI11_PARSE(app, argc, argv);

  Serve(options, content, state);
  return 0;
} catch (const std::exception& error) {
  fmt::print(stderr, "zuvi-backend: {}\n", error.what());
  return 1;
}

#include <nlohmann/json.hpp>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "bench/bench.h"
#include "client/telemetry/qx_log_component.h"
#include "framework/base/entry.h"
#include "runtime/os/app_settings.h"
#include "runtime/scene/application.h"
#include "tests/support/temp_folder.h"
#include "tools/backend/server.h"

using namespace Runtime;

namespace {

using Clock = std::chrono::steady_clock;

// Whether a report wakes the SDK's worker, and what that costs, varies from life to life with where the threads run:
// the best of many lives is the one that shows what a report costs.
constexpr int kRounds = 12;
constexpr char kStartScene[] = R"({"children": [{"components": [
    {"type": "QXLogComponent", "m_AppId": "app", "m_Secret": "hush", "m_RealtimeUploadInterval": 1}]}]})";

struct Costs {
  double reporting = 1e9;
  double quitting = 1e9;  // from the decision to the end of the process
  Clock::time_point lastQuit;
};

// One life of the application, which ends the process.
[[noreturn]] void Live(const Testing::TempFolder& folder, bool serviceAnswers, Costs& best) {
  Backend::Server server;
  const auto silence = server.Hold(serviceAnswers ? "/nothing" : "*");
  AppSettings::Override("trustedCertificate", server.Certificate());
  AppSettings::Override("hosts.log", fmt::format("127.0.0.1:{}", server.SecurePort()));

  std::optional<Application> application(
      std::in_place, Application::Options{.app = folder.Path(), .data = folder / "data", .headless = true});
  const auto logging = Framework::Entry::GetComponent<Engine::QXLogComponent>();
  application->RunFrame(0, false);

  const Json record = {{"event", "lantern_lit"}, {"chapter", 3}, {"choices", {1, 2, 3}}};
  const auto report = [&] {
    for (int i = 0; i < 100; ++i) logging->ReportLog("vaku-game", "zuvihaven", "bench", record, true);
  };
  const auto rest = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
  for (report(); server.Received().empty();) rest();
  for (int i = 0; i < 100; ++i, rest()) best.reporting = std::min(best.reporting, Bench::ThreadSeconds(report));
  best.lastQuit = Clock::now();
  application.reset();
  _exit(0);
}

}  // namespace

// The SDK starts once in a process, so each life has its own, and leaves its figures in shared memory.
BENCH(SilentLogService) {
  const Testing::TempFolder folder;
  folder.Write("app.json", R"({"scenes": ["Start"]})");
  folder.Write("Builtin/Scenes/Start.scene", kStartScene);
  void* shared = mmap(nullptr, 2 * sizeof(Costs), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) throw Error("Cannot share memory.");
  auto& [silent, healthy] = *new (shared) std::array<Costs, 2>();
  for (int life = 0; life < 2 * kRounds; ++life) {
    const bool answers = life % 2 == 0;
    Costs& best = answers ? healthy : silent;
    const pid_t process = fork();
    if (process == 0) Live(folder, answers, best);
    int status = 1;
    if (process < 0 || waitpid(process, &status, 0) < 0 || status != 0) throw Error("The application failed.");
    best.quitting = std::min(best.quitting, std::chrono::duration<double>(Clock::now() - best.lastQuit).count());
  }
  Bench::Report("ReportLog, silent service / healthy", silent.reporting / healthy.reporting, 1.2);
  Bench::Report("quitting, silent service / healthy", silent.quitting / healthy.quitting, 1.5);
}

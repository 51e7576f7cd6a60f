#include <nlohmann/json.hpp>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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

constexpr int kRounds = 12;
constexpr int kBatches = 100;  // of a hundred reports in each life
constexpr char kStartScene[] = R"({"children": [{"components": [
    {"type": "QXLogComponent", "m_AppId": "app", "m_Secret": "hush", "m_RealtimeUploadInterval": 1}]}]})";

struct Costs {
  std::array<double, kRounds * kBatches> batches{};  // by this thread's time, life after life
  int batchCount = 0;
  double quitting = 1e9;  // from the decision to the end of the process
  Clock::time_point lastQuit;

  // What a tenth of the batches of all lives took less than. What a batch costs varies from life to life with where
  // the threads run, and the very least came from the few batches that found the SDK's worker just so: it read far
  // apart from one run to the next.
  double Reporting() {
    const auto tenth = batches.begin() + batchCount / 10;
    std::nth_element(batches.begin(), tenth, batches.begin() + batchCount);
    return *tenth;
  }
};

// One life of the application, which ends the process.
[[noreturn]] void Live(const Testing::TempFolder& folder, bool serviceAnswers, Costs& costs) {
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
  for (int i = 0; i < kBatches; ++i, rest()) costs.batches.at(costs.batchCount++) = Bench::ThreadSeconds(report);
  costs.lastQuit = Clock::now();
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
    Costs& costs = answers ? healthy : silent;
    const pid_t process = fork();
    if (process == 0) Live(folder, answers, costs);
    int status = 1;
    if (process < 0 || waitpid(process, &status, 0) < 0 || status != 0) throw Error("The application failed.");
    costs.quitting = std::min(costs.quitting, std::chrono::duration<double>(Clock::now() - costs.lastQuit).count());
  }
  Bench::Report("ReportLog, silent service / healthy", silent.Reporting() / healthy.Reporting(), 1.2);
  Bench::Report("quitting, silent service / healthy", silent.quitting / healthy.quitting, 1.5);
}

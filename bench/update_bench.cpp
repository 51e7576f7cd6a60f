#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include "bench/bench.h"
#include "framework/download/download_queue.h"
#include "framework/resources/resource_updater.h"
#include "runtime/core/error.h"
#include "runtime/core/threads.h"
#include "tests/support/packed_content.h"
#include "tools/backend/server.h"

using namespace Framework;
using namespace Runtime;

namespace {

constexpr int kBundleCount = 200;
constexpr size_t kMebibyte = 1 << 20;
constexpr size_t kBundleLength = 256 * kMebibyte / kBundleCount;
constexpr int kRounds = 3;

// Packs and serves in a process of its own, whose memory is not counted, for as long as this lives.
class ContentServer {
 public:
  explicit ContentServer(const Path& folder) {
    int ready[2];
    int lifeline[2];
    if (pipe(ready) != 0 || pipe(lifeline) != 0 || (m_Process = fork()) < 0) throw Error("Cannot start the server.");
    if (m_Process == 0) {
      close(lifeline[1]);
      Serve(folder, ready[1], lifeline[0]);
      _exit(0);
    }
    close(ready[1]);
    m_Lifeline = lifeline[1];
    WaitUntilClosed(ready[0]);
    prefix = ReadFile(folder / "prefix");
  }
  ~ContentServer() {
    close(m_Lifeline);
    waitpid(m_Process, nullptr, 0);
  }

  std::string prefix;

 private:
  static void WaitUntilClosed(int pipeEnd) {
    char none = 0;
    std::ignore = read(pipeEnd, &none, 1);
  }

  static void Serve(const Path& folder, int ready, int lifeline) {
    Testing::PackedContent content;
    for (int i = 0; i < kBundleCount; ++i) {
      const std::string name = fmt::format("B{:03}", i);
      content.AddBundle(name);
      content.AddAsset(name + "/file.bytes", Testing::Noise(kBundleLength, i));
    }
    ReplaceFile(folder / VersionList::kFileName, content.Pack({}).list.Write());
    Backend::Server server({.record = false});
    server.ServeContent(content.Server());
    ReplaceFile(folder / "prefix", server.Url("/assets/Android"));
    close(ready);
    WaitUntilClosed(lifeline);
  }

  pid_t m_Process = 0;
  int m_Lifeline = 0;
};

void RunUpdater(const ResourceFolder& folder, const std::string& prefix) {
  constexpr std::chrono::microseconds kFrame(16'667);
  DownloadQueue queue;
  const auto updater =
      Create<ResourceUpdater>(ResourceUpdater::Setup{folder, ApplyRepeatedKey, [&] { return &queue; }});
  std::optional<bool> result;
  updater->CheckResources([&](int, int, int, int64_t, int64_t) {
    updater->UpdateResources(prefix, 0, [&](ResourceGroup, bool succeeded) { result = succeeded; });
  });
  // At sixty frames a second, as on a device.
  for (auto next = std::chrono::steady_clock::now(); !result; std::this_thread::sleep_until(next += kFrame)) {
    MainThread::RunPosted();
    queue.Update(1 / 60.f);
    updater->Update();
  }
  DestroyImmediate(updater);
  if (!*result) throw Error("The update failed.");
}

void RunBareLoop(const ResourceFolder& folder, const std::string& prefix) {
  Http::BlockingClient client;
  const VersionList list = folder.ReadList();
  for (const BundleInfo& bundle : list.Bundles())
    folder.InstallBundle(bundle, client.Send({.url = prefix + '/' + bundle.FileName()}).body, ApplyRepeatedKey);
}

size_t PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * size_t{1024};
}

}  // namespace

BENCH(ResourceUpdate) {
  const Testing::TempFolder temp;
  const ContentServer server(temp / "served");
  const ResourceFolder folder(temp / "Resources");
  const auto reinstall = [&] {
    std::filesystem::remove_all(folder.GetPath());
    ReplaceFile(folder.ListPath(), ReadFile(temp / "served" / VersionList::kFileName));
  };

  const size_t idle = Bench::ResidentBytes();
  double updating = HUGE_VAL;
  double onMainThread = HUGE_VAL;
  double bare = HUGE_VAL;
  for (int round = 0; round < kRounds; ++round) {
    reinstall();
    const auto update = [&] {
      onMainThread = std::min(onMainThread, Bench::ThreadSeconds([&] { RunUpdater(folder, server.prefix); }));
    };
    updating = std::min(updating, Bench::WallSeconds(update));
    reinstall();
    bare = std::min(bare, Bench::WallSeconds([&] { RunBareLoop(folder, server.prefix); }));
  }
  Bench::Report("updating 200 bundles, 256 MiB / a bare loop that does the same", updating / bare, 1.3);
  Bench::Report("MiB more than idle, at the peak", static_cast<double>(PeakResidentBytes() - idle) / kMebibyte, 64);
  Bench::Report("share of the time spent on the main thread", onMainThread / updating, 0.1);
}

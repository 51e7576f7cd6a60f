#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>

#include "bench/bench.h"
#include "framework/download/download_queue.h"
#include "framework/resources/resource_updater.h"
#include "runtime/core/compression.h"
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

// Answers whether every bundle was stored.
bool RunUpdater(const ResourceFolder& folder, const std::string& prefix) {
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
  return *result;
}

void RunBareLoop(const ResourceFolder& folder, const std::string& prefix) {
  Http::BlockingClient client;
  const VersionList list = folder.ReadList();
  for (const BundleInfo& bundle : list.Bundles())
    folder.InstallBundle(bundle, client.Send({.url = prefix + '/' + bundle.FileName()}).body, ApplyRepeatedKey);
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
      onMainThread = std::min(onMainThread, Bench::ThreadSeconds([&] {
                                if (!RunUpdater(folder, server.prefix)) throw Error("The update failed.");
                              }));
    };
    updating = std::min(updating, Bench::WallSeconds(update));
    reinstall();
    bare = std::min(bare, Bench::WallSeconds([&] { RunBareLoop(folder, server.prefix); }));
  }
  Bench::Report("updating 200 bundles, 256 MiB / a bare loop that does the same", updating / bare, 1.3);
  Bench::Report("MiB more than idle, at the peak", static_cast<double>(Bench::PeakResidentBytes() - idle) / kMebibyte,
                64);
  Bench::Report("share of the time spent on the main thread", onMainThread / updating, 0.1);
}

namespace {

constexpr uint32_t kGibibyte = 1u << 30;

// The download of a bundle that inflates to 1 GiB, served by a process of its own, and two version lists that name
// it: one with its true length, one with a byte less.
class InflatingServer {
 public:
  explicit InflatingServer(const Path& folder) : m_Folder(folder) {
    int ready[2];
    if (pipe(ready) != 0 || (m_Process = fork()) < 0) throw Error("Cannot start the server.");
    if (m_Process == 0) {
      close(ready[0]);
      Serve(folder, ready[1]);
    }
    close(ready[1]);
    char none = 0;
    std::ignore = read(ready[0], &none, 1);
    close(ready[0]);
    prefix = ReadFile(folder / "prefix");
  }
  ~InflatingServer() {
    kill(m_Process, SIGKILL);
    waitpid(m_Process, nullptr, 0);
  }

  Bytes List(bool whole) const { return ReadFile(m_Folder / (whole ? "whole.json" : "short.json")); }

  std::string prefix;

 private:
  [[noreturn]] static void Serve(const Path& folder, int ready) {
    BundleInfo bundle{.name = "Huge", .loadType = LoadType::LoadFromBinary, .assets = {"Assets/Main/huge.bytes"}};
    {
      const Bytes plain(kGibibyte, '\0');
      const Bytes compressed = Gzip(plain);
      bundle.plain = Fingerprint::Of(plain);
      bundle.compressed = Fingerprint::Of(compressed);
      ReplaceFile(folder / "served" / bundle.FileName(), compressed);
    }
    ReplaceFile(folder / "whole.json", VersionList(1, {bundle}).Write());
    --bundle.plain.length;
    ReplaceFile(folder / "short.json", VersionList(1, {bundle}).Write());
    Backend::Server server({.record = false});
    server.ServeContent(folder / "served");
    ReplaceFile(folder / "prefix", server.Url("/assets/Android"));
    close(ready);
    for (;;) pause();
  }

  Path m_Folder;
  pid_t m_Process = 0;
};

// Answers whether the update stored the bundle.
bool Install(const ResourceFolder& folder, const Bytes& list, const std::string& prefix) {
  std::filesystem::remove_all(folder.GetPath());
  ReplaceFile(folder.ListPath(), list);
  return RunUpdater(folder, prefix);
}

}  // namespace

BENCH(InflatedDownload) {
  const Testing::TempFolder temp;
  const InflatingServer server(temp.Path());
  const ResourceFolder folder(temp / "Resources");
  const size_t idle = Bench::ResidentBytes();
  if (Install(folder, server.List(false), server.prefix)) throw Error("A bundle longer than its list said was stored.");
  if (!Install(folder, server.List(true), server.prefix)) throw Error("The bundle of 1 GiB was not stored.");
  if (std::filesystem::file_size(folder.GetPath() / folder.ReadList().Bundles()[0].FileName()) != kGibibyte)
    throw Error("The bundle of 1 GiB was not stored whole.");
  std::filesystem::remove_all(folder.GetPath());
  Bench::Report("MiB more than idle at the peak, as 1 MiB inflates to 1 GiB, refused and then stored",
                static_cast<double>(Bench::PeakResidentBytes() - idle) / kMebibyte, 64);
}

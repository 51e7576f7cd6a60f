#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <thread>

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
  // At sixty frames a second, as on a device, where what comes between frames is run as it comes. The update is over
  // when it says so, rather than at the end of that frame.
  using Clock = std::chrono::steady_clock;
  for (auto next = Clock::now(); !result;) {
    MainThread::RunPosted();
    queue.Update(1 / 60.f);
    updater->Update();
    for (next += kFrame; !result && Clock::now() < next; MainThread::RunPosted()) {
      MainThread::WaitForPost(std::chrono::duration_cast<std::chrono::microseconds>(next - Clock::now()));
    }
  }
  DestroyImmediate(updater);
  return *result;
}

// Threads that run what is handed to them, first come first served, until they are told to finish. Whoever hands them
// more than they have threads waits, so that what has come and waits is bounded as the updater bounds it.
class InstallThreads {
 public:
  explicit InstallThreads(size_t count) : m_Count(count) {
    for (size_t i = 0; i < count; ++i) m_Threads.emplace_back([this] { Serve(); });
  }

  void Add(std::function<void()> job) {
    std::unique_lock lock(m_Mutex);
    m_Changed.wait(lock, [this] { return m_Jobs.size() < m_Count; });
    m_Jobs.push_back(std::move(job));
    m_Changed.notify_all();
  }

  // Once all that was added has run.
  void Finish() {
    {
      const std::scoped_lock lock(m_Mutex);
      m_Finishing = true;
      m_Changed.notify_all();
    }
    m_Threads.clear();
  }

 private:
  void Serve() {
    for (std::unique_lock lock(m_Mutex);;) {
      m_Changed.wait(lock, [this] { return m_Finishing || !m_Jobs.empty(); });
      if (m_Jobs.empty()) return;
      const std::function<void()> job = std::move(m_Jobs.front());
      m_Jobs.pop_front();
      m_Changed.notify_all();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  const size_t m_Count;
  std::mutex m_Mutex;
  std::condition_variable m_Changed;
  std::deque<std::function<void()>> m_Jobs;
  bool m_Finishing = false;
  std::vector<std::jthread> m_Threads;
};

// By hand: as many connections as the updater's queue has agents, each fetching the next bundle the moment that it has
// the last, and as many threads as the workers have, which check and store what has come while the rest comes.
void RunBareLoop(const ResourceFolder& folder, const std::string& prefix) {
  const int connections = DownloadQueue().AgentCount();
  const size_t installers = std::clamp(std::thread::hardware_concurrency() / 2, 2u, 4u);
  Http::BlockingClient client;
  const VersionList list = folder.ReadList();
  std::atomic<size_t> next = 0;
  std::atomic<bool> failed = false;
  InstallThreads installing(installers);
  {
    std::vector<std::jthread> fetching;
    for (int i = 0; i < connections; ++i) {
      fetching.emplace_back([&] {
        for (size_t index; (index = next++) < list.Bundles().size();) {
          const BundleInfo& bundle = list.Bundles()[index];
          Http::Response reply = client.Send({.url = prefix + '/' + bundle.FileName()});
          if (!reply.error.empty()) failed = true;
          installing.Add([&folder, &bundle, &failed, body = std::make_shared<const Bytes>(std::move(reply.body))] {
            try {
              folder.InstallBundle(bundle, *body, ApplyRepeatedKey);
            } catch (const std::exception&) {
              failed = true;
            }
          });
        }
      });
    }
  }
  installing.Finish();
  if (failed) throw Error("The bare loop failed.");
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
  Bench::Report("updating 200 bundles, 256 MiB / a bare loop with as many connections, installing as it fetches",
                updating / bare, 1.1);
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

#include "framework/resources/resource_updater.h"

#include <algorithm>
#include <variant>

#include "framework/download/download_queue.h"
#include "runtime/assets/archive.h"
#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/core/threads.h"
#include "runtime/net/url.h"
#include "runtime/os/app_settings.h"

using namespace Runtime;

namespace Framework {
namespace {

using enum ResourceUpdateReport::Kind;

// A bundle's download is held in memory from its first byte until it is stored, and inflating it takes a little more.
// Beyond the first two, only so many bytes' worth are under way at once.
constexpr int kAlwaysInFlight = 2;
constexpr uint64_t kMostBytesInFlight = 24 << 20;
constexpr uint64_t kInflating = 1 << 20;

uint64_t MemoryFor(const BundleInfo& bundle) { return bundle.compressed.length + kInflating; }

// Collects a reply that must not be longer than it was said to be.
class BoundedSink final : public Http::BodySink {
 public:
  explicit BoundedSink(size_t limit) : m_Limit(limit) {}

  void Write(std::string_view piece) override {
    if (piece.size() > m_Limit - m_Body.size()) throw Error("The reply is longer than {} bytes.", m_Limit);
    if (m_Body.empty()) m_Body.reserve(std::min<size_t>(m_Limit, kMostBytesInFlight));
    m_Body += piece;
  }

  // For the worker that checks it, once the download has succeeded.
  Bytes Take() { return std::move(m_Body); }

 private:
  size_t m_Limit;
  Bytes m_Body;
};

// What is downloaded is run as scripts and known only by a CRC-32, so the way that it comes by must be trustworthy.
void CheckOrigin(const std::string& uri) {
  const auto url = Url::Parse(uri);
  if (!url) throw Error("Update prefix uri is invalid.");
  if (!Http::IsTrustedHop(nullptr, *url) && !AppSettings::Bool("allowInsecureContent"))
    throw Error(Http::kUntrustedOrigin);
}

std::string UriIn(std::string_view prefix, std::string_view fileName) {
  return fmt::format("{}/{}", prefix.substr(0, prefix.find_last_not_of('/') + 1), fileName);
}

// Hears what went wrong, or empty text.
using Finished = Callback<void(const std::string&)>;

void OnWorker(std::function<void()> work, Finished then) {
  const auto compute = [work = std::move(work)] {
    work();
    return std::monostate();
  };
  Workers::Compute(compute, [then = std::move(then)](const Outcome<std::monostate>& outcome) { then(outcome.error); });
}

}  // namespace

void ResourceUpdater::Dismantle(Teardown&) {
  if (!m_Setup.findDownloads()) return;
  Downloads().Remove(m_ListDownloadId);
  Stop();
  Resume();
}

// ---- The version list ----

CheckVersionListResult ResourceUpdater::CheckVersionList(int latestVersion) const {
  try {
    if (GetFolder().ReadList().Version() == latestVersion) return CheckVersionListResult::Updated;
  } catch (const Error&) {
    // A list that is missing or damaged is as good as an old one.
  }
  return CheckVersionListResult::NeedUpdate;
}

void ResourceUpdater::UpdateVersionList(const std::string& prefix, Fingerprint plain, Fingerprint compressed,
                                        UpdateVersionListCallbacks callbacks) {
  const std::string uri = UriIn(prefix, VersionList::FileNameOnServer(plain.hashCode));
  const auto sink = std::make_shared<BoundedSink>(std::min<size_t>(compressed.length, Archive::kLargestFile));
  const Finished finish{this, [this, uri, callbacks](const std::string& error) {
                          error.empty() ? callbacks.onSuccess(GetFolder().ListPath().string(), uri)
                                        : callbacks.onFailure(uri, error);
                        }};
  const auto onStart = [uri, sink] {
    CheckOrigin(uri);
    return sink;
  };
  const auto received = [this, finish](Outcome<ResourceFolder::Incoming> incoming) {
    if (incoming.value) m_Incoming = std::move(incoming.value);
    finish(incoming.error);
  };
  const auto onDone = [=, this, folder = GetFolder()](uint64_t, const std::string& error) {
    if (!error.empty()) return finish(error);
    Workers::Compute([=] { return folder.ReceiveList(sink->Take(), plain, compressed); }, {this, received});
  };
  Downloads().Remove(m_ListDownloadId);
  m_ListDownloadId =
      Downloads().Add({.url = uri, .onStart = onStart, .onDone = onDone, .origins = Http::Origins::Trusted});
}

// ---- The check ----

void ResourceUpdater::CheckResources(CheckResourcesCompleteCallback callback) {
  if (m_Checking || m_Switching || m_Run || m_InFlightCount > 0) throw Error("Resources are being checked or updated.");
  m_Checking = true;
  const auto finish = [this, callback](Outcome<ResourceFolder::Survey> survey) {
    m_Checking = false;
    if (!survey.value) {
      Console::Error(fmt::format("Check resources failure, error message is '{}'.", survey.error));
      return callback(0, 0, 0, 0, 0);
    }
    Adopt(*survey.value);
    int64_t length = 0;
    int64_t compressedLength = 0;
    for (const auto& [name, missing] : m_Missing) {
      length += missing.bundle->plain.length;
      compressedLength += missing.bundle->compressed.length;
    }
    callback(0, survey.value->removedCount, static_cast<int>(m_Missing.size()), length, compressedLength);
  };
  const auto tidy = [folder = GetFolder(), incoming = m_Incoming] {
    return folder.Tidy(incoming ? &*incoming : nullptr);
  };
  Workers::Compute(tidy, {this, finish});
}

void ResourceUpdater::Adopt(const ResourceFolder::Survey& survey) {
  m_Missing.clear();
  m_List = survey.target;
  m_InUse = survey.inUse;
  for (const std::string& name : survey.missing) m_Missing[name] = {m_List->FindBundle(name)};
  m_MissingInUse = {survey.inUseMissing.begin(), survey.inUseMissing.end()};
  if (m_Missing.empty() && IsPending()) m_Incoming.reset();  // the check stored it
}

bool ResourceUpdater::IsPending() const { return m_Incoming && m_Incoming->list == m_List; }

// The list being fetched counts what is fetched as it goes; the one that waits for it was found as it is.
bool ResourceUpdater::IsMissing(std::string_view name) const {
  return m_InUse == m_List ? m_Missing.contains(name) : m_MissingInUse.contains(name);
}

bool ResourceUpdater::IsReady(const BundleInfo& bundle) const {
  if (m_InUse == m_List && m_Missing.empty()) return true;
  std::set<std::string_view> seen{bundle.name};
  for (std::vector<const BundleInfo*> open{&bundle}; !open.empty();) {
    const BundleInfo* next = open.back();
    open.pop_back();
    if (IsMissing(next->name)) return false;
    for (const std::string& dependency : next->dependencies) {
      const BundleInfo* needed = m_InUse->FindBundle(dependency);
      if (!needed) return false;  // of a list that is no longer in use
      if (seen.insert(dependency).second) open.push_back(needed);
    }
  }
  return true;
}

// ---- The update ----

void ResourceUpdater::UpdateResources(std::string prefix, int retryCount, UpdateResourcesCompleteCallback callback) {
  if (!m_List || m_Checking) throw Error("You must check resources complete first.");
  if (m_Run) throw Error("Resources are already being updated.");
  m_Prefix = std::move(prefix);
  m_Run = Run{retryCount, std::move(callback)};
  for (auto& [name, missing] : m_Missing) {
    missing.retryCount = 0;
    if (missing.stage == Stage::Idle) SetStage(missing, Stage::Waiting);
  }
  // The first downloads start at once, rather than at the next update and the queue's after it.
  if (m_Waiting.empty()) return;
  Admit();
  if (!m_Paused) Downloads().StartWaiting();
}

void ResourceUpdater::Stop() {
  RecallDownloads();
  for (Missing* missing : std::exchange(m_Waiting, {})) SetStage(*missing, Stage::Idle);
  m_Run.reset();
}

void ResourceUpdater::Pause() {
  if (std::exchange(m_Paused, true)) return;
  Downloads().SetPaused(true);
  Downloads().RemoveAll();
  RecallDownloads();
}

void ResourceUpdater::Resume() {
  if (std::exchange(m_Paused, false)) Downloads().SetPaused(false);
}

void ResourceUpdater::Update() {
  Admit();
  CompleteIfDone();
}

void ResourceUpdater::Admit() {
  while (!m_Paused && !m_Waiting.empty() && HasRoomFor(*m_Waiting.front()->bundle)) {
    StartDownload(*m_Waiting.front());
    m_Waiting.pop_front();
  }
}

bool ResourceUpdater::HasRoomFor(const BundleInfo& bundle) const {
  return m_InFlightCount < kAlwaysInFlight || m_InFlightBytes + MemoryFor(bundle) <= kMostBytesInFlight;
}

// An entry stays in m_Missing for as long as it is in flight, so its callbacks may refer to it.
void ResourceUpdater::StartDownload(Missing& missing) {
  const BundleInfo& bundle = *missing.bundle;
  const auto sink = std::make_shared<BoundedSink>(bundle.compressed.length);
  const auto onStart = [this, &missing, sink] {
    Report({Start}, missing);
    CheckOrigin(UriOf(*missing.bundle));
    return sink;
  };
  const auto onProgress = [this, &missing](uint64_t received) {
    Report({.kind = Changed, .currentLength = static_cast<int>(received)}, missing);
  };
  const auto onDone = [this, &missing, sink](uint64_t, const std::string& error) {
    if (!error.empty()) return Fail(missing, error);
    SetStage(missing, Stage::Installing);
    // The list keeps the bundle's record alive, should the updater go first.
    const auto install = [sink, folder = GetFolder(), list = m_List, bundle = missing.bundle,
                          cipher = m_Setup.verifyWith] { folder.InstallBundle(*bundle, sink->Take(), cipher); };
    // What it leaves room for starts at once, rather than at the next update, and so does the end of the run.
    OnWorker(install, {this, [this, &missing](const std::string& error) {
                         error.empty() ? Succeed(missing) : Fail(missing, error);
                         if (!m_Setup.findDownloads()) return;
                         Admit();
                         if (!m_Paused) Downloads().StartWaiting();
                         CompleteIfDone();
                       }});
  };
  missing.downloadId = Downloads().Add({.url = UriOf(bundle),
                                        .onStart = {this, onStart},
                                        .onProgress = {this, onProgress},
                                        .onDone = {this, onDone},
                                        .origins = Http::Origins::Trusted});
  SetStage(missing, Stage::Downloading);
}

void ResourceUpdater::Succeed(Missing& missing) {
  SetStage(missing, Stage::Idle);
  Report({Success}, missing);
  m_Missing.erase(missing.bundle->name);
}

void ResourceUpdater::Fail(Missing& missing, const std::string& error) {
  if (!m_Run || m_Paused) return SetStage(missing, m_Run ? Stage::Waiting : Stage::Idle);
  Report({.kind = Failure, .totalRetryCount = m_Run->retryCount, .errorMessage = error}, missing);
  SetStage(missing, missing.retryCount++ < m_Run->retryCount ? Stage::Waiting : Stage::Idle);
}

// Those that are being installed go on: they need no network.
void ResourceUpdater::RecallDownloads() {
  for (auto& [name, missing] : m_Missing) {
    if (missing.stage != Stage::Downloading) continue;
    Downloads().Remove(missing.downloadId);
    SetStage(missing, Stage::Waiting);
  }
}

void ResourceUpdater::SetStage(Missing& missing, Stage stage) {
  const auto inFlight = [](Stage some) { return some == Stage::Downloading || some == Stage::Installing; };
  const int change = inFlight(stage) - inFlight(missing.stage);
  m_InFlightCount += change;
  m_InFlightBytes += change * MemoryFor(*missing.bundle);
  missing.stage = stage;
  if (stage == Stage::Waiting) m_Waiting.push_back(&missing);
}

void ResourceUpdater::CompleteIfDone() {
  if (m_Run && !m_Switching && m_Waiting.empty() && m_InFlightCount == 0) Complete();
}

void ResourceUpdater::Complete() { m_Missing.empty() && IsPending() ? SwitchLists() : Finish(); }

// Once every bundle is here, the new list is stored and the bundles that it drops go. An update that is started again
// meanwhile hears of it when it is done.
void ResourceUpdater::SwitchLists() {
  m_Switching = true;
  const auto switched = [this](const std::string& error) {
    m_Switching = false;
    if (error.empty()) {
      m_InUse = m_List;
      m_MissingInUse.clear();
      m_Incoming.reset();
    } else {
      Console::Error(fmt::format("Cannot store the version list: {}", error));
    }
    if (m_Run) Finish();
  };
  OnWorker([folder = GetFolder(), incoming = *m_Incoming] { folder.MakeCurrent(incoming); }, {this, switched});
}

void ResourceUpdater::Finish() {
  const int total = static_cast<int>(m_List->Bundles().size());
  const bool whole = m_Missing.empty() && !IsPending();
  std::exchange(m_Run, {})->onComplete({total, total - static_cast<int>(m_Missing.size())}, whole);
}

std::string ResourceUpdater::UriOf(const BundleInfo& bundle) const { return UriIn(m_Prefix, bundle.FileName()); }

void ResourceUpdater::Report(ResourceUpdateReport report, const Missing& missing) const {
  const BundleInfo& bundle = *missing.bundle;
  report.name = bundle.name;
  report.downloadPath = GetFolder().PathOf(bundle).string();
  report.downloadUri = UriOf(bundle);
  report.length = static_cast<int>(bundle.plain.length);
  report.compressedLength = static_cast<int>(bundle.compressed.length);
  report.retryCount = missing.retryCount;
  m_Setup.report(std::move(report));
}

DownloadQueue& ResourceUpdater::Downloads() const {
  DownloadQueue* queue = m_Setup.findDownloads();
  if (!queue) throw Error("Download component is invalid.");
  return *queue;
}

}  // namespace Framework

#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "framework/resources/resource_folder.h"
#include "framework/resources/update_callbacks.h"
#include "runtime/core/object.h"

namespace Framework {

class DownloadQueue;

// Brings the resource folder up to date: fetches the version list, finds the bundles that are missing, fetches those,
// and only then stores the new list, so that the old one stays whole and in use until the new one is. Downloads go
// through the download queue; checking, inflating and writing happen on workers. The resource component owns and
// updates it, and says what each operation is for.
class ResourceUpdater final : public Runtime::Object {
 public:
  struct Setup {
    ResourceFolder folder;
    Runtime::Cipher verifyWith = Runtime::ApplyRepeatedKey;
    Runtime::Callback<DownloadQueue*()> findDownloads;     // null once the queue is gone
    Runtime::Callback<void(ResourceUpdateReport)> report;  // must not call the updater
  };

  explicit ResourceUpdater(Setup setup) : m_Setup(std::move(setup)) {}

  const ResourceFolder& GetFolder() const { return m_Setup.folder; }
  // That of the last check that found one: what the update works towards.
  const ResourceFolder::List& GetList() const { return m_List; }
  // What the client loads from: the stored list, or the new one once that is whole. Null before the first check.
  const ResourceFolder::List& GetListInUse() const { return m_InUse; }

  CheckVersionListResult CheckVersionList(int latestVersion) const;
  void UpdateVersionList(const std::string& prefix, Runtime::Fingerprint plain, Runtime::Fingerprint compressed,
                         UpdateVersionListCallbacks callbacks);

  void CheckResources(CheckResourcesCompleteCallback callback);
  // Whether the bundle of the list in use is on the device, and all that it needs.
  bool IsReady(const Runtime::BundleInfo& bundle) const;

  void UpdateResources(std::string prefix, int retryCount, UpdateResourcesCompleteCallback callback);
  void Stop();
  void Pause();
  void Resume();

  void Update();

 private:
  enum class Stage { Idle, Waiting, Downloading, Installing };

  struct Missing {
    const Runtime::BundleInfo* bundle = nullptr;
    Stage stage = Stage::Idle;
    int retryCount = 0;
    int downloadId = 0;
  };

  struct Run {
    int retryCount = 0;
    UpdateResourcesCompleteCallback onComplete;
  };

  void Dismantle(Teardown&) override;

  void Adopt(const ResourceFolder::Survey& survey);
  bool IsMissing(std::string_view name) const;
  // Whether the list being fetched for is still to be stored.
  bool IsPending() const;
  void Admit();
  bool HasRoomFor(const Runtime::BundleInfo& bundle) const;
  void StartDownload(Missing& missing);
  void Succeed(Missing& missing);
  void Fail(Missing& missing, const std::string& error);
  void RecallDownloads();
  void SetStage(Missing& missing, Stage stage);
  void CompleteIfDone();
  void Complete();
  void SwitchLists();
  void Finish();

  std::string UriOf(const Runtime::BundleInfo& bundle) const;
  void Report(ResourceUpdateReport report, const Missing& missing) const;
  DownloadQueue& Downloads() const;

  Setup m_Setup;
  std::optional<ResourceFolder::Incoming> m_Incoming;  // from the server, until it is stored
  ResourceFolder::List m_List;
  ResourceFolder::List m_InUse;
  std::set<std::string, std::less<>> m_MissingInUse;  // while that is not m_List
  std::map<std::string, Missing, std::less<>> m_Missing;
  std::deque<Missing*> m_Waiting;
  std::optional<Run> m_Run;
  std::string m_Prefix;
  int m_ListDownloadId = 0;
  int m_InFlightCount = 0;
  uint64_t m_InFlightBytes = 0;
  bool m_Checking = false;
  bool m_Switching = false;
  bool m_Paused = false;
};

}  // namespace Framework

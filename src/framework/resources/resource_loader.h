#pragma once

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "framework/resources/load_callbacks.h"
#include "runtime/assets/asset_store.h"
#include "runtime/core/error.h"

namespace Runtime {
class BundleSet;
struct BundleInfo;
}  // namespace Runtime

namespace Framework {

// A load's failure, when there is more to say of it than AssetError.
class LoadError final : public Runtime::Error {
 public:
  LoadError(LoadResourceStatus status, const std::string& message) : Error(message), status(status) {}

  LoadResourceStatus status;
};

// Runs loads a few at a time, by priority, and keeps what they load. Files are read and decoded on workers, but loads
// call back in the order they started, so that nothing depends on which worker was quicker. The resource component
// owns and updates it.
class ResourceLoader final : public Runtime::Object {
 public:
  struct Request {
    std::string name;
    int priority = 0;
    Runtime::Value userData;
    Runtime::Action check;  // as the load starts: throws when it cannot
  };
  // Which of a file's objects are wanted.
  struct Selection {
    const Runtime::Type* type = nullptr;
    bool all = false;
  };

  explicit ResourceLoader(int agentCount) : m_AgentCount(std::max(agentCount, 1)) {}

  // What was loaded from earlier files stays until it is unloaded.
  void UseFiles(std::shared_ptr<Runtime::Archive> files) { m_Stores.emplace_front(std::move(files)); }

  void LoadAsset(Request request, Selection selection, LoadAssetCallbacks callbacks);
  void LoadBinary(Request request, LoadBinaryCallbacks callbacks);
  void LoadBundle(Request request, std::shared_ptr<Runtime::BundleSet> bundles, const Runtime::BundleInfo& bundle,
                  LoadResourceSuccessCallback onSuccess);
  int PendingCount() const { return static_cast<int>(m_Waiting.size() + m_Running.size()); }

  void Release(Runtime::Handle<Runtime::Object> asset);
  // The file that a loaded asset came from; empty for anything else.
  std::string PathOf(Runtime::Handle<Runtime::Object> asset) const;
  void UnloadUnused();

  void Update();
  // Drops every load, now and from now on.
  void Stop();

 private:
  struct Job;

  std::shared_ptr<Job> Enqueue(Request request, LoadAssetFailureCallback onFailure);
  void StartWaiting();
  std::set<std::string> PathsNeedingNoDecoding() const;

  std::list<Runtime::AssetStore> m_Stores;  // the current one first
  std::deque<std::shared_ptr<Job>> m_Waiting;
  std::deque<std::shared_ptr<Job>> m_Running;
  size_t m_AgentCount;
  bool m_Stopped = false;
};

}  // namespace Framework

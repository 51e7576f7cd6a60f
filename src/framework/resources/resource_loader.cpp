#include "framework/resources/resource_loader.h"

#include <algorithm>

#include "framework/base/log.h"
#include "framework/resources/asset_bundle.h"
#include "runtime/assets/bundles/bundle_set.h"
#include "runtime/core/console.h"
#include "runtime/core/threads.h"
#include "runtime/scene/component.h"
#include "runtime/scene/time.h"

namespace Framework {

using namespace Runtime;

namespace {

// Nothing when the file holds no such object. The objects of an array share the one count.
Value Select(const AssetStore::Objects& objects, const ResourceLoader::Selection& selection) {
  const Type& type = selection.type ? *selection.type : TypeOf<Object>();
  if (!selection.all) return AssetStore::Pick(objects, type);
  Value::Array selected;
  for (const auto& object : objects) {
    if (const auto part = PartOf(object, type)) selected.emplace_back(part);
  }
  return selected.empty() ? Value() : Value(std::move(selected));
}

}  // namespace

struct ResourceLoader::Job : std::enable_shared_from_this<Job> {
  // Runs one of the steps on the main thread. Its error fails the load.
  void Attempt(const auto& step) {
    try {
      step();
    } catch (const LoadError& error) {
      failure = error;
    } catch (const std::exception& error) {
      failure.emplace(LoadResourceStatus::AssetError, error.what());
    }
  }

  // Has `work` done on a worker. When the load's turn comes, `make` turns the result into the load's answer.
  template <class Work, class Make>
  void OnWorker(Work work, Make make) {
    const auto keep = [this, make](Outcome<std::invoke_result_t<Work>> outcome) {
      working = false;
      if (!outcome.value) failure.emplace(LoadResourceStatus::AssetError, outcome.error);
      finish = [make, result = std::move(outcome.value)]() mutable { return make(std::move(*result)); };
    };
    working = true;
    Workers::Compute(std::move(work), {weak_from_this(), keep});
  }

  void Deliver() {
    Value answer;
    if (!failure) Attempt([&] { answer = finish(); });
    if (!failure) return onSuccess(request.name, answer, static_cast<float>(Time::Real() - askedAt), request.userData);
    if (onFailure) return onFailure(request.name, failure->status, failure->what(), request.userData);
    Log::Error("Load asset '{}' failure, error message is '{}'.", request.name, failure->what());
  }

  Request request;
  LoadAssetSuccessCallback onSuccess;
  LoadAssetFailureCallback onFailure;
  std::function<void(Job&)> start;
  std::function<Value()> finish;
  std::optional<LoadError> failure;
  const AssetStore* decodingFor = nullptr;
  bool working = false;
  double askedAt = Time::Real();
};

void ResourceLoader::LoadAsset(Request request, Selection selection, LoadAssetCallbacks callbacks) {
  const auto job = Enqueue(std::move(request), std::move(callbacks.onFailure));
  job->onSuccess = std::move(callbacks.onSuccess);
  job->start = [this, selection](Job& job) {
    AssetStore& store = m_Stores.front();
    const std::string& path = job.request.name;
    const auto acquire = [&store, path, selection](AssetStore::Decoded decoded) {
      Value asset = Select(store.Acquire(path, std::move(decoded)), selection);
      if (!asset.IsNothing()) return asset;
      store.Release(path);
      throw LoadError(LoadResourceStatus::TypeError, fmt::format("Asset '{}' is not of the type asked for.", path));
    };
    if (store.IsLoaded(path)) {
      job.finish = [acquire] { return acquire({}); };
      return;
    }
    const auto decode = [files = store.Files(), path, skipped = PathsNeedingNoDecoding()] {
      return AssetStore::Decode(*files, path, skipped);
    };
    job.OnWorker(decode, acquire);
    job.decodingFor = &store;
  };
}

void ResourceLoader::LoadBinary(Request request, LoadBinaryCallbacks callbacks) {
  const auto job = Enqueue(std::move(request), std::move(callbacks.onFailure));
  job->onSuccess = [onSuccess = std::move(callbacks.onSuccess)](const std::string& name, const Value& bytes,
                                                                float seconds, const Value& userData) {
    onSuccess(name, *bytes.If<Bytes>(), seconds, userData);
  };
  job->start = [this](Job& job) {
    const auto read = [files = m_Stores.front().Files(), path = job.request.name] {
      auto bytes = files->Read(path);
      if (!bytes) throw Error("The file of '{}' is gone.", path);
      return std::move(*bytes);
    };
    job.OnWorker(read, [](Bytes bytes) { return Value(std::move(bytes)); });
  };
}

void ResourceLoader::LoadBundle(Request request, std::shared_ptr<BundleSet> bundles, const BundleInfo& bundle,
                                LoadResourceSuccessCallback onSuccess) {
  const auto job = Enqueue(std::move(request), [onSuccess](const std::string& name, LoadResourceStatus,
                                                           const std::string& error, const Value& userData) {
    Log::Error("Load resource '{}' failure, error message is '{}'.", name, error);
    onSuccess(name, nullptr, userData);
  });
  job->onSuccess = [onSuccess](const std::string& name, const Value& loaded, float, const Value& userData) {
    onSuccess(name, loaded.AsObject<AssetBundle>(), userData);
  };
  job->start = [bundles = std::move(bundles), &bundle](Job& job) {
    job.OnWorker([bundles, &bundle] { return bundles->Open(bundle); },
                 [](std::shared_ptr<Archive> files) { return Value(Create<AssetBundle>(std::move(files))); });
  };
}

void ResourceLoader::Release(Handle<Object> asset) {
  if (const auto component = asset.As<Component>()) asset = component->GetGameObject();
  if (!asset) return;
  for (AssetStore& store : m_Stores) store.Release(store.PathOf(asset));
}

std::string ResourceLoader::PathOf(Handle<Object> asset) const {
  if (const auto component = asset.As<Component>()) asset = component->GetGameObject();
  for (const AssetStore& store : m_Stores) {
    if (std::string path = asset ? store.PathOf(asset) : ""; !path.empty()) return path;
  }
  return {};
}

void ResourceLoader::UnloadUnused() { std::ranges::for_each(m_Stores, &AssetStore::UnloadUnused); }

void ResourceLoader::Update() {
  while (!m_Running.empty() && !m_Running.front()->working) {
    const auto job = std::move(m_Running.front());
    m_Running.pop_front();
    Guarded([&] { job->Deliver(); });
  }
  StartWaiting();
}

void ResourceLoader::Stop() {
  m_Stopped = true;
  m_Waiting.clear();
  m_Running.clear();
}

std::shared_ptr<ResourceLoader::Job> ResourceLoader::Enqueue(Request request, LoadAssetFailureCallback onFailure) {
  const auto job = std::make_shared<Job>();
  job->request = std::move(request);
  job->onFailure = std::move(onFailure);
  const auto priorityOf = [](const std::shared_ptr<Job>& each) { return each->request.priority; };
  if (!m_Stopped)
    m_Waiting.insert(std::ranges::upper_bound(m_Waiting, priorityOf(job), std::greater(), priorityOf), job);
  return job;
}

void ResourceLoader::StartWaiting() {
  while (!m_Waiting.empty() && m_Running.size() < m_AgentCount) {
    Job& job = *m_Running.emplace_back(std::move(m_Waiting.front()));
    m_Waiting.pop_front();
    job.Attempt([&] {
      job.request.check();
      job.start(job);
    });
  }
}

// What a running load is decoding will be in the store before any later load's turn comes.
std::set<std::string> ResourceLoader::PathsNeedingNoDecoding() const {
  std::set<std::string> paths = m_Stores.front().LoadedPaths();
  for (const auto& job : m_Running) {
    if (job->decodingFor == &m_Stores.front()) paths.insert(job->request.name);
  }
  return paths;
}

}  // namespace Framework

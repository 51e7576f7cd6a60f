#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/fablet/async_token.h"
#include "framework/fablet/resources.h"

namespace Fablet {

// One asynchronous operation of a provider on one path: a load, or a look for what lies in a folder. Whoever waits
// for it gets its result; a cancelled one fails its waiters with OperationCanceled.
template <class Result>
class ResourceRunner : public std::enable_shared_from_this<ResourceRunner<Result>> {
 public:
  ResourceRunner(std::string path, const Runtime::Type& type) : m_Path(std::move(path)), m_Type(&type) {}
  virtual ~ResourceRunner() = default;
  ResourceRunner(const ResourceRunner&) = delete;
  ResourceRunner& operator=(const ResourceRunner&) = delete;

  const std::string& Path() const { return m_Path; }
  const Runtime::Type& ResourceType() const { return *m_Type; }

  // Starts the work, which ends in SetResult.
  virtual void Run() = 0;
  Runtime::Task<Result> Awaitable() const { return m_Source.GetTask(); }
  bool IsDone() const { return Awaitable().IsDone(); }
  void SetResult(Result result) const { m_Source.Complete(std::move(result)); }
  void Cancel() const { m_Source.Fail(std::make_exception_ptr(OperationCanceled())); }

 private:
  std::string m_Path;
  const Runtime::Type* m_Type;
  typename Runtime::Task<Result>::Source m_Source;
};

using LoadResourceRunner = ResourceRunner<Resource>;
using LocateResourcesRunner = ResourceRunner<std::vector<std::string>>;
using LocateFoldersRunner = ResourceRunner<std::vector<Folder>>;

}  // namespace Fablet

/*
 * Adapts the callback pair of ResourceComponent::LoadAsset to a task: success completes it with
 * the asset, failure turns name and message into an Error.
 */
#include "framework/resources/load_task.h"

#include "framework/base/entry.h"
#include "framework/resources/resource_component.h"
#include "runtime/core/error.h"

namespace Framework {

using namespace Runtime;

Task<Value> LoadAssetTask(std::string assetName) {
  const Task<Value>::Source source;
  const auto resources = Entry::GetComponent<ResourceComponent>();
  if (!resources) {
    source.Fail(std::make_exception_ptr(Error("There is no resource component to load '{}'.", assetName)));
    return source.GetTask();
  }
  // Both callbacks hold their own copy of the source, because the answer comes after this function
  // has returned. The status is dropped; the message alone reaches the task.
  LoadAssetCallbacks callbacks{
      .onSuccess = [source](const std::string&, const Value& asset, float, const Value&) { source.Complete(asset); },
      .onFailure =
          [source](const std::string& name, LoadResourceStatus, const std::string& message, const Value&) {
            source.Fail(std::make_exception_ptr(Error("Could not load '{}': {}", name, message)));
          }};
  resources->LoadAsset(assetName, std::move(callbacks));
  return source.GetTask();
}

}  // namespace Framework

#include "framework/resources/resource_events.h"

#include "framework/events/event_component.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

namespace {

template <class Arguments>
void Fire(const Value& sender, const ResourceUpdateReport& report) {
  auto arguments = ReferencePool::Acquire<Arguments>();
  static_cast<ResourceUpdateReport&>(*arguments) = report;
  FireEvent(sender, std::move(arguments));
}

}  // namespace

void FireUpdateEvent(const Value& sender, const ResourceUpdateReport& report) {
  switch (report.kind) {
    using enum ResourceUpdateReport::Kind;
    case Start:
      return Fire<ResourceUpdateStartEventArgs>(sender, report);
    case Changed:
      return Fire<ResourceUpdateChangedEventArgs>(sender, report);
    case Success:
      return Fire<ResourceUpdateSuccessEventArgs>(sender, report);
    case Failure:
      return Fire<ResourceUpdateFailureEventArgs>(sender, report);
  }
}

REFLECT(ResourceUpdateReport, type) {
  type.ReadOnly("Name", &ResourceUpdateReport::name);
  type.ReadOnly("DownloadPath", &ResourceUpdateReport::downloadPath);
  type.ReadOnly("DownloadUri", &ResourceUpdateReport::downloadUri);
  type.ReadOnly("CurrentLength", &ResourceUpdateReport::currentLength);
  type.ReadOnly("Length", &ResourceUpdateReport::length);
  type.ReadOnly("CompressedLength", &ResourceUpdateReport::compressedLength);
  type.ReadOnly("RetryCount", &ResourceUpdateReport::retryCount);
  type.ReadOnly("TotalRetryCount", &ResourceUpdateReport::totalRetryCount);
  type.ReadOnly("ErrorMessage", &ResourceUpdateReport::errorMessage);
}

REFLECT(ResourceUpdateStartEventArgs, type) { type.StaticProperty("EventId", &ResourceUpdateStartEventArgs::EventId); }
REFLECT(ResourceUpdateChangedEventArgs, type) {
  type.StaticProperty("EventId", &ResourceUpdateChangedEventArgs::EventId);
}
REFLECT(ResourceUpdateSuccessEventArgs, type) {
  type.StaticProperty("EventId", &ResourceUpdateSuccessEventArgs::EventId);
}
REFLECT(ResourceUpdateFailureEventArgs, type) {
  type.StaticProperty("EventId", &ResourceUpdateFailureEventArgs::EventId);
}

}  // namespace Framework

#pragma once

#include "framework/events/event_args.h"
#include "framework/resources/update_callbacks.h"
#include "runtime/reflect/value.h"

// The events of an update, each about one bundle. They differ only in what they tell of: all carry the whole report.
namespace Framework {

struct ResourceUpdateStartEventArgs : EventArgsOf<ResourceUpdateStartEventArgs>, ResourceUpdateReport {};
struct ResourceUpdateChangedEventArgs : EventArgsOf<ResourceUpdateChangedEventArgs>, ResourceUpdateReport {};
struct ResourceUpdateSuccessEventArgs : EventArgsOf<ResourceUpdateSuccessEventArgs>, ResourceUpdateReport {};
// For every failed attempt.
struct ResourceUpdateFailureEventArgs : EventArgsOf<ResourceUpdateFailureEventArgs>, ResourceUpdateReport {};

// Queues the event of the report's kind.
void FireUpdateEvent(const Runtime::Value& sender, const ResourceUpdateReport& report);

}  // namespace Framework

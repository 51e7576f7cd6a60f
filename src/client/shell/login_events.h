#pragma once

#include "framework/events/event_args.h"

// The events that the login screen listens for. They carry nothing.
namespace GamePlay {

struct CheckVersionSuccessEvent final : Framework::EventArgsOf<CheckVersionSuccessEvent> {};
struct LoginFailEvent final : Framework::EventArgsOf<LoginFailEvent> {};
struct LoginSuccessEvent final : Framework::EventArgsOf<LoginSuccessEvent> {};

}  // namespace GamePlay

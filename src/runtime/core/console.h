#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "runtime/core/event.h"

namespace Runtime {

enum class LogKind { Error, Assert, Warning, Log, Exception };

// The process's log, written to standard output. Any thread may write, and so may a listener.
namespace Console {

void Write(LogKind kind, std::string_view text, std::string_view stackTrace = {});

inline void Log(std::string_view text) { Write(LogKind::Log, text); }
inline void Warning(std::string_view text) { Write(LogKind::Warning, text); }
inline void Error(std::string_view text) { Write(LogKind::Error, text); }
inline void Assert(bool condition, std::string_view text) {
  if (!condition) Write(LogKind::Assert, text);
}
void Exception(const std::exception& error);

// Text, stack trace and kind of each message written on the main thread. What a listener writes is shown, not raised.
Event<const std::string&, const std::string&, LogKind>& OnMessage();

}  // namespace Console

// Runs `action` and writes what it throws to the console. Answers whether it ran to its end.
template <class Action>
bool Guarded(Action&& action) {
  try {
    action();
    return true;
  } catch (const std::exception& error) {
    Console::Exception(error);
    return false;
  }
}

}  // namespace Runtime

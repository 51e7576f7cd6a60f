#include "runtime/core/console.h"

#include <cstdio>

#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/core/secrets.h"
#include "runtime/core/text.h"
#include "runtime/core/threads.h"

namespace Runtime {
namespace {

std::string_view Prefix(LogKind kind) {
  switch (kind) {
    case LogKind::Error:
      return "error: ";
    case LogKind::Assert:
      return "assertion: ";
    case LogKind::Warning:
      return "warning: ";
    case LogKind::Exception:
      return "exception: ";
    case LogKind::Log:
      break;
  }
  return "";
}

// A line written while one of our errors is being handled, and that quotes it, shows where that error was raised.
std::string TraceOfHandledError(std::string_view text) {
  const std::exception_ptr handled = std::current_exception();
  if (!handled) return {};
  try {
    std::rethrow_exception(handled);
  } catch (const Error& error) {
    return Contains(text, error.what()) ? error.StackTrace() : std::string();
  } catch (...) {
  }
  return {};
}

}  // namespace

void Console::Write(LogKind kind, std::string_view text, std::string_view stackTrace) {
  const std::string shown = Secrets::Masked(text);
  const std::string trace =
      Secrets::Masked(stackTrace.empty() && kind != LogKind::Log ? TraceOfHandledError(text) : std::string(stackTrace));
  // One write for the whole message, so that the lines of two threads do not mix.
  const std::string lines = fmt::format("{}{}\n{}{}", Prefix(kind), shown, trace, trace.empty() ? "" : "\n");
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fflush(stdout);

  static bool s_Raising = false;
  if (!MainThread::IsCurrent() || s_Raising) return;
  const ScopedValue raising(s_Raising, true);
  OnMessage().RaiseGuarded(shown, trace, kind);
}

void Console::Exception(const std::exception& error) {
  const auto* ours = dynamic_cast<const Runtime::Error*>(&error);
  Write(LogKind::Exception, error.what(), ours ? ours->StackTrace() : "");
}

Event<const std::string&, const std::string&, LogKind>& Console::OnMessage() {
  return Immortal<Event<const std::string&, const std::string&, LogKind>, struct OnMessageTag>();
}

}  // namespace Runtime

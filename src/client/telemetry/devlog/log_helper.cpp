/*
 * Prints a line first and then, on the main thread and once a log component exists, hands it on
 * with its level turned into the number that SendLog takes.
 */
#include "client/telemetry/devlog/log_helper.h"

#include "client/shell/game_main.h"
#include "client/telemetry/devlog/log_component.h"
#include "client/telemetry/devlog/log_message_builder.h"
#include "framework/base/helper.h"
#include "runtime/core/scoped.h"
#include "runtime/core/threads.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
using Framework::LogLevel;

uint32_t LogHelper::GetLogLevelValue(LogLevel level) {
  return level == LogLevel::Info ? 1 : level == LogLevel::Warning ? 2 : level == LogLevel::Error ? 3 : 0;
}

void LogHelper::Initialize() { LogMessageBuilder::Initialize(); }

void LogHelper::Log(LogLevel level, std::string_view message) {
  Framework::Log::Print(level, message);
  // Sending may itself log: such a line comes back here with the flag set, is printed and goes no
  // further. The thread test comes first, so the flag is touched on the main thread alone and
  // needs no lock.
  if (!MainThread::IsCurrent() || m_SendingToLogServer || !GameMain::Log) return;
  const ScopedValue sending(m_SendingToLogServer, true);
  GameMain::Log->SendLog(message, GetLogLevelValue(level));
}

REFLECT(LogHelper, type) { Framework::OfferAsHelper(type); }

}  // namespace GamePlay

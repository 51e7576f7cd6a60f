#pragma once

#include <cstdint>

#include "framework/base/log.h"

namespace GamePlay {

// Prints each line of the framework's log, and offers those of the main thread to the developer's log server. The
// start scene's base component names it.
class LogHelper final : public Framework::ILogHelper {
 public:
  static uint32_t GetLogLevelValue(Framework::LogLevel level);

  void Initialize() override;
  void Log(Framework::LogLevel level, std::string_view message) override;

 private:
  bool m_SendingToLogServer = false;
};

}  // namespace GamePlay

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "runtime/core/text.h"

// One log line as the developer's log server reads it: see docs/formats/developer-log.md. Main thread only.
namespace GamePlay::LogMessageBuilder {

inline constexpr uint64_t MESSAGE_LOG = 1;

// Takes the device's identifier and model, which the first message does otherwise.
void Initialize();
Runtime::Bytes BuildLogMessage(std::string_view message, uint32_t logLevel);
std::array<uint32_t, 4> ConvertDeviceIdentifierToGuids(std::string_view deviceIdentifier);

}  // namespace GamePlay::LogMessageBuilder

#pragma once

#include <optional>
#include <string>
#include <string_view>

// Secrets of this application kept by the system's secret service, by key. Without a service (no session bus, or
// none answers) nothing is kept: a store answers false and a look-up finds nothing. Main thread; each call waits for
// the service.
namespace Runtime::Credentials {

bool Store(std::string_view key, std::string_view secret);
std::optional<std::string> Find(std::string_view key);
bool Remove(std::string_view key);

}  // namespace Runtime::Credentials

#pragma once

#include <string_view>

namespace Runtime {

enum class Reachability { NotReachable, Carrier, LocalNetwork };

// How the device can reach the internet, going by its network interfaces, which are looked at once a second at most.
// The setting `reachability` overrides it. Main thread only.
Reachability CurrentReachability();

std::string_view ToString(Reachability reachability);

}  // namespace Runtime

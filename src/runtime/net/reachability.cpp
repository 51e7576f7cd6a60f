#include "runtime/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/os/app_settings.h"

namespace Runtime {
namespace {

constexpr std::chrono::seconds kProbeInterval{1};
constexpr std::array<std::string_view, 4> kModemPrefixes = {"ww", "rmnet", "ccmni", "pdp_ip"};

bool LeadsOutside(const ifaddrs& interface) {
  constexpr unsigned kWorking = IFF_UP | IFF_RUNNING;
  if (!interface.ifa_addr || (interface.ifa_flags & (kWorking | IFF_LOOPBACK)) != kWorking) return false;
  if (interface.ifa_addr->sa_family != AF_INET6) return interface.ifa_addr->sa_family == AF_INET;
  return !IN6_IS_ADDR_LINKLOCAL(&reinterpret_cast<const sockaddr_in6*>(interface.ifa_addr)->sin6_addr);
}

bool IsModem(std::string_view name) {
  return std::ranges::any_of(kModemPrefixes, [&](std::string_view prefix) { return name.starts_with(prefix); });
}

Reachability ProbeInterfaces() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return Reachability::NotReachable;
  const ScopeExit release([&] { freeifaddrs(interfaces); });

  Reachability best = Reachability::NotReachable;
  for (const ifaddrs* interface = interfaces; interface; interface = interface->ifa_next) {
    if (!LeadsOutside(*interface)) continue;
    best = std::max(best, IsModem(interface->ifa_name) ? Reachability::Carrier : Reachability::LocalNetwork);
  }
  return best;
}

Reachability RecentProbe() {
  static Reachability s_Latest;
  static std::chrono::steady_clock::time_point s_NextProbe;
  if (const auto now = std::chrono::steady_clock::now(); now >= s_NextProbe) {
    s_Latest = ProbeInterfaces();
    s_NextProbe = now + kProbeInterval;
  }
  return s_Latest;
}

}  // namespace

Reachability CurrentReachability() {
  const std::string setting = AppSettings::Text("reachability", "auto");
  if (setting == "auto") return RecentProbe();
  if (setting == "none") return Reachability::NotReachable;
  if (setting == "carrier") return Reachability::Carrier;
  if (setting == "local") return Reachability::LocalNetwork;
  throw Error("The setting 'reachability' is '{}', and not one of auto, none, carrier and local.", setting);
}

std::string_view ToString(Reachability reachability) {
  constexpr std::array<std::string_view, 3> kNames = {"NotReachable", "Carrier", "LocalNetwork"};
  return kNames.at(static_cast<size_t>(reachability));
}

}  // namespace Runtime

/*
 * Derives the process's clock from the device's by keeping one offset between them, so the clock
 * runs on between calls to Initialize, and compares or prints dates by way of DateTime.
 */
#include "client/shell/time_util.h"

#include "runtime/core/numbers.h"
#include "runtime/scene/time.h"

namespace Engine::TimeUtil {

using namespace Runtime;

namespace {
int64_t s_AheadOfDevice = 0;
}

// Initialize(5000) at a wall reading of 3000 keeps 2000, so at a wall reading of 3500 Unix()
// answers 5500.
void Initialize(int64_t timestamp) { s_AheadOfDevice = WrappingSubtract(timestamp, LocalUnix()); }
int64_t Unix() { return WrappingAdd(LocalUnix(), s_AheadOfDevice); }
int64_t LocalUnix() { return Time::Wall(); }

bool IsSameYear(int64_t a, int64_t b) { return GetDateTime(a).Year() == GetDateTime(b).Year(); }
// The year counts too, or March of two different years would match.
bool IsSameMonth(int64_t a, int64_t b) { return IsSameYear(a, b) && GetDateTime(a).Month() == GetDateTime(b).Month(); }
bool IsSameYearUtc(int64_t a, int64_t b) { return GetUtcDateTime(a).Year() == GetUtcDateTime(b).Year(); }
bool IsSameMonthUtc(int64_t a, int64_t b) {
  return IsSameYearUtc(a, b) && GetUtcDateTime(a).Month() == GetUtcDateTime(b).Month();
}

std::string GetDateString(int64_t stamp, std::string_view format) { return GetDateTime(stamp).ToString(format); }
std::string GetUtcDateString(int64_t stamp, std::string_view format) { return GetUtcDateTime(stamp).ToString(format); }

}  // namespace Engine::TimeUtil

/*
 * Draws all its numbers from one generator, created on first use. InRange serves the four typed
 * range functions, and the weighted choice draws through RangeRandomInt, so SetSeed governs every
 * result.
 */
#include "client/foundation/random_util.h"

#include <fmt/format.h>

#include <chrono>
#include <numeric>
#include <random>

#include "framework/base/log.h"
#include "runtime/core/numbers.h"

namespace Engine::RandomUtil {
namespace {

using namespace Runtime;

std::mt19937_64& Generator() {
  using namespace std::chrono;
  // The clock seeds it only once; SetSeed replaces that state later.
  static std::mt19937_64 s_Generator(
      static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()));
  return s_Generator;
}

template <class Number>
Number InRange(std::string_view label, Number low, Number high) {
  if (low > high) Framework::Log::Warning(fmt::format("{} low > high  low:{} high:{}", label, low, high));
  // Equal bounds return without a draw, so the sequence does not advance. The negated test also
  // catches NaN bounds.
  if (!(low < high)) return high;
  if constexpr (std::integral<Number>) {
    return std::uniform_int_distribution<Number>(low, high)(Generator());
  } else {
    // Rounding alone could reach the end that is excluded.
    const auto fraction = static_cast<Number>(std::generate_canonical<double, 53>(Generator()));
    return std::min(fraction * (high - low) + low, std::nextafter(high, low));
  }
}

}  // namespace

void SetSeed(int seed) { Generator().seed(static_cast<uint32_t>(seed)); }

int RangeRandomInt(int low, int high) { return InRange("RangeRandomInt", low, high); }
int64_t RangeRandomLong(int64_t low, int64_t high) { return InRange("RangeRandomLong", low, high); }
float RangeRandomFloat(float low, float high) { return InRange("RangeRandomFloat", low, high); }
double RangeRandomDouble(double low, double high) { return InRange("RangeRandomDouble", low, high); }

int RandomWeightArray(std::span<const int> weights) {
  const int count = static_cast<int>(weights.size());
  // No weights give -1, and a single one gives index 0 without a draw.
  if (count < 2) return count - 1;
  // Starting at 1 keeps zero weights from being chosen. For weights 2, 0, 3 the draw is 1 to 5: 1
  // and 2 give index 0, and 3 to 5 give index 2.
  const int drawn = RangeRandomInt(1, std::accumulate(weights.begin(), weights.end(), 0, WrappingAdd<int>));
  for (int index = 0, sum = 0; index < count; ++index) {
    if ((sum = WrappingAdd(sum, weights[index])) >= drawn) return index;
  }
  return -1;
}

}  // namespace Engine::RandomUtil

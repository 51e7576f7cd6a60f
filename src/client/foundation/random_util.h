#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <vector>

// The client's one source of random numbers. Reversed bounds log a warning and answer `high`. Main thread only.
namespace Engine::RandomUtil {

// The same seed gives the same sequence.
void SetSeed(int seed);

// `high` included.
int RangeRandomInt(int low, int high);
int64_t RangeRandomLong(int64_t low, int64_t high);
// `high` excluded.
float RangeRandomFloat(float low, float high);
double RangeRandomDouble(double low, double high);

// An index, as likely as its share of the weights; -1 when there is none.
int RandomWeightArray(std::span<const int> weights);
int RandomWeight(std::same_as<int> auto... weights) { return RandomWeightArray(std::vector<int>{weights...}); }

}  // namespace Engine::RandomUtil

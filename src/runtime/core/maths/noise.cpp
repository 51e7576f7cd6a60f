#include <array>
#include <cmath>
#include <cstdint>

#include "runtime/core/maths/scalar.h"

namespace Runtime::Maths {

namespace {

// A fixed shuffle of 0 to 255, made once by a small linear congruential generator so that every run agrees.
constexpr std::array<uint8_t, 256> MakePermutation() {
  std::array<uint8_t, 256> order{};
  for (int i = 0; i < 256; ++i) order[i] = static_cast<uint8_t>(i);
  uint32_t state = 0x2545F491u;
  for (int i = 255; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    const int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
    const uint8_t swap = order[i];
    order[i] = order[j];
    order[j] = swap;
  }
  return order;
}

constexpr std::array<uint8_t, 256> kPermutation = MakePermutation();

int Hash(int x, int y) { return kPermutation[(kPermutation[x & 255] + y) & 255]; }

// Eight directions of equal length, so that no axis is favoured.
float Gradient(int hash, float x, float y) {
  switch (hash & 7) {
    case 0:
      return x + y;
    case 1:
      return x - y;
    case 2:
      return -x + y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}

// 6t^5 - 15t^4 + 10t^3: flat at both ends, so that neighbouring cells meet without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const float cellX = std::floor(x);
  const float cellY = std::floor(y);
  // Wrapped before the conversion, so that far coordinates stay in range.
  const int ix = static_cast<int>(std::fmod(cellX, 256.0f) + (cellX < 0 ? 256 : 0)) & 255;
  const int iy = static_cast<int>(std::fmod(cellY, 256.0f) + (cellY < 0 ? 256 : 0)) & 255;
  const float fx = x - cellX;
  const float fy = y - cellY;
  const float u = Fade(fx);
  const float v = Fade(fy);
  const float bottom = LerpUnclamped(Gradient(Hash(ix, iy), fx, fy), Gradient(Hash(ix + 1, iy), fx - 1, fy), u);
  const float top =
      LerpUnclamped(Gradient(Hash(ix, iy + 1), fx, fy - 1), Gradient(Hash(ix + 1, iy + 1), fx - 1, fy - 1), u);
  // The sum of two unit corners reaches at most 1 in magnitude; halved, it maps onto 0 to 1.
  return Clamp01(0.5f + 0.5f * LerpUnclamped(bottom, top, v));
}

}  // namespace Runtime::Maths

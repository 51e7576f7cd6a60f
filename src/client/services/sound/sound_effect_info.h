#pragma once

#include <string>
#include <vector>

namespace Engine {

// Limits how many plays of one effect overlap. Its holder tells it of each play and of the passing time.
struct SoundEffectInfo {
  std::string PathName;
  float MaxLimit = 0;
  float Length = 0;
  std::vector<float> Durations;  // the seconds that each play has left

  static SoundEffectInfo Create(std::string path, int maxLimit, float length) {
    return {std::move(path), static_cast<float>(maxLimit), length};
  }

  bool CanPlayNew() const { return MaxLimit > static_cast<float>(Durations.size()); }
  void OnPlayOnce() { Durations.push_back(Length); }

  void Advance(float seconds) {
    for (float& left : Durations) left -= seconds;
    std::erase_if(Durations, [](float left) { return left < 0; });
  }
};

}  // namespace Engine

#pragma once

#include <string_view>

namespace Runtime {

// The three levels of picture quality: 0 is low, 1 medium, and 2, which the application starts with, high.
class Quality {
 public:
  struct Profile {
    std::string_view name;
    int skippedMipmaps;  // how many of a texture's largest levels go unused
    bool blendsMipmaps;
    bool antialiases;  // whether the cameras that ask for it get it
  };

  static constexpr int kLevelCount = 3;

  static int Level();
  // Clamps the level. A change rebuilds the render features.
  static void SetLevel(int level);
  static const Profile& Current();

  // Samples of anti-aliasing that the application asks for; 0 or 1 turn it off at every level. It starts at 2.
  static int AntiAliasing();
  static void SetAntiAliasing(int samples);
  // Whether the cameras that ask for anti-aliasing get it.
  static bool AntiAliases() { return Current().antialiases && AntiAliasing() > 1; }
};

}  // namespace Runtime

#pragma once

#include <string>

namespace Runtime {

struct MachineFacts {
  bool mobile = true;  // the desktop presents itself as a phone
  std::string model;
  std::string name;
  std::string uniqueId;  // stable for this machine, and tells nothing about it
  std::string operatingSystem;
  std::string language;  // its English name: "English", "Japanese", "ChineseSimplified", ... or "Unknown"
  std::string processor;
  int processorCount = 0;
  int processorMegahertz = 0;  // 0 when unknown
  int memoryMegabytes = 0;
  float keyboardHeight = 0;  // of the on-screen keyboard while one shows, in the screen's pixels
};

struct GraphicsFacts {
  std::string name;
  std::string vendor;
  std::string version;
  int memoryMegabytes = 0;  // 0 when the driver does not tell
  int shaderLevel = 0;      // 35 for OpenGL ES 3.0, 45 for 3.1, 50 for 3.2
};

// What the application runs on. Each set of facts is read once, and then overridden by the "device" settings.
class Device {
 public:
  // Tests change these in place.
  static MachineFacts& Machine();
  // Asks the GL driver, and so makes the context, unless the facts were set.
  static const GraphicsFacts& Graphics();
  static void SetGraphics(GraphicsFacts facts);

  static bool IsMobile() { return Machine().mobile; }
};

}  // namespace Runtime

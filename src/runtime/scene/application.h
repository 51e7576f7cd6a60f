#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/assets/archive.h"
#include "runtime/core/event.h"

namespace Runtime {

// The running application: its package, its data folder and its frame loop. One per process, owned by main or a test.
class Application {
 public:
  struct Options {
    Path app;   // the package, or a folder laid out like content/; with none, no scene is loaded
    Path data;  // all that the application writes
    std::string scene;
    bool headless = false;
  };

  // Raised by whichever system hears of them.
  struct Events {
    Event<bool> pause;
    Event<> quitting;  // before the objects are destroyed
    Event<> lowMemory;
    Event<const std::string&> deepLink;
    Event<> audioDeviceChanged;
  };

  // Loads the start scene. Throws when the application cannot start.
  explicit Application(Options options);
  Application(const Application&) = delete;
  ~Application();

  void RunFrame(double seconds, bool draw = true);

  static Events& On();
  // Ends the loop after this frame.
  static void Quit(int exitStatus = 0);
  static std::optional<int> ExitStatus();

  static bool IsHeadless();
  static const Path& PersistentPath();
  // The folder or package that was started.
  static const Path& AppPath();
  // All of that, and the shipped files in it: a package's assets/, a folder's Builtin/. Empty without an application.
  static std::shared_ptr<Archive> Package();
  static std::shared_ptr<Archive> ShippedFiles();
  // Opens a folder or package and loads its settings, as a start does, without starting: for tools that read content
  // as the client would. Throws when it cannot be opened or has no app.json.
  static void OpenPackage(const Path& app);
  static std::string Version();
  static std::string LaunchUrl();

  // Frames a second; 0 or less is the default, 60.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int rate);

 private:
  static void Shutdown();
};

}  // namespace Runtime

#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/console.h"
#include "runtime/lua/environment.h"
#include "runtime/scene/application.h"
#include "runtime/scene/game_object.h"
#include "tests/support/temp_folder.h"

namespace Testing {

// The real application, headless unless asked, with frames stepped by the test. One per process.
class TestApp {
 public:
  static constexpr double kFrame = 1.0 / 60;

  struct Setup {
    // The files of an application folder of the test's own: "app.json", "Builtin/...", "Assets/Main/...".
    std::map<std::string, std::string> files;
    // Or an existing folder or package.
    Runtime::Path app;
    std::map<std::string, std::string> settings;
    std::string scene;
    Runtime::Path data;    // an empty one by default
    bool headless = true;  // or in a window, on the display that DISPLAY names
  };

  TestApp() : TestApp(Setup()) {}
  explicit TestApp(const Setup& setup);
  ~TestApp();

  // Frames are drawn only when asked.
  void Step(int frames = 1, double seconds = kFrame);
  void StepDrawn(double seconds = kFrame);
  void StepSeconds(double seconds, double frame = kFrame);
  // While a worker or a server is at work these wait for it a little in each frame. They throw when it takes too long.
  void StepUntil(const std::function<bool()>& done, double frame = kFrame);
  void StepUntilIdle();

  // Clones a template, given as its JSON text, under the template's own name. Assets come from the application.
  Runtime::Handle<Runtime::GameObject> Spawn(std::string_view json,
                                             Runtime::Handle<Runtime::Transform> parent = nullptr);

  // Decodes a file as if the application held it at `path`, and finishes it with what it refers to taken from the
  // application. Throws what loading throws. The objects are the caller's.
  std::vector<Runtime::Handle<Runtime::Object>> Decode(const std::string& path, std::string_view bytes);

  // An environment of the test's own.
  Runtime::Lua::Environment& Lua();
  // The message of the error that the chunk raises, or "no error".
  std::string LuaError(std::string_view chunk);

  // What has been written to the console on the main thread: all of it, and the errors and exceptions since last asked.
  const std::vector<std::string>& Messages() const { return m_Messages; }
  bool Logged(std::string_view piece) const;
  std::vector<std::string> TakeErrors() { return std::exchange(m_Errors, {}); }

  // Where the files of Setup lie.
  const TempFolder& Folder() const { return m_Folder; }
  // Shuts the application down before the test ends.
  void Quit() { m_Application.reset(); }

 private:
  TempFolder m_Folder;
  TempFolder m_Data;
  std::vector<std::string> m_Messages;
  std::vector<std::string> m_Errors;
  Runtime::Callback<void(const std::string&, const std::string&, Runtime::LogKind)> m_Listener;
  std::shared_ptr<Runtime::Lua::Environment> m_Lua;
  std::optional<Runtime::Application> m_Application;
};

}  // namespace Testing

#pragma once

#include <map>
#include <string>
#include <string_view>

#include "runtime/lua/environment.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "tests/support/test_app.h"

namespace Bench {

// The client's Lua host in editor mode, stepped by hand, over an application folder of the benchmark's own files. The
// entry script stands in for the game's managers; the canvas is drawn by the UI camera, as on the game's screens.
class LuaClient {
 public:
  using Files = std::map<std::string, std::string>;

  // `components` are the names of the entry components to make before Lua starts.
  explicit LuaClient(Files files = {},
                     std::initializer_list<std::string_view> components = {"Base", "Event", "Resource", "Lua"});

  Runtime::Lua::Environment& Lua() const;
  Testing::TestApp& App() { return m_App; }
  Runtime::Handle<Runtime::Canvas> Canvas() const { return m_Canvas; }

  // Under the canvas.
  Runtime::Handle<Runtime::GameObject> Spawn(std::string_view json);
  void Step(int frames = 1) { m_App.Step(frames); }

 private:
  Testing::TestApp m_App;
  Runtime::Handle<Runtime::Canvas> m_Canvas;
};

}  // namespace Bench

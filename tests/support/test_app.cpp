/*
 * Runs one Application inside a test: the constructor fills a folder, overrides settings and
 * starts it, and the Step methods run its frames. Both waiting methods go through StepUntil, which
 * checks its condition before each frame. Console messages arrive through a listener that is added
 * before the application starts and removed after it has quit. Spawn and Decode take assets from
 * one resolver that outlives a TestApp and is therefore emptied by the destructor.
 */
#include "tests/support/test_app.h"

#include <algorithm>
#include <chrono>

#include "runtime/assets/asset_store.h"
#include "runtime/assets/builtin_resources.h"
#include "runtime/core/scoped.h"
#include "runtime/core/threads.h"
#include "runtime/os/app_settings.h"
#include "runtime/scene/template.h"
#include "runtime/scene/transform.h"
#include "tests/support/wait_limit.h"

namespace Testing {

using namespace Runtime;
using namespace std::chrono_literals;

namespace {

class ApplicationAssets final : public AssetResolver {
 public:
  Handle<Object> Resolve(std::string_view path, const Type& wanted) override {
    if (const auto builtin = BuiltinResources::Load(path, wanted)) return builtin;
    const std::string file(path.substr(0, path.find('#')));
    if (!m_Store) m_Store.emplace(Application::Package());
    // For "a.png#b" the file is "a.png" and the rest "b". Without a '#' the rest would start one
    // past the end, where substr throws, so the start is clamped to the path's size.
    const auto asset =
        AssetStore::Pick(m_Store->Acquire(file), wanted, path.substr(std::min(path.size(), file.size() + 1)));
    if (!asset) throw Error("The asset '{}' is no {}.", path, wanted.ShortName());
    return asset;
  }

  // What one application loaded dies with it: the next one loads from its own folder.
  void Forget() { m_Store.reset(); }

 private:
  std::optional<AssetStore> m_Store;
};

}  // namespace

TestApp::TestApp(const Setup& setup) {
  m_Listener = [this](const std::string& text, const std::string&, LogKind kind) {
    m_Messages.push_back(text);
    if (kind != LogKind::Log && kind != LogKind::Warning) m_Errors.push_back(text);
  };
  Console::OnMessage().Add(m_Listener);

  // Written first, so that an "app.json" among the setup's files replaces it.
  m_Folder.Write("app.json", "{}");
  for (const auto& [name, content] : setup.files) m_Folder.Write(name, content);
  for (const auto& [key, value] : setup.settings) AppSettings::Override(key, value);
  try {
    m_Application.emplace(Application::Options{.app = setup.app.empty() ? m_Folder.Path() : setup.app,
                                               .data = setup.data.empty() ? m_Data.Path() : setup.data,
                                               .scene = setup.scene,
                                               .headless = setup.headless});
  } catch (const std::exception&) {
    // No destructor runs when a constructor throws, so the console would keep a listener that
    // points to a dead object.
    Console::OnMessage().Remove(m_Listener);
    throw;
  }
}

TestApp::~TestApp() {
  // The listener stays until last, so that what the shutdown logs is still collected.
  Quit();
  Immortal<ApplicationAssets>().Forget();
  m_Lua.reset();
  Console::OnMessage().Remove(m_Listener);
}

void TestApp::Step(int frames, double seconds) {
  while (frames-- > 0) m_Application->RunFrame(seconds, false);
}

void TestApp::StepDrawn(double seconds) { m_Application->RunFrame(seconds, true); }

// The small deduction keeps a rounding error from adding a frame: 3.0000000001 frames give 3,
// while 3.6 give 4.
void TestApp::StepSeconds(double seconds, double frame) { Step(CeilToInt(seconds / frame - 1e-6), frame); }

void TestApp::StepUntil(const std::function<bool()>& done, double frame) {
  constexpr int kMostQuietFrames = 20'000;
  const WaitLimit limit;
  for (int quietFrames = 0; !done(); Step(1, frame)) {
    if (quietFrames > kMostQuietFrames || limit.Passed()) {
      throw Error("What the test waits for has not happened.");
    }
    // A frame with work pending waits up to 10 ms for a post and does not count as quiet, so that
    // only the WaitLimit bounds it.
    if (BackgroundWork::IsPending()) {
      MainThread::WaitForPost(10ms);
    } else {
      ++quietFrames;
    }
  }
}

void TestApp::StepUntilIdle() {
  // A result often takes a few frames to pass through the queues, and may start further work on its way.
  int quietFrames = 0;
  // The sixth check in a row that finds no pending work ends the wait. Pending work sets the count
  // back to 0.
  StepUntil([&] { return (quietFrames = BackgroundWork::IsPending() ? 0 : quietFrames + 1) > 5; });
}

Handle<GameObject> TestApp::Spawn(std::string_view json, Handle<Transform> parent) {
  const auto original = ReadTemplate(JsonNode::Parse(json, "test.prefab"), Immortal<ApplicationAssets>());
  const auto clone = Instantiate(original, parent);
  if (clone) clone->SetName(original->Name());
  DestroyImmediate(original);
  return clone;
}

std::vector<Handle<Object>> TestApp::Decode(const std::string& path, std::string_view bytes) {
  return AssetKind::Decode({.path = path, .bytes = Bytes(bytes)}).finish(Immortal<ApplicationAssets>());
}

Lua::Environment& TestApp::Lua() {
  if (!m_Lua) m_Lua = Lua::Environment::Open();
  return *m_Lua;
}

std::string TestApp::LuaError(std::string_view chunk) {
  try {
    Lua().DoString(chunk);
    return "no error";
  } catch (const std::exception& error) {
    return error.what();
  }
}

bool TestApp::Logged(std::string_view piece) const {
  return std::ranges::any_of(m_Messages, [piece](const std::string& text) { return Contains(text, piece); });
}

}  // namespace Testing

/*
 * Starts the shipped content in three resource modes, restarts it twice from Lua, and checks that
 * the components come back and the number of live objects stays the same. The fixture ships the
 * content while its members are built, so the app exists before the test body begins. The counts
 * are taken after StepUntilIdle, since they compare only between settled states.
 */
#include <gmock/gmock.h>

#include "framework/base/entry.h"
#include "framework/resources/resource_component.h"
#include "tests/support/test_app.h"
#include "tools/pack/packer.h"

namespace Testing {
namespace {

using namespace Framework;
using namespace Runtime;
using testing::IsEmpty;

// The application as it ships, in one resource mode.
class StartSceneTest : public testing::TestWithParam<std::string> {
 protected:
  Path Ship() const {
    const Path content = Path(ZUVI_SOURCE_DIR) / "content";
    if (GetParam() == "editor") return content;
    // Package and updatable both start from this zip; only editor reads the source folder itself.
    Pack::PackContent({.content = content, .package = folder / "zuvi.zip"});
    return folder / "zuvi.zip";
  }

  // Must stay above app: members are built in the order of declaration, and Ship() writes its zip
  // in here.
  TempFolder folder;
  TestApp app{{.app = Ship(), .settings = {{"mode", GetParam()}}}};
};

INSTANTIATE_TEST_SUITE_P(Modes, StartSceneTest, testing::Values("editor", "package", "updatable"),
                         [](const auto& mode) { return mode.param; });

TEST_P(StartSceneTest, ARestartBringsEveryComponentBackAndLeavesAsManyObjects) {
  app.StepUntilIdle();
  const size_t objects = Object::LiveCount();
  for (int restart = 0; restart < 2; ++restart) {
    const auto previous = Entry::Require<ResourceComponent>();
    app.Lua().DoString("Host.Framework.Entry.Shutdown(Host.Framework.ShutdownType.Restart)");
    app.StepUntilIdle();
    // The handle taken before the restart turns false once its component is gone, so the framework
    // was really rebuilt.
    EXPECT_FALSE(previous);
    EXPECT_EQ(Object::LiveCount(), objects);
  }

  EXPECT_TRUE(Entry::Require<ResourceComponent>()->ShouldVerifyResourceByDecryptThenCrc());
  EXPECT_EQ(app.LuaError(R"(
    for name in ([[Base Config DataNode DataTable Debugger DefaultConfig Download Entity Event FileSystem Fsm
                   Localization Network ObjectPool Procedure ReferencePool Resource Scene Setting Sound UI
                   WebRequest]]):gmatch("%a+") do
      assert(Host.Framework.Entry.GetComponent(Host.Framework[name .. "Component"]), name)
    end
    assert(Host.Framework.Entry.GetComponent(Host.Framework.SoundComponent):HasSoundGroup("Voice"))
    assert(Host.Framework.Entry.GetComponent(Host.Engine.StreamAssetComponent):FileExists("Scenes/Start.scene")))"),
            "no error");
  // Errors are taken after Quit, so those of the shutdown count too.
  app.Quit();
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace Testing

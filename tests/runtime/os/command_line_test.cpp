#include "tests/support/pixels.h"
#include "tests/support/temp_folder.h"

namespace Runtime {
namespace {

using namespace Testing;

TEST(CommandLineTest, AHeadlessRunSavesItsLastFrame) {
  const TempFolder folder;
  folder.Write("app.json", R"({"scenes": ["Start"], "screen": {"width": 30}})");
  folder.Write("Builtin/Scenes/Start.scene", R"({"name": "Start", "children": [
      {"name": "eye", "components": [{"type": "Camera", "m_BackgroundColor": "blue"}]}]})");
  const auto run = [&](std::string_view screenshot) {
    return std::system(
        fmt::format("cd '{}' && '{}/zuvi' --app . --data data --headless --frames 2 --step 0.1 --screenshot {}",
                    folder.Path().string(), ZUVI_BINARY_DIR, screenshot)
            .c_str());
  };
  ASSERT_EQ(run("shot.png"), 0);
  const Bitmap shot = Bitmap::Decode(ReadFile(folder / "shot.png"));
  EXPECT_EQ(CountPixels(shot, IsColor(Color::Blue())), 30 * 1496);
  EXPECT_NE(run("app.json/shot.png"), 0);
}

}  // namespace
}  // namespace Runtime

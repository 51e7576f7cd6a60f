/*
 * Checks that restarting the game in the middle of a story does not let anything pile up. Each
 * session logs in, counts what is alive on the main screen, enters the story and counts again at
 * its first line. The session after the first restart gives the baseline, and the counts after
 * later restarts must equal it exactly. Steps run until idle before each count, since work still
 * under way would make the numbers vary.
 */
#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "client/story/fablet_ext.h"
#include "framework/fablet/printers.h"
#include "framework/fablet/resources.h"
#include "framework/fablet/script_player.h"
#include "runtime/lua/environment.h"
#include "runtime/render/texture.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/client/shell/sample_game_fixture.h"

namespace Testing {
namespace {

using namespace Runtime;
using Fablet::Engine;

// What is left alive at one moment of a session: on the main screen, and in the story's first line.
struct Census {
  size_t objects = 0;
  size_t textures = 0;
  size_t references = 0;
  size_t storyResources = 0;

  // Compares all four counts, so a difference of one in a single count makes two censuses unequal.
  bool operator==(const Census&) const = default;
};

// Googletest finds this by argument-dependent lookup and prints readable counts when an ASSERT_EQ
// fails, instead of raw bytes.
void PrintTo(const Census& census, std::ostream* stream) {
  *stream << fmt::format("{} objects, {} textures, {} Lua references, {} story resources", census.objects,
                         census.textures, census.references, census.storyResources);
}

class SampleStoryRestartTest : public SampleGameTest {
 protected:
  static Census Count() {
    Census census;
    for (const auto& object : Object::AllLive()) census.textures += bool(object.As<Texture>());
    census.objects = Object::LiveCount();
    census.references = GamePlay::GameMain::Lua->GetLuaEnv()->ReferenceCount();
    // The manager or the provider may be absent; the count of story resources then stays 0.
    const auto resources = Engine::GetService<Fablet::ResourceProviderManager>();
    if (const auto provider = resources ? resources->GetProvider(GamePlay::FabletExt::ZuviProviderTypeName())
                                        : Handle<Fablet::ResourceProvider>()) {
      census.storyResources = provider->LoadedResources().size();
    }
    return census;
  }
  // Accepts whatever text is not empty, and null services just make it false, so it can be polled
  // before the engine is up.
  static bool FirstLineShown() {
    const auto player = Engine::GetService<Fablet::ScriptPlayer>();
    const auto printers = Engine::GetService<Fablet::TextPrinterManager>();
    const auto printer = printers ? printers->ActivePrinter() : nullptr;
    return player && player->WaitingForInput() && printer && !printer->RevealableText()->GetText().empty();
  }
  void Until(std::string_view what, const std::function<bool()>& done) {
    try {
      app->StepUntil(done);
    } catch (const std::exception&) {
      ADD_FAILURE() << "waited for " << what;
      // Rethrown so that the test ends here rather than counting in the wrong state.
      throw;
    }
  }
  // From the login prompt to the story's first line; what is alive on the main screen, and then in the story.
  std::pair<Census, Census> LogInAndPlay() {
    TapWhenShown(kLoginButton);
    Until("the main screen", [&] { return OnTop("m_btnStory"); });
    app->StepUntilIdle();
    const Census home = Count();
    TapWhenShown("m_btnStory");
    Until("the first line", FirstLineShown);
    app->StepUntilIdle();
    return {home, Count()};
  }
};

TEST_F(SampleStoryRestartTest, TwentyRestartsDuringAStoryLeaveWhatOneLeaves) {
  ToLoginPrompt();
  // Guards the comparison below: if the provider were never found, storyResources would be 0 each
  // time and would match trivially.
  EXPECT_GT(LogInAndPlay().second.storyResources, 0u);
  std::optional<std::pair<Census, Census>> afterOne;
  for (int restart = 1; restart <= 20; ++restart) {
    // As the scripts restart the game, in the middle of the story.
    GamePlay::GameMain::Lua->GetLuaEnv()->DoString("Host.GamePlay.GameMain.Restart()");
    app->Step();
    Until("the login prompt", [&] { return OnTop(kLoginButton); });
    const auto census = LogInAndPlay();
    // Restart 1 is compared with itself; restarts 2 to 20 carry the check. One object left behind
    // by each restart would already fail at restart 2.
    if (!afterOne) afterOne = census;
    ASSERT_EQ(census.first, afterOne->first) << "on the main screen after restart " << restart;
    ASSERT_EQ(census.second, afterOne->second) << "in the story after restart " << restart;
  }
  // After 21 sessions just one Lua environment may be open, so each restart has to close the one
  // before it.
  EXPECT_EQ(Lua::Environment::OpenCount(), 1);
  EXPECT_THAT(app->TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Testing

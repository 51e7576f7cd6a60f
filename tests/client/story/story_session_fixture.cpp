/*
 * Builds the environment that story tests run in and gives them a few steps for driving playback.
 * The asset files and the path map are put together first, since the base test is constructed from
 * them. The constructor then adds the components, and Initialize() starts the engine as a separate
 * step that has to finish before playback. The playing, tapping and reading helpers fetch their
 * services from the running engine on each call. Destruction takes the engine down again.
 */
#include "tests/client/story/story_session_fixture.h"

#include "client/platform/platform_component.h"
#include "client/shell/game_events.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "framework/fablet/printers.h"
#include "framework/fablet/script_player.h"
#include "framework/resources/resource_component.h"
#include "framework/settings/setting_component.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Testing {

using namespace Runtime;

namespace {

constexpr char kPrinter[] = R"({ "name": "Dialogue", "rect": {},
  "components": [{ "type": "TextPrinterPanel", "m_Text": { "ref": "Text" }, "m_AuthorText": { "ref": "Author" } }],
  "children": [{ "name": "Text", "rect": {}, "components": [{ "type": "TextMesh", "m_FontSize": 20 }] },
               { "name": "Author", "rect": {}, "components": [{ "type": "TextMesh" }] }] })";
constexpr char kBacklog[] = R"({ "name": "Backlog", "rect": {},
  "components": [{ "type": "BacklogUI", "m_Text": { "ref": "Text" } }],
  "children": [{ "name": "Text", "rect": {}, "components": [{ "type": "TextMesh" }] }] })";
constexpr char kControlPanel[] = R"({ "name": "ControlPanel", "rect": {},
  "components": [{ "type": "ControlPanelUI", "m_Menu": { "ref": "Menu" } }],
  "children": [{ "name": "Menu", "rect": {} }] })";

}  // namespace

// Entries in more override the defaults of the same name, including the settings and the path map.
TestApp::Setup StorySessionTest::Setup(Files scripts, Files more) {
  Files files = {{"app.json", R"({"mode": "editor"})"},
                 {"Assets/Main/Fablet/Settings.json", R"({
        "printers": { "revealDelay": 0.01 }, "scripts": { "startGame": "Start" },
        "ui": { "templates": ["Dialogue", "Backlog", "ControlPanel"] },
        "providers": ["GamePlay.ZuviResourceProvider"] })"},
                 {"Assets/Main/Fablet/UI/Dialogue.prefab", kPrinter},
                 {"Assets/Main/Fablet/UI/Backlog.prefab", kBacklog},
                 {"Assets/Main/Fablet/UI/ControlPanel.prefab", kControlPanel},
                 {"Assets/Main/Fablet/Text/CharacterNames.json", R"({"Mira": "Mira Vale"})"}};
  std::string map = R"({"UI/Dialogue": "Assets/Main/Fablet/UI/Dialogue.prefab",
    "UI/Backlog": "Assets/Main/Fablet/UI/Backlog.prefab", "UI/ControlPanel": "Assets/Main/Fablet/UI/ControlPanel.prefab",
    "Text/CharacterNames": "Assets/Main/Fablet/Text/CharacterNames.json")";
  for (const auto& [name, text] : scripts) {
    const std::string asset = fmt::format("Assets/Main/Fablet/Scripts/{}.txt", name);
    files[asset] = text;
    map += fmt::format(R"(, "Scripts/{}": "{}")", name, asset);
  }
  for (const auto& [name, text] : more) {
    constexpr std::string_view kUI = "Assets/Main/Fablet/UI/";
    constexpr std::string_view kStage = "Assets/Main/Fablet/";
    // A prefab that replaces a default already has its key, so only new names are added. The 7 is
    // the length of ".prefab": "Assets/Main/Fablet/UI/Scroll.prefab" has 35 characters, 35 - 22 -
    // 7 leaves 6, and the key is "UI/Scroll".
    if (name.starts_with(kUI) && name.ends_with(".prefab") && !files.contains(name)) {
      map += fmt::format(R"(, "UI/{}": "{}")", name.substr(kUI.size(), name.size() - kUI.size() - 7), name);
    } else if (name.starts_with(kStage) && (name.ends_with(".wav") || name.ends_with(".png"))) {
      // Sounds and pictures under their engine path, without the extension.
      map += fmt::format(R"(, "{}": "{}")", name.substr(kStage.size(), name.rfind('.') - kStage.size()), name);
    }
  }
  files["Assets/Main/Fablet/CollectResources/CollectFabletPath.json"] = map + "}";
  // Has to come after the generated map is stored, so that a test can supply its own map. The
  // texts are moved out here, which is why the loop above comes first.
  for (auto& [name, text] : more) files[name] = std::move(text);
  return {.files = std::move(files)};
}

StorySessionTest::StorySessionTest(Files scripts, Files more)
    : FrameworkTest(Setup(std::move(scripts), std::move(more))) {
  Add<Framework::ResourceComponent>();
  Add<Framework::SettingComponent>();
  Add<GamePlay::GlobalDataComponent>()->UserId = "u7";
  Add<Engine::PlatformComponent>();
  fablet = Add<GamePlay::FabletComponent>("Fablet");
  GamePlay::GameMain::InitBuiltinComponents();
  m_OnLeft = [this](const Value&, const std::shared_ptr<Framework::EventArgs>&) { ++m_Left; };
  // The handler only counts leave events, so that tests can check how often a story was left.
  events->Subscribe(static_cast<int>(GamePlay::EventId::FabletLeave), m_OnLeft);
  // Drops the calls recorded during setup, so that a test sees only those it causes.
  host.TakeCalls();
}

// The engine is reached through static functions and would otherwise carry its state into the next
// test.
StorySessionTest::~StorySessionTest() { Fablet::Engine::Destroy(); }

void StorySessionTest::Initialize() {
  bool ready = false;
  // The callback writes to a local variable, which is fine because this method does not return
  // before it has run.
  fablet->Initialize([&] { ready = true; });
  app.StepUntil([&] { return ready; });
}

void StorySessionTest::StepUntilPlaying() {
  app.StepUntil([] {
    // The service can be null while the engine is still starting, so that counts as not playing
    // yet.
    const auto player = Fablet::Engine::GetService<Fablet::ScriptPlayer>();
    return player && player->IsPlaying();
  });
  app.Step();
}

void StorySessionTest::Tap() {
  Fablet::Engine::GetServiceOrErr<Fablet::ScriptPlayer>().Continue();
  app.Step();
}

void StorySessionTest::TapToTheEnd(int most) {
  // The limit keeps a script that never ends from looping forever. Tapping stops as soon as
  // playback does.
  for (int tap = 0; tap < most && Fablet::Engine::GetServiceOrErr<Fablet::ScriptPlayer>().IsPlaying(); ++tap) Tap();
}

std::string StorySessionTest::Printed() const {
  const auto printer = Fablet::Engine::GetServiceOrErr<Fablet::TextPrinterManager>().GetPrinter();
  // An empty result means either that there is no printer or that it shows no text.
  return printer ? printer->RevealableText()->GetText() : "";
}

}  // namespace Testing

#include <filesystem>

#include "bench/bench.h"
#include "client/shell/game_main.h"
#include "client/story/fablet_component.h"
#include "client/story/fablet_ext.h"
#include "client/story/screens/zuvi_naming_panel.h"
#include "framework/fablet/choices.h"
#include "framework/fablet/printers.h"
#include "framework/fablet/resources.h"
#include "framework/fablet/script.h"
#include "framework/fablet/script_player.h"
#include "runtime/core/error.h"
#include "runtime/lua/environment.h"
#include "runtime/os/files.h"
#include "runtime/render/texture.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/support/test_app.h"

using namespace Runtime;
using StoryEngine = Fablet::Engine;

namespace {

const Path kContent = Path(ZUVI_SOURCE_DIR) / "content";
constexpr int kPageCharacters = 400;
constexpr int kPages = 3;
constexpr int kPlays = 100;

// 400 characters of prose.
std::string Page(int number) {
  std::string page = fmt::format("Page {}.", number);
  while (page.size() < kPageCharacters) page += " The lamp turns over the harbour.";
  page.resize(kPageCharacters);
  return page;
}

// A copy of the sample's content, with a script of full pages for the scrolling printer beside its own.
Path ContentWithPages() {
  char folder[] = "/tmp/story-bench-XXXXXX";
  if (!mkdtemp(folder)) throw Error("No folder for the bench.");
  const Path copy = Path(folder);
  std::filesystem::copy(kContent, copy, std::filesystem::copy_options::recursive);
  std::string script = "> printer Scroll\n";
  for (int page = 0; page < kPages + 2; ++page) script += Page(page) + "\n";
  ReplaceFile(copy / "Assets/Main/Fablet/Scripts/Pages.txt", script);
  const Path map = copy / "Assets/Main/Fablet/CollectResources/CollectFabletPath.json";
  std::string paths = ReadFile(map);
  paths.insert(paths.find('{') + 1, R"(
  "Scripts/Pages": "Assets/Main/Fablet/Scripts/Pages.txt",)");
  ReplaceFile(map, paths);
  return copy;
}

// A script as long as a chapter of the game: lines of text, speakers, commands and labels.
std::string LongScript(int lines) {
  std::string text;
  for (int line = 0; line < lines; ++line) {
    switch (line % 8) {
      case 0:
        text += fmt::format("== Scene{} ==\n", line);
        break;
      case 1:
        text += "> char Mira.Happy pos=0.2 fade=0.5\n";
        break;
      case 2:
        text += "> set place value=\"the lamp room\"\n";
        break;
      case 3:
        text += "-- the keeper looks out to sea\n";
        break;
      case 4:
        text += "Mira [Happy]: The {place} is warm tonight, and the boats are in.\n";
        break;
      default:
        text += "The lamp turns, and its light goes out over the water and comes back.\n";
        break;
    }
  }
  return text;
}

// A JSON text of the same length, of the kind a story's records would be written in.
std::string JsonAsLongAs(size_t length) {
  std::string json = "[";
  while (json.size() < length) json += R"({"author":"Mira","text":"The lamp turns, and its light goes out."},)";
  json.back() = ']';
  return json;
}

class Story {
 public:
  Story()
      : m_Folder(ContentWithPages()), m_App({.app = m_Folder, .settings = {{"mode", "editor"}}, .scene = "StoryTest"}) {
    m_App.StepUntilIdle();
    // The scene's developer panel draws every frame, which a reader's frame does not.
    if (const auto panel = GameObject::Find("Test Panel")) panel->SetActive(false);
    bool ready = false;
    Fablet().Initialize([&] { ready = true; });
    m_App.StepUntil([&] { return ready; });
  }
  ~Story() {
    StoryEngine::Destroy();
    std::filesystem::remove_all(m_Folder);
  }

  Testing::TestApp& App() { return m_App; }
  static GamePlay::FabletComponent& Fablet() { return *GamePlay::GameMain::Fablet.Get(); }
  static Fablet::ScriptPlayer& Player() { return StoryEngine::GetServiceOrErr<Fablet::ScriptPlayer>(); }
  static Handle<Fablet::TextPrinterPanel> Printer() {
    return StoryEngine::GetServiceOrErr<Fablet::TextPrinterManager>().ActivePrinter();
  }
  void Play(const std::string& script) {
    Fablet().PlayScripts(0, script);
    m_App.StepUntil([] { return Player().IsPlaying() && Printer() && Printer()->RevealedCount() > 0; });
  }

 private:
  Path m_Folder;
  Testing::TestApp m_App;
};

// What one frame of the reader costs while a page of the scrolling printer is revealed, a character a frame, and once
// it is shown whole; and what a revealing frame allocates.
void MeasureReveal(Story& story) {
  const float delay = StoryEngine::Config().revealDelay;
  double revealing = HUGE_VAL;
  double shown = HUGE_VAL;
  size_t allocations = 0;
  size_t shownAllocations = 0;
  story.Play("Pages");
  for (int page = 0; page < kPages; ++page) {
    const auto printer = Story::Printer();
    for (int frame = 0; printer->RevealedCount() < printer->CharacterCount() - 1; ++frame) {
      const Bench::Work step = [&] { story.App().Step(1, delay); };
      if (frame % 2 == 0) {
        // Only a frame that shows more counts: the one after a character's delay falls short shows nothing new.
        const int before = printer->RevealedCount();
        const double seconds = Bench::WallSeconds(step);
        if (printer->RevealedCount() != before) revealing = std::min(revealing, seconds);
      } else {
        allocations = std::max(allocations, Bench::CountAllocations(step));
      }
    }
    story.App().StepUntil([] { return Story::Player().WaitingForInput(); }, delay);
    for (int frame = 0; frame < kPageCharacters / 2; ++frame) {
      const Bench::Work step = [&] { story.App().Step(1, delay); };
      if (frame % 2 == 0) {
        shown = std::min(shown, Bench::WallSeconds(step));
      } else {
        shownAllocations = std::max(shownAllocations, Bench::CountAllocations(step));
      }
    }
    printer->ClearMessages();
    Story::Player().Continue();
    story.App().StepUntil([&] { return printer->RevealedCount() > 0; }, delay);
  }
  Bench::Report("story: a frame revealing a page of 400 characters, allocations", static_cast<double>(allocations), 0);
  Bench::Report("story: a frame revealing a page / a frame of the page shown whole", revealing / shown, 1.2);
  Bench::Report("story: a frame of a page shown whole, allocations", static_cast<double>(shownAllocations), 0);
}

// Frames from the reader's tap to the first character of the next line.
void MeasureTap(Story& story) {
  story.Play("Pages");
  const auto printer = Story::Printer();
  story.App().StepUntil([] { return Story::Player().WaitingForInput(); });
  const std::string before = printer->RevealableText()->GetText();
  Story::Player().Continue();
  int frames = 0;
  while (frames < 60 && (printer->RevealableText()->GetText() == before || printer->RevealedCount() <= 0)) {
    story.App().Step();
    ++frames;
  }
  Bench::Report("story: frames from a tap to the next line's first character", frames, 1);
}

size_t LiveTextures() {
  size_t count = 0;
  for (const auto& object : Object::AllLive()) count += bool(object.As<Texture>());
  return count;
}

size_t StoryResources() {
  const auto resources = StoryEngine::GetService<Fablet::ResourceProviderManager>();
  const auto provider = resources ? resources->GetProvider(GamePlay::FabletExt::ZuviProviderTypeName())
                                  : Handle<Fablet::ResourceProvider>();
  return provider ? provider->LoadedResources().size() : 0;
}

// Plays the sample story through from Lua, as the main screen's button does: the reader taps on, signs the book
// (the panel goes on as it does once the server has taken the names), picks the first choice and reads to the end.
void PlayTheSample(Story& story, int play) {
  auto& lua = story.App().Lua();
  lua.DoString("Host.GamePlay.GameMain.Fablet:PlayScripts(100, 'Prologue', function() plays = plays + 1 end)");
  story.App().StepUntil(
      [&] {
        if (lua.DoString("return plays")[0].AsNumber().value_or(0) >= play) return true;
        auto& player = Story::Player();
        const auto ui = StoryEngine::GetService<Fablet::UIManager>();
        if (const auto panel = ui ? ui->GetUI<GamePlay::ZuviNamingPanel>() : nullptr; panel && panel->IsVisible()) {
          panel->Hide();
          player.ResumeAt(player.PlayedIndex() + 1);
        } else if (const auto choices = ui ? ui->GetUI<Fablet::ChoiceUI>() : nullptr;
                   choices && choices->IsVisible() && !choices->Choices().empty()) {
          choices->Pick(0);
        } else if (player.WaitingForInput()) {
          player.Continue();
        }
        return false;
      },
      0.05);
  // The memory of the story goes a frame after its end.
  story.App().Step(3);
}

void MeasurePlays(Story& story) {
  story.App().Lua().DoString("plays = 0");
  PlayTheSample(story, 1);
  const size_t objects = Object::LiveCount();
  const size_t textures = LiveTextures();
  const size_t references = story.App().Lua().ReferenceCount();
  const size_t resources = StoryResources();
  for (int play = 2; play <= kPlays; ++play) PlayTheSample(story, play);
  const auto growth = [](size_t after, size_t first) {
    return static_cast<double>(after) - static_cast<double>(first);
  };
  Bench::Report("100 plays of the sample story: live objects after the last - after the first",
                growth(Object::LiveCount(), objects), 0);
  Bench::Report("100 plays of the sample story: textures after the last - after the first",
                growth(LiveTextures(), textures), 0);
  Bench::Report("100 plays of the sample story: Lua references after the last - after the first",
                growth(story.App().Lua().ReferenceCount(), references), 0);
  Bench::Report("100 plays of the sample story: story resources after the last - after the first",
                growth(StoryResources(), resources), 0);
}

}  // namespace

BENCH(StoryReveal) {
  Story story;
  MeasureReveal(story);
  MeasureTap(story);
}

BENCH(StoryParse) {
  const std::string script = LongScript(2000);
  Testing::TestApp app;
  auto& lua = app.Lua();
  // As the game's scripts have it.
  lua.RegisterModule("cjson", Lua::OpenCjson);
  lua.DoString("cjson = require 'cjson'");
  lua.Globals().Set("json", JsonAsLongAs(script.size()));
  // Compiled once, as a game's script would be.
  lua.DoString("function DecodeJson() cjson.decode(json) end");
  const auto decode = lua.Globals().Get<Lua::Function>("DecodeJson");
  Bench::Compare(
      "parsing a 2,000-line story script / cjson.decode of a JSON text as long", 2,
      [&] { [[maybe_unused]] const auto parsed = Fablet::Script::FromText("Chapter", script, "Scripts/Chapter"); },
      [&] { decode.Call(); });
}

BENCH(StoryPlays) {
  Story story;
  MeasurePlays(story);
}

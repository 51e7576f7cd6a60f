/*
 * Starts the story engine inside a test application and feeds it scripts from a map in memory. The
 * constructor steps frames until start-up is done, and only then registers the provider and adds
 * the three UIs, since both need services of the running engine. Play puts a script in the map and
 * lets the player load it by name, Tap moves the story on, and Printed reads what the dialogue
 * printer holds.
 */
#include "tests/framework/fablet/story_fixture.h"

#include "framework/fablet/choices.h"
#include "framework/fablet/printers.h"
#include "framework/fablet/script.h"
#include "framework/fablet/script_player.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Testing {

using namespace Fablet;
using namespace Runtime;

// Types are told apart by the address of their descriptor, so a type derived from one of these two
// does not count.
bool MemoryProvider::SupportsType(const Type& type) const {
  return &type == &TypeOf<Script>() || &type == &TypeOf<TextAsset>();
}

// An unknown path or type gives a finished task without a resource, and `loads` counts only the
// hits.
Task<std::optional<Resource>> MemoryProvider::LoadResource(std::string path, const Type& type) {
  const auto found = texts.find(path);
  if (!SupportsType(type) || found == texts.end()) return Task<std::optional<Resource>>::Completed();
  ++loads;
  Resource resource{.path = path};
  if (&type == &TypeOf<Script>()) {
    // The script is named by what follows the last slash: "Scripts/Ask" gives "Ask". Without a
    // slash, rfind gives npos, which plus 1 wraps to 0, so the whole path is the name.
    resource.script = Script::FromText(path.substr(path.rfind('/') + 1), found->second, path);
  } else {
    resource.object = Create<TextAsset>(found->second);
  }
  return Task<std::optional<Resource>>::Completed(resource);
}

StoryTest::StoryTest() {
  Configuration configuration;
  configuration.revealDelay = 0.02f;
  const auto started = Engine::InitializeAsync(std::make_shared<FixedConfigurationProvider>(configuration));
  app.StepUntil([&] { return started.IsDone(); });
  started.Result();
  provider = Create<MemoryProvider>();
  Engine::GetServiceOrErr<ResourceProviderManager>().AddProvider(provider, "Testing.MemoryProvider");
  auto& ui = Engine::GetServiceOrErr<UIManager>();
  const auto place = ui.Canvas()->GetTransform();
  const auto add = [&](std::string_view json) {
    const auto object = app.Spawn(json, place);
    const auto story = object->GetComponent<CustomUI>();
    ui.AddUI(story);
    return story;
  };
  printer = add(R"({ "name": "Dialogue", "rect": {},
    "components": [{ "type": "TextPrinterPanel", "m_Text": { "ref": "Text" }, "m_AuthorText": { "ref": "Author" } }],
    "children": [{ "name": "Text", "rect": {}, "components": [{ "type": "TextMesh", "m_FontSize": 20 }] },
                 { "name": "Author", "rect": {}, "components": [{ "type": "TextMesh" }] }] })")
                .As<TextPrinterPanel>();
  backlog = add(R"({ "name": "Backlog", "rect": {},
    "components": [{ "type": "BacklogUI", "m_Text": { "ref": "Text" } }],
    "children": [{ "name": "Text", "rect": {}, "components": [{ "type": "TextMesh" }] }] })")
                .As<BacklogUI>();
  choices = add(R"({ "name": "Choices", "rect": {},
    "components": [{ "type": "ChoiceUI", "m_ButtonTemplate": { "ref": "Button" }, "m_Container": { "ref": "." } }],
    "children": [{ "name": "Button", "rect": {}, "components": [{ "type": "Image" }, { "type": "Button" }],
                   "children": [{ "name": "Label", "rect": {}, "components": [{ "type": "TextMesh" }] }] }] })")
                .As<ChoiceUI>();
}

// The body of a destructor runs before the members go, so the engine ends while `app` and the
// handles still exist.
StoryTest::~StoryTest() { Engine::Destroy(); }

void StoryTest::Play(const std::string& name, const std::string& script) {
  // The text is stored under the full path, while the player is asked for the bare name. It has to
  // be there before the load starts.
  provider->texts["Scripts/" + name] = script;
  const auto playing = Player().LoadAndPlay(name);
  app.StepUntil([&] { return playing.IsDone(); });
  playing.Result();
  app.Step();
}

void StoryTest::Tap() {
  Player().Continue();
  app.Step();
}

std::string StoryTest::Printed() const { return printer->RevealableText()->GetText(); }

ScriptPlayer& StoryTest::Player() const { return Engine::GetServiceOrErr<ScriptPlayer>(); }

}  // namespace Testing

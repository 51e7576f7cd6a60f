#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <cmath>
#include <string>

#include "bench/bench.h"
#include "client/scripting/lua_component.h"
#include "client/services/images/atlas_component.h"
#include "client/shell/game_main.h"
#include "client/world/battle/ui_text_manager.h"
#include "runtime/render/bitmap.h"
#include "runtime/render/render_pipeline.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/support/test_app.h"

using namespace Runtime;
using GamePlay::GameMain;

namespace {

constexpr int kTexts = 200;
constexpr double kFrame = 1.0 / 60;

constexpr char kEntry[] = R"(
  ProtoManager = { loadProto = function() end, loadMap = function() end }
  Hotfix = { Inject = function() end, Dispose = function() end }
  LuaManager = { OnInit = function() end, Update = function() end }
  Loc = { onLanguageChanged = function() end }
  PushManager = {}
  EventId = { BattlePaused = 3003, BattleResumed = 3004 })";

// Up the screen over 200 frames: at one show a frame, 200 are in flight.
constexpr char kFloat[] = R"({ "tracks": [{ "path": "Body", "type": "RectTransform", "field": "m_AnchoredPosition.y",
                                          "keys": [[0, 0, 36, 36], [3.3333, 120, 36, 36]] }] })";

// A damage number as the battle screen has it: a critical mark and up to five digits in a row.
std::string DamageTemplate() {
  std::string places, images;
  for (int place = 0; place < 6; ++place) {
    places += fmt::format(
        R"({}{{ "name": "P{}", "rect": {{ "m_SizeDelta": [32, 48] }}, "components": [{{ "type": "Image" }}] }})",
        place ? "," : "", place);
    images += fmt::format(R"({}{{ "Image": {{ "ref": "Body/P{}" }}, "Type": "{}" }})", place ? "," : "", place,
                          place ? "Digit" : "Crit");
  }
  return fmt::format(
      R"({{ "name": "damage", "rect": {{ "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_SizeDelta": [240, 60] }},
    "components": [{{ "type": "BattleArtNumber", "m_Type": "Damage", "m_Atlas": "Digits", "m_Images": [{}] }},
      {{ "type": "ClipPlayer", "m_Clip": {{ "asset": "Assets/Main/Clips/float.clip" }},
        "m_Clips": [{{ "asset": "Assets/Main/Clips/float.clip" }}] }}],
    "children": [{{ "name": "Body", "rect": {{}},
                   "children": [{}] }}] }})",
      images, places);
}

std::string DigitsTable() {
  std::string sprites;
  const std::string characters = "-0123456789";
  for (size_t i = 0; i < characters.size(); ++i) {
    sprites += fmt::format(R"({}{{"name": "dmg_{}", "rect": [{}, 0, 32, 48]}})", i ? "," : "", characters[i], 32 * i);
  }
  return fmt::format(R"({{"sprites": [{}]}})", sprites);
}

std::string DigitsSheet() {
  Bitmap sheet(32 * 11, 48);
  sheet.Fill({242, 193, 78, 255});
  const Bytes png = sheet.EncodePng();
  return {png.begin(), png.end()};
}

// The client with its scripts, the atlas of the digits, a world camera over the middle of the screen, and an overlay
// canvas for the texts.
class BattleUI {
 public:
  BattleUI()
      : m_App({.files = {{"app.json", R"({"mode": "editor"})"},
                         {"Assets/Main/Lua/Entry.lua.txt", kEntry},
                         {"Assets/Main/Clips/float.clip", kFloat},
                         {"Assets/Main/Prefab/damage.prefab", DamageTemplate()},
                         {"Assets/Main/SpriteAtlas/Digits.png", DigitsSheet()},
                         {"Assets/Main/SpriteAtlas/Digits.png.meta", DigitsTable()},
                         {Engine::LuaComponent::ProtoFileForLua, " "},
                         {Engine::LuaComponent::SpecProtoFileForLua, " "},
                         {Engine::LuaComponent::ProtoMap, " "}},
               .settings = {{"mode", "editor"}}}) {
    for (const std::string name : {"Base", "Event", "Resource", "ObjectPool", "Lua", "Atlas", "CustomFile"}) {
      GameObject::Make(name)->AddComponent(*Type::Find(name + "Component"));
    }
    GameMain::InitBuiltinComponents();
    GameMain::Lua->Init({});
    m_App.StepUntil([] { return GameMain::Lua->IsAllReady(); });
    bool loaded = false;
    GameMain::Atlas->PreloadAtlas("Digits", [&] { loaded = true; });
    m_App.StepUntil([&] { return loaded; });
    m_App.Spawn(R"({ "name": "World", "transform": { "m_LocalPosition": [0, 0, -10] },
      "components": [{ "type": "Camera", "m_Orthographic": true, "m_OrthographicSize": 5 },
                     { "type": "WorldCamera" }] })");
    m_Canvas = GameObject::MakeRect("canvas")->AddComponent<Canvas>()->GetGameObject();
  }

  Handle<GameObject> Spawn(std::string_view json) { return m_App.Spawn(json); }
  Handle<Transform> CanvasTransform() const { return m_Canvas->GetTransform(); }
  // Drawn even when it shows what the screen holds, as the still labels' frames do.
  void Step() {
    RenderPipeline::ForgetShownFrame();
    m_App.StepDrawn(kFrame);
  }

 private:
  Testing::TestApp m_App;
  Handle<GameObject> m_Canvas;
};

}  // namespace

BENCH(FloatingTexts) {
  BattleUI ui;
  const auto manager = ui.Spawn(R"({ "name": "ui_battle", "rect": {}, "components": [
      { "type": "UITextManager", "m_Root": { "ref": "Texts" },
        "m_TemplateList": [{ "Type": "Damage", "Template": { "asset": "Assets/Main/Prefab/damage.prefab" } }] }],
    "children": [{ "name": "Texts", "rect": {} }] })")
                           ->GetComponent<GamePlay::UITextManager>();
  manager->GetTransform()->SetParent(ui.CanvasTransform(), false);
  manager->GetRectTransform()->Stretch();
  manager->Initialize();

  // The baseline: as many labels, standing still, with numbers as long.
  const auto stillRoot = GameObject::MakeRect("stills", ui.CanvasTransform());
  stillRoot->GetRectTransform()->Stretch();
  for (int i = 0; i < kTexts; ++i) {
    const auto label = GameObject::MakeRect("still", stillRoot->GetTransform())->AddComponent<TextMesh>();
    label->GetRectTransform()->SetAnchors({}, {});
    const Vector2 corner(static_cast<float>(i % 10 * 70), static_cast<float>(i / 10 * 60));
    label->GetRectTransform()->SetOffsets(corner, corner + Vector2(120, 40));
    label->SetFontSize(28);
    label->SetText(fmt::format("-{}", 100 + i));
  }

  // Of one to four digits, so that a text taken from the pool often lays its digits out anew; over six units, as a
  // battle shows them. (Piled onto one point, the texts cover a few tiles of the software rasteriser, which paints
  // each tile on one thread.)
  constexpr int kDamages[] = {120, 8, 3999, 42, 318, 2050, 77, 1024, 6, 555};
  constexpr Vector3 kUnits[] = {{-1.5f, 1, 0},     {0, 1, 0},     {1.5f, 1, 0},
                                {-1.5f, -1.5f, 0}, {0, -1.5f, 0}, {1.5f, -1.5f, 0}};
  size_t shown = 0;
  const auto flight = [&] {
    const Vector3 unit = kUnits[shown % std::size(kUnits)];
    manager->ShowDamageNum(kDamages[shown++ % std::size(kDamages)], false, unit.x, unit.y, unit.z);
    ui.Step();
    glFinish();
  };
  const auto still = [&] {
    ui.Step();
    glFinish();
  };
  // A side is switched on with the other's objects inactive. The texts stop when they are switched off, so each turn
  // of theirs first fills the air again; neither side is timed in the frames of a switch.
  const auto show = [&](bool flying) {
    stillRoot->SetActive(!flying);
    manager->GetGameObject()->SetActive(flying);
  };
  double flyingBest = INFINITY, stillBest = INFINITY;
  size_t inFlight = kTexts;
  for (int turn = 0; turn < 6; ++turn) {
    show(true);
    for (int frame = 0; frame < kTexts + 10; ++frame) flight();
    inFlight = std::min(inFlight, manager->ActiveTexts().size());
    for (int frame = 0; frame < 60; ++frame) flyingBest = std::min(flyingBest, Bench::WallSeconds(flight));
    show(false);
    still();
    for (int frame = 0; frame < 60; ++frame) stillBest = std::min(stillBest, Bench::WallSeconds(still));
  }
  show(true);
  for (int frame = 0; frame < kTexts + 10; ++frame) flight();
  Bench::Report("floating texts in flight, fewest", static_cast<double>(inFlight), kTexts + 1);
  Bench::Report("200 floating texts, 60 shown a second / 200 still labels", flyingBest / stillBest, 1.5);
  Bench::Report("floating texts: allocations in a frame", Bench::CountAllocations(flight), 0);
}

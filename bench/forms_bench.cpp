/*
 * Compares the first opening of a scripted UI form with its later openings from the pool, and
 * checks that repeated rounds leave nothing behind. A generated card prefab, its Lua script and
 * ten PNG pictures are handed to the client as files. The benchmark opens and closes the card
 * once, takes counts of objects, Lua references and images, repeats the cycle a thousand times and
 * counts again. The differences are reported next to the limit for each.
 */
#include <fmt/format.h>

#include <cmath>

#include "bench/bench.h"
#include "bench/lua_client.h"
#include "client/scripting/lua_component.h"
#include "client/services/images/atlas_component.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "framework/forms/ui_component.h"
#include "runtime/core/error.h"
#include "runtime/render/bitmap.h"

using namespace Runtime;
using GamePlay::GameMain;

namespace {

constexpr int kWidgets = 100;
// The script's loops spell this number out as 10, so the two have to change together: OpenAndClose
// waits until `shown` equals it.
constexpr int kPictures = 10;
constexpr int kRounds = 1000;
constexpr char kForm[] = "Assets/Main/Prefab/UI/Bench/card.prefab";

// A card whose script shows a picture in ten of its hundred widgets while it is open.
constexpr char kModule[] = R"(
  Card = {}
  local atlas = Host.GamePlay.GameMain.Atlas
  function Card:New(logic) return setmetatable({ images = {} }, { __index = Card }) end
  function Card:Bind(binder)
    for i = 0, binder.WidgetDatas.Count - 1 do self.images[i + 1] = binder.WidgetDatas[i]:GetComponent() end
  end
  function Card:OnInit() end
  shown = 0
  local function onShown() shown = shown + 1 end
  function Card:OnOpen()
    shown = 0
    for i = 1, 10 do atlas:LoadImage("Assets/Main/Textures/p" .. i .. ".png", self.images[i], false, onShown) end
  end
  function Card:OnClose()
    for i = 1, 10 do atlas:ReleaseImage("Assets/Main/Textures/p" .. i .. ".png") end
  end
  for _, name in ipairs { "OnOpenDone", "OnReopen", "OnCloseDone", "OnRecycle", "OnReveal", "OnCover", "InvokeFunction" } do
    Card[name] = function() end
  end
  function Card:GetDataChangedMark() return 0 end
  function Card:IsCrossDay() return false end)";

// Each widget gets a binder record and a child of the same name, so record 1 refers to child
// "img_1". The comma goes in front of all but the first item, which keeps a trailing comma out of
// both arrays. Doubled braces are how fmt writes a literal one.
std::string CardTemplate() {
  std::string records;
  std::string children;
  for (int i = 0; i < kWidgets; ++i) {
    records += fmt::format(R"({}{{"Name": "img_{}", "WidgetType": "Image", "WidgetObject": {{"ref": "img_{}"}}}})",
                           i ? ", " : "", i, i);
    children +=
        fmt::format(R"({}{{"name": "img_{}", "rect": {{}}, "components": [{{"type": "Image"}}]}})", i ? ", " : "", i);
  }
  return fmt::format(R"({{"rect": {{}}, "components": [
    {{"type": "LuaUIForm", "m_TextAsset": {{"asset": "Assets/Main/Lua/UI/Card.lua.txt"}}, "m_SoundEffectOpen": ""}},
    {{"type": "UIWidgetBinder", "WidgetDatas": [{}]}}], "children": [{}]}})",
                     records, children);
}

Bench::LuaClient::Files CardFiles() {
  Bench::LuaClient::Files files = {{"Assets/Main/Lua/UI/Card.lua.txt", kModule}, {kForm, CardTemplate()}};
  // Counts from 1 because the script asks for p1 to p10.
  for (int i = 1; i <= kPictures; ++i)
    files.emplace(fmt::format("Assets/Main/Textures/p{}.png", i), Bitmap(16, 16).EncodePng());
  return files;
}

// The client with its UI.
class FormsClient : public Bench::LuaClient {
 public:
  FormsClient()
      : LuaClient(CardFiles(), {"Base", "Event", "Resource", "ObjectPool", "Lua", "Atlas", "CustomFile", "UI"}) {
    GameMain::UI->ZuviUI()->AddUIGroup("Normal");
  }

  // Answers the processor time of the frames from the request to the opening.
  double OpenAndClose() {
    const auto ui = GameMain::UI.Get();
    double seconds = 0;
    int serialId = 0;
    // The call only requests the form and answers its serial number; the form itself appears
    // during later frames, so both are added to the time.
    seconds += Bench::ThreadSeconds([&] { serialId = ui->OpenUIForm(kForm, "Normal"); });
    while (!ui->GetUIForm(serialId)) {
      // Without this check a form that failed to load would keep the loop running forever.
      if (!ui->HasUIForm(serialId)) throw Error("The form failed to open.");
      seconds += Bench::ThreadSeconds([&] { Step(); });
    }
    // Closed once its pictures are there, as a player would.
    App().StepUntil([this] { return Lua().DoString("return shown")[0] == Value(kPictures); });
    // The frames spent waiting for the pictures, and the closing from here on, are left out of the
    // answer.
    ui->CloseUIForm(serialId);
    // Into the pool, and the closing's destructions done.
    Step();
    Step();
    return seconds;
  }

  struct Counts {
    size_t objects;
    size_t luaReferences;
    int images;
    int activeImages;
  };
  static Counts Count() {
    const auto& images = GameMain::Atlas->LoadedImages();
    return {Object::LiveCount(), GameMain::Lua->GetLuaEnv()->ReferenceCount(), images.Count(), images.ActiveCount()};
  }
};

}  // namespace

BENCH(FormsOpenAndClose) {
  FormsClient client;
  const double first = client.OpenAndClose();
  // Counted after the first cycle, so that what stays in the pool belongs to the baseline and only
  // growth from later rounds shows.
  const auto before = FormsClient::Count();
  double reopened = INFINITY;
  for (int round = 0; round < kRounds; ++round) reopened = std::min(reopened, client.OpenAndClose());
  const auto after = FormsClient::Count();

  Bench::Report("reopening from the pool / first opening", reopened / first, 0.3);
  // Converted before subtracting: the counts are unsigned, and a fall from 500 to 498 would
  // otherwise wrap to a huge number instead of giving -2.
  Bench::Report("live objects gained over 1000 rounds", double(after.objects) - double(before.objects), 0);
  Bench::Report("Lua references gained", double(after.luaReferences) - double(before.luaReferences), 0);
  Bench::Report("images registered, gained", after.images - before.images, 0);
  // An absolute count, not a gain: OnClose releases the same ten paths that OnOpen loads.
  Bench::Report("images in use after closing", after.activeImages, 0);
}

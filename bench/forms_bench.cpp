#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "bench/bench.h"
#include "client/scripting/lua_component.h"
#include "client/services/images/atlas_component.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "framework/forms/ui_component.h"
#include "runtime/core/error.h"
#include "runtime/lua/environment.h"
#include "runtime/render/bitmap.h"
#include "runtime/scene/application.h"
#include "runtime/scene/game_object.h"
#include "tests/support/temp_folder.h"

using namespace Runtime;
using GamePlay::GameMain;

namespace {

constexpr int kWidgets = 100;
constexpr int kPictures = 10;
constexpr int kRounds = 1000;
constexpr char kForm[] = "Assets/Main/Prefab/UI/Bench/card.prefab";

constexpr char kEntry[] = R"(
  ProtoManager = { loadProto = function() end, loadMap = function() end }
  Hotfix = { Inject = function() end, Dispose = function() end }
  LuaManager = { OnInit = function() end, Update = function() end }
  Loc = { onLanguageChanged = function() end }
  PushManager = {})";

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

// The client with its UI, in editor mode, stepped by hand.
class FormsClient {
 public:
  FormsClient() {
    m_Folder.Write("app.json", R"({"mode": "editor"})");
    m_Folder.Write("Assets/Main/Lua/Entry.lua.txt", kEntry);
    m_Folder.Write("Assets/Main/Lua/UI/Card.lua.txt", kModule);
    m_Folder.Write("Assets/Main/Prefab/UI/Bench/card.prefab", CardTemplate());
    for (int i = 1; i <= kPictures; ++i) {
      const Bytes png = Bitmap(16, 16).EncodePng();
      m_Folder.Write(fmt::format("Assets/Main/Textures/p{}.png", i), png);
    }
    using Engine::LuaComponent;
    for (const char* file :
         {LuaComponent::ProtoFileForLua, LuaComponent::SpecProtoFileForLua, LuaComponent::ProtoMap}) {
      m_Folder.Write(file, " ");
    }
    m_Application.emplace(Application::Options{.app = m_Folder.Path(), .data = m_Folder / "data", .headless = true});
    for (const std::string name : {"Base", "Event", "Resource", "ObjectPool", "Lua", "Atlas", "CustomFile", "UI"}) {
      GameObject::Make(name)->AddComponent(*Type::Find(name + "Component"));
    }
    GameMain::InitBuiltinComponents();
    GameMain::UI->ZuviUI()->AddUIGroup("Normal");
    GameMain::Lua->Init({});
    StepUntil([] { return GameMain::Lua->IsAllReady(); });
  }

  void Step() { m_Application->RunFrame(1.0 / 60, false); }
  void StepUntil(const std::function<bool()>& done) {
    for (int frames = 0; !done(); ++frames) {
      if (frames > 600) throw Error("The form did not come.");
      Step();
    }
  }

  // Answers the processor time of the frames from the request to the opening.
  double OpenAndClose() {
    const auto ui = GameMain::UI.Get();
    double seconds = 0;
    int serialId = 0;
    seconds += Bench::ThreadSeconds([&] { serialId = ui->OpenUIForm(kForm, "Normal"); });
    while (!ui->GetUIForm(serialId)) {
      if (!ui->HasUIForm(serialId)) throw Error("The form failed to open.");
      seconds += Bench::ThreadSeconds([&] { Step(); });
    }
    // Closed once its pictures are there, as a player would.
    StepUntil([] { return GameMain::Lua->GetLuaEnv()->DoString("return shown")[0] == Value(kPictures); });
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

 private:
  Testing::TempFolder m_Folder;
  std::optional<Application> m_Application;
};

}  // namespace

BENCH(FormsOpenAndClose) {
  FormsClient client;
  const double first = client.OpenAndClose();
  const auto before = FormsClient::Count();
  double reopened = INFINITY;
  for (int round = 0; round < kRounds; ++round) reopened = std::min(reopened, client.OpenAndClose());
  const auto after = FormsClient::Count();

  Bench::Report("reopening from the pool / first opening", reopened / first, 0.3);
  Bench::Report("live objects gained over 1000 rounds", double(after.objects) - double(before.objects), 0);
  Bench::Report("Lua references gained", double(after.luaReferences) - double(before.luaReferences), 0);
  Bench::Report("images registered, gained", after.images - before.images, 0);
  Bench::Report("images in use after closing", after.activeImages, 0);
}

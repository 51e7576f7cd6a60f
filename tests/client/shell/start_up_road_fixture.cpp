/*
 * Builds a small copy of the application's content, publishes it to a local server, and drives the
 * started app by steps and taps. The constructor prepares content and settings, Publish packs the
 * content, and Launch starts the app on the result, so the calls go in that order. Tests then step
 * until a procedure or a message is reached, and read the screens under the built-in root.
 * Content, server files and stored data lie in one temporary folder, and a restart finds the data
 * again.
 */
#include "tests/client/shell/start_up_road_fixture.h"

#include <nlohmann/json.hpp>

#include "client/shell/builtin_data_component.h"
#include "client/shell/game_main.h"
#include "framework/base/entry.h"
#include "framework/procedures/procedure_component.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/text/label.h"
#include "tests/support/gestures.h"
#include "tools/pack/packer.h"

namespace Testing {

using namespace Runtime;

namespace {

const Path kContent = Path(ZUVI_SOURCE_DIR) / "content";

// Gives null when the component is not there, when no such screen was made, and when it is hidden,
// so callers have one case to test. The name ui_dialog is looked up as ui_dialog(Clone).
Handle<Transform> BuiltinScreen(std::string_view name) {
  const auto builtin = Framework::Entry::GetComponent<GamePlay::BuiltinDataComponent>();
  const auto screen = builtin ? builtin->BuiltInRoot()->Find(fmt::format("{}(Clone)", name)) : nullptr;
  return screen && screen->GetGameObject()->IsActiveInHierarchy() ? screen : nullptr;
}

// A missing or hidden label reads as empty, so a button that is not shown leaves its place between
// the bars of DialogText empty.
std::string TextAt(const Handle<Transform>& screen, std::string_view path) {
  const auto found = screen->Find(path);
  if (!found || !found->GetGameObject()->IsActiveInHierarchy()) return "";
  return found->GetGameObject()->GetComponent<Label>()->GetText();
}

}  // namespace

StartUpRoadTest::StartUpRoadTest() {
  // The scripts hear where the road is.
  assets["Lua/Entry.lua.txt"] += R"(
      function LuaManager:OnEnter(name) Host.GamePlay.LuaLog.Info("entered " .. name) end
      function LuaManager:OnLeave(name) Host.GamePlay.LuaLog.Info("left " .. name) end)";
  // Builtin and the two JSON files come from the real content; Publish writes the rest from
  // assets, so a test may change assets first.
  std::filesystem::create_directories(folder / "content");
  std::filesystem::copy(kContent / "Builtin", folder / "content/Builtin", std::filesystem::copy_options::recursive);
  for (const char* file : {"app.json", "bundles.json"})
    std::filesystem::copy(kContent / file, folder / "content" / file);
  server.ServeContent(folder / "server");
  const std::string host = fmt::format("127.0.0.1:{}", server.SecurePort());
  settings = {{"hosts.production", host},
              {"hosts.gateway", host},
              {"hosts.log", host},
              {"trustedCertificate", server.Certificate()},
              {"reachability", "local"}};
}

// May be called again for the next version. Files are only written, so an entry erased from assets
// after an earlier call stays in the folder.
void StartUpRoadTest::Publish() {
  for (const auto& [path, text] : assets) folder.Write(Path("content/Assets/Main") / path, text);
  Pack::PackContent({.content = folder / "content", .package = folder / "app.zip", .server = folder / "server"});
}

void StartUpRoadTest::Restart() { EXPECT_EQ(app->LuaError("Host.GamePlay.GameMain.Restart()"), "no error"); }

void StartUpRoadTest::Launch(const std::string& mode) {
  settings["mode"] = mode;
  const Path application = mode == "editor" ? folder / "content" : folder / "app.zip";
  app.emplace(TestApp::Setup{.app = application, .settings = settings, .data = folder / "data"});
}

std::string StartUpRoadTest::Procedure() const {
  const auto procedures = Framework::Entry::GetComponent<Framework::ProcedureComponent>();
  const auto current = procedures ? procedures->CurrentProcedure() : nullptr;
  if (!current) return "";
  const std::string name = TypeOf(*current).name;
  // GamePlay.ProcedureLaunch gives Launch, as the prefix is 18 characters long. The min keeps
  // substr from throwing on a shorter name.
  return name.substr(std::min(name.size(), std::string_view("GamePlay.Procedure").size()));
}

void StartUpRoadTest::StepUntilProcedure(std::string_view name) {
  app->StepUntil([&] { return Procedure() == name; });
}

void StartUpRoadTest::StepUntilLogged(std::string_view piece) {
  app->StepUntil([&] { return app->Logged(piece); });
}

int StartUpRoadTest::CountLogged(std::string_view piece, size_t from) const {
  const auto& messages = app->Messages();
  // A start beyond the end is cut to the end, and counts nothing.
  return static_cast<int>(
      std::count_if(messages.begin() + std::min(from, messages.size()), messages.end(),
                    [&](const std::string& message) { return message.find(piece) != message.npos; }));
}

std::string StartUpRoadTest::DialogText() const {
  const auto dialog = BuiltinScreen("ui_dialog");
  if (!dialog) return "";
  return fmt::format("{}|{}|{}|{}", TextAt(dialog, "Panel/Title/Text"), TextAt(dialog, "Panel/Desc/Text"),
                     TextAt(dialog, "Panel/Buttons/Left/Text"), TextAt(dialog, "Panel/Buttons/Right/Text"));
}

std::string StartUpRoadTest::NetworkErrorText() const {
  const auto panel = BuiltinScreen("ui_network_error");
  return panel ? TextAt(panel, "Panel/Desc") : "";
}

void StartUpRoadTest::PressDialog(int button) {
  Tap(fmt::format("ui_dialog(Clone)/Panel/Buttons/{}", button == 2 ? "Left" : "Right"));
}

void StartUpRoadTest::PressRetry() { Tap("ui_network_error(Clone)/Panel/Retry"); }

void StartUpRoadTest::Tap(const std::string& path) {
  app->StepDrawn();
  const auto builtin = Framework::Entry::GetComponent<GamePlay::BuiltinDataComponent>();
  const auto target = builtin->BuiltInRoot()->Find(path);
  // A failed ASSERT leaves only this method; the test that called it goes on.
  ASSERT_TRUE(target) << path;
  // Corners 0 and 2 lie opposite each other, so their mean is the middle: 100 and 300 give 200.
  const auto corners = target.As<RectTransform>()->WorldCorners();
  Testing::Tap(*app, {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
}

// Needs an earlier Publish, as it reads the file that one leaves.
void StartUpRoadTest::EditVersion(const std::function<void(Json&)>& edit) const {
  Json version = Json::parse(ReadFile(folder / "server/version.json"));
  edit(version);
  folder.Write("server/version.json", WriteJson(version));
}

std::vector<std::string> StartUpRoadTest::TakeBundleRequests() {
  std::vector<std::string> paths;
  for (const auto& request : server.Received("/assets/*")) {
    if (request.path.find("/VersionList.") == std::string::npos) paths.push_back(request.path);
  }
  // Version checks are forgotten too, so a test that counts them must do so before this call.
  server.ForgetReceived();
  return paths;
}

}  // namespace Testing

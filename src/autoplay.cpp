// The player of `--set autoplay=true`, for runs that nobody watches. It knows the application only by the names of its
// objects: it taps each button of `autoplay.taps` whenever one shows on top, again after a few seconds and frames while
// it stays, and quits when `autoplay.goal` shows, or with status 1 once `autoplay.timeout` real seconds have gone by
// without.

#include "runtime/core/console.h"
#include "runtime/core/text.h"
#include "runtime/input/input.h"
#include "runtime/os/app_settings.h"
#include "runtime/scene/application.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/loop_hook.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/graphics/graphic.h"

namespace {

using namespace Runtime;

// The download's confirmation, then the login prompt.
constexpr const char* kTaps[] = {"ui_dialog(Clone)/Panel/Buttons/Right", "m_goLoginButton"};
constexpr char kGoal[] = "main_page(Clone)";
constexpr float kTimeout = 300;
// A tap that went unheard is made again once both have passed: on a busy machine the frames that answer a tap take
// longer than the seconds.
constexpr double kRetapAfter = 2;
constexpr int64_t kRetapAfterFrames = 120;

struct Player {
  std::vector<std::string> taps;
  std::string goal;
  double deadline = 0;
  Handle<GameObject> tapped;  // the last one, which is tapped again once it has gone and come back, or after a while
  double tappedAt = 0;
  int64_t tappedFrame = 0;
  bool lifting = false;
  Vector2 position;
};

std::optional<Player>& Current() {
  static std::optional<Player> s_Player;
  return s_Player;
}

Player Start() {
  Player player;
  player.taps = AppSettings::List("autoplay.taps");
  if (player.taps.empty()) player.taps.assign(std::begin(kTaps), std::end(kTaps));
  player.goal = AppSettings::Text("autoplay.goal", kGoal);
  player.deadline = Time::Real() + AppSettings::Float("autoplay.timeout", kTimeout);
  Console::Log(fmt::format("Autoplay: tapping {} until {} shows.", Join(player.taps, ", "), player.goal));
  return player;
}

// A button that shows, with something to tap on, and lies on top where it would be tapped: a form that has just
// opened may wait a frame under another before it is moved to its place, and a tap then reaches the other.
Handle<Graphic> Shown(const std::string& path) {
  const auto object = GameObject::Find(path);
  const auto graphic = object ? object->GetComponent<Graphic>() : nullptr;
  if (!graphic || !graphic->IsActiveAndEnabled() || graphic->ScreenRect().width <= 0) return nullptr;
  const auto events = EventSystem::Current();
  const auto top = events ? events->TopmostHit(graphic->ScreenRect().Center()).object : nullptr;
  return top && top->GetTransform()->IsChildOf(*object->GetTransform()) ? graphic : nullptr;
}

void Play() {
  if (!AppSettings::Bool("autoplay")) return;
  auto& player = Current();
  if (!player) player = Start();
  if (player->lifting) {
    Input::Post(FingerEvent{FingerEvent::Kind::Up, 0, player->position});
    player->lifting = false;
    return;
  }
  if (GameObject::Find(player->goal)) {
    Console::Log(fmt::format("Autoplay: {} shows after {} frames.", player->goal, Time::FrameCount()));
    return Application::Quit(0);
  }
  if (Time::Real() > player->deadline) {
    Console::Error(fmt::format("Autoplay: {} did not show in time.", player->goal));
    return Application::Quit(1);
  }
  const bool heard =
      Time::Real() - player->tappedAt < kRetapAfter || Time::FrameCount() - player->tappedFrame < kRetapAfterFrames;
  if (player->tapped && player->tapped->IsActiveInHierarchy() && heard) return;
  for (const std::string& path : player->taps) {
    const auto button = Shown(path);
    if (!button) continue;
    player->tapped = button->GetGameObject();
    player->tappedAt = Time::Real();
    player->tappedFrame = Time::FrameCount();
    player->position = button->ScreenRect().Center();
    player->lifting = true;
    Console::Log(fmt::format("Autoplay: tapping {}.", path));
    Input::Post(FingerEvent{FingerEvent::Kind::Down, 0, player->position});
    return;
  }
}

const LoopHook kPlayer(Phase::EndOfFrame, &Play);

}  // namespace

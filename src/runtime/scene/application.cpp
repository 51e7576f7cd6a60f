/*
 * Starts the runtime, runs its frames and shuts it down. The constructor opens the package, runs
 * the launch hooks and loads the first scene; the host then calls RunFrame for each frame, whose
 * fixed order of ticks, routines and hooks the other systems build on. Options, archives, exit
 * status and frame rate live in one shared state that the static accessors read. Quit merely
 * records a status there, and ending the loop is up to the caller.
 */
#include "runtime/scene/application.h"

#include <csignal>

#include "runtime/core/scoped.h"
#include "runtime/core/threads.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/loop_hook.h"
#include "runtime/scene/scenes.h"
#include "runtime/scene/task.h"
#include "runtime/scene/time.h"

namespace Runtime {
namespace {

constexpr int kDefaultFrameRate = 60;

// Stands in until a package is opened, so code that asks for a file finds it absent instead of
// meeting a null archive.
class NoFiles final : public Archive {
  std::optional<Bytes> Read(std::string_view) const override { return std::nullopt; }
  bool Contains(std::string_view) const override { return false; }
  std::vector<std::string> List(std::string_view) const override { return {}; }
};

struct Running {
  Application::Options options;
  std::shared_ptr<Archive> package = std::make_shared<NoFiles>();
  // Copies the pointer above, so `package` must stay declared before it.
  std::shared_ptr<Archive> shipped = package;
  std::optional<int> exitStatus;
  int frameRate = kDefaultFrameRate;
};

Running& State() { return Immortal<Running>(); }

void MakeDataFolder(const Path& folder) {
  std::error_code error;
  // An empty path makes nothing and leaves `error` clear. A folder that already exists is no error
  // either.
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) throw Error("Cannot make the data folder '{}': {}", folder.string(), error.message());
}

}  // namespace

Application::Application(Options options) {
  // A peer that has gone is an error of that one write.
  std::signal(SIGPIPE, SIG_IGN);
  Type::RunDescriptors();
  // Set before the hooks and scenes run, since they may ask for the paths or the headless flag.
  State().options = options;
  try {
    MakeDataFolder(options.data);
    // Has to come before the scene list is read below, because OpenPackage loads the settings.
    if (!options.app.empty()) OpenPackage(options.app);
    LoopHook::Run(Phase::Launch);
    LoopHook::Run(Phase::BeforeFirstScene);
    const auto scenes = AppSettings::List("scenes");
    // A scene named in the options wins over the first one in the settings; with neither, the
    // application starts without a scene.
    if (!options.scene.empty() || !scenes.empty()) Scenes::LoadFirst(options.scene.empty() ? scenes[0] : options.scene);
  } catch (const std::exception&) {
    // The destructor does not run for an object whose constructor throws, so what has already
    // started is shut down here.
    Shutdown();
    throw;
  }
}

Application::~Application() { Shutdown(); }

void Application::Shutdown() {
  // Raised first, while the listeners' scenes and objects still exist. The workers stop last,
  // after the Shutdown hooks.
  On().quitting.RaiseGuarded();
  Scenes::DestroyEverything();
  Routines::StopAll();
  TaskState::DestroyUnfinished();
  LoopHook::Run(Phase::Shutdown);
  Workers::Stop();
}

void Application::RunFrame(double seconds, bool draw) {
  using Tick = Behaviour::Tick;
  using Routines::Turn;

  // The number of fixed steps can differ from frame to frame. With two, the ticks, routines and
  // hooks of the first all finish before the second begins.
  const int fixedSteps = Time::Advance(seconds);
  MainThread::RunPosted();
  LoopHook::Run(Phase::Input);
  LoopHook::Run(Phase::PointerEvents);
  for (int step = 0; step < fixedSteps; ++step) {
    Behaviour::RunTick(Tick::Fixed);
    Routines::Resume(Turn::FixedStep);
    LoopHook::Run(Phase::FixedStep);
  }
  Behaviour::RunTick(Tick::Start);
  Behaviour::RunTick(Tick::Update);
  Routines::Resume(Turn::Frame);
  LoopHook::Run(Phase::Motion);
  // What appeared during the update starts before it is first drawn.
  Behaviour::RunTick(Tick::Start);
  Behaviour::RunTick(Tick::Late);
  LoopHook::Run(Phase::LateMotion);
  LoopHook::Run(Phase::Layout);
  // Without drawing, this one phase is left out; routines waiting for the end of the frame still
  // resume.
  if (draw) LoopHook::Run(Phase::Render);
  Routines::Resume(Turn::EndOfFrame);
  LoopHook::Run(Phase::EndOfFrame);
  // Destroyed objects and the next scene wait until here, so that neither changes under the ticks
  // and hooks above.
  Object::FinishDestruction();
  Scenes::FinishPendingLoad();
}

void Application::OpenPackage(const Path& app) {
  const bool isFolder = std::filesystem::is_directory(app);
  State().package = isFolder ? Archive::OpenFolder(app) : Archive::OpenZip(app);
  // The shipped files have a different prefix in a folder than in a zip.
  State().shipped = Archive::Under(State().package, isFolder ? "Builtin/" : "assets/");
  const auto settings = State().package->Read("app.json");
  // By now the new package is already in place; the constructor catches this error, shuts down and
  // passes it on.
  if (!settings) throw Error("'{}' has no app.json.", app.string());
  AppSettings::Load(JsonNode::Parse(*settings, "app.json"));
}

Application::Events& Application::On() { return Immortal<Events>(); }

// The first call wins: Quit(3) followed by Quit(0) leaves 3.
void Application::Quit(int exitStatus) { State().exitStatus = State().exitStatus.value_or(exitStatus); }

std::optional<int> Application::ExitStatus() { return State().exitStatus; }

bool Application::IsHeadless() { return State().options.headless; }
const Path& Application::PersistentPath() { return State().options.data; }
const Path& Application::AppPath() { return State().options.app; }
std::shared_ptr<Archive> Application::Package() { return State().package; }
std::shared_ptr<Archive> Application::ShippedFiles() { return State().shipped; }
std::string Application::Version() { return AppSettings::Text("version", "1.0.0"); }
std::string Application::LaunchUrl() { return AppSettings::Text("launchUrl"); }
int Application::TargetFrameRate() { return State().frameRate; }

// Zero or a negative rate restores the default, so the stored rate is always positive.
void Application::SetTargetFrameRate(int rate) { State().frameRate = rate > 0 ? rate : kDefaultFrameRate; }

REFLECT(Application, type) {
  type.StaticProperty("Version", &Application::Version);
  type.StaticProperty("PersistentPath", [] { return Application::PersistentPath().string(); });
  type.StaticProperty("TargetFrameRate", &Application::TargetFrameRate, &Application::SetTargetFrameRate);
  // Reflected callers may leave the status out, which means 0.
  type.Static("Quit", &Application::Quit, Defaults(0));
}

}  // namespace Runtime

// The game's own story commands: timelines, leaving, the tint, the photo, the auto-play delay, the chapter's
// overview and the subheading.
#include "client/shell/game_main.h"
#include "client/story/fablet_component.h"
#include "client/story/screens/effect_screens.h"
#include "client/story/screens/leave_screens.h"
#include "framework/base/log.h"
#include "framework/fablet/command.h"
#include "framework/fablet/engine.h"
#include "framework/fablet/ui.h"
#include "framework/resources/resource_component.h"
#include "runtime/core/maths/scalar.h"
#include "runtime/motion/timeline.h"
#include "runtime/scene/game_object.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using Fablet::AsyncToken;
using Fablet::Engine;
namespace Log = Framework::Log;

// Looked up on each execution, so commands keep no screen between runs. Callers test the handle
// before using it.
template <class T>
Handle<T> Screen() {
  return Engine::GetServiceOrErr<Fablet::UIManager>().GetUI<T>();
}

// Plays a timeline of "Assets/Main/Fablet/TimeLine/", loaded with its script, and waits for its end.
class FabletTimeLine final : public Fablet::Command {
 public:
  // The name replaces {0}: "intro" gives "Assets/Main/Fablet/TimeLine/intro.playable".
  static constexpr char kPath[] = "Assets/Main/Fablet/TimeLine/{0}.playable";

  FabletTimeLine() {
    Declare(Name, "");
    Declare(Wait, "wait");
    // Kept as a member because the same callback object serves both to add and to remove the
    // subscription.
    m_OnStopped = {m_Alive, [this](Handle<TimelinePlayer> player) { OnTimelineStopped(player); }};
  }
  // The qualified call states which version runs: during destruction a virtual call goes no
  // further than this class.
  ~FabletTimeLine() override { FabletTimeLine::ReleaseResources(); }

  // The task completes on failure as well as on success, so an asset that cannot be loaded does
  // not hold up the preloading. PlayTimeLine later finds m_TimelineAsset null and logs it.
  Task<> PreloadResourcesAsync() override {
    if (!Name.HasValue() || Name.IsExpression() || !GameMain::Resource) return Task<>::Completed();
    const Task<>::Source source;
    m_CompletionSource = source;
    // The load may end after this command is destroyed. The weak pointer then no longer locks and
    // `this` is left alone, while the source, captured by value, still releases whoever waits.
    const std::weak_ptr<bool> alive = m_Alive;
    Framework::LoadAssetCallbacks callbacks{
        .onSuccess =
            [this, alive, source](const std::string&, const Value& asset, float, const Value&) {
              if (alive.lock()) m_TimelineAsset = asset.AsObject<TimelineAsset>();
              source.Complete();
            },
        .onFailure = [source](const std::string&, Framework::LoadResourceStatus, const std::string&,
                              const Value&) { source.Complete(); }};
    GameMain::Resource->LoadAsset(fmt::format(kPath, Name.Value()), std::move(callbacks));
    return source.GetTask();
  }

  void ReleaseResources() override {
    // The member is cleared before the object is destroyed, so code set off by the destruction
    // finds it empty.
    DestroyImmediate(std::exchange(m_TimeLineObject, nullptr));
    // The player is a component of the object just destroyed, hence the test of its handle.
    if (m_PlayableDirector) m_PlayableDirector->OnStopped.Remove(m_OnStopped);
  }

  Task<> ExecuteAsync(AsyncToken) override { return WaitOrForget(PlayTimeLine(), true); }

 private:
  // Returns a task that ends when the player reports its stop. OnTimelineStopped reaches the
  // source through m_CompletionSource, so that member has to be set before Play.
  Task<> PlayTimeLine() {
    if (m_PlayableDirector) {
      // Unsubscribed before Stop, so that ending the earlier run does not call OnTimelineStopped,
      // which would destroy the object about to be used again and complete the source.
      m_PlayableDirector->OnStopped.Remove(m_OnStopped);
      m_PlayableDirector->Stop();
    }
    const Task<>::Source source;
    m_CompletionSource = source;
    if (!m_TimelineAsset) {
      Log::Error("Play Timeline failed: asset is null, name={0}", Name.RawText());
      // Completed by hand, since no player will report a stop; the story moves on without the
      // timeline.
      source.Complete();
      return source.GetTask();
    }
    // OnTimelineStopped destroys the object, so a run that follows a finished one makes a new one.
    if (!m_TimeLineObject) m_TimeLineObject = GameObject::Make("TimelineObject");
    m_PlayableDirector = m_TimeLineObject->GetOrAddComponent<TimelinePlayer>();
    m_PlayableDirector->SetBindingRoot(Engine::Root());
    m_PlayableDirector->SetAsset(m_TimelineAsset);
    // Subscribed before Play, so a timeline that stops at once still completes the task.
    m_PlayableDirector->OnStopped.Add(m_OnStopped);
    m_PlayableDirector->Play();
    return source.GetTask();
  }

  void OnTimelineStopped(Handle<TimelinePlayer> player) {
    if (player) player->OnStopped.Remove(m_OnStopped);
    // The object goes before the task completes, so whatever resumes on the task finds the
    // timeline already removed.
    DestroyImmediate(std::exchange(m_TimeLineObject, nullptr));
    if (m_CompletionSource) m_CompletionSource->Complete();
  }

  Fablet::StringParameter Name;
  Fablet::BooleanParameter Wait;
  // Its lifetime matters rather than its value: the load callback holds it weakly to learn whether
  // the command still exists.
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
  // Belongs to the latest preload or play, whichever came last.
  std::optional<Task<>::Source> m_CompletionSource;
  Handle<TimelineAsset> m_TimelineAsset;
  Handle<GameObject> m_TimeLineObject;
  Handle<TimelinePlayer> m_PlayableDirector;
  Callback<void(Handle<TimelinePlayer>)> m_OnStopped;
};

// Completes as soon as OnLeave returns, and does nothing when there is no story component.
class FabletLeave final : public Fablet::Command {
 public:
  Task<> ExecuteAsync(AsyncToken) override {
    if (GameMain::Fablet) GameMain::Fablet->OnLeave();
    return Task<>::Completed();
  }
};

// Moves the tint screen's alpha from one value to another. With no parameters it goes from 0 to 1
// in #FFFFFF over a duration of 2 and leaves the screen up; a later command with toAlpha 0 hides
// it again.
class FabletBlackWhite final : public Fablet::Command {
 public:
  FabletBlackWhite() {
    Declare(TintColor, "tint");
    Declare(m_FromAlpha, "fromAlpha");
    Declare(m_ToAlpha, "toAlpha");
    Declare(m_Duration, "duration");
    Declare(m_Wait, "wait");
  }

  Task<> ExecuteAsync(AsyncToken) override {
    const auto screen = Screen<BlackWhiteScreenUI>();
    return WaitOrForget(PlayBlackWhite(screen, TintColor.ValueOr("#FFFFFF"), m_FromAlpha.ValueOr(0),
                                       m_ToAlpha.ValueOr(1), m_Duration.ValueOr(2)),
                        m_Wait.ValueOr(false));
  }

 private:
  // Static, with its arguments copied into the coroutine, so it can run on after the command has
  // finished or been destroyed.
  static Task<> PlayBlackWhite(Handle<BlackWhiteScreenUI> screen, std::string tint, float from, float to,
                               float duration) {
    if (!screen) co_return;
    screen->SetParam(tint, from, to, duration);
    screen->Show();
    co_await screen->PlayTweenAlpha(to, duration);
    // The screen may have gone during the tween, so it is tested again. It is hidden only when the
    // end value is about 0; any other tint has to stay visible.
    if (screen && Maths::Approximately(to, 0)) screen->Hide();
  }

  Fablet::StringParameter TintColor;
  Fablet::DecimalParameter m_FromAlpha;
  Fablet::DecimalParameter m_ToAlpha;
  Fablet::DecimalParameter m_Duration;
  Fablet::BooleanParameter m_Wait;
};

class FabletImitationCameraUI final : public Fablet::Command {
 public:
  FabletImitationCameraUI() {
    Declare(m_TotallTime, "moveTime");
    Declare(m_MaskWidth, "maskWidth");
    Declare(m_MaskHeight, "maskHeight");
    Declare(m_ImageWidth, "imgWidth");
    Declare(m_ImageHeight, "imgHeight");
    Declare(m_FadeDuration, "scaleTime");
    Declare(m_Duration, "duration");
    Declare(m_Wait, "wait");
  }

  Task<> ExecuteAsync(AsyncToken) override {
    const auto screen = Screen<ImitationCameraUI>();
    return WaitOrForget(
        PlayBlackWhite(screen, {m_TotallTime.ValueOr(1), m_MaskWidth.ValueOr(256), m_MaskHeight.ValueOr(256),
                                m_ImageWidth.ValueOr(256), m_ImageHeight.ValueOr(256), m_FadeDuration.ValueOr(0.8f),
                                m_Duration.ValueOr(0.5f)}),
        m_Wait.ValueOr(false));
  }

 private:
  // Filled by position in ExecuteAsync, so the order here must match the list there; all are
  // floats, and the compiler would not notice a swap. The script's scaleTime arrives as
  // fadeDuration and its duration as holdDuration.
  struct Params {
    float totalTime, maskWidth, maskHeight, imageWidth, imageHeight, fadeDuration, holdDuration;
  };

  // Takes the values by copy for the same reason as the tint command: the coroutine may outlast
  // the command.
  static Task<> PlayBlackWhite(Handle<ImitationCameraUI> screen, Params params) {
    if (!screen) co_return;
    screen->SetParams(params.totalTime, params.maskWidth, params.maskHeight, params.imageWidth, params.imageHeight,
                      params.fadeDuration, params.holdDuration);
    screen->Show();
    co_await screen->FadeInAndOut();
  }

  Fablet::DecimalParameter m_TotallTime;
  Fablet::DecimalParameter m_MaskWidth;
  Fablet::DecimalParameter m_MaskHeight;
  Fablet::DecimalParameter m_ImageWidth;
  Fablet::DecimalParameter m_ImageHeight;
  Fablet::DecimalParameter m_FadeDuration;
  Fablet::DecimalParameter m_Duration;
  Fablet::BooleanParameter m_Wait;
};

// Writes to the configuration shared by the whole story, so the delay outlives this command and
// holds until something sets it again. The task is already complete when returned, so waiting for
// it costs nothing.
class FabletAutoDelay final : public Fablet::Command {
 public:
  FabletAutoDelay() { Declare(m_Duration, ""); }

  Task<> ExecuteAsync(AsyncToken) override { return WaitOrForget(SetAutoDelay(m_Duration.Value()), true); }

 private:
  static Task<> SetAutoDelay(float seconds) {
    Engine::Config().autoPlayDelay = seconds;
    return Task<>::Completed();
  }

  Fablet::DecimalParameter m_Duration;
};

// The chapter's title and content, for the overview that the control panel opens.
class FabletSkipText final : public Fablet::Command {
 public:
  FabletSkipText() {
    Declare(Title, "title", true);
    Declare(Content, "content", true);
    Declare(m_Wait, "wait");
  }

  Task<> ExecuteAsync(AsyncToken) override {
    return WaitOrForget(AddSkipText(Title.Value(), Content.Value()), m_Wait.ValueOr(false));
  }

 private:
  // Adds nothing unless both texts are present.
  static Task<> AddSkipText(Fablet::LocalizableText title, Fablet::LocalizableText content) {
    if (title.IsEmpty() || content.IsEmpty()) co_return;
    co_await title.LoadAsync(nullptr);
    co_await content.LoadAsync(nullptr);
    // Looked up only after the first loads, so the screen is the one that exists once they are
    // done.
    const auto screen = Screen<ChapterOverviewUI>();
    if (!screen) co_return;
    co_await title.LoadAsync(screen.Get());
    co_await content.LoadAsync(screen.Get());
    // Tested again, because the screen may have gone during the two loads before this.
    if (screen) screen->AddMessage(title, content);
  }

  Fablet::LocalizableTextParameter Title;
  Fablet::LocalizableTextParameter Content;
  Fablet::BooleanParameter m_Wait;
};

// Shows a title and content for a duration of 2 unless told otherwise. Unlike the chapter's text,
// it waits by default.
class FabletSubheading final : public Fablet::Command {
 public:
  FabletSubheading() {
    Declare(Title, "title");
    Declare(Content, "content");
    Declare(m_Duration, "duration");
    Declare(m_Wait, "wait");
  }

  Task<> ExecuteAsync(AsyncToken) override {
    // Checked before the coroutine starts, so a missing parameter throws out of ExecuteAsync
    // itself, even when the script does not wait.
    if (!Title.HasValue()) throw Error("'subheading' has no title.");
    if (!Content.HasValue()) throw Error("'subheading' has no content.");
    return WaitOrForget(AddSkipText(Title.Value(), Content.Value(), m_Duration.ValueOr(2)), m_Wait.ValueOr(true));
  }

 private:
  static Task<> AddSkipText(Fablet::LocalizableText title, Fablet::LocalizableText content, float duration) {
    co_await title.LoadAsync(nullptr);
    co_await content.LoadAsync(nullptr);
    const auto screen = Screen<SubheadingUI>();
    if (!screen) co_return;
    // A parameter can be given and its text still be empty. That text skips this second load, and
    // the other one is still shown.
    if (!title.IsEmpty()) co_await title.LoadAsync(screen.Get());
    if (!content.IsEmpty()) co_await content.LoadAsync(screen.Get());
    // The loads above may have outlasted the screen.
    if (!screen) co_return;
    screen->AddMessage(title, content);
    // Awaited, so the command's task lasts as long as the display does.
    co_await screen->ShowUI(duration);
  }

  Fablet::LocalizableTextParameter Title;
  Fablet::LocalizableTextParameter Content;
  Fablet::DecimalParameter m_Duration;
  Fablet::BooleanParameter m_Wait;
};

// Initialising this constant is what registers the commands, at program start, so a new command
// needs an entry here. The chain stops at the first Register that answers false, and the names
// after it are then not registered.
const bool kRegistered = Fablet::Commands::Register<FabletTimeLine>("timeLine") &&
                         Fablet::Commands::Register<FabletLeave>("leave") &&
                         Fablet::Commands::Register<FabletBlackWhite>("blackwhite") &&
                         Fablet::Commands::Register<FabletImitationCameraUI>("cameraui") &&
                         Fablet::Commands::Register<FabletAutoDelay>("autodelay") &&
                         Fablet::Commands::Register<FabletSkipText>("skiptext") &&
                         Fablet::Commands::Register<FabletSubheading>("subheading");

}  // namespace
}  // namespace GamePlay

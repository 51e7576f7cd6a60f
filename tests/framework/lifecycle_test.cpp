/*
 * Checks the order in which the framework updates, shuts down, delivers events, changes procedures
 * and releases pooled objects. Components, listeners, procedures and release callbacks all tell
 * lines of one shared story, which a test takes and compares as a whole. A cue filed under a line
 * runs while that line is being told, so shutdowns, changes and failures can be set off from
 * inside a callback. Time and queued events advance only when the test steps the application.
 */
#include "framework/base/helper.h"
#include "framework/base/log.h"
#include "framework/base/version.h"
#include "framework/pools/object_pool.h"
#include "framework/procedures/procedure_component.h"
#include "runtime/reflect/reflect.h"
#include "tests/framework/framework_test.h"

namespace Testing {

using namespace Framework;
using namespace Runtime;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// Shared by all tests here and cleared only by TakeStory, so a test that leaves lines behind hands
// them to the next.
std::vector<std::string> s_Story;
// What to do when that line of the story is told, once.
std::map<std::string, std::function<void()>> s_Cues;

void Tell(const std::string& line) {
  s_Story.push_back(line);
  // Extracting the cue first makes it run once, even when it leads to the same line again. The
  // line is told before the cue, so lines that the cue causes follow it.
  if (auto cue = s_Cues.extract(line)) cue.mapped()();
}

std::vector<std::string> TakeStory() { return std::exchange(s_Story, {}); }

// Each rank is a type of its own, so several can be registered side by side while a second one of
// the same rank is a duplicate.
template <int Rank>
struct Ranked final : FrameworkComponent {
  int Priority() const override { return Rank; }
  void OnModuleUpdate(float, float) override { Tell(fmt::format("update {}", Rank)); }
  void OnShutdown() override { Tell(fmt::format("shutdown {}", Rank)); }
};

struct Bell : EventArgsOf<Bell> {
  // Runs when the arguments go through the pool, so that the next user does not find the old
  // strokes.
  void Clear() override { strokes = 0; }
  int strokes = 0;
};

std::shared_ptr<Bell> Strike(int strokes) {
  auto bell = ReferencePool::Acquire<Bell>();
  bell->strokes = strokes;
  return bell;
}

struct Listener final : Object {
  void OnBell(const Bell& bell) { Tell(fmt::format("{} hears {}", Name(), bell.strokes)); }
};

struct TellingProcedure : ProcedureBase {
  void Say(std::string_view what) { Tell(fmt::format("{} {}", what, TypeOf(*this).ShortName())); }
  // The machine must already name this state as the current one when it is entered, otherwise the
  // story says so.
  void OnEnter(Fsm& owner) override { Say(owner.CurrentState().Get() == this ? "enter" : "enter too early"); }
  void OnLeave(Fsm&, bool isShutdown) override { Say(isShutdown ? "quit" : "leave"); }
};

}  // namespace

struct IClock {
  virtual ~IClock() = default;
};
struct ClockModule final : Object, Module, IClock {
  void OnModuleUpdate(float, float) override { Tell("tick"); }
};
struct Dawn final : TellingProcedure {};
struct Noon final : TellingProcedure {};
struct Dusk final : TellingProcedure {};
// One class serves as both the log helper and the version helper, and the scene names it once for
// each.
struct TellingHelper final : ILogHelper, IVersionHelper {
  void Log(LogLevel level, std::string_view message) override { Tell(fmt::format("{}: {}", EnumName(level), message)); }
  std::string GameVersion() const override { return "9.9"; }
  int InternalGameVersion() const override { return 7; }
};

REFLECT(ClockModule, type) {}
REFLECT(Dawn, type) {}
REFLECT(Noon, type) {}
REFLECT(Dusk, type) {}
REFLECT(TellingHelper, type) { OfferAsHelper(type); }

namespace {

using EntryTest = FrameworkTest;

TEST_F(EntryTest, ModulesRunByPriorityAndShutDownInReverse) {
  const auto low = Add<Ranked<-1>>();
  Add<Ranked<3>>();
  // The module is asked for by its interface, and both calls must give the same instance. This
  // also puts it among the updates, as the "tick" below shows.
  EXPECT_EQ(Entry::GetModule<IClock>(), Entry::GetModule<IClock>());
  Add<Ranked<-1>>();
  Add<BaseComponent>();
  // The two errors are the second Ranked<-1> and the second BaseComponent. The first of each stays
  // registered.
  EXPECT_EQ(app.TakeErrors().size(), 2u);
  EXPECT_EQ(Entry::GetComponent<Ranked<-1>>(), low);
  // A lookup wants the exact type: the common base finds nothing, though components derived from
  // it are registered.
  EXPECT_FALSE(Entry::GetComponent<FrameworkComponent>());

  app.Step();
  EXPECT_THAT(TakeStory(), ElementsAre("update 3", "tick", "update -1"));

  // The shutdown comes in the middle of the updates, so neither the clock nor rank -1 is updated
  // in that frame. Rank -1 goes first and rank 3 last.
  s_Cues["update 3"] = [] { Entry::Shutdown(ShutdownType::Quit); };
  app.Step(2);
  EXPECT_EQ(Application::ExitStatus(), 0);
  EXPECT_FALSE(Entry::GetComponent<BaseComponent>());
  app.Quit();
  // Quitting the application afterwards adds no second round of shutdown lines.
  EXPECT_THAT(TakeStory(), ElementsAre("update 3", "shutdown -1", "shutdown 3"));
}

TEST(FrameworkHelpersTest, TheSceneChoosesTheLogAndVersionHelpers) {
  TestApp app;
  // Fatal throws even before any scene has set a helper.
  EXPECT_THROW(Log::Fatal("the end"), Error);
  app.Spawn(R"({"name": "Framework", "components": [{"type": "BaseComponent",
    "m_LogHelperTypeName": "TellingHelper", "m_VersionHelperTypeName": "TellingHelper"}]})");
  Log::Warning("{} lamps", 3);
  // The message from the script holds a lone brace, which as a format string would be an error. It
  // has to arrive unformatted as "{9.9".
  app.Lua().DoString("Host.Framework.Log.Info('{' .. Host.Framework.Version.GameVersion)");
  EXPECT_THAT(TakeStory(), ElementsAre("Warning: 3 lamps", "Info: {9.9"));
}

struct EventTest : FrameworkTest {
  Handle<Listener> Listen(std::string name) {
    const auto listener = Create<Listener>();
    listener->SetName(std::move(name));
    events->Subscribe(listener, &Listener::OnBell);
    return listener;
  }
};

TEST_F(EventTest, HandlersMayFailUnsubscribeAndFireDuringDispatch) {
  const auto ann = Listen("Ann");
  const auto bob = Listen("Bob");
  // The same handler cannot be subscribed twice for one listener.
  EXPECT_THROW(events->Subscribe(ann, &Listener::OnBell), Error);
  s_Cues["Ann hears 1"] = [] { throw Error("deaf"); };
  s_Cues["Ann hears 2"] = [&] {
    // Bob is removed while bell 2 is being delivered and no longer hears it. Bell 3, fired from
    // the handler, waits for the next step.
    events->Unsubscribe(bob, &Listener::OnBell);
    events->Fire(nullptr, Strike(3));
  };
  events->Fire(nullptr, Strike(1));
  events->Fire(nullptr, Strike(2));
  // Fire only queues, so nothing has been heard yet.
  EXPECT_THAT(s_Story, IsEmpty());

  app.Step();
  EXPECT_THAT(TakeStory(), ElementsAre("Ann hears 1", "Bob hears 1", "Ann hears 2"));
  // Ann's failure at bell 1 is logged, and Bob still hears that bell.
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("deaf")));
  EXPECT_THROW(events->Unsubscribe(bob, &Listener::OnBell), Error);
  app.Step();
  EXPECT_THAT(TakeStory(), ElementsAre("Ann hears 3"));
}

TEST_F(EventTest, ARestartFromAHandlerEndsDeliveryAndForgivesLateRemovals) {
  Listen("Ann");
  const auto bob = Listen("Bob");
  s_Cues["Ann hears 1"] = [&] {
    // After this, Bob does not hear bell 1 and the queued bell 2 is dropped. Removing a handler
    // this late is quietly accepted, where in normal running a missing one throws.
    Entry::Shutdown(ShutdownType::Restart);
    events->Unsubscribe(bob, &Listener::OnBell);
  };
  events->Fire(nullptr, Strike(1));
  events->Fire(nullptr, Strike(2));
  app.Step();
  EXPECT_THAT(TakeStory(), ElementsAre("Ann hears 1"));
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
  EXPECT_FALSE(events);
}

TEST_F(EventTest, ArgumentsAreReusedUnlessAScriptKeepsThem) {
  const Bell* first = nullptr;
  {
    auto bell = Strike(1);
    first = bell.get();
    // The test gives its own reference away, so nothing but a handler could hold the bell once it
    // has been delivered.
    events->FireNow(nullptr, std::move(bell));
  }
  auto again = ReferencePool::Acquire<Bell>();
  // `first` is only compared by address and never read through, since the test no longer owns that
  // bell.
  EXPECT_EQ(again.get(), first);
  EXPECT_EQ(again->strokes, 0);

  app.Lua().Globals().Set("id", Bell::EventId());
  app.Lua().DoString("function keep(sender, e) from, kept = sender, e end; Events:Subscribe(id, keep)");
  events->FireNow("tower", std::move(again));
  // The script still holds the bell in `kept`, so the pool has to hand out another one.
  EXPECT_NE(ReferencePool::Acquire<Bell>().get(), first);
  app.Lua().DoString(R"(assert(from == "tower" and kept.Id == id and Events:Check(id, keep))
    Events:Unsubscribe(id, keep)
    assert(Events:Count(id) == 0))");
}

struct ProcedureTest : testing::Test {
  // Looked up anew on each call, because a restart replaces the component and its machine.
  static Handle<Fsm> Machine() { return Entry::Require<ProcedureComponent>()->Machine(); }

  // The framework comes from the start scene and not from the test, so a restart can build it
  // again.
  TestApp app{{.files = {{"app.json", R"({"scenes": ["Start"]})"},
                         {"Builtin/Scenes/Start.scene", R"({"name": "Start", "children": [{"name": "Framework",
    "components": [{"type": "BaseComponent"}, {"type": "FsmComponent"}, {"type": "ProcedureComponent",
      "m_AvailableProcedureTypeNames": ["Dawn", "Noon", "Dusk"], "m_EntranceProcedureTypeName": "Dawn"}]}]})"}}}};
};

TEST_F(ProcedureTest, ChangesAreSynchronousAndReentrant) {
  s_Cues["enter Dawn"] = [] { Machine()->ChangeState<Noon>(); };
  app.Step();
  EXPECT_THAT(TakeStory(), ElementsAre("enter Dawn", "leave Dawn", "enter Noon"));

  // The change to Dusk, made while leaving Noon, wins over the change to Dawn that caused the
  // leaving: Dawn is not entered.
  s_Cues["leave Noon"] = [] { Machine()->ChangeState<Dusk>(); };
  Machine()->ChangeState<Dawn>();
  // The base class is not among the states of the machine.
  EXPECT_THROW(Machine()->ChangeState<ProcedureBase>(), Error);
  app.Quit();
  EXPECT_THAT(TakeStory(), ElementsAre("leave Noon", "enter Dusk", "quit Dusk"));
}

TEST_F(ProcedureTest, ARestartLeavesTheProcedureFirstAndStartsOver) {
  app.Step();
  GameObject::Make("Last")->AddComponent<Ranked<-9>>();
  // 3 << 30 is 3221225472, more than a 32-bit int can hold. The value must come back whole, and
  // asking for it as an int throws instead of cutting it.
  Machine()->SetData<int64_t>("Length", int64_t{3} << 30);
  EXPECT_EQ(Machine()->GetData<int64_t>("Length"), int64_t{3} << 30);
  EXPECT_THROW(Machine()->GetData<int>("Length"), Error);

  app.Lua().DoString("Host.Framework.Entry.Shutdown(Host.Framework.ShutdownType.Restart)");
  app.Step(2);
  // The procedure quits before rank -9 shuts down, although the lowest rank is otherwise the first
  // to go. The second "enter Dawn" belongs to the restarted scene.
  EXPECT_THAT(TakeStory(), ElementsAre("enter Dawn", "quit Dawn", "shutdown -9", "enter Dawn"));
  EXPECT_FALSE(Machine()->HasData("Length"));

  s_Cues["leave Dawn"] = [] { Entry::Shutdown(ShutdownType::Restart); };
  Machine()->ChangeState<Noon>();
  // The restart cuts the change short: Noon is not entered, and Dawn, already left, does not tell
  // a quit as well.
  EXPECT_THAT(TakeStory(), ElementsAre("leave Dawn"));
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
}

struct ObjectPoolTest : FrameworkTest {
  Handle<Object> Stock(const std::string& name) {
    const auto object = GameObject::Make(name);
    // The callback tells the name when the pool releases the object. A registered object counts as
    // in use until it is unspawned.
    pool->Register(name, object, [name] { Tell(name); });
    return object;
  }

  Handle<ObjectPoolComponent> pools = Add<ObjectPoolComponent>("Pools");
  // Built from `pools`, which therefore has to be declared first.
  Handle<ObjectPool> pool =
      pools->CreateObjectPool("Lamps", {.autoReleaseInterval = 1, .capacity = 3, .expireTime = 5});
};

TEST_F(ObjectPoolTest, ReleasesByPriorityAgeAndRequestButNeverWhatIsHeld) {
  const auto dear = Stock("dear"), cheap = Stock("cheap"), locked = Stock("locked");
  pool->SetPriority(dear, 1);
  pool->SetLocked(locked, true);
  // It is still in use since its registration, so it cannot be spawned.
  EXPECT_FALSE(pool->Spawn("dear"));
  for (const auto& each : {dear, cheap, locked}) pool->Unspawn(each);
  const auto busy = Stock("busy");
  // The fourth object exceeds the capacity of 3, so one has to go. "locked" may not and "dear" has
  // the higher priority, which leaves "cheap".
  EXPECT_THAT(TakeStory(), ElementsAre("cheap"));

  app.StepSeconds(4);
  // Spawning and unspawning starts the age of "dear" afresh. After 4 more seconds it is below the
  // limit of 5, and after another 3 it has been idle for 7 and goes.
  EXPECT_EQ(pool->Spawn("dear"), dear);
  pool->Unspawn(dear);
  app.StepSeconds(4);
  EXPECT_THAT(s_Story, IsEmpty());
  app.StepSeconds(3);
  // "locked" has been idle for 11 seconds by now, and "busy" has been held as long. Neither is
  // released by age.
  EXPECT_THAT(TakeStory(), ElementsAre("dear"));

  pool->Unspawn(busy);
  app.Lua().DoString("Pools:ReleaseAllUnused()");
  EXPECT_THAT(TakeStory(), ElementsAre("busy"));
  EXPECT_THROW(pool->Unspawn(busy), Error);
  Entry::Shutdown(ShutdownType::None);
  // Only the shutdown releases a locked object.
  EXPECT_THAT(TakeStory(), ElementsAre("locked"));
}

}  // namespace
}  // namespace Testing

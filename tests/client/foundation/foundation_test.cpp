/*
 * Tests the helpers that client code and scripts build on: timers, awaitable results, delayed
 * actions, random draws, digests, files, value types and JSON. The scheduler tests move time by
 * hand with TickAll, while those that need scripts, frames or a log make a TestApp first. Much of
 * what they check hangs on the order of calls: what a callback may do to the timers during a pass,
 * or what a failed call leaves for the next one.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "client/foundation/awaiter.h"
#include "client/foundation/coroutine_component.h"
#include "client/foundation/data_types.h"
#include "client/foundation/file_util.h"
#include "client/foundation/json_facade.h"
#include "client/foundation/md5.h"
#include "client/foundation/random_util.h"
#include "client/foundation/scheduler.h"
#include "client/shell/component_manager.h"
#include "client/shell/game_main.h"
#include "runtime/scene/task.h"
#include "tests/support/test_app.h"

namespace Engine {
namespace {

using namespace Runtime;
using namespace GamePlay;
using testing::ElementsAre;
using testing::StartsWith;
using Testing::TestApp;

TEST(SchedulerTest, TimersFireNewestFirstAndMayChangeTheListMeanwhile) {
  std::string fired;
  const auto victim = Scheduler::ScheduleOnce(0.5f, [&] { fired += "victim "; });
  // Due at once, then a second apart, two times in all. The second is counted from the tick that
  // fired it: fired at 0.3, it comes again at 1.5, since at 1.2 just 0.9 has passed.
  Scheduler::Schedule(1, [&] { fired += "loop "; }, 0, 2);
  // Newer than the victim and due in the same tick, so it runs first and can still cancel it.
  Scheduler::ScheduleOnce(0.5f, [&] {
    fired += "once ";
    Scheduler::Unschedule(victim);
    // This takes the victim's timer from the pool, and still must not run in this pass.
    Scheduler::ScheduleOnce(0, [&] { fired += "new "; });
  });
  // Nine ticks reach 2.7 seconds, where a third loop would fall, so the last blank shows that the
  // count of two holds.
  for (const char* expected : {"loop ", "once ", "new ", "", "loop ", "", "", "", ""}) {
    Scheduler::TickAll(0.3f);
    EXPECT_EQ(std::exchange(fired, ""), expected);
  }
}

TEST(SchedulerTest, AFailingCallbackEndsThePassButCountsAsFired) {
  int older = 0;
  Scheduler::ScheduleOnce(0, [&] { ++older; });
  // Added last, so it runs first, and its error leaves the older timer waiting for the next pass.
  // That pass would throw again if the failed timer had not been used up.
  Scheduler::ScheduleOnce(0, [] { throw Error("broken"); });
  EXPECT_THROW(Scheduler::TickAll(1), Error);
  EXPECT_EQ(older, 0);
  Scheduler::TickAll(1);
  EXPECT_EQ(older, 1);
}

// Takes both arguments by value, because the coroutine's frame outlives the call. The long wait
// after the first result is a trap: a second completion that wrongly resumed the coroutine there
// would add -1.
Task<> Collect(Awaiter<int> awaiter, std::shared_ptr<std::vector<int>> results) {
  results->push_back(co_await awaiter);
  co_await Wait::Seconds(100);
  results->push_back(-1);
}

TEST(AwaiterTest, ASecondCompletionRunsContinuationsButResumesNoCoroutine) {
  TestApp app;
  const Awaiter<int> awaiter;
  const auto results = std::make_shared<std::vector<int>>();
  int continued = 0;
  awaiter.OnCompleted([&] { ++continued; });
  Collect(awaiter, results);
  awaiter.Completed(1);
  awaiter.Completed(2);
  // Awaiting a completed awaiter goes on at once with the latest result, so 2 is added without a
  // frame being stepped.
  Collect(awaiter, results);
  EXPECT_THAT(*results, ElementsAre(1, 2));
  EXPECT_EQ(continued, 2);
}

TEST(CoroutineComponentTest, ScriptsDelayActionsThroughTheRegistry) {
  TestApp app;
  EXPECT_FALSE(ComponentManager::GetComponent<CoroutineComponent>());
  const auto host = app.Spawn(R"({"components": [{"type": "CoroutineComponent"}]})");
  EXPECT_TRUE(ComponentManager::GetComponent<CoroutineComponent>());
  // Nothing may run inside the call that schedules it, hence the last assert. The runner is nil in
  // GameMain until InitBuiltinComponents looks it up, and equal waits come from a cache as the
  // same object.
  app.Lua().DoString(R"(
    local GameMain, Waits = Host.GamePlay.GameMain, Host.GamePlay.CoroutineComponent
    assert(GameMain.Coroutine == nil and Host.Engine.DefaultIdIssuer.GetNewId() == 10001)
    GameMain.InitBuiltinComponents()
    assert(GameMain.Tcp == nil and rawequal(Waits.GetWaitForSecondsCache(1.5), Waits.GetWaitForSecondsCache(1.5)))
    done = ""
    local runner = GameMain.Coroutine
    local function note(text) return function() done = done .. text end end
    runner:DoWait(note "a", 0)
    runner:DoWait(note "b", function() return false end)
    runner:DoWait(note "c", Waits.WaitForOneSecond)
    runner:DoWait(note "never", 5)
    runner:DoNextframe(nil)
    runner:StopSpecialCoroutine(runner:DoNextframe(note "stopped"))
    assert(done == ""))");
  app.Step(2, 0.5);
  // Destroying the component must drop its pending actions. The steps that follow go well past the
  // five seconds of "never", which still must not run.
  DestroyImmediate(host);
  app.Step(20, 0.5);
  EXPECT_EQ(app.Lua().Globals().Get<std::string>("done"), "abc");
  EXPECT_FALSE(GameMain::Coroutine || ComponentManager::GetComponent<CoroutineComponent>());
}

TEST(RandomUtilTest, RepeatsForASeedAndFollowsTheWeights) {
  using namespace RandomUtil;
  TestApp app;
  SetSeed(7);
  const int first = RangeRandomInt(INT32_MIN, INT32_MAX);
  SetSeed(7);
  // The four degenerate draws must not advance the generator: the next full-range draw has to
  // equal the first one after the same seed.
  EXPECT_EQ(RangeRandomInt(5, 5) + RangeRandomInt(7, 3) + RandomWeight(0, 0, 0) + RandomWeight(), 7);
  EXPECT_TRUE(app.Logged("RangeRandomInt low > high  low:7 high:3"));
  EXPECT_EQ(RangeRandomInt(INT32_MIN, INT32_MAX), first);

  int picks[3] = {};
  for (int draw = 0; draw < 4000; ++draw) ++picks[RandomWeight(1, 0, 3)];
  EXPECT_EQ(picks[1], 0);
  // The weights 1, 0 and 3 give the last index three draws in four, so 3000 of 4000. The margin is
  // over five standard deviations of about 27, and the seed makes the run repeatable.
  EXPECT_NEAR(picks[2], 3000, 150);
}

TEST(Md5Test, BlocksAndStreamsGiveThePublishedDigest) {
  const std::string digest = "900150983cd24fb0d6963f7d28e17f72";
  std::istringstream stream("abc");
  EXPECT_EQ(MD5::GetMd5String(stream), digest);
  MD5 md5;
  // Offset 1 and count 2 feed "ab" and skip the "x".
  md5.TransformBlock("xab", 1, 2, nullptr, 0);
  EXPECT_THROW(md5.Hash(), Error);
  // A count beyond the input is refused before it touches the state, or the valid final block
  // below would give another digest.
  EXPECT_THAT([&] { md5.TransformFinalBlock("c", 0, 2); }, testing::ThrowsMessage<Error>("inputCount"));
  md5.TransformFinalBlock("c", 0, 1);
  EXPECT_EQ(ToHex(md5.Hash()), digest);
}

class FileUtilTest : public testing::Test {
 protected:
  FileUtilTest() {
    // Each file holds its own path as text, so no two have the same contents.
    for (const char* name : {"from/a.txt", "from/b.png", "from/sub/c.txt"}) root.Write(name, name);
  }

  std::string At(std::string_view name) const { return root / name; }
  // The relative paths of all files below a folder, sorted by the set so that the result doesn't
  // depend on the order of the directory listing.
  std::string Tree(std::string_view folder) const {
    std::set<std::string> names;
    for (const auto& file : FileUtil::GetFiles(At(folder), {}, true))
      names.insert(FileUtil::GetRelativePath(file, At(folder)));
    return Join({names.begin(), names.end()}, " ");
  }

  Testing::TempFolder root;
};

TEST_F(FileUtilTest, SyncingMirrorsTheSourceOnce) {
  using namespace FileUtil;
  for (const char* name : {"to/a.txt", "to/B.PNG", "to/extra/x"}) root.Write(name, "stale");
  // The first pass replaces the stale files, renames to upper case and removes the extra one. The
  // second must find nothing to do, so a fresh copy has to match its source in size and time.
  for (const bool changes : {true, false}) {
    EXPECT_EQ(SyncFolder(At("from"), At("to"), {}, true, CompareType::SizeAndModifyTime, NameType::Upper), changes);
  }
  EXPECT_EQ(Tree("to"), "A.TXT B.PNG SUB/C.TXT");
  EXPECT_TRUE(CompareFile(At("from/b.png"), At("to/B.PNG")));
  // Both files are ten bytes long, so their size cannot tell them apart.
  EXPECT_FALSE(CompareFile(At("from/a.txt"), At("to/B.PNG")));
}

TEST_F(FileUtilTest, MovingAndDeletingLoseNothingTheyShouldNot) {
  using namespace FileUtil;
  // Source and target are one file under two spellings. Clearing the target first, as overwriting
  // might, would destroy the source.
  MoveFile(At("from/a.txt"), At("./from/a.txt"), true);
  MoveFolder(At("from"), At("./from"));
  EXPECT_THROW(MoveFile(At("from/a.txt"), At("from/b.png"), false), Error);
  // The target lies inside the source, so the copy must not descend into what it has just made:
  // there is no copy/copy.
  CopyFolder(At("from"), At("from/copy"), "*.png");
  EXPECT_EQ(Tree("from"), "a.txt b.png copy/b.png sub/c.txt");

  MoveFiles(At("from"), At("to"), "*.txt", true, true);
  EXPECT_FALSE(PathExist(At("from/sub")));
  // Deleting the folder must remove the link itself and leave the files it leads to.
  std::filesystem::create_directory_symlink(At("to"), At("from/link"));
  DeleteFolder(At("from"));
  EXPECT_EQ(Tree(""), "to/a.txt to/sub/c.txt");
}

TEST(DataTypesTest, FloatsAreEqualWhenNearlySoAndConversionsCopyEveryField) {
  namespace D = DataTypes;
  constexpr float kTiny = 8 * Maths::Epsilon * 0.5f;
  // Near one, a difference of about 5e-7 still counts as equal and 1e-5 does not. Each component
  // is varied alone, so that one match cannot hide the other's mismatch.
  for (const auto& [other, equal] :
       {std::pair(D::Vector2(1.0000005f, 1), true), std::pair(D::Vector2(1.00001f, 1), false),
        std::pair(D::Vector2(1, 1 + 1e-7f), true), std::pair(D::Vector2(1, 0), false)}) {
    EXPECT_EQ(D::Vector2::one() == other, equal) << other.x << " " << other.y;
  }
  EXPECT_TRUE(D::Vector2::zero() == D::Vector2(kTiny, -kTiny));
  EXPECT_FALSE(D::Vector3::one() == D::Vector3(1, 1, 1.00001f));
  EXPECT_FALSE(D::Color::black() == D::Color::clear());
  EXPECT_EQ(D::Color::black().a, 1);

  // Four different values, so that swapped fields would show.
  const Runtime::Rect engine(2, 3, 4, 5);
  const D::Rect mirror = engine;
  EXPECT_EQ(std::tuple(mirror.x, mirror.y, mirror.w, mirror.h), std::tuple(2.f, 3.f, 4.f, 5.f));
  EXPECT_EQ(Runtime::Rect(mirror), engine);
  const D::RectInt area = Runtime::RectInt(1, 2, 3, 4);
  EXPECT_EQ(std::pair(area.width(), area.height()), std::pair(3, 4));
  EXPECT_TRUE(area == D::RectInt(1, 2, 3, 4) && !(area == D::RectInt(1, 2, 3, 5)));
}

TEST(JsonFacadeTest, RecordsAndTreesRoundTripAndFailuresAreNeutral) {
  TestApp app;
  // A null field keeps its zero, "W" is matched without regard to case, and the unknown key is
  // ignored.
  const auto area = Json::Deserialize<DataTypes::RectInt>(R"({"x": 1, "y": null, "W": 3, "h": 4, "other": 0})");
  EXPECT_EQ(Json::Serialize(std::make_shared<DataTypes::RectInt>(area)), R"({"x":1,"y":0,"w":3,"h":4})");
  const Value tree = Json::Deserialize(R"({"a": [1, null], "b": null})", Json::BasicJson);
  // By default a null member is dropped from an object, but a null in an array stays, as removing
  // it would shift the elements after it.
  EXPECT_EQ(Json::Serialize(tree), R"({"a":[1,null]})");
  EXPECT_EQ(Json::Serialize(tree, Json::BasicJson, true), R"({"a":[1,null],"b":null})");
  // One field of the wrong type makes the whole record neutral: x is not kept as 1.
  EXPECT_TRUE(Json::Deserialize<DataTypes::Vector2>(R"({"x": 1, "y": "2"})") == DataTypes::Vector2::zero());

  const std::string file = app.Folder() / "new/tree.json";
  EXPECT_TRUE(Json::FromFile(file)->empty());
  Json::ToFile(tree, file);
  // A table that contains itself cannot be written. The failure must leave the file as it was,
  // which the next read proves by finding "a".
  Json::ToFile(app.Lua().DoString("local loop = {} loop.next = loop return loop")[0], file);
  EXPECT_TRUE(Json::FromFile(file)->contains("a"));
  EXPECT_THAT(app.TakeErrors(),
              ElementsAre(StartsWith("JSON deserialization failed: "), StartsWith("JSON serialization failed: ")));
}

}  // namespace
}  // namespace Engine

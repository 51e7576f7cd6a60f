/*
 * Checks the server clock with its countdown texts and timed actions, the separate time utilities,
 * and the event bridge between C++ and the scripts. The clock tests run from a fixed device time
 * in a fixed zone and move on by stepping the app, so results are exact. The event tests subscribe
 * Lua handlers that note what they receive in a table. Both fixtures build on a bare framework and
 * add just the components they need.
 */
#include "client/scripting/lua_component.h"
#include "client/shell/event_ext.h"
#include "client/shell/game_main.h"
#include "client/shell/time_component.h"
#include "client/shell/time_util.h"
#include "framework/localization/localization_component.h"
#include "framework/resources/resource_component.h"
#include "runtime/scene/time.h"
#include "tests/framework/framework_test.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using Engine::TimeSpan;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int64_t kDeviceTime = 1'700'000'000'000;  // 2023-11-14 22:13:20 UTC

class ServerClockTest : public Testing::FrameworkTest {
 protected:
  ServerClockTest() {
    // In the POSIX notation the sign is reversed: "JST-9" lies nine hours ahead of UTC, so local
    // and UTC days differ at the chosen time.
    setenv("TZ", "JST-9", 1);
    Time::SetWall(kDeviceTime);
    const auto texts = Add<Framework::LocalizationComponent>();
    for (const auto& [key, text] : std::map<std::string, std::string>{{"day", "{0}d"},
                                                                      {"hour", "{0}h"},
                                                                      {"minute", "{0}m"},
                                                                      {"ui_countdown_second", "{0}s"},
                                                                      {"ui_countdown_day_hour", "{0}d{1}h"},
                                                                      {"ui_countdown_hour_minute", "{0}h{1}m"},
                                                                      {"ui_countdown_minute_second", "{0}m{1}s"},
                                                                      {"ui_affter", "in {0}"},
                                                                      {"left", "{0} left"}}) {
      texts->AddRawString(key, text);
    }
    // Comes after the components are added, so that GameMain can find them.
    GameMain::InitBuiltinComponents();
  }

  Handle<TimeComponent> clock = Add<TimeComponent>("Clock");
};

TEST_F(ServerClockTest, IsTheDevicesUntilSetAndThenRunsOnFromTheServers) {
  EXPECT_EQ(clock->GetServerStamp(), kDeviceTime);
  clock->SetServerStamp(3 * TimeSpan::Day + 500);
  app.Step(2, 1);
  // Two frames of one second each carry the stamp from 500 to 2500 milliseconds past the day's
  // start.
  EXPECT_EQ(clock->GetServerStamp(), 3 * TimeSpan::Day + 2500);
  // Days begin at UTC midnight here, not at the local one.
  EXPECT_EQ(clock->GetTodayBeginServerStamp(), 3 * TimeSpan::Day);
  // 86400 - 2.5 = 86397.5 comes out as 86398, not cut down.
  EXPECT_EQ(clock->GetTodayLeftSecond(), 86398);
  EXPECT_EQ(clock->GetServerPassTimeS(3 * TimeSpan::Day), 2.5f);
  // A time that has passed leaves zero, not a negative remainder.
  EXPECT_EQ(clock->GetServerRemainderTimeS(3 * TimeSpan::Day), 0);
}

TEST_F(ServerClockTest, FormatsCountdowns) {
  using enum TimeComponent::ETimeFormatType;
  constexpr int64_t d = TimeSpan::Day, h = TimeSpan::Hour, m = TimeSpan::Minute, s = TimeSpan::Second;
  // T0 gives the two largest units but omits zero hours after days. T1 lets hours run past 24 and
  // T2 minutes past 60, so 2 hours and 1 second read "120:01". T3 and T4 take a stamp and print
  // local time. T5 keeps the largest unit, and T6 stops at 7 days. T7 rounds days up from whole
  // seconds: 999 milliseconds extra still give 2, a full second gives 3.
  const std::tuple<TimeComponent::ETimeFormatType, int64_t, std::string> cases[] = {
      {T0, d + 5 * m, "1d"},
      {T0, d + 2 * h, "1d2h"},
      {T0, h + s, "1h0m"},
      {T0, m + s, "1m1s"},
      {T0, 9 * s, "9s"},
      {T1, 125 * h + m, "125:01:00"},
      {T2, 2 * h + s, "120:01"},
      {T3, kDeviceTime, "2023/11/15 07:13:20"},
      {T4, kDeviceTime, "2023/11/15"},
      {T5, h + m, "1h"},
      {T5, m + s, "1m"},
      {T6, 30 * d, "7d"},
      {T7, 2 * d + 999, "in 2"},
      {T7, 2 * d + s, "in 3"},
      {T7, 5 * h + 3 * m + 7 * s, "05:03:07"}};
  for (const auto& [type, span, text] : cases) EXPECT_EQ(clock->FormatTimeSpan(TimeSpan{span}, type), text);
}

TEST_F(ServerClockTest, ServesScripts) {
  // The device time is 80000 seconds into its UTC day, leaving 6400; locally it is 07:13:20,
  // leaving 60400. So now + 6400000 milliseconds is the first moment of the next UTC day. Without
  // a format, FormatTime returns the days, and a negative span counts down as zero. The last call
  // makes the difference to now the least 64-bit integer, which has no positive counterpart, and
  // it must still not raise an error.
  EXPECT_EQ(app.LuaError(R"(
    local now = Clock:GetServerStamp()
    local text, span = Clock:FormatTime(now - 61000, 2)
    assert(text == "01:01" and span.TotalSeconds == -61)
    assert(Clock:FormatTime(now - 2 * 86400000) == 2)
    assert(Clock:FormatTime("left", -5, 99) == "0s left")
    assert(Clock:FormatTimeSpan(90061500, "d\\d hh':'mm:ss.f") == "1d 01:01:01.5")
    assert(Clock:FormatTimeSpan2(Host.Engine.TimeSpan(5000)) == "00:05")
    assert(Clock:FormatDateTime(-1, "yy-M-d hh:mm") == "69-12-31 11:59")
    assert(Clock:GetTimeStamp(Clock:GetDateTime(1600)) == 2)
    assert(Clock:DayStartTimestampUTC() == 1699920000 and Clock:NextDayStartTimestampUTC(5) == 86400)
    assert(Clock:DurationToNextDayUTC() == 6400 and Clock:DurationToNextDayLocal() == 60400)
    assert(Clock:IsSameDay(now + 6399999) and not Clock:IsSameDay(now, now + 6400000))
    Clock:FormatTime(math.mininteger + now, 1))"),
            "no error");
  EXPECT_THAT(app.LuaError("Clock:GetDateTime(math.maxinteger)"), HasSubstr("outside the years"));
}

TEST_F(ServerClockTest, RunsOneDueTimeInEachFrameEvenATimeOfZero) {
  std::string ran;
  // Each action adds its mark to one string, which thus shows both order and omissions.
  const auto note = [&](char mark) { return Action([&ran, mark] { ran += mark; }); };
  clock->AddTodoEvent(kDeviceTime + 1000, "late", note('L'));
  clock->AddTodoEvent(5, "z", note('x'));
  clock->AddTodoEvent(5, "a", note('B'));
  // Same time and key as above: the action is replaced but keeps its first place, so A runs before
  // B.
  clock->AddTodoEvent(5, "z", note('A'));
  clock->AddTodoEvent(5, "fails", [] { throw Error("broken"); });
  // Does not run, because the error before it ends the work for this due time.
  clock->AddTodoEvent(5, "dropped", note('x'));
  clock->AddTodoEvent(0, "unset", note('0'));
  // One due time per frame: 0 first, then 5. The third frame has nothing due, and the fourth
  // reaches 4 * 0.25 = 1 second, when "late" is due.
  for (const char* expected : {"0", "0AB", "0AB", "0ABL"}) {
    app.Step(1, 0.25);
    EXPECT_EQ(ran, expected);
  }
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("broken")));
}

TEST_F(ServerClockTest, TimeUtilHasAClockOfItsOwnAndKnowsTheZone) {
  using namespace Engine::TimeUtil;
  EXPECT_EQ(GetNowDateString(), "2023-11-15 07:13:20");
  Initialize(365 * TimeSpan::Day - TimeSpan::Hour);
  EXPECT_EQ(GetUtcNowDateString(), "1970-12-31 23:00:00");
  // The next UTC midnight, one hour ahead.
  EXPECT_EQ(UtcZeroTime(), 365 * TimeSpan::Day);
  // Locally it is already 08:00 on 1 January 1971, so the next midnight belongs to the 2nd, and
  // the year differs from that of stamp 0.
  EXPECT_EQ(GetDateString(ZeroTime()), "1971-01-02 00:00:00");
  EXPECT_TRUE(IsSameYearUtc(0, Unix()));
  EXPECT_FALSE(IsSameYear(0, Unix()));
  // Initializing the utilities leaves the server clock alone.
  EXPECT_EQ(clock->GetServerStamp(), kDeviceTime);
}

class EventExtTest : public Testing::FrameworkTest {
 protected:
  // The entry script supplies the event id that the names test looks up. Its hooks are Lua's own
  // type function, which changes nothing but needs an argument.
  EventExtTest()
      : FrameworkTest({.files = {{"Assets/Main/Lua/Entry.lua.txt", R"(
          EventId = { Ready = 7 }
          ProtoManager, Hotfix, LuaManager = {}, { Inject = type, Dispose = type }, { OnInit = type })"}},
                       .settings = {{"mode", "editor"}}}) {
    // The key is read for event 102 only; for other events the entry holds false.
    app.Lua().DoString(R"(
      Ext, heard = Host.GamePlay.EventExt, {}
      function hear(self, e) heard[#heard + 1] = { self = self, id = e.Id, data = e.UserData, key = e.Id == 102 and e.Key } end)");
  }
};

TEST_F(EventExtTest, EachFormOfFireReachesTheScripts) {
  // With true as the last argument an event is delivered at once, so four have arrived here. Text
  // alone arrives as event 101, and text with a payload as 102 with a key. The last two calls lack
  // the flag and wait for the next step.
  EXPECT_EQ(app.LuaError(R"(
    local me, payload = {}, {}
    for _, id in ipairs { 7, 101, 102 } do Ext.Subscribe(id, "me", me, hear) end
    Ext.Fire(nil, 7, 3, true)
    Ext.Fire(nil, 7, payload, true)
    Ext.Fire(nil, "text", true)
    Ext.Fire(nil, "key", payload, true)
    Ext.Fire(nil, 7, 4)
    Ext.Fire(nil, 7, payload)
    assert(#heard == 4 and heard[1].self == me and heard[1].data == 3)
    assert(heard[2].id == 7 and heard[2].data == payload)
    assert(heard[3].id == 101 and heard[3].data == "text")
    assert(heard[4].key == "key" and heard[4].data == payload))"),
            "no error");
  app.Step();
  // A number and a table without the flag are both taken as data: event 101 with two values.
  EXPECT_EQ(app.LuaError("assert(heard[5].data == 4) assert(heard[6].id == 101) assert(#heard[6].data == 2)"),
            "no error");
}

TEST_F(EventExtTest, AnErrorDropsTheLatestMarkedHandlerButNotItsKey) {
  app.Lua().DoString(R"(
    Ext.Subscribe(7, "old", {}, hear, true)
    Ext.Subscribe(7, "new", {}, hear, true)
    Ext.OnErrorOccurred()
    Ext.OnErrorOccurred())");
  // Only "new" is dropped; the second error report does not go on to "old".
  EXPECT_EQ(events->Count(7), 1);
  EXPECT_THAT(app.LuaError("Ext.Subscribe(7, 'new', {}, hear)"),
              HasSubstr("duplicated event handler 7 on instance new"));
  // Unsubscribing frees the key although its handler is gone, and an unknown key does no harm.
  app.Lua().DoString("Ext.Unsubscribe(7, 'new') Ext.Unsubscribe(7, 'nobody') Ext.Subscribe(7, 'new', {}, hear)");
  EXPECT_EQ(events->Count(7), 2);
}

TEST_F(EventExtTest, KeysAreFreeAgainWithANewEventComponent) {
  app.Lua().DoString("Ext.Subscribe(7, 'me', {}, hear)");
  DestroyImmediate(events);
  events = Add<Framework::EventComponent>();
  EXPECT_EQ(app.LuaError("Ext.Subscribe(7, 'me', {}, hear) Ext.Fire(nil, 7, 0, true) assert(#heard == 1)"), "no error");
}

TEST_F(EventExtTest, NamesComeFromTheScripts) {
  const Framework::EventHandler handler = [](const auto&...) {};
  EventExt::Subscribe("Ready", handler);
  // Without the Lua component the name cannot be resolved, and the subscription is silently
  // skipped.
  EXPECT_EQ(events->Count(7), 0);

  Add<Framework::ResourceComponent>();
  Add<Engine::LuaComponent>()->Init({});
  GameMain::InitBuiltinComponents();
  for (const char* name : {"Ready", "Unknown"}) EventExt::Subscribe(name, handler);
  EXPECT_EQ(events->Count(7), 1);
  // An unknown name must not end up as a subscription to event 0.
  EXPECT_EQ(events->Count(0), 0);
  EventExt::Unsubscribe("Ready", handler);
  // The handler is already removed; this variant accepts that, while the plain one throws.
  EventExt::SafeUnsubscribe("Ready", handler);
  EXPECT_THROW(EventExt::Unsubscribe("Ready", handler), Error);
}

}  // namespace
}  // namespace GamePlay

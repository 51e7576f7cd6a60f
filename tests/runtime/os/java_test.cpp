/*
 * Tests calls from C++ into a Java virtual machine and messages coming back from it. `JavaHost`
 * plays the Java side: it sets answers and failures, records the calls it gets and sends messages.
 * The fixture fetches the manager object through a static call, and the tests call its methods by
 * name, with the signature following from the C++ argument and return types.
 */
#include "runtime/os/java.h"

#include <gmock/gmock.h>

#include "runtime/core/error.h"
#include "runtime/core/threads.h"
#include "runtime/os/app_settings.h"
#include "tests/support/java_host.h"

namespace Runtime {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

auto Fails(const char* piece) { return testing::ThrowsMessage<Error>(HasSubstr(piece)); }

class JavaTest : public testing::Test {
 protected:
  // Must stay ahead of `manager`, whose initializer uses it; in reverse, the reference is released
  // before the host goes.
  Testing::JavaHost host;
  Java::Reference manager = host.Class().CallStatic<Java::Reference>("getInstance");
};

// Uses no fixture, because a `JavaHost` would supply the very machine that has to be absent.
TEST(JavaAbsentTest, AMissingVirtualMachineIsAnError) {
  AppSettings::Override("java.library", "/nowhere/libjvm.so");
  EXPECT_THAT(Java::Start, Fails("No Java virtual machine: Cannot open /nowhere/libjvm.so"));
  EXPECT_FALSE(Java::IsRunning());
  EXPECT_THAT([] { Java::Reference::OfClass("java.lang.String"); }, Fails("not running"));
}

TEST_F(JavaTest, TextCrossesWholeInBothDirections) {
  // The suffix keeps the zero inside the string. There are five code points, but Java stores the
  // last as two units, so counting units would give 6.
  const std::string text = "a\0物語😀"s;
  EXPECT_EQ(manager.CallStatic<int32_t>("countCodePoints", {text}), 5);
  EXPECT_EQ(manager.Call<Java::Text>("getClipboardText"), std::nullopt);
  host.Answer("getClipboardText", text);
  EXPECT_EQ(manager.Call<Java::Text>("getClipboardText"), text);
  // The byte 0xff never occurs in valid UTF-8, so it arrives as the replacement character, and the
  // text before it survives.
  host.Answer("getClipboardText", "bad \xff");
  EXPECT_EQ(manager.Call<Java::Text>("getClipboardText"), "bad \uFFFD");
}

TEST_F(JavaTest, FailuresAreThrownAndLeaveNothingPendingOrHeld) {
  host.Fail("login");
  EXPECT_THAT([&] { manager.Call("login", {"first"}); }, Fails("IllegalStateException: out of order"));
  // The method exists, but not for an integer. The next line fails the same way over its return
  // type.
  EXPECT_THAT([&] { manager.Call("login", {1}); }, Fails("NoSuchMethodError"));
  EXPECT_THAT([&] { manager.Call<int32_t>("isLoggedIn"); }, Fails("NoSuchMethodError"));
  EXPECT_THAT([&] { host.Class().Call("logout", {""}); }, Fails("called on null"));
  EXPECT_THAT([] { Java::Reference::OfClass("no.Such"); }, Fails("NoClassDefFoundError"));

  // An exception left pending by one of the failures above would upset this call. The login that
  // threw was still recorded, while the calls without a matching method were not.
  manager.Call("logout", {"second"});
  EXPECT_THAT(host.TakeCalls(), ElementsAre("login[first]", "logout[second]"));
  EXPECT_EQ(manager.CallStatic<int32_t>("countHeldTexts"), 0);
}

TEST_F(JavaTest, AMessageFromAnotherThreadArrivesOnTheMainOne) {
  std::vector<std::string> heard;
  Java::OnMessage().Add([&](const std::string& object, const std::string& method, const std::string& text) {
    EXPECT_TRUE(MainThread::IsCurrent());
    heard = {object, method, text};
  });
  host.Send("Lantern", "Light", "😀");
  // The message waits until the main thread runs its posted work, so nothing may be heard yet.
  EXPECT_TRUE(heard.empty());
  MainThread::RunPosted();
  EXPECT_THAT(heard, ElementsAre("Lantern", "Light", "😀"));
}

}  // namespace
}  // namespace Runtime

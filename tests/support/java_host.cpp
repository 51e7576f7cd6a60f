/*
 * Starts a Java virtual machine in the test process and talks to the static methods of its
 * GameManager class, which scripts answers and failures, hands over the recorded calls and sends
 * messages from another thread.
 */
#include "tests/support/java_host.h"

#include "runtime/core/text.h"
#include "runtime/os/app_settings.h"

namespace Testing {

using namespace Runtime;

JavaHost::JavaHost() {
  // The settings go in before Java::Start, which needs them to find and set up the machine, and
  // the class can be looked up only once it runs.
  AppSettings::Override("platform", "android");
  AppSettings::Override("java.library", ZUVI_JDK_DIR "/lib/server/libjvm.so");
  AppSettings::Override("java.classPath", ZUVI_BINARY_DIR "/tests/java");
  AppSettings::Override("java.options", "-Xcheck:jni,-Xint,-Xmx32m,-XX:+UseSerialGC,-XX:-UsePerfData");
  Java::Start();
  m_Class = Java::Reference::OfClass("com.corvanmills.zuvihaven.GameManager");
}

void JavaHost::Answer(const std::string& method, const std::string& answer) const {
  m_Class.CallStatic("answer", {method, answer});
}

void JavaHost::Fail(const std::string& method) const { m_Class.CallStatic("fail", {method}); }

std::vector<std::string> JavaHost::TakeCalls() const {
  auto calls = Split(m_Class.CallStatic<Java::Text>("takeCalls").value(), '\x1e');
  // A separator follows each call, so the split leaves an empty last piece, which is dropped here.
  calls.pop_back();
  return calls;
}

std::vector<std::string> JavaHost::TakeTracked() const {
  constexpr std::string_view kTrack = "onTrackEvent[";
  std::vector<std::string> tracked;
  for (const std::string& call : TakeCalls()) {
    // "onTrackEvent[MC, key, record]"
    if (!call.starts_with(kTrack)) continue;
    // For "onTrackEvent[MC, key, record]" this is "MC, key, record", with commas at 2 and 7, which
    // gives "key record". A record may hold ", " itself, but a key may not.
    const std::string inner = call.substr(kTrack.size(), call.size() - kTrack.size() - 1);
    const size_t first = inner.find(", ");
    const size_t second = inner.find(", ", first + 2);
    tracked.push_back(inner.substr(first + 2, second - first - 2) + " " + inner.substr(second + 2));
  }
  return tracked;
}

void JavaHost::Send(const std::string& objectName, const std::string& methodName, const std::string& text) const {
  m_Class.CallStatic("sendFromAnotherThread", {objectName, methodName, text});
}

}  // namespace Testing

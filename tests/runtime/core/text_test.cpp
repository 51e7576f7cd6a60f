#include "runtime/core/text.h"

#include <gmock/gmock.h>

#include "runtime/core/error.h"
#include "runtime/core/json.h"
#include "runtime/core/numbers.h"
#include "runtime/os/app_settings.h"

namespace Runtime {
namespace {

TEST(CoreTextTest, CountsUtf16UnitsAndToleratesBadInput) {
  EXPECT_EQ(Utf16Length("a語😀"), 4u);
  EXPECT_EQ(FromUtf16(ToUtf16("a語😀")), "a語😀");
  EXPECT_EQ(FromUtf16(ToUtf16("a\xE8\xAA")), "a\uFFFD");
  EXPECT_EQ(FromUtf16(ToUtf16("😀").substr(0, 1)), "\uFFFD");
  EXPECT_EQ(Trim("\u3000 a b\n"), "a b");
}

TEST(NumbersTest, ConversionsAreDefinedAtTheEdges) {
  EXPECT_EQ(RoundToInt(2.5f), 2);
  EXPECT_EQ(ToInteger(3e9f), INT32_MAX);
  EXPECT_EQ(ToInteger(NAN), 0);
  EXPECT_EQ(Parse<int>(" +12 "), 12);
  for (const char* text : {"", "2.5", "+-1", "3000000000"}) EXPECT_FALSE(Parse<int>(text)) << text;
}

TEST(AppSettingsTest, OverridesWinAndABadValueNamesItsPlace) {
  AppSettings::Load(JsonNode::Parse(R"({"hosts": {"port": 1, "name": 2}})", "app.json"));
  EXPECT_EQ(AppSettings::Int("hosts.port"), 1);
  AppSettings::Override("hosts.port", "many");
  EXPECT_THAT([] { AppSettings::Int("hosts.port"); }, testing::ThrowsMessage<Error>(testing::HasSubstr("hosts.port")));
  EXPECT_THAT([] { AppSettings::Text("hosts.name"); },
              testing::ThrowsMessage<Error>("app.json: /hosts/name: expected text, found a number"));
  EXPECT_THROW(JsonNode::Parse(std::string(100'000, '['), "deep.json"), Error);
}

}  // namespace
}  // namespace Runtime

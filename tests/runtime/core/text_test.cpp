/*
 * Pins down what text, number and settings helpers do with input at the edge of what they accept.
 * The text and number cases are plain calls, while the settings cases first load a small JSON
 * document into state that the static AppSettings calls share. Overrides are then laid over that
 * document, so each Load or Override has to come before the reads it should affect.
 */
#include "runtime/core/text.h"

#include <gmock/gmock.h>

#include "runtime/core/error.h"
#include "runtime/core/json.h"
#include "runtime/core/numbers.h"
#include "runtime/os/app_settings.h"

namespace Runtime {
namespace {

TEST(CoreTextTest, CountsUtf16UnitsAndToleratesBadInput) {
  // One unit each for the letter and the ideograph, two for the emoji's surrogate pair: 1 + 1 + 2
  // = 4.
  EXPECT_EQ(Utf16Length("a語😀"), 4u);
  EXPECT_EQ(FromUtf16(ToUtf16("a語😀")), "a語😀");
  // The two bytes begin a three-byte sequence, and the whole stump becomes one replacement
  // character, not one per byte.
  EXPECT_EQ(FromUtf16(ToUtf16("a\xE8\xAA")), "a\uFFFD");
  EXPECT_EQ(FromUtf16(ToUtf16("😀").substr(0, 1)), "\uFFFD");
}

TEST(CoreTextTest, TrimTakesUnicodeWhiteSpaceOffBothEnds) {
  // Broken sequences stay as they are: E2 80 also begins U+2028, yet alone it is no white space.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\u3000 a b\n", "a b"},     {"a b \u2028\t\u00A0", "a b"}, {" \t\r\n", ""},      {"語 ", "語"},
      {"a\xE8\xAA ", "a\xE8\xAA"}, {"\xE2\x80", "\xE2\x80"},      {"\u3000\u3000", ""}, {"", ""},
      {"\x1F a", "\x1F a"},
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(Trim(text), trimmed) << text;
}

TEST(NumbersTest, ConversionsAreDefinedAtTheEdges) {
  // A tie goes to the even neighbour, so 2.5 gives 2.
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

TEST(AppSettingsTest, AnAmountOfMemoryIsBytesOrBinaryUnits) {
  AppSettings::Load(JsonNode::Parse(R"({"plain": 4096, "named": "64MiB", "bad": "64MB"})", "app.json"));
  EXPECT_EQ(AppSettings::ByteCount("plain"), 4096u);
  EXPECT_EQ(AppSettings::ByteCount("named"), uint64_t{64} << 20);
  EXPECT_EQ(AppSettings::ByteCount("absent", 7), 7u);
  for (const auto& [text, bytes] :
       {std::pair("0", 0ull), std::pair("3KiB", 3ull << 10), std::pair("1GiB", 1ull << 30)}) {
    AppSettings::Override("given", text);
    EXPECT_EQ(AppSettings::ByteCount("given"), bytes) << text;
  }
  // The last amount is about 1.07e20 bytes, past the 64-bit maximum of about 1.8e19, and must fail
  // instead of wrapping.
  for (const char* text : {"64MB", "-1", "1MiBKiB", "99999999999GiB"}) {
    AppSettings::Override("given", text);
    EXPECT_THROW(AppSettings::ByteCount("given"), Error) << text;
  }
  EXPECT_THAT([] { AppSettings::ByteCount("bad"); }, testing::ThrowsMessage<Error>(testing::HasSubstr("bad")));
}

}  // namespace
}  // namespace Runtime

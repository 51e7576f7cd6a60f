#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/fixture.h"
#include "tests/support/test_app.h"

namespace Testing {
namespace {

// Of the stories, the map, the battle and the media and list widgets, whose classes come with their own parts: one a
// line, so that each goes in a change of its own.
constexpr char kLater[] = R"(
GamePlay.LuaUIForm
GamePlay.MaskManager
)";

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(ExportsTest, ScriptsReachEveryExportedClass) {
  TestApp app;
  // The form and mask managers' classes went with the rest of the forms, and are checked there above.
  EXPECT_EQ(Words(app.Lua().DoString(Fixture("client/scripting/fixtures/export_walk.lua"))[0].ToString()),
            Words(kLater));
}

}  // namespace
}  // namespace Testing

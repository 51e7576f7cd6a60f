#include <gmock/gmock.h>

#include <cstdlib>
#include <regex>
#include <set>

#include "runtime/os/files.h"
#include "tests/support/fixture.h"
#include "tests/support/test_app.h"

namespace Testing {
namespace {

const Runtime::Path kSource(ZUVI_SOURCE_DIR);

// The references in docs/ are written from the descriptors; a change to a class that is not written out fails here.
TEST(ReferenceTest, TheWrittenReferencesAreUpToDate) {
  const std::string command =
      fmt::format("'{}/zuvi-reference' --check '{}'", ZUVI_BINARY_DIR, (kSource / "docs").string());
  EXPECT_EQ(std::system(command.c_str()), 0) << "run: build/check/zuvi-reference docs";
}

TEST(ReferenceTest, EveryClassThatScriptsReachIsInTheScriptsReference) {
  const std::string reference = Runtime::ReadFile(kSource / "docs/lua-api.md");
  std::set<std::string> headings;
  const std::regex heading(R"(^## (\S+)$)", std::regex::multiline);
  for (std::sregex_iterator at(reference.begin(), reference.end(), heading), end; at != end; ++at) {
    headings.insert((*at)[1]);
  }

  // The lists of the export walk: check("Namespace", [[Name Other.Name ...]]).
  const std::string walk = Fixture("client/scripting/fixtures/export_walk.lua");
  const std::regex list(R"re(check\("(\w+)", (?:\[\[|")([^\]"]*)(?:\]\]|")\))re");
  TestApp app;
  int listed = 0;
  for (std::sregex_iterator at(walk.begin(), walk.end(), list), end; at != end; ++at) {
    std::istringstream names((*at)[2]);
    for (std::string name; names >> name;) {
      const std::string full = fmt::format("{}.{}", (*at)[1].str(), name);
      // What is still to come is not there yet for the walk either.
      if (app.Lua().DoString(fmt::format("return Host.{} ~= nil", full))[0] != Runtime::Value(true)) continue;
      // A namespace, such as GameEnums, is there through its classes.
      const auto next = headings.lower_bound(full);
      EXPECT_TRUE(next != headings.end() && (*next == full || next->starts_with(full + "."))) << full;
      ++listed;
    }
  }
  EXPECT_GT(listed, 150);
}

}  // namespace
}  // namespace Testing

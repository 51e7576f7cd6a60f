#include <gmock/gmock.h>

#include <cstdlib>

#include "runtime/core/text.h"
#include "runtime/os/files.h"
#include "tests/support/temp_folder.h"

namespace Testing {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;
using testing::StartsWith;

// What the client answers to a command line: its status, and what it wrote to each stream.
struct Answer {
  int status;
  std::string out;
  std::vector<std::string> errors;
};

Answer RunClient(const std::string& arguments) {
  const TempFolder folder;
  const std::string command = fmt::format("'{}/zuvi' {} >'{}' 2>'{}'", ZUVI_BINARY_DIR, arguments,
                                          (folder / "out").string(), (folder / "err").string());
  const int status = std::system(command.c_str());
  std::vector<std::string> errors;
  for (const std::string& line : Runtime::Split(Runtime::ReadFile(folder / "err"), '\n')) {
    if (!line.empty()) errors.push_back(line);
  }
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Runtime::ReadFile(folder / "out"), errors};
}

TEST(CommandLineTest, TheVersionNeedsNoApplication) {
  const Answer answer = RunClient("--version");
  EXPECT_EQ(answer.status, 0);
  EXPECT_THAT(answer.out, MatchesRegex(R"(zuvi [0-9]+\.[0-9]+\.[0-9]+ \(\w+ build\)\s*)"));
}

// As command-line tools do: one line that says what is wrong, and the status 2.
TEST(CommandLineTest, AUsageErrorIsOneLineWithStatusTwo) {
  for (const char* arguments : {"", "--app a --bogus", "--app a --mode fast", "--app a --set volume",
                                "--app a --set =1", "--app a --frames x", "--app a --frames -1", "--app a --step 0"}) {
    SCOPED_TRACE(arguments);
    const Answer answer = RunClient(arguments);
    EXPECT_EQ(answer.status, 2);
    EXPECT_THAT(answer.errors, ElementsAre(StartsWith("zuvi: ")));
    EXPECT_EQ(answer.out, "");
  }
}

// An application that cannot start is not a usage error.
TEST(CommandLineTest, AnApplicationThatCannotStartSaysWhyWithStatusOne) {
  const TempFolder data;
  const Answer answer = RunClient(fmt::format("--app '{}' --data '{}' --headless --frames 1",
                                              (data / "absent.zip").string(), (data / "data").string()));
  EXPECT_EQ(answer.status, 1);
  EXPECT_THAT(answer.errors, ElementsAre(StartsWith("zuvi: ")));
}

}  // namespace
}  // namespace Testing

#include "tools/pack/content_check.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "runtime/os/files.h"
#include "tests/support/test_app.h"

namespace Testing {
namespace {

using testing::AllOf;
using testing::HasSubstr;

const Runtime::Path kSample = Runtime::Path(ZUVI_SOURCE_DIR) / "content";

// The packer loads what it packs as the client does, and refuses content that the client would fail on.
class ContentCheckTest : public testing::Test {
 protected:
  ContentCheckTest() { std::filesystem::copy(kSample, content.Path(), std::filesystem::copy_options::recursive); }

  // The message of the check's error, after `file` of the copy has `from` replaced by `to`.
  std::string FaultAfter(const std::string& file, std::string_view from, std::string_view to) {
    const Runtime::Path path = content / file;
    const std::string text = Runtime::ReadFile(path);
    EXPECT_TRUE(Runtime::Contains(text, from)) << file;
    content.Write(file, Runtime::ReplaceAll(text, from, to));
    try {
      Pack::CheckContent(content.Path());
      return "no error";
    } catch (const std::exception& error) {
      return error.what();
    }
  }

  TempFolder content;
  TestApp app{{.app = kSample}};
};

TEST_F(ContentCheckTest, TheSampleLoadsWhole) { EXPECT_NO_THROW(Pack::CheckContent(kSample)); }

TEST_F(ContentCheckTest, AnUnknownFieldIsNamedWithItsPlaceAndTheNearestField) {
  EXPECT_THAT(FaultAfter("Assets/Main/Prefab/UI/Main/main_page.prefab", "\"m_TextAsset\"", "\"m_TextAset\""),
              AllOf(HasSubstr("Assets/Main/Prefab/UI/Main/main_page.prefab"), HasSubstr("/components/0/m_TextAset"),
                    HasSubstr("did you mean `m_TextAsset`?")));
}

TEST_F(ContentCheckTest, AScriptThatDoesNotCompileIsNamedWithItsLine) {
  EXPECT_THAT(FaultAfter("Assets/Main/Lua/UI/UIMainPage.lua.txt", "local Form = require", "local Form = = require"),
              HasSubstr("Assets/Main/Lua/UI/UIMainPage.lua.txt:3: unexpected symbol near '='"));
}

TEST_F(ContentCheckTest, AMissingReferenceIsNamed) {
  EXPECT_THAT(
      FaultAfter("Assets/Main/Prefab/UI/Main/main_page.prefab", "Lua/UI/UIMainPage.lua.txt", "Lua/UI/Absent.lua.txt"),
      AllOf(HasSubstr("Assets/Main/Prefab/UI/Main/main_page.prefab"), HasSubstr("Assets/Main/Lua/UI/Absent.lua.txt")));
}

// As bin/run packs: the tool refuses the content with the first fault on one line and a failing status, and leaves
// neither a package nor a server folder that a client could start from.
TEST_F(ContentCheckTest, ThePackerRefusesBrokenContentAndWritesNothing) {
  const Runtime::Path page = content / "Assets/Main/Prefab/UI/Main/main_page.prefab";
  content.Write("Assets/Main/Prefab/UI/Main/main_page.prefab",
                Runtime::ReplaceAll(Runtime::ReadFile(page), "\"m_TextAsset\"", "\"m_TextAset\""));
  const TempFolder out;
  const std::string command = fmt::format("'{}/zuvi-pack' '{}' --package '{}' --server '{}' >/dev/null 2>'{}'",
                                          ZUVI_BINARY_DIR, content.Path().string(), (out / "app.zip").string(),
                                          (out / "server").string(), (out / "err").string());
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_THAT(Runtime::ReadFile(out / "err"),
              testing::MatchesRegex("zuvi-pack: Assets/Main/Prefab/UI/Main/main_page.prefab: /components/0/m_TextAset: "
                                    ".*did you mean `m_TextAsset`\\?\n"));
  EXPECT_FALSE(exists(out / "app.zip") || exists(out / "server"));
}

}  // namespace
}  // namespace Testing

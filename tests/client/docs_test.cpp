#include <gmock/gmock.h>
#include <pugixml.hpp>

#include <regex>

#include "client/ui/framework/widgets/ui_button.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "runtime/core/json.h"
#include "runtime/os/files.h"
#include "runtime/scene/transform.h"
#include "tests/client/ui/framework/forms_fixture.h"

namespace Testing {
namespace {

using namespace Runtime;

const Path kSource(ZUVI_SOURCE_DIR);

struct Block {
  std::string page, language, code;
};

// The fenced blocks of README.md and every page under docs/.
std::vector<Block> Blocks() {
  std::vector<Path> pages{kSource / "README.md"};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / "docs")) {
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  }
  std::vector<Block> blocks;
  const std::regex fence(R"(```(\w*)\n([\s\S]*?)```)");
  for (const Path& page : pages) {
    const std::string text = ReadFile(page);
    for (std::sregex_iterator at(text.begin(), text.end(), fence), end; at != end; ++at) {
      blocks.push_back({std::filesystem::relative(page, kSource).string(), (*at)[1], (*at)[2]});
    }
  }
  return blocks;
}

// Each block is read by what reads its language: JSON and XML parse, Lua compiles, and a shell line names a command
// of the project's own.
TEST(DocumentationTest, EveryCodeBlockReadsAsItsLanguage) {
  TestApp app;
  int read = 0;
  for (const Block& block : Blocks()) {
    SCOPED_TRACE(block.page + ":\n" + block.code);
    if (block.language == "json") {
      EXPECT_NO_THROW(JsonNode::Parse(block.code, block.page));
    } else if (block.language == "lua") {
      EXPECT_NO_THROW(app.Lua().Load(block.code, "@" + block.page));
    } else if (block.language == "xml") {
      pugi::xml_document document;
      EXPECT_TRUE(document.load_string(block.code.c_str()));
    } else if (block.language == "sh") {
      std::istringstream lines(block.code);
      for (std::string line; std::getline(lines, line);) {
        const std::string command = line.substr(0, line.find(' '));
        EXPECT_TRUE(std::filesystem::exists(kSource / command)) << command;
      }
    } else {
      continue;
    }
    ++read;
  }
  EXPECT_GT(read, 30);
}

// The first form of the README: its template and script, as written there, open and answer a tap.
class ReadmeFormTest : public FormsTest {
 protected:
  ReadmeFormTest() : FormsTest(Assets()) {}

  static Assets Assets() {
    const std::vector<Block> blocks = Blocks();
    const auto first = [&](std::string_view language) {
      const auto found = std::ranges::find_if(
          blocks, [&](const Block& block) { return block.page == "README.md" && block.language == language; });
      return found == blocks.end() ? std::string() : found->code;
    };
    return {{"Prefab/UI/Main/hello.prefab", first("json")},
            {"Lua/UI/UIHello.lua.txt", first("lua")},
            {"Lua/UI/Form.lua.txt", ReadFile(kSource / "content/Assets/Main/Lua/UI/Form.lua.txt")}};
  }
};

TEST_F(ReadmeFormTest, OpensAndAnswersATap) {
  const int id = OpenAndSettle("Main/hello");
  ASSERT_TRUE(ui->GetUIForm(id));
  const Handle<Transform> root = ui->GetUIForm(id)->GetTransform();
  const Handle<Transform> list = root->Find("List");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetChild(0)->GetGameObject()->GetComponent<Engine::UIText>()->GetText(), "Hello");

  const auto button = root->Find("m_btnMore")->GetGameObject()->GetComponent<Engine::UIButton>();
  button->OnClicked(button);
  host.app.Step();
  ASSERT_EQ(list->ChildCount(), 2);
  EXPECT_EQ(list->GetChild(1)->GetGameObject()->GetComponent<Engine::UIText>()->GetText(), "Hello again");
}

}  // namespace
}  // namespace Testing

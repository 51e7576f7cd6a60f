#include <gmock/gmock.h>
#include <pugixml.hpp>

#include <sstream>

#include "client/ui/framework/widgets/ui_button.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "runtime/core/json.h"
#include "runtime/core/text.h"
#include "runtime/os/files.h"
#include "runtime/scene/transform.h"
#include "tests/client/ui/framework/forms_fixture.h"

namespace Testing {
namespace {

using namespace Runtime;

const Path kSource(ZUVI_SOURCE_DIR);

// A fenced block, and the file that its fence may name after the language: "```json aoi.puppet".
struct Block {
  std::string page, language, file, code;
};

// The fenced blocks of README.md and every page under docs/.
std::vector<Block> Blocks() {
  std::vector<Path> pages{kSource / "README.md"};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / "docs")) {
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  }
  std::vector<Block> blocks;
  for (const Path& page : pages) {
    std::istringstream lines(ReadFile(page));
    std::optional<Block> open;
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with("```")) {
        if (open) open->code += line + "\n";
      } else if (open) {
        blocks.push_back(*std::exchange(open, std::nullopt));
      } else {
        const std::string info = line.substr(3);
        const size_t blank = std::min(info.find(' '), info.size());
        open = Block{std::filesystem::relative(page, kSource).string(), info.substr(0, blank),
                     std::string(Trim(info.substr(blank))), ""};
      }
    }
  }
  return blocks;
}

// A template as a block shows it: whole, as the list of one object's components, or as one component.
std::optional<std::string> AsTemplate(const Block& block) {
  const JsonNode node = JsonNode::Parse(block.code, block.page);
  const auto isComponent = [](const JsonNode& element) { return element.IsObject() && element.Find("type"); };
  if (node.IsArray() && std::ranges::all_of(node.Elements(), isComponent)) {
    return fmt::format(R"({{"name": "Shown", "components": {}}})", block.code);
  }
  if (isComponent(node)) return fmt::format(R"({{"name": "Shown", "components": [{}]}})", block.code);
  if (node.IsObject() && (node.Find("components") || node.Find("children"))) return block.code;
  return std::nullopt;
}

// A block of JSON is loaded against the sample as what it shows: the file that its fence names, or a template. The
// formats that the client reads with parsers of their own are parsed.
void LoadJson(TestApp& app, const Block& block) {
  if (!block.file.empty()) {
    for (const Handle<Object>& object : app.Decode("Assets/Main/Shown/" + block.file, block.code)) {
      DestroyImmediate(object);
    }
  } else if (const auto tree = AsTemplate(block)) {
    DestroyImmediate(app.Spawn(*tree));
  }
}

// Each block is read by what reads its language, against the sample: JSON loads as what it shows, XML parses, Lua
// runs, or compiles as the file that its fence names, and a shell line names a command of the project's own. The
// README's first form is opened by the test below.
TEST(DocumentationTest, EveryCodeBlockLoadsAsWhatItShows) {
  TestApp app({.app = kSource / "content", .settings = {{"mode", "editor"}}});
  int read = 0;
  for (const Block& block : Blocks()) {
    SCOPED_TRACE(block.page + ":\n" + block.code);
    if (block.page == "README.md" && block.language != "sh") continue;
    if (block.language == "json") {
      EXPECT_NO_THROW(LoadJson(app, block));
    } else if (block.language == "lua" && block.file.empty()) {
      EXPECT_EQ(app.LuaError(block.code), "no error");
    } else if (block.language == "lua") {
      EXPECT_NO_THROW(app.Lua().Load(block.code, "@" + block.file));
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
  EXPECT_THAT(app.TakeErrors(), testing::IsEmpty());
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

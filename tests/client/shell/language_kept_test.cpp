#include "tests/client/shell/sample_game_fixture.h"

namespace Testing {
namespace {

// A language chosen on the main screen: the buttons that choose it, its name in the client's context, and the main
// screen's first button in it.
struct Choice {
  const char* name;
  std::vector<std::string> taps;
  std::string echo;
};

void PrintTo(const Choice& choice, std::ostream* stream) { *stream << choice.name; }

const Choice kChoices[] = {
    {"English", {"m_btnEn"}, "Talk to the server"},
    {"ChineseSimplified", {"m_btnZh"}, "和服务器对话"},
    // Which the launch's own language setting cannot hold, as it knows English and Simplified Chinese alone.
    {"Japanese", {"m_btnEn", "m_btnJa"}, "サーバーに話しかける"},
};

class LanguageKeptTest : public SampleGameTest, public testing::WithParamInterface<Choice> {
 protected:
  // The next start, in a process of its own as a player's is: the language lives on only in what this one stored.
  void StartAgain() {
    app->Quit();
    std::string command = fmt::format(
        "'{}/zuvi' --app '{}' --data '{}' --headless --set autoplay=true "
        "--set autoplay.taps=m_goLoginButton --set autoplay.timeout=180",
        ZUVI_BINARY_DIR, (folder / "app.zip").string(), (folder / "data").string());
    for (const auto& [key, value] : settings) command += fmt::format(" --set '{}={}'", key, value);
    const Runtime::Path log = folder / "run.log";
    ASSERT_EQ(std::system(fmt::format("{} >'{}' 2>&1", command, log.string()).c_str()), 0) << Runtime::ReadFile(log);
  }
};

TEST_P(LanguageKeptTest, TheLanguageChosenLastIsTheOneOfTheNextStart) {
  ToMainScreen();
  for (const std::string& tap : GetParam().taps) {
    const std::string before = TextOf("m_btnEcho");
    TapWhenShown(tap);
    app->StepUntil([&] { return TextOf("m_btnEcho") != before; });
  }
  EXPECT_EQ(TextOf("m_btnEcho"), GetParam().echo);

  const size_t seen = server.GetGateway().Requests().size();
  StartAgain();
  // Every request tells the server the language that the client shows.
  const auto requests = server.GetGateway().Requests();
  ASSERT_GT(requests.size(), seen);
  const auto login = std::find_if(requests.begin() + static_cast<std::ptrdiff_t>(seen), requests.end(),
                                  [](const auto& request) { return request.action.ends_with("/login"); });
  ASSERT_NE(login, requests.end());
  EXPECT_THAT(login->userData, testing::StartsWith(fmt::format("Language: {},", GetParam().name)));
  EXPECT_THAT(app->TakeErrors(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Choices, LanguageKeptTest, testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Testing

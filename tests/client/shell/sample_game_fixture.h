#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/maths/vector.h"
#include "tests/client/shell/start_up_road_fixture.h"

namespace Testing {

// The sample game as it ships, all of content/ packed, played from an empty data folder against the local back-end
// with the taps of a player.
class SampleGameTest : public StartUpRoadTest {
 protected:
  static constexpr char kMainPage[] = "main_page(Clone)";
  static constexpr char kLoginButton[] = "m_goLoginButton";
  static constexpr char kDialog[] = "dialog_message(Clone)";

  SampleGameTest();

  // From the first start through the download's confirmation.
  void ToLoginPrompt();
  // And through the login prompt.
  void ToMainScreen();

  static bool Shows(std::string_view path);
  // Where a tap reaches it, as it does once a player sees it: a form may lie under another for a frame as it opens.
  static bool OnTop(std::string_view path);
  void TapWhenShown(std::string_view path);
  static Runtime::Vector2 MiddleOf(std::string_view path);
  static std::string TextOf(std::string_view path);
  // The message dialog of the scripts: its title, text and the labels of the buttons that show.
  static std::vector<std::string> DialogTexts();
};

}  // namespace Testing

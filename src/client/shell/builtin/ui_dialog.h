#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/core/callback.h"

namespace GamePlay {

// Opens the generic message dialog, the form "Common/dialog_message", through the UI manager. The form's script shows
// the options, calls their action with the number of the pressed button, and closes itself; nothing here keeps state.
class UIDialog {
 public:
  enum class DialogType { Single = 1, LeftRight = 2 };
  enum class ButtonIndex { Middle = 1, Left = 2, Right = 3 };

  // The user data of the form. A text that an overload does not set stays nil for the script.
  struct DialogOptions {
    int Type = 0;
    std::optional<std::string> Title;
    std::optional<std::string> Content;
    std::optional<std::string> LeftText;
    std::optional<std::string> RightText;
    std::optional<std::string> CenterText;
    Runtime::Callback<void(int)> OnAction;  // given a ButtonIndex
    bool Closable = false;
  };

  static constexpr char DialogForm[] = "Common/dialog_message";

  static void Show(std::shared_ptr<DialogOptions> options, const std::string& group = "System");
  // For the host, which may have to close the dialog itself: the same, answering the form's serial id.
  static int Open(std::shared_ptr<DialogOptions> options, const std::string& group = "System");
  static void Show(std::string title, std::string content, std::string left, std::string right,
                   Runtime::Callback<void(int)> action, bool closable = false, const std::string& group = "System");
  static void Show(std::string title, std::string content, std::string buttonText, Runtime::Callback<void(int)> action,
                   bool closable = false, const std::string& group = "System");
  static void Show(std::string content, std::string buttonText, Runtime::Callback<void(int)> action,
                   bool closable = false, const std::string& group = "System");
};

}  // namespace GamePlay

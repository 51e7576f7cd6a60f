/*
 * Packs the texts, the action and the closing rule of a message dialog into one DialogOptions and
 * opens the form with it. The Show overloads that take texts build the options for two buttons or
 * for one and pass them to the Show that takes options, which goes through Open, the one place
 * that calls the UI manager. The last part registers the options and the Show overloads for
 * scripts, with the same defaults as in C++.
 */
#include "client/shell/builtin/ui_dialog.h"

#include "client/foundation/utils/paths.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
using Action = Callback<void(int)>;

void UIDialog::Show(std::shared_ptr<DialogOptions> options, const std::string& group) {
  Open(std::move(options), group);
}

int UIDialog::Open(std::shared_ptr<DialogOptions> options, const std::string& group) {
  // The options travel as the form's user data, held by a shared pointer, so they need not outlive
  // the call on the caller's side.
  return ZuviUIManager::Instance()->OpenUIForm(Engine::Utils::GetUIAsset(DialogForm), group, Value(std::move(options)),
                                               false);
}

void UIDialog::Show(std::string title, std::string content, std::string left, std::string right, Action action,
                    bool closable, const std::string& group) {
  // Type tells the script which layout to show, as a plain number: 2 here, for left and right.
  // CenterText is not set.
  Show(std::make_shared<DialogOptions>(DialogOptions{.Type = static_cast<int>(DialogType::LeftRight),
                                                     .Title = std::move(title),
                                                     .Content = std::move(content),
                                                     .LeftText = std::move(left),
                                                     .RightText = std::move(right),
                                                     .OnAction = std::move(action),
                                                     .Closable = closable}),
       group);
}

void UIDialog::Show(std::string title, std::string content, std::string buttonText, Action action, bool closable,
                    const std::string& group) {
  // Type is 1, for a single button, so only CenterText is set and the left and right texts stay
  // empty optionals.
  Show(std::make_shared<DialogOptions>(DialogOptions{.Type = static_cast<int>(DialogType::Single),
                                                     .Title = std::move(title),
                                                     .Content = std::move(content),
                                                     .CenterText = std::move(buttonText),
                                                     .OnAction = std::move(action),
                                                     .Closable = closable}),
       group);
}

void UIDialog::Show(std::string content, std::string buttonText, Action action, bool closable,
                    const std::string& group) {
  // The title is set to an empty string, so the script gets "" and not nil. The action in fourth
  // place selects the single-button overload with a title, not the one with two buttons.
  Show("", std::move(content), std::move(buttonText), std::move(action), closable, group);
}

// Registered by name; their numbers come from the enums in the header, which start at 1, so the
// Type of fresh options, 0, matches no DialogType.
REFLECT_ENUM(UIDialog::DialogType, Single, LeftRight)
REFLECT_ENUM(UIDialog::ButtonIndex, Middle, Left, Right)

REFLECT(UIDialog::DialogOptions, type) {
  using Options = UIDialog::DialogOptions;
  type.Constructor<>();
  type.Field("Type", &Options::Type);
  type.Field("Title", &Options::Title);
  type.Field("Content", &Options::Content);
  type.Field("LeftText", &Options::LeftText);
  type.Field("RightText", &Options::RightText);
  type.Field("CenterText", &Options::CenterText);
  type.Field("OnAction", &Options::OnAction);
  type.Field("Closable", &Options::Closable);
}

REFLECT(UIDialog, type) {
  using Options = std::shared_ptr<UIDialog::DialogOptions>;
  using Text = std::string;
  using Group = const std::string&;
  // The name Show alone is ambiguous, so the picker selects each overload by its parameter types.
  // A function pointer carries no default arguments, which is why they are repeated here; a change
  // to those in the header has to be made here as well.
  type.Static("Show", OverloadPicker<Options, Group>()(&UIDialog::Show), Defaults(Text("System")));
  type.Static("Show", OverloadPicker<Text, Text, Text, Text, Action, bool, Group>()(&UIDialog::Show),
              Defaults(false, Text("System")));
  type.Static("Show", OverloadPicker<Text, Text, Text, Action, bool, Group>()(&UIDialog::Show),
              Defaults(false, Text("System")));
  // Besides the group, closable may be left out here, as in the two overloads before it; the
  // action may not.
  type.Static("Show", OverloadPicker<Text, Text, Action, bool, Group>()(&UIDialog::Show),
              Defaults(false, Text("System")));
}

}  // namespace GamePlay

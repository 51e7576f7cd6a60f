// The engine's own commands: printing and choosing, the flow of a script, variables, the stage and the UIs.
#include "framework/fablet/actors.h"
#include "framework/fablet/choices.h"
#include "framework/fablet/command.h"
#include "framework/fablet/print_text.h"
#include "framework/fablet/printers.h"
#include "framework/fablet/script.h"
#include "framework/fablet/script_player.h"
#include "framework/fablet/variables.h"
#include "runtime/core/text.h"

namespace Fablet {

using namespace Runtime;

// The text is nameless and required; the rest may be left out. An omitted string reads as empty,
// which Print takes as "none given", while an omitted wait counts as true.
PrintText::PrintText() {
  Declare(m_Text, "", true);
  Declare(m_Author, "author");
  Declare(m_Appearance, "appearance");
  Declare(m_Printer, "printer");
  Declare(m_Wait, "wait");
}

// The parameters are read here, before the coroutine starts, so expressions take the variables'
// values of this moment. Print gets them by value, because references could outlast what they
// refer to once it suspends.
Task<> PrintText::ExecuteAsync(AsyncToken token) {
  return Print(m_Text.Value(), m_Author.Value(), m_Appearance.Value(), m_Printer.Value(), m_Wait.ValueOr(true), token);
}

Task<> PrintText::Print(LocalizableText text, std::string author, std::string appearance, std::string printerName,
                        bool wait, AsyncToken token) {
  auto& printers = Engine::GetServiceOrErr<TextPrinterManager>();
  const auto printer = printerName.empty() ? printers.ActivePrinter() : printers.GetPrinter(printerName);
  if (!printer) throw Error("The story has no printer '{}'.", printerName.empty() ? "(default)" : printerName);
  // This also changes the printer for later lines: one that names no printer takes the active one,
  // so a printer named once carries on.
  printers.SetActivePrinter(printer);
  co_await text.LoadAsync(&printers);
  // The line may have been cancelled while its text loaded; without this check it would still
  // change the stage and be printed.
  token.ThrowIfCanceled();
  const auto characters = Engine::GetService<CharacterManager>();
  // The stage changes only when the line gives both an author and an appearance. An author already
  // standing keeps their x, a newcomer gets 0, and the fade of 0 makes the change immediate.
  if (characters && !author.empty() && !appearance.empty()) {
    const auto* standing = characters->StateOf(author);
    co_await characters->ShowActorAsync(author, appearance, standing ? standing->x : 0, 0, token);
  }
  const auto variables = Engine::GetService<CustomVariableManager>();
  // Variables are put in after loading, and the result is stored in the message, so the printer
  // and the backlog get the same finished text, with the values as they stood when the line
  // played.
  const std::string shown = variables ? variables->Substitute(text.ToString()) : text.ToString();
  const PrintedMessage message{characters && !author.empty() ? characters->DisplayNameOf(author) : author, shown};
  if (!printer->IsVisible()) printer->Show();
  printer->AddMessage(message);
  // The backlog gets the line before the reveal starts, so it holds the whole text even if the
  // reveal is cut short.
  if (const auto backlog = Engine::GetService<UIManager>()) {
    if (const auto log = backlog->GetUI<BacklogUI>()) log->AddMessage(message);
  }
  const auto player = Engine::GetService<ScriptPlayer>();
  const float speed = player ? player->PlaySpeed() : 1;
  // A higher play speed shortens the delay for each character: with the default 0.03 seconds and
  // speed 2, it is 0.015.
  co_await printer->RevealMessages(Engine::Config().revealDelay / speed, token);
  // A cancelled line must not go on to make the player wait for the reader.
  token.ThrowIfCanceled();
  if (wait && player) player->WaitForReader();
}

namespace {

// "Name" or "Name.Part", as actor and jump targets are written.
std::pair<std::string, std::string> SplitAtDot(const std::string& text) {
  // Only the first dot splits: "Ann.Happy" gives {"Ann", "Happy"}, "Ch2." gives {"Ch2", ""} and
  // "A.B.C" gives {"A", "B.C"}. Without a dot the whole text comes first, so for a jump target the
  // caller must test for the dot itself, or a plain label would pass for a script.
  const size_t dot = text.find('.');
  if (dot == text.npos) return {text, {}};
  return {text.substr(0, dot), text.substr(dot + 1)};
}

// Takes the first UI whose game object has exactly this name. It throws rather than return null,
// so ShowUI and HideUI use the result unchecked.
Handle<CustomUI> UIByName(std::string_view name) {
  for (const auto& ui : Engine::GetServiceOrErr<UIManager>().UIs()) {
    if (ui && ui->GetGameObject()->Name() == name) return ui;
  }
  throw Error("The story has no UI '{}'.", name);
}

// Offers a choice; the last of a row of them waits for the reader and goes where the picked one leads.
class Choose final : public Command {
 public:
  Choose() {
    Declare(m_Text, "", true);
    Declare(m_Goto, "goto");
  }

  Task<> ExecuteAsync(AsyncToken token) override {
    const auto ui = Engine::GetServiceOrErr<UIManager>().GetUI<ChoiceUI>();
    if (!ui) throw Error("The story has no choice UI.");
    const auto variables = Engine::GetService<CustomVariableManager>();
    const std::string text = variables ? variables->Substitute(m_Text.Value().ToString()) : m_Text.Value().ToString();
    ui->AddChoice({text, m_Goto.Value()});
    // Every choice is added above, but only the last of the row waits. With three in succession,
    // the first two complete at once and the third awaits the pick. Any other command between two
    // choices ends the row, so the first would then wait alone.
    if (const auto* next = NextCommand(); next && dynamic_cast<const Choose*>(next)) return Task<>::Completed();
    return Await(ui, token);
  }

 private:
  // Looks one place ahead in the script being played, by this command's own playlist index. Null
  // means no player, no script or the end of the playlist, and ExecuteAsync then treats this
  // choice as the last.
  const Command* NextCommand() const {
    const auto player = Engine::GetService<ScriptPlayer>();
    if (!player || !player->PlayedScript()) return nullptr;
    const auto& playlist = player->PlayedScript()->Playlist();
    const size_t next = GetPlace().playlistIndex + 1;
    return next < playlist.size() ? playlist[next].get() : nullptr;
  }

  static Task<> Await(Handle<ChoiceUI> ui, AsyncToken token) {
    // Skipping is turned off first, so that it does not carry on past a decision that is the
    // reader's.
    if (const auto player = Engine::GetService<ScriptPlayer>()) player->SetSkipEnabled(false);
    const ChoiceUI::Choice picked = co_await ui->WaitForChoice(token);
    // A choice without a goto has an empty label: there is no jump, and the script plays on from
    // the next command.
    if (picked.label.empty()) co_return;
    const auto [script, label] = SplitAtDot(picked.label);
    if (const auto player = Engine::GetService<ScriptPlayer>()) {
      // The unsplit label decides the form: "End" jumps within the current script, while "Ch2.End"
      // becomes JumpTo("End", "Ch2").
      picked.label.find('.') == std::string::npos ? player->JumpTo(picked.label) : player->JumpTo(label, script);
    }
  }

  LocalizableTextParameter m_Text;
  StringParameter m_Goto;
};

// "Label", "Script.Label" or "Script." (its start).
class Goto final : public Command {
 public:
  Goto() { Declare(m_Target, "", true); }

  Task<> ExecuteAsync(AsyncToken) override {
    const std::string target = m_Target.Value();
    auto& player = Engine::GetServiceOrErr<ScriptPlayer>();
    if (target.find('.') == target.npos) {
      player.JumpTo(target);
    } else {
      // The target names the script first, but JumpTo takes the label first. "Ch2." therefore
      // passes an empty label along with the script.
      auto [script, label] = SplitAtDot(target);
      player.JumpTo(std::move(label), std::move(script));
    }
    return Task<>::Completed();
  }

 private:
  StringParameter m_Target;
};

// Sets a story variable. Both parameters are read as text, and FromLiteral makes the value from
// it; an expression such as "{score}" is read first, so the variable gets what the other holds at
// that moment.
class SetVariable final : public Command {
 public:
  SetVariable() {
    Declare(m_Name, "", true);
    Declare(m_Value, "value", true);
  }

  Task<> ExecuteAsync(AsyncToken) override {
    Engine::GetServiceOrErr<CustomVariableManager>().SetVariableValue(
        m_Name.Value(), CustomVariableValue::FromLiteral(m_Value.Value()));
    return Task<>::Completed();
  }

 private:
  StringParameter m_Name;
  StringParameter m_Value;
};

// Seconds of story time, unless the reader skips.
class WaitCommand final : public Command {
 public:
  WaitCommand() { Declare(m_Seconds, "", true); }

  Task<> ExecuteAsync(AsyncToken token) override { return Pause(m_Seconds.Value(), token); }

 private:
  static Task<> Pause(float seconds, AsyncToken token) {
    // The end is fixed once, as a point in engine time: a wait of 2 begun at 10 ends at 12. Zero
    // or less is over at the first check.
    const float end = Engine::Time().Time() + seconds;
    co_await Wait::Until([end, token] {
      // The order matters: the engine's time is asked for only once the engine is known to be
      // running, so a wait that outlives the engine ends instead of reading its clock.
      return token.IsCompletionRequested() || !Engine::Initialized() || Engine::Time().Time() >= end;
    });
    // A request to complete merely ends the pause early, and the command finishes normally; a
    // cancellation throws.
    token.ThrowIfCanceled();
  }

  DecimalParameter m_Seconds;
};

// Ends playback here, until something resumes it.
class StopCommand final : public Command {
 public:
  Task<> ExecuteAsync(AsyncToken) override {
    Engine::GetServiceOrErr<ScriptPlayer>().Stop();
    return Task<>::Completed();
  }
};

// "Id" or "Id.Appearance"; `pos` from -0.5 (left) to 0.5 (right).
class ShowCharacter final : public Command {
 public:
  ShowCharacter() {
    Declare(m_Actor, "", true);
    Declare(m_Position, "pos");
    Declare(m_Fade, "fade");
    Declare(m_Wait, "wait");
  }

  Task<> ExecuteAsync(AsyncToken token) override {
    auto& characters = Engine::GetServiceOrErr<CharacterManager>();
    const auto [id, appearance] = SplitAtDot(m_Actor.Value());
    const auto* standing = characters.StateOf(id);
    // Without a position, a character on stage stays where it is, and a new one appears in the
    // middle, at 0.
    const float x = m_Position.ValueOr(standing ? standing->x : 0);
    // Naming the id alone asks for "Default", even for a character who stands there with another
    // appearance. With wait off, the next command starts while the fade still runs.
    return WaitOrForget(
        characters.ShowActorAsync(id, appearance.empty() ? "Default" : appearance, x, m_Fade.ValueOr(0.3f), token),
        m_Wait.ValueOr(true));
  }

 private:
  StringParameter m_Actor;
  DecimalParameter m_Position;
  DecimalParameter m_Fade;
  BooleanParameter m_Wait;
};

// The picture behind everything; "none" takes it away.
class ShowBackground final : public Command {
 public:
  // All pictures share this one actor id and are shown as its appearance, so a new picture takes
  // the place of the last, and "none" has a single actor to remove.
  static constexpr char kId[] = "Main";

  ShowBackground() {
    Declare(m_Picture, "", true);
    Declare(m_Fade, "fade");
    Declare(m_Wait, "wait");
  }

  Task<> ExecuteAsync(AsyncToken token) override {
    auto& backgrounds = Engine::GetServiceOrErr<BackgroundManager>();
    const std::string picture = m_Picture.Value();
    // "none" is matched in any case, so no picture can go by that name. The actor is removed at
    // once; fade and wait play no part here.
    if (EqualsIgnoreCase(picture, "none")) {
      backgrounds.RemoveActor(kId);
      return Task<>::Completed();
    }
    return WaitOrForget(backgrounds.ShowActorAsync(kId, picture, 0, m_Fade.ValueOr(0.3f), token), m_Wait.ValueOr(true));
  }

 private:
  StringParameter m_Picture;
  DecimalParameter m_Fade;
  BooleanParameter m_Wait;
};

// Takes one character off the stage, or all of them for "all" in any case, and completes at once.
// Only characters are reached; the background goes with ShowBackground's "none".
class HideActor final : public Command {
 public:
  HideActor() { Declare(m_Actor, "", true); }

  Task<> ExecuteAsync(AsyncToken) override {
    const std::string id = m_Actor.Value();
    if (EqualsIgnoreCase(id, "all")) {
      Engine::GetServiceOrErr<CharacterManager>().RemoveAllActors();
    } else {
      Engine::GetServiceOrErr<CharacterManager>().RemoveActor(id);
    }
    return Task<>::Completed();
  }

 private:
  StringParameter m_Actor;
};

// Prints from here on in the named printer, whose jump label is where the reader may skip to.
class SelectPrinter final : public Command {
 public:
  SelectPrinter() {
    Declare(m_Printer, "", true);
    Declare(m_Jump, "jump");
  }

  Task<> ExecuteAsync(AsyncToken) override {
    auto& printers = Engine::GetServiceOrErr<TextPrinterManager>();
    const auto printer = printers.GetPrinter(m_Printer.Value());
    if (!printer) throw Error("The story has no printer '{}'.", m_Printer.Value());
    // The previous printer must be asked for before the new one becomes active. Selecting the
    // printer already in use does not hide it first.
    if (const auto previous = printers.ActivePrinter(); previous && previous != printer) previous->Hide();
    printers.SetActivePrinter(printer);
    printer->Show();
    // Set on every selection: without a jump parameter the label becomes empty, so one from an
    // earlier selection does not linger.
    printer->SetJumpLabel(m_Jump.Value());
    return Task<>::Completed();
  }

 private:
  StringParameter m_Printer;
  StringParameter m_Jump;
};

class ShowUI final : public Command {
 public:
  ShowUI() {
    Declare(m_Name, "", true);
    Declare(m_Param, "param");
  }

  Task<> ExecuteAsync(AsyncToken) override {
    const auto ui = UIByName(m_Name.Value());
    // The parameter is set before the UI shows, so it is in place when the UI appears. If it is
    // left out, SetParam is not called at all, which differs from passing 0.
    if (m_Param.HasValue()) ui->SetParam(m_Param.Value());
    ui->Show();
    return Task<>::Completed();
  }

 private:
  StringParameter m_Name;
  DecimalParameter m_Param;
};

class HideUI final : public Command {
 public:
  HideUI() { Declare(m_Name, "", true); }

  Task<> ExecuteAsync(AsyncToken) override {
    UIByName(m_Name.Value())->Hide();
    return Task<>::Completed();
  }

 private:
  StringParameter m_Name;
};

// Runs while the program's static objects are set up. The chain stops at the first Register that
// returns false, leaving the aliases after it unregistered. A new command needs its own link here,
// or Commands::Create returns null for its alias.
const bool kRegistered = Commands::Register<PrintText>("print") && Commands::Register<Choose>("choice") &&
                         Commands::Register<Goto>("goto") && Commands::Register<SetVariable>("set") &&
                         Commands::Register<WaitCommand>("wait") && Commands::Register<StopCommand>("stop") &&
                         Commands::Register<ShowCharacter>("char") && Commands::Register<ShowBackground>("back") &&
                         Commands::Register<HideActor>("hide") && Commands::Register<SelectPrinter>("printer") &&
                         Commands::Register<ShowUI>("showui") && Commands::Register<HideUI>("hideui");

}  // namespace
}  // namespace Fablet

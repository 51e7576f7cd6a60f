#pragma once

#include "framework/fablet/command.h"

namespace Fablet {

// A line of text, with its author: shown in a printer, kept in the backlog, then held until the reader goes on. Every
// text line of a script is one.
class PrintText : public Command {
 public:
  PrintText();

  Runtime::Task<> ExecuteAsync(AsyncToken token) override;

 private:
  static Runtime::Task<> Print(LocalizableText text, std::string author, std::string appearance,
                               std::string printerName, bool wait, AsyncToken token);

  LocalizableTextParameter m_Text;
  StringParameter m_Author;
  StringParameter m_Appearance;
  StringParameter m_Printer;
  BooleanParameter m_Wait;
};

}  // namespace Fablet

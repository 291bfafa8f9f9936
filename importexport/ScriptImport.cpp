/*
 * Runs command scripts and saved web-form submissions that are given as lines or loaded from a
 * file. The variants taking a file name load the lines, report an unreadable file and pass the
 * rest to the variants taking lines. A script goes line by line through one command processor,
 * with a progress display and a cancel check, while a form is handed over whole as one submission.
 */
#include "importexport/ScriptImport.h"

#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/NumberRoutines.h"
#include "foundation/UserMessages.h"
#include "importexport/ImportRoutines.h"
#include "incoming/classify/WebFormProcessing.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "memberdb/MainWindowServices.h"

namespace {

// Lines of a script or form file; false after the error box.
bool LoadLines(const QString& FileName, QStringList& Lines) {
  // A false result and an exception from loading end in the same error box, so callers need only
  // return their own failure value.
  bool ok = false;
  try {
    ok = LoadTextFile(Lines, FileName, true, false);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok)
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered importing your file: ") +
                                             QStringLiteral("the file %1 cannot be read").arg(FileName));
  return ok;
}

}  // namespace

// While the loop runs, result is only a stop flag: 0 to go on, -1 to end. The count replaces it at
// the end, so a script whose lines all fail without being stopped returns 0, not -1.
int ImportXScriptFile(TImportContext& Context, const QStringList& Lines, bool ShowMessages, bool StartedByUser) {
  const QString tag = QStringLiteral("ImportXScriptFile");
  AddToDebugLog(tag, QStringLiteral("Start, entry count: ") + QString::number(Lines.size()));
  // Clears a cancel request left from an earlier operation, which would otherwise end this script
  // at its first line.
  MainWindow::SetOperationCancelled(false);
  const THourglass hourglass = ShowHourglass();
  const bool progress = Lines.size() > 30;
  int count = 0, result = 0;
  // This is a copy, so the permission given to a user-started script ends with this call and the
  // stored settings keep their value.
  TListMailProgramSettings settings = Context.Settings.ListMail;
  if (StartedByUser) settings.AllowRemoteAdminCommands = true;
  try {
    TListMailCommands commands(Context.DM, settings);
    // An empty line or an abort request ends the script without the completion message.
    bool stopped = false;
    for (int i = 0; i < Lines.size() && result != -1; ++i) {
      const QString& line = Lines[i];
      // A line of spaces counts as empty as well. Lines after it are not run, yet the commands
      // before it are still counted: with a command, an empty line and another command, the result
      // is at most 1.
      if (line.trimmed().isEmpty()) {
        stopped = true;
        break;
      }
      if (progress)
        MainWindow::ShowProgress(QStringLiteral("Processing Command Script"), QStringLiteral("Processing: ") + line, i,
                                 int(Lines.size()), false, true);
      if (MainWindow::OperationCancelled()) {
        stopped = true;
        break;
      }
      try {
        // A command that returns false without raising an error is left out of the count, and the
        // script goes on.
        if (commands.ProcessCommandLine(line, TSmtpAddress{}, true, CurrentDateTime())) ++count;
      } catch (const std::exception& E) {
        AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(E));
        // Without messages an error is only logged and the next line runs. With them, any answer
        // but Yes ends the script with -1, although earlier commands have already been carried
        // out.
        if (ShowMessages &&
            ShowUserMessage(TMessageKind::Warning,
                            QStringLiteral("An error was encountered processing script on line %1: %2.\r\n\r\nDo you "
                                           "want to continue?")
                                .arg(i)
                                .arg(ExceptionMessage(E)),
                            TMessageButtons::YesNo) != TMessageAnswer::Yes)
          result = -1;
      }
    }
    if (progress) MainWindow::HideProgress(false);
    if (result != -1 && !stopped && ShowMessages)
      ShowUserMessage(TMessageKind::Information,
                      QStringLiteral("Processing of %1 commands were completed successfully.").arg(IntToStrSep(count)));
  } catch (const std::exception& E) {
    // Reached by errors outside the single commands, such as one raised while the command
    // processor is set up.
    if (ShowMessages)
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("An error was encountered importing your script: ") + ExceptionMessage(E));
    result = -1;
  }
  if (result != -1) result = count;
  AddToDebugLog(tag, QStringLiteral("End, result: ") + QString::number(result));
  return result;
}

int ImportXScriptFileByName(TImportContext& Context, const QString& FileName, bool ShowMessages, bool StartedByUser) {
  QStringList lines;
  if (!LoadLines(FileName, lines)) return -1;
  return ImportXScriptFile(Context, lines, ShowMessages, StartedByUser);
}

bool ProcessWebFormFile(TImportContext& Context, const QStringList& Lines, bool SendAcknowledgement,
                        bool SendDoubleOptIn) {
  TWebFormSubmission s;
  // An empty schema name is the default schema ("Default Schema").
  s.BodyLines = Lines;
  s.MessageDate = CurrentDateTime();
  s.HistoryCode = 0;
  s.SendOptIn = SendDoubleOptIn;
  s.SendAcknowledgement = SendAcknowledgement;
  // The last argument is true as soon as either of the two mails is wanted.
  const bool ok = ProcessWebFormMessage(s, Context.DM, Context.Settings.ListMail, SendAcknowledgement || SendDoubleOptIn);
  // The outcome is shown in a box in both cases; there is no silent mode here as there is for
  // scripts.
  if (ok) ShowUserMessage(TMessageKind::Information, QStringLiteral("Your web form message was successfully processed"));
  else ShowUserMessage(TMessageKind::Warning, QStringLiteral("Your web form message was not processed!"));
  return ok;
}

bool ProcessWebFormFileByName(TImportContext& Context, const QString& FileName) {
  QStringList lines;
  if (!LoadLines(FileName, lines)) return false;
  return ProcessWebFormFile(Context, lines, false, false);
}

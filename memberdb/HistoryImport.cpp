/*
 * Turns lines of comma-separated text into history rows and reports the lines it had to leave out.
 * ImportHistoryFile checks the table, the history setting and the file, then ImportHistoryLines
 * parses, completes and appends one line at a time. A refusal is an exception carrying its reason:
 * for a line it becomes a skip entry and a question to the user, for the whole file an error
 * message. All contact with the user and the member table goes through THistoryImportHost, so
 * another host can replace the windows.
 */
#include "memberdb/HistoryImport.h"

#include <exception>

#include "foundation/DateTimeText.h"
#include "foundation/EmailSyntax.h"
#include "foundation/Exceptions.h"
#include "foundation/NumberRoutines.h"
#include "foundation/TextFiles.h"
#include "foundation/TextSplitting.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/HistoryServices.h"
#include "memberdb/MainWindowServices.h"

namespace {

constexpr int MaxListedSkips = 30;

[[noreturn]] void Refuse(const QString& Reason) { throw EError(Reason); }

// Value is 0 when the text is no whole number, since toInt returns 0 on failure.
bool IsWholeNumber(const QString& S, int& Value) {
  bool ok = false;
  Value = S.toInt(&ok);
  return ok;
}

}  // namespace

bool THistoryImportHost::Progress(const QString& Caption, const QString& Text, int Position, int Max) {
  return MainWindow::ShowProgress(Caption, Text, Position, Max, false, true);
}

void THistoryImportHost::HideProgress() { MainWindow::HideProgress(false); }

// This host answers only Yes or No, so with it the question comes back after each bad line;
// YesToAll needs an override.
TImportAnswer THistoryImportHost::AskContinue(const QString& Question) {
  return ShowUserMessage(TMessageKind::Question, Question, TMessageButtons::YesNo) == TMessageAnswer::Yes
             ? TImportAnswer::Yes
             : TImportAnswer::No;
}

void THistoryImportHost::ShowInformation(const QString& Text) { ShowUserMessage(TMessageKind::Information, Text); }
void THistoryImportHost::ShowWarning(const QString& Text) { ShowUserMessage(TMessageKind::Warning, Text); }
void THistoryImportHost::ShowError(const QString& Text) { ShowUserMessage(TMessageKind::Error, Text); }

THistoryRow ParseHistoryImportLine(const QString& Line) {
  QStringList items;
  SplitToList(items, Line, ',', true, true, true);
  if (items.size() < 3) Refuse("Line does not have sufficient fields");
  // 0 serves as the mark for an unreadable date, so a text that reads as the date value 0 is
  // refused as well.
  const TDateTime date = StrToDateTimeDefault(items[0], 0);
  if (date == 0) Refuse(QString("Invalid Date format: \"%1\"").arg(items[0]));
  const QString email = items[1];
  if (!email.isEmpty() && !IsValidEmailAddressSyntax(email)) Refuse(QString("Invalid e-mail address: \"%1\"").arg(email));
  if (items[2].isEmpty()) Refuse("History not specified for line");
  int code = 0;
  QString detail;
  int detailID = 0;
  // A third field that is no number is itself the detail, and later fields are ignored. A number
  // must lie in the range: "7" is refused, not stored as text. MakeHistoryRow changes the
  // free-text code to hcOtherHistory when the line has no e-mail.
  if (!IsWholeNumber(items[2], code)) {
    code = hcOtherCustomerHistory;
    detail = items[2];
  } else {
    if (code < FirstImportHistoryCode || code > LastImportHistoryCode)
      Refuse(QString("Invalid History Index: %1").arg(code));
    if (items.size() > 3) detail = items[3];
    // An unreadable detail ID does not cost the line; it is stored as 0.
    if (items.size() > 4 && !IsWholeNumber(items[4], detailID)) detailID = 0;
  }
  return MakeHistoryRow(0, MakeSmtpAddressFromEmail(email, false), code, detail, detailID, 0, date);
}

QString HistoryImportSummary(const THistoryImportResult& Result) {
  QString text = Result.Imported > 0 ? QString("%1 items were imported into history.").arg(Result.Imported)
                                     : QString("No valid entries were found in your file.");
  if (Result.Skipped.empty()) return text;
  text += QString("\r\n\r\n%1 lines were not imported:").arg(IntToStrSep(qint64(Result.Skipped.size())));
  int listed = 0;
  for (const THistoryImportSkip& skip : Result.Skipped) {
    // With 32 skips, 30 are listed and the next pass adds "And 2 more lines"; with exactly 30 the
    // loop ends without that line.
    if (listed++ == MaxListedSkips) {
      text += QString("\r\nAnd %1 more lines").arg(IntToStrSep(qint64(Result.Skipped.size()) - MaxListedSkips));
      break;
    }
    // Both values go into one arg call, so a "%1" inside a reason quoted from the file is not
    // taken for a placeholder.
    text += QString("\r\nLine %1: %2").arg(IntToStrSep(skip.LineNumber), skip.Reason);
  }
  return text;
}

THistoryImportResult ImportHistoryLines(THistoryTable& Table, const QStringList& Lines, THistoryImportHost& Host) {
  THistoryImportResult result;
  bool askAgain = true;
  for (qsizetype i = 0; i < Lines.size(); ++i) {
    // Blank lines are counted too, so the number matches the line's place in the list.
    const int number = static_cast<int>(i + 1);
    // Asked before the line is handled: after a cancel the rows already appended stay in the table
    // and this line is untouched.
    if (!Host.Progress("Importing History", QString("Importing history entry %1").arg(IntToStrSep(number)), number,
                       static_cast<int>(Lines.size()))) {
      result.Cancelled = true;
      break;
    }
    if (Lines[i].trimmed().isEmpty()) continue;
    try {
      THistoryRow row = ParseHistoryImportLine(Lines[i]);
      // Only a line with an e-mail is looked up; the others keep member ID 0 from the parser.
      if (!row.Email.isEmpty()) row.UserID = Host.MemberIDOfEmail(row.Email);
      // Inside the try, so a row the table rejects is skipped and reported like a line that does
      // not parse.
      Table.AppendRow(row);
      ++result.Imported;
    } catch (const std::exception& e) {
      const QString reason = QString::fromUtf8(e.what());
      result.Skipped.push_back({number, reason});
      if (!askAgain) continue;
      const TImportAnswer answer = Host.AskContinue(reason + "\r\n\r\nDo you want to continue importing?");
      // Unlike a cancel, No still leads to the summary below.
      if (answer == TImportAnswer::No) {
        result.Stopped = true;
        break;
      }
      if (answer == TImportAnswer::YesToAll) askAgain = false;
    }
  }
  Host.HideProgress();
  if (result.Cancelled) return result;
  if (result.Imported > 0) Host.ShowInformation(HistoryImportSummary(result));
  else Host.ShowWarning(HistoryImportSummary(result));
  return result;
}

THistoryImportResult ImportHistoryFile(THistoryTable& Table, const QString& FileName, THistoryImportHost& Host) {
  try {
    if (!Table.IsOpen()) Refuse("The history table is not open");
    if (HistoryServices().HistoryDisabled()) Refuse("History is disabled for this database");
    bool ok = false;
    const QStringList lines = ReadTextLines(FileName, &ok);
    if (!ok) Refuse("Import file could not be read: " + FileName);
    if (lines.isEmpty()) Refuse("Import file is empty");
    return ImportHistoryLines(Table, lines, Host);
  } catch (const std::exception& e) {
    // The failure may have come while the progress window was showing, so it is closed before the
    // error appears.
    Host.HideProgress();
    Host.ShowError(QString::fromUtf8(e.what()));
    return THistoryImportResult();
  }
}

#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "memberdb/HistoryRecorder.h"

// Import of history from a text file of lines "DATE,EMAIL,HISTORY" with an
// optional detail and detail ID. HISTORY is a code from 1000 to 20000 or a
// free text (stored as other customer history). A line is taken only when
// its date reads, its code is in range and its e-mail, when given, is a
// valid address; every other line is reported with its reason.

// The lowest and highest code an import line may carry.
constexpr int FirstImportHistoryCode = 1000;
constexpr int LastImportHistoryCode = 20000;

enum class TImportAnswer { Yes, No, YesToAll };

// What the import needs of the user interface and of the member table. The
// defaults: the main window's progress window, the question answered through
// the message hook (Yes or No), no members.
class THistoryImportHost {
public:
  virtual ~THistoryImportHost() = default;
  // Shows the progress of line Position of Max; False when the user cancelled.
  virtual bool Progress(const QString& Caption, const QString& Text, int Position, int Max);
  virtual void HideProgress();
  // The line's error, an empty line and "Do you want to continue importing?".
  virtual TImportAnswer AskContinue(const QString& Question);
  // The ID of the member with this e-mail, 0 when none.
  virtual int MemberIDOfEmail(const QString& /*Email*/) { return 0; }
  virtual void ShowInformation(const QString& Text);
  virtual void ShowWarning(const QString& Text);
  virtual void ShowError(const QString& Text);
};

// A line that was not imported, numbered from 1.
struct THistoryImportSkip {
  int LineNumber = 0;
  QString Reason;
};

struct THistoryImportResult {
  int Imported = 0;
  std::vector<THistoryImportSkip> Skipped;
  bool Cancelled = false;  // the user cancelled the progress: no summary is shown
  bool Stopped = false;  // the user answered No after a bad line
};

// The row of one import line (UserID 0); raises EError with the reason
// when the line cannot be taken.
THistoryRow ParseHistoryImportLine(const QString& Line);

// Imports the lines into the table, asking after each bad line whether to go
// on, and shows the summary with the skipped lines and their reasons.
THistoryImportResult ImportHistoryLines(THistoryTable& Table, const QStringList& Lines, THistoryImportHost& Host);
// ImportHistoryLines on the lines of a file; an empty or unreadable file, a
// closed history table or disabled history is shown as an error.
THistoryImportResult ImportHistoryFile(THistoryTable& Table, const QString& FileName, THistoryImportHost& Host);
// The summary text: the count imported, then up to 30 skipped lines with
// their reasons and the number of further ones.
QString HistoryImportSummary(const THistoryImportResult& Result);

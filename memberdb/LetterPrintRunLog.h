#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"

class TdmML;

// What the sending log and the history keep of one print run of letters
// or labels.
struct TLetterPrintRunEntry {
  bool Labels = false;
  QString Subject;           // "Letters on <date>" / "Labels on <date>"
  QString Body;              // the document as rich text
  TSmtpAddress Sender;       // the administrator's sender address
  QString GroupFilterText;   // the recipients' group filter
  QString RecipientCaption;  // the short description of the recipients
  int RecipientCount = 0;
  QString SelectedGroups;  // comma list; each gets its group history item
  TDateTime Date = 0;
};

constexpr int kLetterPrintTaskType = 3;  // the sending log's task type of printed letters and labels
constexpr int kLettersPrintedHistory = 6016;
constexpr int kLetterHistory = 6017;  // per member
constexpr int kLabelsPrintedHistory = 6018;
constexpr int kLabelHistory = 6019;  // per member
constexpr int kLettersGroupHistory = 6022;
constexpr int kLabelsGroupHistory = 6023;

// Writes the sending-log entry of the run, its general history item (6016
// or 6018) and one item per selected group (6022 or 6023) in one
// transaction: either all stand or none. The log ID, or -1 (nothing
// written) on failure, which is logged.
int RecordLetterPrintRun(TdmML& DM, const TLetterPrintRunEntry& Entry);

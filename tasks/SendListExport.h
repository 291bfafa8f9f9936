#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TdmML;

// Saving a task's recipients to a file: a recipient status file (CSV of
// address and status text), or a text list of all, the unsent (status 0)
// or the sent (any other status) recipients.

// The choices of the save dialog, in its filter order.
enum TRecipientFileKind : int { rfStatusCsv = 0, rfAllText = 1, rfUnsentText = 2, rfSentText = 3 };

// Asks for the file: FileName (in: the proposal) and Kind; false when
// cancelled. The program's is a file dialog (ShowSaveRecipientsDialog,
// gui/tasks/SaveRecipientsDialog.h).
using TSaveRecipientsDialog = std::function<bool(QWidget* Parent, QString& FileName, int& Kind)>;

// How the status texts read (see GetRecipientStatusText).
struct TRecipientStatusFlags {
  bool TaskSending = false;
  bool ShowResults = true;
};

// One field of a CSV line (RFC 4180): quoted when it holds a comma, a
// quote or a line break, its quotes doubled.
QString SendListCsvField(const QString& Value);

// Asks with Dialog (over Window) and writes the rows of the list to the
// file chosen, replacing it as a whole, the hourglass shown meanwhile and
// the list's position kept. False when cancelled, without a dialog, or on
// an error, which is shown.
bool SaveCurrentSendTaskRecipientsToFile(TdmML& DM, int Which, QWidget* Window, const TSaveRecipientsDialog& Dialog,
                                         TRecipientStatusFlags Flags);

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"

class TdmML;

// An SMS as its task stores it.
struct TSmsTaskMessage {
  QString Text;  // the trimmed message text
  bool Personalized = false;
  QStringList Fields;  // the personalization fields found in the text
  QString DateFormat, CurrentYear;
  bool HasStart = false;  // NextSend is written only for a chosen start
  TDateTime Start = 0;
};

// Writes the SMS task row: a new row (appended and posted with its
// recipient fields: RecipientTotal, DisplayRecipients, SendListFile and one
// recipient a message) or the current row of tblSendTasks (its text,
// personalization and start only). Profile 2, message type 0, the task
// named after the text. False, with "An error was encountered saving your
// message task: " shown, when the row cannot be written. NewTaskIndex gets
// the posted row's Index.
bool SaveSmsTaskSettings(TdmML& DM, bool NewRow, const TSmsTaskMessage& Message, const QString& SendLogFile,
                         int RecipientTotal, const QString& DisplayRecipients, const QString& SendListFile,
                         int* NewTaskIndex = nullptr);

// Who a queued SMS goes to, and the steps of the recipients dialog.
struct TSmsQueueRecipients {
  QString Caption;         // the recipients' display text
  QString SelectedGroups;  // the addressed groups' names for the group history
  int Count = 0;           // the recipient count shown
  // Fills the send list for the sending-log row: its rows, or -1.
  std::function<int(int SendLogIndex)> BuildList;
  std::function<void()> DiscardList;  // empties the send list of a refused SMS
  std::function<void()> Beep;         // the completion beep (when on) after more than 100 recipients
  QString SendListFile;               // the send list's file name
};

// Queues an SMS: the sending-log row (method 2, the log file of Now in the
// database's "SendLogs"), the send list, then the task row. Without a valid
// recipient "You have not specified any valid recipients for this
// message." is shown and the sending-log row deleted again. Once the task
// stands: the history (6013, and 6021 for each group), the members' and the
// administrator's sending records. The task's Index, or -1.
int QueueSmsTask(TdmML& DM, const TSmsTaskMessage& Message, const TSmsQueueRecipients& Recipients,
                 const TSmtpAddress& AdminSender, TDateTime Now);

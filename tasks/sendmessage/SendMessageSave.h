#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"

class TdmML;

// What a composed message brings to its sending task.
struct TSendMessageContent {
  TXMessage Message;
  QStringList Attachments;
  qint64 AttachmentsSize = 0;  // bytes of the attached files
  bool CustomizedPlainText = false;
  QString HTMLBasePath;
  bool Personalized = false;
  QStringList Fields, FieldDefaults;  // the personalization fields used and their defaults
  QString CurrentYear, DateFormat;
  int ProfileID = 0;
  int Method = 0;  // the profile's sending method
  TSmtpAddress Sender;
  QString SendLogFile;
};

// Who receives it, and the steps the recipients dialog performs.
struct TSendMessageRecipients {
  QString Caption;         // the recipients caption
  QString GroupFilter;     // the group filter text ("NOT " first for the other groups)
  QString SelectedGroups;  // the addressed groups' names for the history
  QStringList To, Cc, Bcc;
  int RecipientsPerMessage = 1;
  int AmazonCap = 50;
  int AutoIndividualizeMax = 30;
  std::function<int()> Total;                      // the recipient count
  std::function<int(int SendLogIndex)> BuildList;  // fills the send list: its rows, or -1
  std::function<void()> IncrementGroupSentCounts;
  std::function<void()> DiscardList;  // empties the send list of a failed save
  std::function<void()> Beep;         // the completion beep (when on) after a large list was stored
  QString SendListFile;               // the send list's file name
};

// The outcome of SaveMessageToSendTasks.
struct TSendMessageSaved {
  bool Saved = false;
  int SaveResult = 0;  // 1 list built, 2 list built when sending starts
  int TaskIndex = -1;  // the posted row's Index
  int SendLogIndex = -1;
  int Total = 0;
  int RecipientsPerMessage = 0;
};

// Runs before the task row is posted (the row is in append mode); a throw
// makes the post fail. For tests of the undo only.
void SetSendMessagePostFaultForTests(std::function<void()> Hook);

// "Mail_Sent_yyyy-mm-dd_hh-mm.txt" in the database's "SendLogs" folder.
QString SendMessageLogFileName(const QString& DatabaseFolder, TDateTime Now);

// Deletes the sending-log row of Index (below 0: nothing); a failure is logged.
void DeleteSendLogRow(TdmML& DM, int Index);

// "CREATE-FROM:" + the group filter text, its "NOT " kept.
QString CreateFromGroupFilter(const QString& GroupFilter);

// The kinds of SaveMessageToSendTasks.
constexpr int kSaveSendNow = 0;
constexpr int kSaveScheduled = 2;
constexpr int kSaveEditedTask = 3;

// Stores a new message (Kind 0 send now, 2 scheduled) as a task. With
// BuildLater and a group filter the list is made when sending starts;
// otherwise the sending-log row, the send list, then the task row are
// written, and only after the row is posted the groups' sent counters, the
// history and the sender's record. When the list is empty or fails or the
// row cannot be posted, the sending-log row and the list are undone, and
// the members the list reached keep no record of it. Kind 3 writes the
// message into the current task row (tblSendTasks positioned on it) and
// leaves its recipients, list and schedule; Recipients.Total gives its
// stored total. The refusals are shown through the user-message routine.
TSendMessageSaved SaveMessageToSendTasks(TdmML& DM, int Kind, bool BuildLater, const TSendMessageContent& Content,
                                         TSendMessageRecipients Recipients);

#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"
#include "foundation/StopDeliveryConditions.h"
#include "foundation/XMessage.h"
#include "sending/SendingProfile.h"

// The queueing of a message the program sends by itself to one address: the
// message is taken from its template file (or given in place), personalized
// for the recipient at once and written as one automated sending task (type
// 3, one recipient) that the scheduled-send tick delivers; the member's
// history and, when so set, the sending log record it. Everything runs over
// the open database of the automated-message services and never raises.

// The arguments of one queued message.
struct TQueuedMessage {
  QString TaskName;
  QString FileName;  // the template; ignored when InPlace
  TSmtpAddress Recipient;
  int ProfileID = kAutomatedRoleProfileID;
  TSmtpAddress From;  // replaces the profile's sender when it has an e-mail
  bool Success = true;
  QString Result, ResultInEnglish;
  TQVTAddress Member;
  QString Language;
  QStringList ExtraFields;  // name=value lines
  QString GroupName;
  TDateTime Date = 0;  // "%Date%"
  int HistoryCode = 0;  // 0 writes no history item
  QString HistoryDetail;
  bool Interactive = false;  // failures and the never-send question may be shown
  QString SubjectPrefix, SubjectSuffix;
  QString CcList;  // one address per line
  bool LogToSendLog = true;
  TDateTime ScheduleDate = 0;  // 0: due at once
  int CheckUserID = 0, CheckUserGroup = 0;
  int TaskID = 0;  // below 1: a new one
  TStopDeliveryConditions StopConditions;
  int AutoResendDays = 0;
  bool InPlace = false;
  QString Body, PlainBody;
  bool IsHTML = false;
  QString AttachmentFile;
  bool DeleteAttachments = false;
};

// The core sender. True when the task row was posted; the ID it joined (or
// got) is in TaskID when given. A never-send address (history 6001 "Address
// in never send list"), a missing template (-114), an invalid address (6004)
// and any failure while queueing (-100) give False with that history item;
// a template that does not load or is inactive gives False without one.
bool DoSendMessageFromFile(const TQueuedMessage& Message, int* TaskID = nullptr);
// File mode, due at once, a new task ID, with the sending log.
bool SendMessageFromFile(TQueuedMessage Message);
// In-place mode: the message's subject before the suffix, its bodies; not
// interactive, without the sending log, due at once, a new task ID.
bool SendMessageNoFile(const TXMessage& Message, TQueuedMessage Arguments);
// Queues Message as it is, without personalization, history or sending log,
// to Recipient (the first of ExtraRecipients when Recipient is not valid)
// and the further ExtraRecipients, copies to CcList without the recipient.
bool SendMessageNoFile_ALT(const QString& TaskName, const TXMessage& Message, const TSmtpAddress& Recipient,
                           int ProfileID, const TSmtpAddress& Sender, const QStringList& Attachments,
                           bool DeleteAttachments, const QStringList& ExtraRecipients, const QString& CcList);

// The follow-up messages of a delayed-message task file for one recipient.
struct TScheduledMessages {
  TQueuedMessage Message;  // recipient, profile, From, results, member, group, copies
  QString Folder;          // where a message file not found under its own name is looked for
  QString OnlySection;     // '' every section
  TDateTime FixedDate = 0;  // positive: every message at that time
  bool AllowResend = true;
  bool RequireMembership = false;
};
// Queues one task per active section that names a message file, all under
// one new task ID, each at now plus its delay (or FixedDate), with history
// 3010. True when nothing failed (also when the file or address gives
// nothing to queue); a failure writes history -107 and gives False.
bool ProcessScheduledMessagesFile(const QString& FileName, const TScheduledMessages& Schedule);

// The recipient passes the program's address check (no repair).
bool IsValidAutomatedRecipient(const TSmtpAddress& Recipient);

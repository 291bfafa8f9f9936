#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "foundation/StopDeliveryConditions.h"
#include "foundation/XMessage.h"

class TdmML;

// The writers through which every subsystem fills a task row, so that each
// task has the same shape whoever made it. They fill columns of the current
// row of tblSendTasks, which the caller has appended (or put into edit mode
// for an update). Order: SetSendTaskGeneralFields, SetSendTaskMessageFields,
// SetSendTaskRecipientFields (not for an update), SetSendTaskScheduleFields
// when the caller schedules the task itself; then PostNewSendTask for an
// appended row, Post for an edited one.

// How a task is created.
enum TSendTaskCreation : int {
  tcSendNow = 0,
  tcSendNowTimeSensitive = 1,
  tcScheduled = 2,   // the caller sets NextSend, Frequency and SendCountPerBatch
  tcUpdate = 3,      // an edit of an existing task
};

// TaskName (cut to 50 characters), SendMethod, MessageSender, UpdateRecips
// and TimeSensitive for every kind; for a new task also IsSchedTask,
// TaskCreateDate, SendAttempts, SendLogFile, Status 0, MessageType and
// TaskID (as given; PostNewSendTask puts the posted row's Index there); for
// the send-now kinds NextSend 123, Frequency 0 and SendCountPerBatch 0.
void SetSendTaskGeneralFields(TdmML& DM, const QString& TaskName, int TaskID, int MessageType, int ProfileID,
                              const TSmtpAddress& SenderOverride, int CreationKind, const QString& SendLogFile);
// The message columns; a list not given (nullptr) empties its column.
void SetSendTaskMessageFields(TdmML& DM, const TXMessage& Message, const QStringList* Attachments,
                              bool DeleteAttachments, bool CustomizedPlainText, const QString& HTMLBasePath,
                              bool Personalized, const QStringList* Fields, const QStringList* FieldDefaults,
                              const QString& CurrentYearDateFormat, const QString& PersonalizedDateFormat);
// The recipient columns and counters (RecipientTotal -1: not yet known;
// RecipientsPerMessage -1: the setting MessageRecipientCount); a To, Cc or
// Bcc list not given leaves its column. SendTableFile is the send list's
// file name or a "CREATE-FROM:" recipients text.
void SetSendTaskRecipientFields(TdmML& DM, int RecipientTotal, const QString& DisplayRecipients,
                                const QStringList* ToList, const QStringList* CcList, const QStringList* BccList,
                                int RecipientsPerMessage, const QString& SendTableFile);
// The schedule of a task that the caller schedules itself.
void SetSendTaskScheduleFields(TdmML& DM, int ResendDays, int CheckUserID, int CheckUserGroup, TDateTime NextSend,
                               const TStopDeliveryConditions& StopConditions, const QString& HistoryText);

// Posts the appended task row and makes its TaskID the Index the engine gave
// the row, so that copies of the program sharing the database never hand
// out one ID twice. The task's ID; raises when the row cannot be written
// (the append is then cancelled).
int PostNewSendTask(TdmML& DM);
// The same for a row that joins the tasks of SharedTaskID (messages queued
// together, which are later cancelled together): its TaskID stays that ID;
// with SharedTaskID below 1 as PostNewSendTask. The task's ID.
int PostNewSendTask(TdmML& DM, int SharedTaskID);

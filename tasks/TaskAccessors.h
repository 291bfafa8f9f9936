#pragma once

#include <QString>
#include <QStringList>

#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"

class TdmML;
struct TSendingProfile;

// The current sending task of tblSendTasks (the one being built or sent),
// read and written with the rules that go with its fields. Setters write
// into the record the caller edits or appends.

// MessageType: what a task sends.
enum TTaskMessageType {
  tmtAdminMessage = 0,      // the administrator's message
  tmtAdminForward = 1,      // a message the administrator forwards
  tmtMemberForward = 2,     // a member's message forwarded to a group
  tmtAutomatedMessage = 3,  // an automated message
};

// The sender override of MessageSender: the display name and e-mail of its
// text, or the member a "UID" pseudo-address names; empty for none.
TSmtpAddress GetCurrentTaskSender(TdmML& DM);
// The override, or the sender of the task's profile when the override has
// no e-mail.
TSmtpAddress GetCurrentTaskSenderAddress(TdmML& DM);
// MessageSender becomes the address's display text ('' for none).
void SetTaskSenderOverride(TdmML& DM, const TSmtpAddress& Sender);

// The sending-profile ID of SendMethod: 2 (SMS) unchanged; otherwise, with
// ResolveByType and for the old method values 0 to 5, the role pseudo-ID of
// MessageType (50 member forwards, 40 automated messages, 30 the rest);
// without ResolveByType any other value unchanged.
int GetTaskSendingProfileID(TdmML& DM, bool ResolveByType);
// GetTaskSendingProfileID without ResolveByType.
int GetTaskSendMethod(TdmML& DM);
// The send method is the SMS profile.
bool IsCurrentTaskSMS(TdmML& DM);
// The profile of the send method, the role of MessageType standing in when
// no profile has that ID.
void GetTaskSendingProfile(TdmML& DM, TSendingProfile& Profile);
void SetTaskSendingProfileID(TdmML& DM, int ProfileID);

// SendingSpeed (seconds a recipient) when not 0; else the measured time a
// recipient of the administrator profile's sending method (0 unknown).
double GetCurrentTaskSendingSpeed(TdmML& DM);
void SetCurrentTaskSendingSpeed(TdmML& DM, double Value);
// The short recipients-per-hour text of SendingSpeed; '' while unknown.
QString GetCurrentTaskSendingSpeedText(TdmML& DM);

// A list column of the current task (Attachments, SendCustomToRecip, ...):
// one item a line, trimmed, blank lines left out.
QStringList GetCurrentTaskList(TdmML& DM, const char* Name);

// TaskName, or Subject when the name is empty; with MaxLen above 0 cut to
// MaxLen characters with an ellipsis.
QString GetCurrentTaskDisplayName(TdmML& DM, int MaxLen);

// The task's message from Subject, Body, PlainTextBody, HTMLFormat, CharSet
// and Urgent (a plain-text message without a plain-text body takes Body).
TXMessage GetCurrentTaskMessage(TdmML& DM);
// Writes those six fields; the body and character set go to the debug log.
void SettblSendTasksXMessage(TdmML& DM, const TXMessage& Message);

// For the task grid's current row (tblSendTasks_Display): an administrator
// message waits while now is before NextSend, or, unless it is an SMS task,
// while SendCountPerBatch is above 0 (sent in batches). Other types never.
bool IsDisplayTaskDeferred(TdmML& DM);

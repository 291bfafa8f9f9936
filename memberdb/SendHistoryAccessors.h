#pragma once

#include <QString>
#include <QStringList>

#include "foundation/XMessage.h"

class TdmML;

// The sending history tblSendLog ("qvt_sent.dat"): its rows are the sent
// messages that history items and members' AdminSentMsgID refer to by
// Index. ExtraInt holds the task type: 2 SMS, 3 letter, 4 not offered for
// reuse, other values e-mail.

// Switches the filter off and moves to the row whose Index is MessageID.
bool LocateSendLogRecord(TdmML& DM, int MessageID);
// The Subject of the row with that Index, without moving the cursor; '' for
// an ID of 0 or less, for no such row and on any error.
QString GetSentMessageSubject(TdmML& DM, int MessageID);

// The current row's Subject, Body, PlainTextBody and HTMLFormat as a
// message without character set, not urgent.
TXMessage GetSendLogMessage(TdmML& DM);
// Writes those four fields into the record the caller edits or appends.
void SetSendLogMessageFields(TdmML& DM, const TXMessage& Message);

// The choices of a "Recipients of Message" search condition: the 50 newest
// rows with a subject, not of task type 4, as the subject, seven blanks and
// the row's tag ("[USR:" for a member's message, else "[SMS:", "[LET:" or
// "[MSG:" by task type) with the Index and "]"; "No sent messages found"
// when there is none. The cursor's record number is kept.
void FillRecentSentMessagesList(TdmML& DM, QStringList& Strings);

// A sent-message text ends with a tag "[MSG:", "[SMS:", "[USR:" or "[LET:"
// (looked for in this order), the message ID and "]". For the first tag
// found: Text becomes what stands before it without trailing blanks,
// ImageIndex the kind's image (73, 9, 22, 171) and the result the ID (-1
// when it is no number). Without a tag Text stays and both are -1.
int ParseSentMessageTag(QString& Text, int& ImageIndex);

// A sending log named in the history: FileName when that file exists, else
// the file of its name in the "SendLogs" folder of DatabaseFolder when that
// exists, else FileName.
QString LocateSendLogFile(const QString& DatabaseFolder, const QString& FileName);

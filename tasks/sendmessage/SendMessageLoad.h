#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"

class TdmML;

// A stored message shown again in the send-message window: a task row or a
// sending-log row. Its texts are untrusted; they are only shown.
struct TSendMessageLoaded {
  TXMessage Message;
  QStringList Attachments;  // the entries as stored (nothing is opened)
  bool CustomizedPlainText = false;
  QString HTMLBasePath;
  // A task row's recipients and options.
  int RecipientsPerMessage = 0;
  TSmtpAddress Sender;  // the sender override ('' none)
  int ProfileID = 0;
  int Total = 0;
  QString DisplayRecipients;
  QString DateFormat, CurrentYear;
  TSmtpAddress DisplayedTo, Cc, Bcc;  // the first address of each list
};

// The current row of tblSendTasks.
TSendMessageLoaded ReadCurrentTaskMessage(TdmML& DM);
// The current row of tblSendLog; false when the log is empty or the row
// has neither subject nor body.
bool ReadCurrentSendLogMessage(TdmML& DM, TSendMessageLoaded& Loaded);

// "The attached file, %s, cannot be located. Do you still want to attach the file?"
QString MissingAttachmentQuestion(const QString& File);
// Entries checked from the last to the first: a plain file entry that does
// not exist is kept only when Keep answers true for it. Personalized paths
// (whose files are named per recipient) are not checked.
QStringList CheckMissingAttachments(const QStringList& Entries, const std::function<bool(const QString& File)>& Keep);

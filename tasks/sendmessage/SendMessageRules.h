#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"

// The counting and text rules of the send-message window, apart from its widgets.

// Sending methods the rules tell apart.
constexpr int kMethodInternalServer = 5;
constexpr int kMethodAmazonApi = 6;
constexpr int kMethodAmazonSmtp = 7;

// Attachments below this total leave an auto-individualised message one recipient each.
constexpr qint64 kAutoIndividualizeAttachmentLimit = 256000;

// The recipients of one message: Value capped for the SES query method by
// AmazonCap (when above 1 and below Value); 1 for a total of 1 and when
// AutoIndividualizeMax is above 0 and not below Total.
int GetRecipientCountPerMessage(int Value, int Method, int AmazonCap, int Total, int AutoIndividualizeMax);

// The field the recipients' own addresses go in (0 To, 1 Cc, 2 Bcc): To for
// one recipient per message and for the internal server, else the SendField
// setting as text (2 when empty or not a number 0 to 2).
int MessageSendingField(int RecipientsPerMessage, int Method, const QString& SendFieldSetting);

// The e-mails a total makes (rounded up; 0 when PerMessage is 0).
int EmailCount(int Total, int PerMessage);

// The first status panel: ["Approx. "] total " Total Recipients,  " per
// message " Recip. per E-mail,  " e-mails " E-mails".
QString RecipientStatusText(int Total, int PerMessage, bool Estimated);

// "1 KB" below 1,024 bytes, else the formatted byte count, then " ("
// attachment summary ")" when there is one.
QString MessageSizeText(qint64 Bytes, const QString& AttachmentSummary);

// "%s - Message (%s)" of the subject (cut to 60 characters, "Untitled" when
// empty) and the non-empty Parts joined by ", "; "%s - Message" without any.
QString MessageHeading(const QString& Subject, const QStringList& Parts);

// An address typed into the To, Cc or Bcc row or given as sender: empty is
// allowed; otherwise it must be a valid address without CR, LF or NUL.
// False with Error set when it is refused.
bool CheckHeaderAddress(const QString& Row, const QString& Text, TSmtpAddress& Address, QString& Error);

// Before a task is stored: for a method the sending limits bind, a count
// period with nothing sent yet starts now; so does the SES period of the
// SES query method when nothing was sent in it.
void StartSendingLimitPeriods(int Method, TDateTime Now);

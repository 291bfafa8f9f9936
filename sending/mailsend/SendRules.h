#pragma once

#include <QString>
#include <QStringList>

#include "foundation/SmtpAddress.h"

// The rules of one send that need no connection and no window.

// The routine a sending method goes to.
enum class TSendRoute { MailClient, Sms, Outlook, Smtp, MultiConnectionSmtp, InternalServer, AmazonApi, TestSender };

// Methods 0, 1 and above 8 go to the default e-mail software; 4 goes to the
// several-connections window when the profile uses several connections.
TSendRoute SendRouteOf(int Method, bool UsesMultiThreadSmtp);

enum class TSenderCheck { Ok, NoSender, Restricted };
// Methods 4 to 8 need a valid sender; a restricted sender is refused for every
// method.
TSenderCheck CheckSendSender(int Method, const TSmtpAddress& Sender, bool Restricted);
// The message box text of a refusal and the last-error text it records.
QString SenderRefusalMessage(TSenderCheck Check);
QString SenderRefusalError(TSenderCheck Check);

// The recipients of a bulk send: the list, and the field emptied for it.
struct TBulkRecipients {
  QStringList List;    // Bcc, then To, then Cc
  QStringList To, Cc, Bcc;  // the given fields, one of them emptied
  int SendField = 2;   // 0 To, 1 Cc, 2 Bcc; 0 for a list of one
};
// Empties To when Bcc is empty and To is not, else the field SendField names.
TBulkRecipients BuildBulkRecipientList(const QStringList& To, const QStringList& Cc, const QStringList& Bcc,
                                       int SendField);

// The character set after the program's rule: "Unicode" becomes empty, empty
// takes OverrideCharSet, still empty with AlwaysSpecify the locale's ANSI
// character set (LocaleCodePage; 0 for none).
QString CheckCharSetValidFor(const QString& CharSet, const QString& OverrideCharSet, bool AlwaysSpecify,
                             int LocaleCodePage);
// The character set name of a Windows code page, '' for one not in the table.
QString CodePageCharSet(int CodePage);
// The ANSI code page that matches this system's locale (1252 for Western
// languages), 65001 when the locale's text is UTF-8 only.
int LocaleAnsiCodePage();

// Whether a recipient count line block belongs in the log: not for one To
// recipient without Cc and Bcc.
bool LogsRecipientCounts(qsizetype To, qsizetype Cc, qsizetype Bcc);

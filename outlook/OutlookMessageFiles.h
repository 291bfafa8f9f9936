#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"

// Saved message files opened by the program: ".eml" files (RFC 5322) and
// ".msg" files (the compound-file message format), both read directly.

// The fields of the file. Attachments (when given) are saved into the
// program's temporary folder as attachment entries ("CID//" entries for
// embedded images, whose references the HTML body then names). False, with
// the reason logged, when the file cannot be read.
bool LoadOutlookMessageFile(const QString& FileName, QString& SenderEmail, QString& SenderName,
                            QStringList* Attachments, QString& HTMLBody, bool& IsHTML, QString& TextBody,
                            QString& Subject, QString& Headers, TDateTime& SentDate, QStringList* To,
                            QStringList* CC, QStringList* BCC);
bool ReadOutlookMessageFile(const QString& FileName, TSmtpAddress& Sender, QStringList* Attachments,
                            TXMessage& Message, QString& Headers, TDateTime& SentDate, QStringList* To,
                            QStringList* CC, QStringList* BCC);
bool OpenOutlookMessageFile(const QString& FileName, TXMessage& Message, QStringList* Attachments);
// The extensions ".MSG" and ".EML" (ignoring case).
bool IsOutlookMessageFileName(const QString& FileName);

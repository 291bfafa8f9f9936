#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

#include "foundation/SmtpAddress.h"

// A saved message in the compound-file format (".msg"): the message's
// property streams, its recipient and attachment storages.

struct TCompoundMessageAttachment {
  QString FileName;
  QString ContentID;
  QByteArray Data;
};

struct TCompoundMessage {
  QString Subject;
  QString SenderName;
  QString SenderEmail;  // the SMTP address where the file names one
  QString TextBody;
  QString HtmlBody;
  QString TransportHeaders;
  QDateTime SentDate;  // UTC; invalid when the file has none
  QList<TSmtpAddress> To;
  QList<TSmtpAddress> Cc;
  QList<TSmtpAddress> Bcc;
  std::vector<TCompoundMessageAttachment> Attachments;
};

// Raises EError naming the fault when the file is no readable message of
// this format (missing, not a compound file, too large).
TCompoundMessage ReadCompoundMessageFile(const QString& FileName);

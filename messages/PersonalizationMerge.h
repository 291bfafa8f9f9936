#pragma once

#include <QString>
#include <QStringList>

#include "foundation/SmtpAddress.h"

enum class TMergeTarget;

// The merge of one text for one recipient. FieldsUsed lists the text's
// placeholders and "CONDITION:" entries, Values the recipient's name=value
// lines, Defaults (when given) the field defaults, else they are read from
// the defaults files. For many recipients parse once with
// TPersonalizationTemplate instead.
void ReplacePersonalizationFields(const QString& Text, bool IsHTML, const TSmtpAddress& Recipient,
                                  const QStringList& FieldsUsed, const QStringList& Values,
                                  const QStringList* Defaults, const TSmtpAddress& Sender, const QString& Signature,
                                  const QString& DateFormat, const QString& DateCurrentYear, QString& Result);
// The same for a given kind of text (a subject, an attachment path ...).
void ReplacePersonalizationFields(const QString& Text, TMergeTarget Target, const TSmtpAddress& Recipient,
                                  const QStringList& FieldsUsed, const QStringList& Values,
                                  const QStringList* Defaults, const TSmtpAddress& Sender, const QString& Signature,
                                  const QString& DateFormat, const QString& DateCurrentYear, QString& Result);
// Target becomes the attachment entries of one recipient: each entry merged
// as a path without signature, empty results left out, and entries whose
// file does not exist left out too; with ReportMissing, while there is a
// sending log, each of those is written there as "Personalized attachment
// not found: " and the path.
void PersonalizeAttachmentList(QStringList& Target, const QStringList& Attachments, const TSmtpAddress& Recipient,
                               bool ReportMissing, const QString& DateFormat, const QString& DateCurrentYear,
                               const TSmtpAddress& Sender, const QStringList* Defaults, const QStringList& Values,
                               const QStringList& FieldsUsed);

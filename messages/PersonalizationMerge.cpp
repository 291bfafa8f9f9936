#include "messages/PersonalizationMerge.h"

#include <QFileInfo>

#include "foundation/MailRoutines.h"
#include "messages/FieldValueSource.h"
#include "messages/MergeServices.h"
#include "messages/PersonalizationTemplate.h"

void ReplacePersonalizationFields(const QString& Text, TMergeTarget Target, const TSmtpAddress& Recipient,
                                  const QStringList& FieldsUsed, const QStringList& Values,
                                  const QStringList* Defaults, const TSmtpAddress& Sender, const QString& Signature,
                                  const QString& DateFormat, const QString& DateCurrentYear, QString& Result) {
  TMessageMergeSettings settings;
  settings.Sender = Sender;
  settings.Signature = Signature;
  settings.DateFormat = DateFormat;
  settings.DateCurrentYear = DateCurrentYear;
  settings.HasDefaults = Defaults != nullptr;
  if (Defaults) settings.Defaults = *Defaults;
  TPersonalizationTemplate merge(Text, FieldsUsed, Target, settings);
  merge.Render(Recipient, TValueListSource(Values), Result);
}

void ReplacePersonalizationFields(const QString& Text, bool IsHTML, const TSmtpAddress& Recipient,
                                  const QStringList& FieldsUsed, const QStringList& Values,
                                  const QStringList* Defaults, const TSmtpAddress& Sender, const QString& Signature,
                                  const QString& DateFormat, const QString& DateCurrentYear, QString& Result) {
  ReplacePersonalizationFields(Text, IsHTML ? TMergeTarget::Html : TMergeTarget::PlainText, Recipient, FieldsUsed,
                               Values, Defaults, Sender, Signature, DateFormat, DateCurrentYear, Result);
}

void PersonalizeAttachmentList(QStringList& Target, const QStringList& Attachments, const TSmtpAddress& Recipient,
                               bool ReportMissing, const QString& DateFormat, const QString& DateCurrentYear,
                               const TSmtpAddress& Sender, const QStringList* Defaults, const QStringList& Values,
                               const QStringList& FieldsUsed) {
  Target.clear();
  for (const QString& entry : Attachments) {
    QString path;
    ReplacePersonalizationFields(entry, TMergeTarget::FilePath, Recipient, FieldsUsed, Values, Defaults, Sender,
                                 QString(), DateFormat, DateCurrentYear, path);
    if (path.isEmpty()) continue;
    if (QFileInfo(StripAddressId(path)).isFile())
      Target << path;
    else if (ReportMissing && SendLogAvailable())
      WriteSendLogLine(QStringLiteral("Personalized attachment not found: ") + path);
  }
}

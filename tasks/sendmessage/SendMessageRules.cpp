#include "tasks/sendmessage/SendMessageRules.h"

#include <QLocale>

#include "sending/SendingLimits.h"

int GetRecipientCountPerMessage(int Value, int Method, int AmazonCap, int Total, int AutoIndividualizeMax) {
  int result = Value;
  if (Method == kMethodAmazonApi && AmazonCap > 1 && AmazonCap < result) result = AmazonCap;
  if (Total == 1) return 1;
  if (AutoIndividualizeMax > 0 && AutoIndividualizeMax >= Total) return 1;
  return result;
}

int MessageSendingField(int RecipientsPerMessage, int Method, const QString& SendFieldSetting) {
  if (RecipientsPerMessage == 1 || Method == kMethodInternalServer) return 0;
  bool ok = false;
  const int field = SendFieldSetting.trimmed().toInt(&ok);
  return ok && field >= 0 && field <= 2 ? field : 2;
}

int EmailCount(int Total, int PerMessage) {
  if (PerMessage <= 0) return 0;
  return Total <= 0 ? 0 : (Total + PerMessage - 1) / PerMessage;
}

QString RecipientStatusText(int Total, int PerMessage, bool Estimated) {
  const QLocale l;
  return (Estimated ? QStringLiteral("Approx. ") : QString()) + l.toString(Total) +
         QStringLiteral(" Total Recipients,  ") + l.toString(PerMessage) + QStringLiteral(" Recip. per E-mail,  ") +
         l.toString(EmailCount(Total, PerMessage)) + QStringLiteral(" E-mails");
}

QString MessageSizeText(qint64 Bytes, const QString& AttachmentSummary) {
  const QString size = Bytes < 1024 ? QStringLiteral("1 KB") : QLocale().formattedDataSize(Bytes, 0, QLocale::DataSizeTraditionalFormat);
  return AttachmentSummary.isEmpty() ? size : size + QStringLiteral(" (") + AttachmentSummary + QLatin1Char(')');
}

QString MessageHeading(const QString& Subject, const QStringList& Parts) {
  const QString subject = Subject.isEmpty() ? QStringLiteral("Untitled") : Subject.left(60);
  QStringList parts;
  for (const QString& p : Parts)
    if (!p.isEmpty()) parts << p;
  return parts.isEmpty() ? QStringLiteral("%1 - Message").arg(subject)
                         : QStringLiteral("%1 - Message (%2)").arg(subject, parts.join(QStringLiteral(", ")));
}

bool CheckHeaderAddress(const QString& Row, const QString& Text, TSmtpAddress& Address, QString& Error) {
  ClearSmtpAddress(Address);
  const QString text = Text.trimmed();
  if (text.isEmpty()) return true;
  if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0))) {
    Error = QStringLiteral("The %1 address may not contain line breaks or NUL characters.").arg(Row);
    return false;
  }
  SetSmtpAddressText(Address, text);
  if (!IsSmtpAddressValid(Address)) {
    Error = QStringLiteral("The %1 address is not a valid e-mail address: %2").arg(Row, text);
    ClearSmtpAddress(Address);
    return false;
  }
  return true;
}

void StartSendingLimitPeriods(int Method, TDateTime Now) {
  TSendingLimitState& s = SendingLimits();
  if (IsSendingRestricted(Method, false) && s.Count.CountRestrictionSentCountForPeriod == 0)
    s.Count.CountRestrictionPeriodStart = Now;
  if (Method == kMethodAmazonApi && s.Amazon.PeriodSentCount == 0) s.Amazon.PeriodStart = Now;
}

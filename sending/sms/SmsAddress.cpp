#include "sending/sms/SmsAddress.h"

#include "foundation/MailRoutines.h"

QString SmsAddressToText(const TSmsAddress& A) {
  if (!A.Name.isEmpty() && !A.Number.isEmpty()) return QStringLiteral("%1 <%2>").arg(A.Name, A.Number);
  return A.Number;
}

bool IsSmsAddressEmpty(const TSmsAddress& A) { return A.Number.trimmed().isEmpty(); }

void ParseSmsRecipientText(const QString& Text, QString& Number, QString& Name) {
  if (HasBracketedAddress(Text)) {
    Name = ExtractDisplayName(Text);
    Number = CleanEmailAddress(Text);
  } else {
    Name.clear();
    Number = Text.trimmed();
  }
}

QString ExtractSmsNumber(const QString& Text) {
  QString number, name;
  ParseSmsRecipientText(Text, number, name);
  return number;
}

void SetSmsAddressText(TSmsAddress& A, const QString& Text) { ParseSmsRecipientText(Text, A.Number, A.Name); }

TSmtpAddress SmsAddressToSmtpAddress(const TSmsAddress& A) { return TSmtpAddress{A.Name, A.Number}; }

#pragma once

#include <QString>

#include "foundation/SmtpAddress.h"

// An SMS recipient: a name and a mobile number.
struct TSmsAddress {
  QString Name;
  QString Number;

  void Clear() {
    Name.clear();
    Number.clear();
  }
};

// "Name <number>" when both are set, else the number.
QString SmsAddressToText(const TSmsAddress& A);
// The trimmed number is empty.
bool IsSmsAddressEmpty(const TSmsAddress& A);
// Number and name of a recipient text: with a number in angle or square
// brackets, the name in front of it and the bracketed text; otherwise no
// name and the trimmed text.
void ParseSmsRecipientText(const QString& Text, QString& Number, QString& Name);
// The number of a recipient text.
QString ExtractSmsNumber(const QString& Text);
// A filled from a recipient text.
void SetSmsAddressText(TSmsAddress& A, const QString& Text);
// The name and the number (as the address) in an e-mail address record.
TSmtpAddress SmsAddressToSmtpAddress(const TSmsAddress& A);

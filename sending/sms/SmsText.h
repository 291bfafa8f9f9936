#pragma once

#include <QString>
#include <QStringList>

// The text rules of SMS sending: how values are encoded for the gateway,
// how numbers are prepared, how long a text is and which numbers are valid.

// Value for a gateway form: carriage returns dropped; the space, '"', '#',
// '%', '&', '*', '+', ',', '.', '/', ':', ';', '<', '=', '>', '?', every other
// character below 32 and every UTF-8 byte from 128 up become "%" and two
// upper-case hexadecimal digits; the rest passes unchanged.
QString SmsUrlEncode(const QString& Value);

// Number with "+" and blanks removed from its start and every blank, '-',
// '(' and ')' removed. A number beginning with "+" or "00" is international
// ("00" is dropped); one beginning with "0" gets Prefix in place of its
// leading zeros (and is then international) when Prefix is given. With
// AddPlus an international number is given a leading "+".
QString NormalizeSmsNumber(const QString& Number, const QString& Prefix, bool AddPlus);

// Characters the text takes in an SMS: line feed 0, carriage return 2, the
// GSM extension characters "[\]^{|}~" and the euro sign 2 each, every other 1.
int CountSmsCharacters(const QString& Text);

// Trimmed: at least 6 characters, the first "+", "-" or a digit, and a digit
// somewhere.
bool IsValidPhoneNumber(const QString& Text);

// The placeholders of a parameter template, replaced when posting:
// "%Recipient%", "%Text%" and "%Sender%" in any case.
bool IsSmsPlaceholder(const QString& Value);

// One line of a parameter template: the trimmed text before its first "="
// and the trimmed text after it. A line without "=" has no name.
struct TSmsParameter {
  QString Name, Value;
};
TSmsParameter ParseSmsParameter(const QString& Line);

// Masks the gateway's secrets (keys and passwords live in the parameter
// template): every template value other than the three placeholders is
// treated as secret.
class TSmsSecretMask {
public:
  explicit TSmsSecretMask(const QStringList& Template);
  // The template with each secret value shown as "*****".
  QStringList MaskedTemplate() const;
  // One "name=value" line (encoded or not) with its value masked unless it
  // is a placeholder or the value the placeholder became.
  QString MaskedParameter(const QString& Name, const QString& EncodedValue, bool IsPlaceholder) const;
  // Text (an answer of the gateway, an error) with every secret value of at
  // least four characters, plain or encoded, replaced by "*****".
  QString Scrub(const QString& Text) const;

  static QString Mask() { return QStringLiteral("*****"); }

private:
  QStringList fTemplate;
  QStringList fSecrets;  // plain and encoded forms, longest first
};

/*
 * Turns a typed recipient line into a phone number and a name and checks the number's length.
 * Splitting and checking share one normalising step, so both ignore punctuation.
 */
#include "tasks/SmsRecipientText.h"

namespace {

bool IsNumberChar(QChar c) { return c.isDigit() || QStringLiteral(" +()-./").contains(c); }

}  // namespace

QString NormalizeMobileNumber(const QString& Number) {
  const QString trimmed = Number.trimmed();
  QString result;
  if (trimmed.startsWith(u'+')) result += u'+';
  for (const QChar c : trimmed)
    if (c >= u'0' && c <= u'9') result += c;
  return result;
}

// "+1 (555) 010-9999 Ann" gives "+15550109999" and "Ann"; a line that starts with a letter gives
// an empty number.
void SplitMobileNumberAndName(const QString& Line, QString& Number, QString& Name) {
  const QString line = Line.trimmed();
  qsizetype end = 0;
  while (end < line.size() && IsNumberChar(line[end])) ++end;
  Number = NormalizeMobileNumber(line.left(end));
  Name = line.mid(end).trimmed();
}

bool IsValidMobileNumber(const QString& Number) {
  const QString n = NormalizeMobileNumber(Number);
  const qsizetype digits = n.startsWith(u'+') ? n.size() - 1 : n.size();
  return digits >= 7 && digits <= 15;
}

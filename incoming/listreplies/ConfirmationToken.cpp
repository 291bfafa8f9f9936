/*
 * Makes and checks the token that ties a confirmation to one request, and writes and reads the
 * subject tag that carries it. Checking recomputes the token from the same values, so a change to
 * the field order, the separator or the lower-casing voids the tokens already sent.
 */
#include "incoming/listreplies/ConfirmationToken.h"

#include <QMessageAuthenticationCode>

#include "foundation/HMAC.h"

namespace {

constexpr int kTokenHexDigits = 32;

}  // namespace

QString MakeConfirmationToken(const QByteArray& Secret, int RequestNumber, const QString& Email, int GroupID,
                              int Action) {
  // Fields joined by a byte no address or number holds.
  const QByteArray message = QByteArray::number(RequestNumber) + '\x1f' + Email.trimmed().toLower().toUtf8() +
                             '\x1f' + QByteArray::number(GroupID) + '\x1f' + QByteArray::number(Action);
  const QByteArray mac = QMessageAuthenticationCode::hash(message, Secret, QCryptographicHash::Sha256);
  return QString::fromLatin1(mac.toHex().left(kTokenHexDigits));
}

bool VerifyConfirmationToken(const QByteArray& Secret, int RequestNumber, const QString& Email, int GroupID,
                             int Action, const QString& Token) {
  const QByteArray expected = MakeConfirmationToken(Secret, RequestNumber, Email, GroupID, Action).toLatin1();
  return SameInConstantTime(expected, Token.trimmed().toLower().toLatin1());
}

QString MakeConfirmationTag(int RequestNumber, const QString& Token) {
  return QString::number(RequestNumber) + QLatin1Char('-') + Token;
}

TConfirmationTag ParseConfirmationTag(const QString& Subject) {
  TConfirmationTag tag;
  const qsizetype at = Subject.indexOf(QLatin1String("QVT-ID:"), 0, Qt::CaseInsensitive);
  if (at < 0) return tag;
  tag.Found = true;
  // Skips the 7 characters of "QVT-ID:". Without a closing bracket the rest of the subject is
  // read.
  QString text = Subject.mid(at + 7);
  const qsizetype close = text.indexOf(QLatin1Char(')'));
  if (close >= 0) text = text.left(close);
  text = text.trimmed();
  // Searching from 1 leaves a leading minus with the number: "-5-ab" gives -5 and "ab".
  const qsizetype dash = text.indexOf(QLatin1Char('-'), 1);
  const QString number = dash < 0 ? text : text.left(dash);
  if (dash >= 0) tag.Token = text.mid(dash + 1).trimmed();
  tag.Number = number.trimmed().toInt(&tag.ValidNumber);
  // "12-" has lost its token and must not pass for a tag of the number alone.
  if (dash >= 0 && tag.Token.isEmpty()) tag.ValidNumber = false;
  return tag;
}

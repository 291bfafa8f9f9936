#include "foundation/MemberIDTag.h"

#include <QMessageAuthenticationCode>

#include "foundation/HMAC.h"

namespace {

const QString kTagMark = QStringLiteral(".T");
constexpr int kTagHexDigits = 16;

QByteArray TagOf(const QByteArray& Secret, const QString& Value) {
  const QByteArray message = "member-id\x1f" + Value.trimmed().toLower().toUtf8();
  return QMessageAuthenticationCode::hash(message, Secret, QCryptographicHash::Sha256).toHex().left(kTagHexDigits);
}

}  // namespace

QString TagMemberIDValue(const QByteArray& Secret, const QString& Value) {
  return Value.trimmed() + kTagMark + QString::fromLatin1(TagOf(Secret, Value));
}

TMemberIDValue ReadMemberIDValue(const QByteArray& Secret, const QString& HeaderValue) {
  TMemberIDValue out;
  const QString text = HeaderValue.trimmed();
  const qsizetype mark = text.lastIndexOf(kTagMark, -1, Qt::CaseInsensitive);
  if (mark < 0) {
    out.Value = text;
    return out;
  }
  out.Value = text.left(mark).trimmed();
  const QByteArray given = text.mid(mark + kTagMark.size()).trimmed().toLower().toLatin1();
  out.State = !Secret.isEmpty() && SameInConstantTime(given, TagOf(Secret, out.Value)) ? TMemberIDTagState::Verified
                                                                                       : TMemberIDTagState::Forged;
  return out;
}

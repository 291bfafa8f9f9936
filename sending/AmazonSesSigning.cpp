#include "sending/AmazonSesSigning.h"

#include <QStringList>

#include <algorithm>

#include "foundation/HMAC.h"
#include "foundation/HashAlgSHA256.h"

namespace {

constexpr char kAlgorithm[] = "AWS4-HMAC-SHA256";

QByteArray HmacSha256(const QByteArray& Key, const QByteArray& Text) {
  THashAlgSHA256 alg;
  TMACValue mac;
  if (!CalcHMACOfString(Key, Text, alg, mac)) throw EHashValue(QStringLiteral("Error computing HMAC-SHA256"));
  return mac.ValueAsBinary();
}

QString LowerCaseName(const QString& Name) { return Name.trimmed().toLower(); }

// The header value trimmed with every inner run of blanks made one blank.
QString CanonicalValue(const QString& Value) { return Value.simplified(); }

QList<QPair<QString, QString>> SortedHeaders(const QList<QPair<QString, QString>>& Headers) {
  QList<QPair<QString, QString>> sorted;
  for (const auto& h : Headers) sorted.append({LowerCaseName(h.first), CanonicalValue(h.second)});
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return sorted;
}

}  // namespace

QString AmazonPercentEncode(const QString& Value) {
  static const char kHex[] = "0123456789ABCDEF";
  QString out;
  for (const char ch : Value.toUtf8()) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += QLatin1Char(char(c));
    } else {
      out += QLatin1Char('%');
      out += QLatin1Char(kHex[c >> 4]);
      out += QLatin1Char(kHex[c & 15]);
    }
  }
  return out;
}

QString SigV4AmzDate(const QDateTime& Time) {
  return Time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

QString SigV4CredentialScope(const QDateTime& Time, const QString& Region, const QString& Service) {
  return Time.toUTC().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('/') + Region + QLatin1Char('/') +
         Service + QStringLiteral("/aws4_request");
}

QString SigV4CanonicalPath(const QString& Path) {
  if (Path.isEmpty()) return QStringLiteral("/");
  QStringList segments = Path.split(QLatin1Char('/'));
  for (QString& s : segments) s = AmazonPercentEncode(s);
  QString out = segments.join(QLatin1Char('/'));
  if (!out.startsWith(QLatin1Char('/'))) out.prepend(QLatin1Char('/'));
  return out;
}

QString SigV4SignedHeaders(const QList<QPair<QString, QString>>& Headers) {
  QStringList names;
  for (const auto& h : SortedHeaders(Headers)) names << h.first;
  return names.join(QLatin1Char(';'));
}

QString SigV4CanonicalRequest(const TSigV4Request& Request) {
  QString headers;
  for (const auto& h : SortedHeaders(Request.Headers)) headers += h.first + QLatin1Char(':') + h.second + QLatin1Char('\n');
  return Request.Method.toUpper() + QLatin1Char('\n') + SigV4CanonicalPath(Request.Path) + QLatin1Char('\n') +
         Request.Query + QLatin1Char('\n') + headers + QLatin1Char('\n') + SigV4SignedHeaders(Request.Headers) +
         QLatin1Char('\n') + Sha256Hex(Request.Body);
}

QString SigV4StringToSign(const QString& AmzDate, const QString& Scope, const QString& CanonicalRequest) {
  return QLatin1String(kAlgorithm) + QLatin1Char('\n') + AmzDate + QLatin1Char('\n') + Scope + QLatin1Char('\n') +
         Sha256Hex(CanonicalRequest.toUtf8());
}

QByteArray SigV4SigningKey(const QString& Secret, const QString& Date, const QString& Region, const QString& Service) {
  QByteArray key = QByteArrayLiteral("AWS4") + Secret.toUtf8();
  QByteArray k = HmacSha256(key, Date.toUtf8());
  key.fill('\0');
  k = HmacSha256(k, Region.toUtf8());
  k = HmacSha256(k, Service.toUtf8());
  return HmacSha256(k, QByteArrayLiteral("aws4_request"));
}

QString SigV4Signature(const QByteArray& SigningKey, const QString& StringToSign) {
  return QString::fromLatin1(HmacSha256(SigningKey, StringToSign.toUtf8()).toHex());
}

QString SigV4AuthorizationHeader(const QString& AccessKeyId, const QString& Scope, const QString& SignedHeaders,
                                 const QString& Signature) {
  return QLatin1String(kAlgorithm) + QStringLiteral(" Credential=") + AccessKeyId + QLatin1Char('/') + Scope +
         QStringLiteral(", SignedHeaders=") + SignedHeaders + QStringLiteral(", Signature=") + Signature;
}

QString MaskSigV4Authorization(const QString& Authorization) {
  const QString marker = QStringLiteral("Signature=");
  const qsizetype at = Authorization.indexOf(marker);
  if (at < 0) return Authorization;
  return Authorization.left(at + marker.size()) + QStringLiteral("****");
}

QString Sha256Hex(const QByteArray& Data) {
  THashAlgSHA256 alg;
  THashValue value;
  if (!alg.HashOfString(Data, value)) throw EHashValue(QStringLiteral("Error computing SHA-256"));
  return QString::fromLatin1(value.ValueAsBinary().toHex());
}

QString SignSigV4Request(TSigV4Request& Request, const QString& AccessKeyId, const QString& Secret,
                         const QDateTime& Time, const QString& Region, const QString& Service) {
  const QString amzDate = SigV4AmzDate(Time);
  const bool hasDate = std::any_of(Request.Headers.cbegin(), Request.Headers.cend(),
                                   [](const auto& h) { return LowerCaseName(h.first) == QLatin1String("x-amz-date"); });
  if (!hasDate) Request.Headers.append({QStringLiteral("X-Amz-Date"), amzDate});
  const QString scope = SigV4CredentialScope(Time, Region, Service);
  const QString toSign = SigV4StringToSign(amzDate, scope, SigV4CanonicalRequest(Request));
  QByteArray key = SigV4SigningKey(Secret, Time.toUTC().toString(QStringLiteral("yyyyMMdd")), Region, Service);
  const QString signature = SigV4Signature(key, toSign);
  key.fill('\0');
  return SigV4AuthorizationHeader(AccessKeyId, scope, SigV4SignedHeaders(Request.Headers), signature);
}

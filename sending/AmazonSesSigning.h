#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

// Request signing of the cloud mail service's query interface (Signature
// Version 4): a canonical form of the request, a string to sign over its
// digest, and an HMAC-SHA256 under a key derived from the secret for one
// day, region and service. Each step is a routine of its own.

// Value as RFC 3986 percent-encoding of its UTF-8 bytes: every byte except
// A-Z, a-z, 0-9, "-", ".", "_" and "~" becomes "%" and two upper-case hex digits.
QString AmazonPercentEncode(const QString& Value);

// One request as it goes on the wire.
struct TSigV4Request {
  QString Method;                               // "POST"
  QString Path;                                 // the URL's path; '' means "/"
  QString Query;                                // the canonical query string ('' for none)
  QList<QPair<QString, QString>> Headers;       // the headers to sign, as sent
  QByteArray Body;
};

// "yyyyMMddTHHmmssZ" of Time in UTC (the X-Amz-Date header).
QString SigV4AmzDate(const QDateTime& Time);
// "yyyyMMdd/Region/Service/aws4_request".
QString SigV4CredentialScope(const QDateTime& Time, const QString& Region, const QString& Service);
// Path with each segment percent-encoded; "/" for an empty path.
QString SigV4CanonicalPath(const QString& Path);
// The signed header names: lower case, sorted, joined by ";".
QString SigV4SignedHeaders(const QList<QPair<QString, QString>>& Headers);
// Method, path, query, the header lines (lower-case name ":" trimmed value
// with inner blanks folded, sorted by name, each ended by LF), the signed
// header names and the hex SHA-256 of the body, joined by LF.
QString SigV4CanonicalRequest(const TSigV4Request& Request);
// "AWS4-HMAC-SHA256", AmzDate, Scope and the hex SHA-256 of CanonicalRequest, joined by LF.
QString SigV4StringToSign(const QString& AmzDate, const QString& Scope, const QString& CanonicalRequest);
// HMAC-SHA256 chained over Date ("yyyyMMdd"), Region, Service and
// "aws4_request", starting from the key "AWS4" + Secret.
QByteArray SigV4SigningKey(const QString& Secret, const QString& Date, const QString& Region, const QString& Service);
// Lower-case hex HMAC-SHA256 of StringToSign under SigningKey.
QString SigV4Signature(const QByteArray& SigningKey, const QString& StringToSign);
// "AWS4-HMAC-SHA256 Credential=<id>/<scope>, SignedHeaders=<names>, Signature=<hex>".
QString SigV4AuthorizationHeader(const QString& AccessKeyId, const QString& Scope, const QString& SignedHeaders,
                                 const QString& Signature);
// The Authorization value with its signature replaced by "****" (for logs).
QString MaskSigV4Authorization(const QString& Authorization);
// Lower-case hex SHA-256 of Data.
QString Sha256Hex(const QByteArray& Data);

// Signs Request for the given moment, region and service: adds the
// X-Amz-Date header (when missing) and gives the Authorization value.
QString SignSigV4Request(TSigV4Request& Request, const QString& AccessKeyId, const QString& Secret,
                         const QDateTime& Time, const QString& Region, const QString& Service);

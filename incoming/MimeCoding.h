#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Decoding of the parts of a received message: transfer encodings, character
// sets, encoded words in headers and header parameters. Every routine takes
// outside input and never raises.

// Bytes in Charset as text; an unknown or missing charset reads the bytes as
// UTF-8 when they are valid UTF-8, else as Windows-1252.
QString DecodeCharset(const QByteArray& Bytes, const QString& Charset);
// The body bytes with the Content-Transfer-Encoding undone ("base64",
// "quoted-printable"; anything else is passed through).
QByteArray DecodeTransferEncoding(const QByteArray& Bytes, const QString& Encoding);
QByteArray DecodeQuotedPrintable(const QByteArray& Bytes);
// A raw header value with its "=?charset?B|Q?...?=" words decoded; blanks
// between two adjacent encoded words are dropped. Bytes outside encoded
// words are read as UTF-8 (Windows-1252 when not valid UTF-8).
QString DecodeHeaderText(const QByteArray& Raw);

// A structured header value such as "text/plain; charset=utf-8; name=a.txt":
// Value is the part before the first ";" in lower case; Params holds the
// parameters by lower-case name with quotes removed, continuations
// ("name*0", "name*1") joined and "name*=charset''percent" values decoded.
struct THeaderParams {
  QString Value;
  QMap<QString, QString> Params;
  QString Param(const QString& Name) const { return Params.value(Name.toLower()); }
};
THeaderParams ParseHeaderParams(const QByteArray& Raw);

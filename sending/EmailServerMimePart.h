#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "sending/MimeEncoding.h"

// One part of a MIME message: header lines ("Name: value; param=value"),
// the raw content, its transfer-encoded form and the sub-parts of a
// container. Sub-parts are not owned: the writer that builds the tree owns
// every part.
class TEmailServerPart2 {
public:
  TEmailServerPart2() = default;
  virtual ~TEmailServerPart2() = default;
  TEmailServerPart2(const TEmailServerPart2&) = delete;
  TEmailServerPart2& operator=(const TEmailServerPart2&) = delete;

  // The value of header Name (up to its first ";" outside quotes), without
  // surrounding quotes; '' when missing. Names compare without regard to case.
  QString GetHeader(const QString& Name) const;
  // Parameter Param of header Name, unquoted; '' when missing.
  QString GetHeaderParam(const QString& Name, const QString& Param) const;
  // Replaces the value of header Name, keeping its parameters; adds the header
  // when missing; an empty Value deletes it. The value is sanitized.
  void SetHeader(const QString& Name, const QString& Value);
  // Replaces or appends parameter Param of header Name (which must exist).
  void SetHeaderParam(const QString& Name, const QString& Param, const QString& Value);
  void RemoveHeader(const QString& Name);
  // Content := RawContent in Encoding, with the matching
  // Content-Transfer-Encoding header. 7bit and no encoding fall back to
  // quoted-printable for 8-bit content or lines SMTP cannot carry.
  void Encode(TEncodingType Encoding);

  QStringList Headers;       // header lines in writing order
  QByteArray RawContent;     // content before the transfer encoding
  QByteArray Content;        // content as written
  QList<TEmailServerPart2*> Children;
  TEmailServerPart2* Parent = nullptr;
  QString Boundary;          // of a container: its delimiter text
  bool Embedded = false;     // an inline image referred to by Content-ID

private:
  qsizetype IndexOfHeader(const QString& Name) const;
};

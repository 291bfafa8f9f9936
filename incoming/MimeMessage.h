#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "foundation/SmtpAddress.h"

// One header line of a message: the name as written and the unfolded value,
// not yet decoded.
struct TMimeHeader {
  QString Name;
  QByteArray Value;
};

// A leaf part of a received message.
struct TMimePart {
  QString ContentType;  // lower-case "type/subtype"
  QString CharSet;
  QString FileName;     // decoded; '' when the part names none
  QString ContentID;    // without the angle brackets
  QString Disposition;  // lower-case "attachment", "inline" or ''
  QByteArray Data;      // the content with its transfer encoding undone
  QString Text;         // text and message parts: Data decoded from CharSet
  QList<TMimeHeader> Headers;

  // A part with a file name or an attachment disposition.
  bool IsAttachment() const { return Disposition == u"attachment" || !FileName.isEmpty(); }
  bool IsText() const { return ContentType.startsWith(u"text/") || ContentType.startsWith(u"message/"); }
};

// A received message taken apart.
struct TMimeMessage {
  QList<TMimeHeader> Headers;
  QString RawHeaders;  // the header block as text, line breaks kept
  QString Subject;
  TSmtpAddress From;
  QList<TSmtpAddress> To;
  QList<TSmtpAddress> Cc;
  QString Date;  // as written
  QDateTime DateTime;  // invalid when the date cannot be read
  QString ContentType;
  QString CharSet;
  // The message's own text when it is a single text part.
  QString Body;
  // The first plain and HTML texts that are no attachments, wherever they are.
  QString PlainBody;
  QString HtmlBody;
  // The leaf parts of a multipart message in order (an attached message is
  // one part); a single non-text or attached part of a message that is not
  // multipart.
  QList<TMimePart> Parts;

  // The first header of that name (ignoring case), encoded words decoded; ''
  // when missing.
  QString Header(const QString& Name) const;
  QByteArray RawHeader(const QString& Name) const;
};

// Takes a message apart. Raises EError with a plain reason for input that is
// no message (empty, without headers, a multipart body without a boundary or
// without any of its delimiters, nesting past a sane depth, too many parts).
TMimeMessage ParseMimeMessage(const QByteArray& Raw);

// The addresses of an address header ("A <a@x>, \"B, C\" <b@x>, c@x",
// groups included), display names decoded.
QList<TSmtpAddress> ParseAddressList(const QByteArray& Raw);

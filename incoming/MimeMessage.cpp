#include "incoming/MimeMessage.h"

#include <QRegularExpression>

#include "foundation/Exceptions.h"
#include "incoming/MimeCoding.h"

namespace {

constexpr int kMaxDepth = 32;
constexpr int kMaxParts = 10000;

// Header block and body of an entity, both views into Raw. False when the
// text starts with no header line at all.
bool SplitEntity(QByteArrayView Raw, QList<TMimeHeader>& Headers, QByteArrayView& HeaderBlock, QByteArrayView& Body) {
  qsizetype pos = 0;
  bool any = false;
  qsizetype bodyStart = Raw.size();
  while (pos < Raw.size()) {
    const qsizetype eol = Raw.indexOf('\n', pos);
    const qsizetype next = eol < 0 ? Raw.size() : eol + 1;
    QByteArrayView line = Raw.sliced(pos, (eol < 0 ? Raw.size() : eol) - pos);
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) {
      bodyStart = next;
      HeaderBlock = Raw.first(pos);
      break;
    }
    if ((line[0] == ' ' || line[0] == '\t') && !Headers.isEmpty()) {
      Headers.last().Value += ' ' + line.trimmed().toByteArray();
    } else {
      const qsizetype colon = line.indexOf(':');
      const bool mboxLine = !any && line.startsWith("From ");
      if (colon > 0 && !line.first(colon).contains(' ')) {
        Headers.append({QString::fromLatin1(line.first(colon)), line.sliced(colon + 1).trimmed().toByteArray()});
        any = true;
      } else if (!mboxLine && !any) {
        return false;
      }
    }
    pos = next;
  }
  if (bodyStart == Raw.size()) HeaderBlock = Raw.first(pos);
  Body = Raw.sliced(bodyStart);
  return any;
}

QByteArray FindHeader(const QList<TMimeHeader>& Headers, const QString& Name) {
  for (const TMimeHeader& h : Headers)
    if (h.Name.compare(Name, Qt::CaseInsensitive) == 0) return h.Value;
  return QByteArray();
}

// The bodies between the delimiter lines of Boundary, as views into Body.
QList<QByteArrayView> SplitMultipart(QByteArrayView Body, const QByteArray& Boundary) {
  const QByteArray delimiter = "--" + Boundary;
  QList<QByteArrayView> parts;
  qsizetype pos = 0;
  qsizetype partStart = -1;
  bool found = false;
  while (pos < Body.size()) {
    const qsizetype eol = Body.indexOf('\n', pos);
    const qsizetype lineEnd = eol < 0 ? Body.size() : eol;
    const qsizetype next = eol < 0 ? Body.size() : eol + 1;
    if (Body.at(pos) == '-' && lineEnd - pos >= delimiter.size() &&
        Body.sliced(pos, delimiter.size()) == delimiter) {
      const QByteArrayView rest = Body.sliced(pos + delimiter.size(), lineEnd - pos - delimiter.size()).trimmed();
      const bool closing = rest.startsWith("--");
      if (rest.isEmpty() || closing) {
        found = true;
        if (partStart >= 0) {
          qsizetype end = pos;  // the line break before a delimiter belongs to it
          if (end > partStart && Body[end - 1] == '\n') --end;
          if (end > partStart && Body[end - 1] == '\r') --end;
          parts << Body.sliced(partStart, end - partStart);
        }
        if (closing) return parts;
        partStart = next;
      }
    }
    pos = next;
  }
  if (!found) throw EError(QStringLiteral("The multipart body has no part delimiter \"--%1\".").arg(QString::fromLatin1(Boundary)));
  // A missing closing delimiter: the last part runs to the end.
  if (partStart >= 0 && partStart < Body.size()) parts << Body.sliced(partStart);
  return parts;
}

// The content of a leaf with its transfer encoding undone, in bytes of its
// own (Body is a view into the raw message).
QByteArray LeafData(QByteArrayView Body, const QString& Encoding) {
  QByteArray data = DecodeTransferEncoding(QByteArray::fromRawData(Body.data(), Body.size()), Encoding);
  if (data.constData() == Body.data()) data = Body.toByteArray();  // passed through: still the raw bytes
  return data;
}

struct TWalker {
  TMimeMessage& Message;
  int PartCount = 0;

  // Body is a view into the raw message, which outlives the walk; only a
  // leaf's content is copied, once, into its part.
  void Walk(const QList<TMimeHeader>& Headers, QByteArrayView Body, int Depth, const QString& DefaultType) {
    if (Depth > kMaxDepth) throw EError(QStringLiteral("The message nests its parts too deeply."));
    const THeaderParams type = ParseHeaderParams(FindHeader(Headers, QStringLiteral("Content-Type")));
    const QString contentType = type.Value.isEmpty() || !type.Value.contains(u'/') ? DefaultType : type.Value;
    if (contentType.startsWith(u"multipart/")) {
      const QString boundary = type.Param(QStringLiteral("boundary"));
      if (boundary.isEmpty()) throw EError(QStringLiteral("A multipart section has no boundary."));
      const QString childDefault =
          contentType == u"multipart/digest" ? QStringLiteral("message/rfc822") : QStringLiteral("text/plain");
      for (const QByteArrayView child : SplitMultipart(Body, boundary.toUtf8())) {
        QList<TMimeHeader> childHeaders;
        QByteArrayView headerBlock, childBody;
        if (!SplitEntity(child, childHeaders, headerBlock, childBody)) {
          // A part that begins with its content: no headers of its own.
          childHeaders.clear();
          childBody = child.startsWith('\n') || child.startsWith("\r\n") ? child.sliced(child.indexOf('\n') + 1) : child;
        }
        Walk(childHeaders, childBody, Depth + 1, childDefault);
      }
      return;
    }
    if (++PartCount > kMaxParts) throw EError(QStringLiteral("The message has too many parts."));
    TMimePart part;
    part.Headers = Headers;
    part.ContentType = contentType;
    part.CharSet = type.Param(QStringLiteral("charset"));
    const THeaderParams disposition = ParseHeaderParams(FindHeader(Headers, QStringLiteral("Content-Disposition")));
    part.Disposition = disposition.Value;
    part.FileName = disposition.Param(QStringLiteral("filename"));
    if (part.FileName.isEmpty()) part.FileName = type.Param(QStringLiteral("name"));
    part.ContentID = QString::fromLatin1(FindHeader(Headers, QStringLiteral("Content-ID")).trimmed());
    if (part.ContentID.startsWith(u'<') && part.ContentID.endsWith(u'>')) part.ContentID = part.ContentID.mid(1, part.ContentID.size() - 2);
    part.Data = LeafData(Body, QString::fromLatin1(FindHeader(Headers, QStringLiteral("Content-Transfer-Encoding"))));
    if (part.IsText()) part.Text = DecodeCharset(part.Data, part.CharSet);

    if (!part.IsAttachment()) {
      if (contentType == u"text/plain" && Message.PlainBody.isEmpty()) Message.PlainBody = part.Text;
      if (contentType == u"text/html" && Message.HtmlBody.isEmpty()) Message.HtmlBody = part.Text;
    }
    if (Depth == 0 && contentType.startsWith(u"text/") && !part.IsAttachment()) {
      Message.Body = part.Text;
      return;
    }
    Message.Parts.append(part);
  }
};

// A display name as written: quotes removed and encoded words decoded.
QString DisplayName(QByteArray Raw) {
  Raw = Raw.trimmed();
  if (Raw.size() >= 2 && Raw.startsWith('"') && Raw.endsWith('"')) {
    QByteArray unquoted;
    for (qsizetype i = 1; i + 1 < Raw.size(); ++i) {
      if (Raw[i] == '\\' && i + 2 < Raw.size()) ++i;
      unquoted += Raw[i];
    }
    Raw = unquoted;
  }
  return DecodeHeaderText(Raw).trimmed();
}

TSmtpAddress ParseOneAddress(const QByteArray& Item) {
  TSmtpAddress a;
  const qsizetype open = Item.lastIndexOf('<');
  const qsizetype close = open < 0 ? -1 : Item.indexOf('>', open);
  QByteArray comment;
  if (open >= 0 && close > open) {
    a.Email = QString::fromUtf8(Item.mid(open + 1, close - open - 1).trimmed());
    a.Name = DisplayName(Item.left(open));
    return a;
  }
  // A bare address, maybe with the name in a comment: "a@x (Name)".
  QByteArray bare;
  int depth = 0;
  for (const char c : Item) {
    if (c == '(') {
      if (depth++ > 0) comment += c;
    } else if (c == ')' && depth > 0) {
      if (--depth > 0) comment += c;
    } else if (depth > 0) {
      comment += c;
    } else {
      bare += c;
    }
  }
  a.Email = QString::fromUtf8(bare.trimmed());
  a.Name = DisplayName(comment);
  return a;
}

}  // namespace

QList<TSmtpAddress> ParseAddressList(const QByteArray& Raw) {
  QList<TSmtpAddress> result;
  QByteArray current;
  bool quoted = false;
  int angle = 0;
  int comment = 0;
  const auto flush = [&] {
    const TSmtpAddress a = ParseOneAddress(current);
    if (!a.Email.isEmpty()) result.append(a);
    current.clear();
  };
  for (qsizetype i = 0; i < Raw.size(); ++i) {
    const char c = Raw[i];
    if (quoted) {
      current += c;
      if (c == '\\' && i + 1 < Raw.size()) current += Raw[++i];
      else if (c == '"') quoted = false;
      continue;
    }
    switch (c) {
      case '"': quoted = true; break;
      case '(': ++comment; break;
      case ')': if (comment > 0) --comment; break;
      case '<': if (comment == 0) ++angle; break;
      case '>': if (comment == 0 && angle > 0) --angle; break;
      default: break;
    }
    if (comment == 0 && angle == 0 && (c == ',' || c == ';')) {
      flush();
      continue;
    }
    if (comment == 0 && angle == 0 && c == ':') {
      current.clear();  // the name of a group
      continue;
    }
    current += c;
  }
  flush();
  return result;
}

QString TMimeMessage::Header(const QString& Name) const { return DecodeHeaderText(RawHeader(Name)); }

QByteArray TMimeMessage::RawHeader(const QString& Name) const { return FindHeader(Headers, Name); }

TMimeMessage ParseMimeMessage(const QByteArray& Raw) {
  if (QByteArrayView(Raw).trimmed().isEmpty()) throw EError(QStringLiteral("The message is empty."));
  TMimeMessage message;
  QByteArrayView headerBlock, body;
  if (!SplitEntity(Raw, message.Headers, headerBlock, body))
    throw EError(QStringLiteral("The message does not begin with header lines."));
  message.RawHeaders = DecodeCharset(headerBlock.toByteArray(), QString());
  message.Subject = message.Header(QStringLiteral("Subject"));
  const QList<TSmtpAddress> from = ParseAddressList(message.RawHeader(QStringLiteral("From")));
  if (!from.isEmpty()) message.From = from.first();
  message.To = ParseAddressList(message.RawHeader(QStringLiteral("To")));
  message.Cc = ParseAddressList(message.RawHeader(QStringLiteral("Cc")));
  message.Date = message.Header(QStringLiteral("Date"));
  // Comments such as "(UTC)" after the zone are not part of the date form.
  QString date = message.Date;
  date.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)\\s*$")));
  message.DateTime = QDateTime::fromString(date.trimmed(), Qt::RFC2822Date);
  const THeaderParams type = ParseHeaderParams(message.RawHeader(QStringLiteral("Content-Type")));
  message.ContentType = type.Value.contains(u'/') ? type.Value : QStringLiteral("text/plain");
  message.CharSet = type.Param(QStringLiteral("charset"));
  TWalker walker{message};
  walker.Walk(message.Headers, body, 0, QStringLiteral("text/plain"));
  if (message.CharSet.isEmpty()) {
    for (const TMimePart& part : message.Parts)
      if (!part.CharSet.isEmpty() && part.ContentType.startsWith(u"text/")) {
        message.CharSet = part.CharSet;
        break;
      }
  }
  return message;
}

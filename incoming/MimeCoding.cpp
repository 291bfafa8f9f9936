#include "incoming/MimeCoding.h"

#include <QList>
#include <QStringDecoder>

#include <algorithm>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

QString DecodeUnlabelled(const QByteArray& Bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(Bytes);
  if (!utf8.hasError()) return text;
  QStringDecoder cp1252("windows-1252");
  if (cp1252.isValid()) return cp1252.decode(Bytes);
  return QString::fromLatin1(Bytes);
}

// Q encoding of an encoded word: "_" is a blank, "=XX" a byte.
QByteArray DecodeQWord(const QByteArray& Bytes) {
  QByteArray out;
  out.reserve(Bytes.size());
  for (qsizetype i = 0; i < Bytes.size(); ++i) {
    const char c = Bytes[i];
    if (c == '_') {
      out += ' ';
    } else if (c == '=' && i + 2 < Bytes.size() && HexValue(Bytes[i + 1]) >= 0 && HexValue(Bytes[i + 2]) >= 0) {
      out += char(HexValue(Bytes[i + 1]) * 16 + HexValue(Bytes[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Decodes the encoded word starting at Raw[At] ("=?"), setting End past it;
// False when it is not a complete encoded word. NoCloseFrom (-1 at first)
// keeps where a search for the closing "?=" found none, so that a text of
// many unclosed words is searched to its end once, not once a word.
bool DecodeEncodedWord(const QByteArray& Raw, qsizetype At, qsizetype& End, QString& Text, qsizetype& NoCloseFrom) {
  const qsizetype q1 = Raw.indexOf('?', At + 2);
  if (q1 < 0) return false;
  const qsizetype q2 = Raw.indexOf('?', q1 + 1);
  if (q2 != q1 + 2) return false;
  QByteArray charset = Raw.mid(At + 2, q1 - At - 2);
  if (charset.isEmpty() || charset.contains(' ')) return false;
  const char encoding = char(Raw[q1 + 1] | 0x20);
  if (encoding != 'b' && encoding != 'q') return false;
  if (NoCloseFrom >= 0 && q2 + 1 >= NoCloseFrom) return false;
  const qsizetype close = Raw.indexOf("?=", q2 + 1);
  if (close < 0) {
    NoCloseFrom = q2 + 1;
    return false;
  }
  const qsizetype star = charset.indexOf('*');  // language suffix of RFC 2231
  if (star >= 0) charset.truncate(star);
  const QByteArray payload = Raw.mid(q2 + 1, close - q2 - 1);
  const QByteArray bytes = encoding == 'b' ? QByteArray::fromBase64(payload) : DecodeQWord(payload);
  Text = DecodeCharset(bytes, QString::fromLatin1(charset));
  End = close + 2;
  return true;
}

QByteArray PercentDecode(const QByteArray& Bytes) { return QByteArray::fromPercentEncoding(Bytes); }

}  // namespace

QString DecodeCharset(const QByteArray& Bytes, const QString& Charset) {
  const QString name = Charset.trimmed().toLower();
  if (name.isEmpty() || name == u"us-ascii" || name == u"ascii" || name == u"unknown-8bit" || name == u"x-unknown")
    return DecodeUnlabelled(Bytes);
  QStringDecoder decoder(name.toLatin1().constData());
  if (!decoder.isValid()) return DecodeUnlabelled(Bytes);
  return decoder.decode(Bytes);
}

QByteArray DecodeQuotedPrintable(const QByteArray& Bytes) {
  QByteArray out;
  out.reserve(Bytes.size());
  for (qsizetype i = 0; i < Bytes.size(); ++i) {
    const char c = Bytes[i];
    if (c != '=') {
      out += c;
      continue;
    }
    if (i + 1 < Bytes.size() && Bytes[i + 1] == '\n') {  // soft line break
      i += 1;
    } else if (i + 2 < Bytes.size() && Bytes[i + 1] == '\r' && Bytes[i + 2] == '\n') {
      i += 2;
    } else if (i + 2 < Bytes.size() && HexValue(Bytes[i + 1]) >= 0 && HexValue(Bytes[i + 2]) >= 0) {
      out += char(HexValue(Bytes[i + 1]) * 16 + HexValue(Bytes[i + 2]));
      i += 2;
    } else {
      // A stray "=" that encodes nothing stays as it is. Blanks before a
      // soft break at the very end are trimmed by the caller's text handling.
      qsizetype j = i + 1;
      while (j < Bytes.size() && (Bytes[j] == ' ' || Bytes[j] == '\t')) ++j;
      if (j == Bytes.size()) break;
      if (Bytes[j] == '\n' || (Bytes[j] == '\r' && j + 1 < Bytes.size() && Bytes[j + 1] == '\n')) {
        i = Bytes[j] == '\n' ? j : j + 1;
        continue;
      }
      out += c;
    }
  }
  return out;
}

QByteArray DecodeTransferEncoding(const QByteArray& Bytes, const QString& Encoding) {
  const QString e = Encoding.trimmed().toLower();
  if (e == u"base64") return QByteArray::fromBase64(Bytes);
  if (e == u"quoted-printable") return DecodeQuotedPrintable(Bytes);
  return Bytes;
}

QString DecodeHeaderText(const QByteArray& Raw) {
  QString out;
  QByteArray plain;  // raw bytes since the last encoded word
  bool lastWasEncoded = false;
  qsizetype noCloseFrom = -1;
  qsizetype i = 0;
  while (i < Raw.size()) {
    qsizetype end = 0;
    QString word;
    if (Raw[i] == '=' && i + 1 < Raw.size() && Raw[i + 1] == '?' && DecodeEncodedWord(Raw, i, end, word, noCloseFrom)) {
      const bool onlyBlanks = std::all_of(plain.begin(), plain.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
      });
      if (!(lastWasEncoded && onlyBlanks)) out += DecodeUnlabelled(plain);
      plain.clear();
      out += word;
      lastWasEncoded = true;
      i = end;
    } else {
      plain += Raw[i];
      ++i;
    }
  }
  out += DecodeUnlabelled(plain);
  return out;
}

THeaderParams ParseHeaderParams(const QByteArray& Raw) {
  THeaderParams result;
  // Split at ";" outside quotes.
  QList<QByteArray> pieces;
  QByteArray current;
  bool quoted = false;
  for (qsizetype i = 0; i < Raw.size(); ++i) {
    const char c = Raw[i];
    if (c == '\\' && quoted && i + 1 < Raw.size()) {
      current += c;
      current += Raw[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted) {
      pieces << current;
      current.clear();
    } else {
      current += c;
    }
  }
  pieces << current;
  result.Value = QString::fromLatin1(pieces.takeFirst().trimmed()).toLower();

  struct TSection {
    int Number;
    bool Encoded;
    QByteArray Value;
  };
  QMap<QString, QList<TSection>> extended;
  for (const QByteArray& piece : pieces) {
    const qsizetype eq = piece.indexOf('=');
    if (eq <= 0) continue;
    QString name = QString::fromLatin1(piece.left(eq).trimmed()).toLower();
    QByteArray value = piece.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
      value = value.mid(1, value.size() - 2);
      QByteArray unescaped;
      for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        unescaped += value[i];
      }
      value = unescaped;
    }
    if (!name.contains(u'*')) {
      result.Params.insert(name, DecodeHeaderText(value));
      continue;
    }
    const bool encoded = name.endsWith(u'*');
    if (encoded) name.chop(1);
    int number = 0;
    const qsizetype star = name.indexOf(u'*');
    if (star >= 0) {
      number = name.mid(star + 1).toInt();
      name.truncate(star);
    }
    extended[name].append({number, encoded, value});
  }
  for (auto it = extended.begin(); it != extended.end(); ++it) {
    QList<TSection> sections = it.value();
    std::sort(sections.begin(), sections.end(), [](const TSection& a, const TSection& b) { return a.Number < b.Number; });
    QString charset;
    QByteArray bytes;
    for (qsizetype k = 0; k < sections.size(); ++k) {
      QByteArray v = sections[k].Value;
      if (sections[k].Encoded) {
        if (k == 0) {
          const qsizetype q1 = v.indexOf('\'');
          const qsizetype q2 = q1 < 0 ? -1 : v.indexOf('\'', q1 + 1);
          if (q2 >= 0) {
            charset = QString::fromLatin1(v.left(q1));
            v = v.mid(q2 + 1);
          }
        }
        bytes += PercentDecode(v);
      } else {
        bytes += v;
      }
    }
    result.Params.insert(it.key(), DecodeCharset(bytes, charset));
  }
  return result;
}

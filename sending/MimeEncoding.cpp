#include "sending/MimeEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cctype>
#include <cstring>

#include "foundation/MailRoutines.h"

namespace {

const char HexDigits[] = "0123456789ABCDEF";

void AppendHexByte(QByteArray& Out, unsigned char B) {
  Out += '=';
  Out += HexDigits[B >> 4];
  Out += HexDigits[B & 15];
}

// Bytes of Text in Charset, or empty with Ok False when the charset cannot
// carry it: the bytes must decode back to the same text.
QByteArray EncodeExactly(const QString& Text, const QString& Charset, bool& Ok) {
  Ok = false;
  QStringEncoder encoder(Charset.toLatin1().constData(), QStringConverter::Flag::Stateless);
  if (!encoder.isValid()) return {};
  QByteArray bytes = encoder.encode(Text);
  if (encoder.hasError()) return {};
  QStringDecoder decoder(Charset.toLatin1().constData(), QStringConverter::Flag::Stateless);
  if (!decoder.isValid() || QString(decoder.decode(bytes)) != Text || decoder.hasError()) return {};
  Ok = true;
  return bytes;
}

bool IsAtomChar(QChar C) {
  static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
  return C.unicode() > 32 && C.unicode() < 127 && !specials.contains(C);
}

}  // namespace

QByteArray EncodeQuotedPrintable(const QByteArray& Data) {
  QByteArray out;
  out.reserve(Data.size() + Data.size() / 8 + 16);
  int column = 0;
  for (qsizetype i = 0; i < Data.size(); ++i) {
    const auto b = static_cast<unsigned char>(Data[i]);
    if (b == '\r' || b == '\n') {
      if (b == '\r') column = 0;
      out += static_cast<char>(b);
      continue;
    }
    const bool lineEnds = i + 1 == Data.size() || Data[i + 1] == '\r' || Data[i + 1] == '\n';
    if (b >= 128 || b == '=' || ((b == ' ' || b == '\t') && lineEnds)) {
      AppendHexByte(out, b);
      column += 3;
    } else {
      out += static_cast<char>(b);
      ++column;
    }
    if (column > 71 && !lineEnds) {
      out += "=\r\n";
      column = 0;
    }
  }
  return out;
}

QByteArray EncodeBase64Lines(const QByteArray& Data, int LineLength) {
  const QByteArray b64 = Data.toBase64();
  QByteArray out;
  out.reserve(b64.size() + (b64.size() / LineLength + 1) * 2);
  for (qsizetype i = 0; i < b64.size(); i += LineLength) {
    out += b64.mid(i, LineLength);
    out += "\r\n";
  }
  return out;
}

QByteArray EncodeText(const QString& Text, const QString& Charset, QString& UsedCharset) {
  bool ok = false;
  if (!Charset.isEmpty() && Charset.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0) {
    QByteArray bytes = EncodeExactly(Text, Charset, ok);
    if (ok) {
      UsedCharset = Charset;
      return bytes;
    }
  }
  UsedCharset = Charset.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0 ? Charset : QStringLiteral("utf-8");
  return Text.toUtf8();
}

bool NeedsEncodedWord(const QString& Text) {
  for (QChar c : Text)
    if (c.unicode() >= 127 || (c.unicode() < 32 && c != QLatin1Char('\t'))) return true;
  return false;
}

namespace {

// Bytes a "Q" word of a phrase (RFC 2047 5(3)) may carry as they are.
bool PhraseKeeps(unsigned char B) { return std::isalnum(B) || (B < 128 && B != 0 && std::strchr("!*+-/", B)); }

// Bytes a "Q" word of a parameter value carries as they are: all but those
// of 128 and above, "=", blanks and control characters, the double quote and
// "_", and "?", which would end the word.
bool ParameterKeeps(unsigned char B) { return B > ' ' && B < 128 && B != '=' && B != '"' && B != '_' && B != '?'; }

QString EncodeWords(const QString& Text, const QString& Charset, bool (*Keeps)(unsigned char)) {
  QString charset;
  EncodeText(Text, Charset, charset);
  const QString prefix = "=?" + charset + "?Q?";
  const qsizetype room = 75 - prefix.size() - 2;
  QStringList words;
  QByteArray word;
  // Whole characters (surrogate pairs together) go into one word, so no
  // multi-byte sequence is split between two words.
  for (qsizetype i = 0; i < Text.size(); ++i) {
    qsizetype n = Text[i].isHighSurrogate() && i + 1 < Text.size() ? 2 : 1;
    QString used;
    const QByteArray bytes = EncodeText(Text.mid(i, n), charset, used);
    i += n - 1;
    QByteArray encoded;
    for (char ch : bytes) {
      const auto b = static_cast<unsigned char>(ch);
      if (Keeps(b))
        encoded += ch;
      else
        AppendHexByte(encoded, b);
    }
    if (!word.isEmpty() && word.size() + encoded.size() > room) {
      words << prefix + QString::fromLatin1(word) + "?=";
      word.clear();
    }
    word += encoded;
  }
  if (!word.isEmpty()) words << prefix + QString::fromLatin1(word) + "?=";
  return words.join(QStringLiteral("\r\n "));
}

}  // namespace

QString EncodeHeaderWord(const QString& Text, const QString& Charset, bool Force) {
  if (!Force && !NeedsEncodedWord(Text)) return Text;
  return EncodeWords(Text, Charset, PhraseKeeps);
}

QString EncodeParameterWord(const QString& Text, const QString& Charset) {
  bool needed = false;
  for (QChar c : Text) needed = needed || c.unicode() >= 127 || c.unicode() < 32;
  if (!needed) return Text;
  return EncodeWords(Text, Charset, ParameterKeeps).replace(QLatin1String("\r\n "), QLatin1String(" "));
}

QString SanitizeHeaderValue(const QString& Value) {
  QString out;
  out.reserve(Value.size());
  for (QChar c : Value)
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QChar(0)) out += c;
  return out;
}

bool IsHeaderName(const QString& Name) {
  if (Name.isEmpty()) return false;
  for (QChar c : Name)
    if (c.unicode() <= 32 || c.unicode() >= 127 || c == QLatin1Char(':')) return false;
  return true;
}

bool IsWellFormedHeaderLine(const QString& Line) {
  if (Line.contains(QLatin1Char('\r')) || Line.contains(QLatin1Char('\n')) || Line.contains(QChar(0))) return false;
  const qsizetype colon = Line.indexOf(QLatin1Char(':'));
  return colon > 0 && IsHeaderName(Line.left(colon));
}

QString EncodeDisplayName(const QString& Name, const QString& Charset) {
  const QString name = SanitizeHeaderValue(Name).trimmed();
  if (name.isEmpty()) return name;
  if (NeedsEncodedWord(name)) return EncodeHeaderWord(name, Charset);
  bool phrase = true;
  for (QChar c : name)
    if (!IsAtomChar(c) && c != QLatin1Char(' ')) phrase = false;
  if (phrase) return name;
  QString quoted = QStringLiteral("\"");
  for (QChar c : name) {
    if (c == QLatin1Char('"') || c == QLatin1Char('\\')) quoted += QLatin1Char('\\');
    quoted += c;
  }
  return quoted + QLatin1Char('"');
}

QString EncodeAddressForHeader(const QString& Text, const QString& Charset) {
  const QString text = SanitizeHeaderValue(Text).trimmed();
  if (!text.contains(QLatin1Char('<'))) return text;
  const QString address = CleanEmailAddress(text);
  QString name = text.left(text.indexOf(QLatin1Char('<'))).trimmed();
  if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
    name = name.mid(1, name.size() - 2).replace(QLatin1String("\\\""), QLatin1String("\""));
  if (name.isEmpty()) return "<" + address + ">";
  return EncodeDisplayName(name, Charset) + " <" + address + ">";
}

QString ToCrLfLineBreaks(const QString& Text) {
  // Copied a line at a time: every message body of a send passes here.
  const QStringView text(Text);
  QString out;
  out.reserve(Text.size() + Text.size() / 16);
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c != u'\r' && c != u'\n') continue;
    out += text.mid(start, i - start);
    out += QLatin1String("\r\n");
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start == 0) return Text;
  out += text.mid(start);
  return out;
}

bool HasLongLine(const QByteArray& Data, qsizetype MaxLength) {
  qsizetype length = 0;
  for (char c : Data) {
    if (c == '\r' || c == '\n') {
      length = 0;
    } else if (++length > MaxLength) {
      return true;
    }
  }
  return false;
}

bool HasEightBitData(const QByteArray& Data) {
  for (char c : Data)
    if (static_cast<unsigned char>(c) >= 128 || c == 0) return true;
  return false;
}

QString FoldHeaderLine(const QString& Line) {
  constexpr qsizetype width = 78;
  if (Line.size() <= width || Line.contains(QLatin1String("\r\n"))) return Line;
  QString out;
  qsizetype lineStart = 0;  // position in out where the current line starts
  qsizetype lastBlank = -1; // position in out of the last blank a fold may replace
  // No fold between the header name and the start of its value.
  const qsizetype valueStart = Line.indexOf(QLatin1Char(':')) + 2;
  for (qsizetype i = 0; i < Line.size(); ++i) {
    const QChar c = Line[i];
    if ((c == QLatin1Char(' ') || c == QLatin1Char('\t')) && i > valueStart) lastBlank = out.size();
    out += c;
    if (out.size() - lineStart > width && lastBlank > lineStart) {
      out.insert(lastBlank, QLatin1String("\r\n"));
      lineStart = lastBlank + 2;
      lastBlank = -1;
    }
  }
  return out;
}

QStringList SplitAddressList(const QString& Text) {
  QStringList items;
  QString item;
  bool quoted = false;
  for (QChar c : Text) {
    if (c == QLatin1Char('"')) quoted = !quoted;
    if (c == QLatin1Char(',') && !quoted) {
      if (!item.trimmed().isEmpty()) items << item.trimmed();
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.trimmed().isEmpty()) items << item.trimmed();
  return items;
}

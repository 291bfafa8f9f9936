#include "sending/SmtpBodyEncoder.h"

#include <QRegularExpression>
#include <QStringConverter>

#include "sending/MimeEncoding.h"

namespace {

// Bounds of what is kept between bodies.
constexpr qsizetype MaxKeptLines = 20000;
constexpr qsizetype MaxKeptBytes = 16 << 20;

bool IsUtf8Label(const QString& Charset) { return Charset.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0; }

// Charsets whose encoder maps each character on its own, so a text encodes
// to the bytes of its lines encoded one by one.
bool EncodesCharacterByCharacter(const QString& Charset) {
  static const QRegularExpression singleByte(
      QStringLiteral("^(us-ascii|ascii|iso[-_]?8859[-_]\\d{1,2}|latin-?[1-9]|windows-125\\d|cp125\\d|koi8-[ru])$"),
      QRegularExpression::CaseInsensitiveOption);
  return singleByte.match(Charset.trimmed()).hasMatch();
}

bool IsMarked(const QByteArray& Bytes) { return HasEightBitData(Bytes) || HasLongLine(Bytes, MaxSmtpLineLength); }

// How a body given whole stands to its lines joined again by CR LF.
enum class TWholeBody {
  Other,     // eight-bit data, or a CR or LF not in a CR LF: only its lines give its form
  AsIs,      // seven-bit, CR LF breaks only, no line too long, none starting with "."
  Adjusted,  // as AsIs but with long lines or leading dots to treat
};

TWholeBody ScanWholeBody(const QByteArray& Data) {
  const qsizetype size = Data.size();
  const char* d = Data.constData();
  bool adjust = false;
  qsizetype lineStart = 0;
  for (qsizetype i = 0; i < size; ++i) {
    const auto c = static_cast<unsigned char>(d[i]);
    if (c >= 0x80 || c == '\n') return TWholeBody::Other;
    if (i == lineStart && c == '.') adjust = true;
    if (c == '\r') {
      if (i + 1 >= size || d[i + 1] != '\n') return TWholeBody::Other;
      if (i - lineStart > MaxSmtpLineLength) adjust = true;
      ++i;
      lineStart = i + 1;
    }
  }
  if (size - lineStart > MaxSmtpLineLength) adjust = true;
  return adjust ? TWholeBody::Adjusted : TWholeBody::AsIs;
}

}  // namespace

QByteArray BreakLongSmtpLines(const QByteArray& Data) {
  if (!HasLongLine(Data, MaxSmtpLineLength)) return Data;
  QByteArray out;
  out.reserve(Data.size() + Data.size() / MaxSmtpLineLength * 2 + 2);
  qsizetype length = 0;
  for (char c : Data) {
    if (c == '\r' || c == '\n') {
      length = 0;
    } else if (length == MaxSmtpLineLength) {
      out += "\r\n";
      length = 1;
    } else {
      ++length;
    }
    out += c;
  }
  return out;
}

QByteArray DotStuffSmtpData(const QByteArray& Data) {
  // Most data has no line that starts with a dot: then it is returned shared.
  const bool first = Data.startsWith('.');
  if (!first && !Data.contains("\n.")) return Data;
  QByteArray out;
  out.reserve(Data.size() + 64);
  qsizetype from = 0;
  if (first) out += '.';
  for (qsizetype at = Data.indexOf("\n.", from); at >= 0; at = Data.indexOf("\n.", from)) {
    out.append(Data.constData() + from, at + 1 - from);
    out += '.';
    from = at + 1;
  }
  out.append(Data.constData() + from, Data.size() - from);
  return out;
}

void TSmtpBodyEncoder::StartBody(const QString& Charset) {
  if (Charset != fCharset || fLines.size() >= MaxKeptLines || fKeptBytes >= MaxKeptBytes) {
    fLines.clear();
    fKeptBytes = 0;
  }
  fCharset = Charset;
  fStateless = !Charset.isEmpty() && !IsUtf8Label(Charset) && EncodesCharacterByCharacter(Charset);
}

TSmtpBodyEncoder::TLine& TSmtpBodyEncoder::Line(const QString& Text) {
  auto it = fLines.find(Text);
  if (it != fLines.end()) return *it;
  fKeptBytes += Text.size() * 2;
  return *fLines.insert(Text, TLine());
}

TSmtpBodyEncoder::TLine& TSmtpBodyEncoder::Form(const QString& Text, TForm Form) {
  TLine& l = Line(Text);
  if (Form == InCharset && !l.CharsetKnown) {
    l.CharsetKnown = true;
    QString used;
    QByteArray bytes = EncodeText(ToCrLfLineBreaks(Text + QStringLiteral("\r\n")), fCharset, used);
    l.Exact = used == fCharset;
    if (l.Exact) {
      l.Marked[InCharset] = IsMarked(bytes);
      fKeptBytes += bytes.size();
      l.Bytes[InCharset] = std::move(bytes);
    }
  } else if (Form == InUtf8 && !l.Utf8Known) {
    l.Utf8Known = true;
    l.Bytes[InUtf8] = ToCrLfLineBreaks(Text + QStringLiteral("\r\n")).toUtf8();
    l.Marked[InUtf8] = IsMarked(l.Bytes[InUtf8]);
    fKeptBytes += l.Bytes[InUtf8].size();
  }
  return l;
}

const QByteArray& TSmtpBodyEncoder::Wire(const QString& Text, TForm F, bool QuotedPrintable) {
  TLine& l = Form(Text, F);
  if (!l.WireKnown[F][QuotedPrintable]) {
    const QByteArray& bytes = l.Bytes[F];
    l.Wire[F][QuotedPrintable] = DotStuffSmtpData(BreakLongSmtpLines(QuotedPrintable ? EncodeQuotedPrintable(bytes) : bytes));
    l.WireKnown[F][QuotedPrintable] = true;
    fKeptBytes += l.Wire[F][QuotedPrintable].size();
  }
  return l.Wire[F][QuotedPrintable];
}

QByteArray TSmtpBodyEncoder::Join(const QStringList& Lines, TForm F, bool QuotedPrintable) {
  qsizetype size = 0;
  for (const QString& l : Lines) size += Wire(l, F, QuotedPrintable).size();
  QByteArray out;
  out.reserve(size);
  for (const QString& l : Lines) out += Wire(l, F, QuotedPrintable);
  return out;
}

QByteArray TSmtpBodyEncoder::Raw(const QStringList& Lines) {
  if (fLastValid && fLastRaw && Lines == fLastLines) return fLastWire;
  StartBody(fCharset);
  fLastWire = Join(Lines, InUtf8, false);
  fLastLines = Lines;
  fLastRaw = true;
  fLastValid = true;
  return fLastWire;
}

QByteArray TSmtpBodyEncoder::RawData(const QByteArray& Body) {
  const TWholeBody scan = ScanWholeBody(Body);
  if (scan == TWholeBody::Other) {
    QStringList lines = QString::fromLatin1(Body).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return Raw(lines);
  }
  // Cutting long lines and doubling leading dots look at line starts only,
  // so the whole gives what its lines give one by one.
  QByteArray data = Body;
  if (!data.isEmpty() && !data.endsWith("\r\n")) data += "\r\n";
  return scan == TWholeBody::AsIs ? data : DotStuffSmtpData(BreakLongSmtpLines(data));
}

QByteArray TSmtpBodyEncoder::Text(const QStringList& Lines, const QString& Charset, QString& UsedCharset,
                                  QString& Encoding) {
  if (fLastValid && !fLastRaw && Charset == fLastCharset && Lines == fLastLines) {
    UsedCharset = fLastUsedCharset;
    Encoding = fLastEncoding;
    return fLastWire;
  }
  StartBody(Charset);
  bool quotedPrintable = false;
  if (fStateless || Charset.isEmpty() || IsUtf8Label(Charset)) {
    TForm form = fStateless ? InCharset : InUtf8;
    if (form == InCharset)
      for (const QString& l : Lines)
        if (!Form(l, InCharset).Exact) {
          form = InUtf8;
          break;
        }
    for (const QString& l : Lines) quotedPrintable = quotedPrintable || Form(l, form).Marked[form];
    UsedCharset = form == InCharset ? Charset : (IsUtf8Label(Charset) ? Charset : QStringLiteral("utf-8"));
    fLastWire = Join(Lines, form, quotedPrintable);
  } else {
    // A charset whose encoder may carry state from line to line: the whole text at once.
    QString text;
    for (const QString& l : Lines) text += l + QStringLiteral("\r\n");
    QByteArray bytes = EncodeText(ToCrLfLineBreaks(text), Charset, UsedCharset);
    quotedPrintable = IsMarked(bytes);
    if (quotedPrintable) bytes = EncodeQuotedPrintable(bytes);
    fLastWire = DotStuffSmtpData(BreakLongSmtpLines(bytes));
  }
  Encoding = quotedPrintable ? QStringLiteral("quoted-printable") : QStringLiteral("7bit");
  fLastLines = Lines;
  fLastCharset = Charset;
  fLastUsedCharset = UsedCharset;
  fLastEncoding = Encoding;
  fLastRaw = false;
  fLastValid = true;
  return fLastWire;
}

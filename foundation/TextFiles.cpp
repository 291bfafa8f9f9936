#include "foundation/TextFiles.h"

#include <QFile>
#include <QStringDecoder>

#include "platform/AtomicFile.h"

namespace {

// Windows-1252 at 0x80-0x9F; the five codes it leaves undefined keep their
// Latin-1 (C1 control) value. Every other byte is its Latin-1 code point.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString DecodeCp1252(const QByteArray& Bytes) {
  QString r(Bytes.size(), Qt::Uninitialized);
  QChar* out = r.data();
  for (const char ch : Bytes) {
    const auto b = static_cast<unsigned char>(ch);
    *out++ = QChar(b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char16_t(b));
  }
  return r;
}

}  // namespace

QString DecodeText(const QByteArray& Bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(Bytes);
  if (utf8.hasError()) return DecodeCp1252(Bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

QString NormalizeLineBreaks(const QString& Text) {
  if (!Text.contains(u'\r')) return Text;
  return QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString ReadTextFile(const QString& FileName, bool* Ok) {
  QFile f(FileName);
  const bool opened = f.open(QIODevice::ReadOnly);
  QByteArray bytes;
  if (opened) bytes = f.readAll();
  const bool ok = opened && f.error() == QFileDevice::NoError;
  if (Ok) *Ok = ok;
  return ok ? NormalizeLineBreaks(DecodeText(bytes)) : QString();
}

QStringList ReadTextLines(const QString& FileName, bool* Ok) {
  const QString text = ReadTextFile(FileName, Ok);
  if (text.isEmpty()) return {};
  QStringList lines = text.split(u'\n');
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}

bool WriteTextFile(const QString& FileName, const QString& Text, bool OwnerOnly) {
  return WriteFileAtomically(FileName, NormalizeLineBreaks(Text).toUtf8(), OwnerOnly);
}

bool WriteTextLines(const QString& FileName, const QStringList& Lines, bool OwnerOnly) {
  QString text;
  for (const QString& line : Lines) text += line + u'\n';
  return WriteTextFile(FileName, text, OwnerOnly);
}

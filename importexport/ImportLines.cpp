/*
 * Hands out import lines one at a time, from a list or from a file. A file is opened on the first
 * use of Count or Next, read through once for the count and then set back to its first line.
 */
#include "importexport/ImportLines.h"

#include "foundation/Exceptions.h"
#include "foundation/TextFiles.h"
#include "importexport/BoundedLineRead.h"

namespace {
constexpr qint64 kMaxLineBytes = 1 << 20;
}

bool TImportLineList::Next(QString& Line) {
  if (fNext >= fLines.size()) return false;
  Line = fLines[fNext++];
  return true;
}

TImportLineFile::TImportLineFile(const QString& FileName) : fFileName(FileName), fFile(FileName) {}

void TImportLineFile::Open() {
  if (fOpened) return;
  if (!fFile.open(QIODevice::ReadOnly))
    throw EError(QStringLiteral("The file %1 cannot be read: %2").arg(fFileName, fFile.errorString()));
  // Skips a UTF-8 byte order mark, which would otherwise stick to the first address; fStart lies
  // behind it.
  if (fFile.peek(3) == QByteArray("\xEF\xBB\xBF", 3)) fFile.read(3);
  fStart = fFile.pos();
  // Set before the counting pass, because Next would otherwise call Open again.
  fOpened = true;
  // This pass also meets any overlong line, so the error comes before the first line is handed
  // out.
  QString line;
  while (Next(line)) ++fCount;
  if (!fFile.seek(fStart))
    throw EError(QStringLiteral("The file %1 cannot be read: %2").arg(fFileName, fFile.errorString()));
}

int TImportLineFile::Count() {
  Open();
  return fCount;
}

bool TImportLineFile::Next(QString& Line) {
  if (!fOpened) Open();
  if (fFile.atEnd()) return false;
  QByteArray bytes;
  if (!ReadBoundedLine(fFile, kMaxLineBytes, fBuffer, bytes) && fFile.error() != QFileDevice::NoError)
    throw EError(QStringLiteral("The file %1 cannot be read: %2").arg(fFileName, fFile.errorString()));
  if (bytes.size() > kMaxLineBytes) throw EError(QStringLiteral("A line of the import file is longer than 1 MB"));
  if (bytes.endsWith('\n')) bytes.chop(1);
  if (bytes.endsWith('\r')) bytes.chop(1);
  Line = DecodeText(bytes);
  return true;
}

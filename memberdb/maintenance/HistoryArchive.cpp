/*
 * Formats history rows as CSV or plain text and appends them to one file per calendar month.
 * Append chooses the file by the row's date and opens it on first use; Sync forces the lines to
 * disk and keeps the files open, while Close also lets them go. A caller has to call Close to hear
 * of a late failure, since the destructor reports none.
 */
#include "memberdb/maintenance/HistoryArchive.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"

namespace {

QString Quoted(const QString& Value) {
  QString s = Value;
  // Inner quotes are doubled before the outer pair is added, so a"b becomes "a""b".
  s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

}  // namespace

QString HistoryArchiveFolder(const QString& DatabaseFolder) {
  const QString base = IncludeTrailingSlash(DatabaseFolder);
  const QString archive = base + QStringLiteral("Archive/");
  if (QDir().mkpath(archive)) return archive;
  return base;
}

QString HistoryArchiveFileName(TDateTime Date, bool AsCSV) {
  return QStringLiteral("History-") + DateOfDateTime(Date).toString(QStringLiteral("MM-yyyy")) +
         (AsCSV ? QStringLiteral(".csv") : QStringLiteral(".txt"));
}

QString HistoryArchiveLine(const THistoryArchiveRow& Row, bool AsCSV) {
  const QString date = DateTimeToText(Row.Date);
  // One arg call fills both places in a single pass, so a "%1" inside the row's own text is left
  // alone.
  if (!AsCSV) return QStringLiteral("[%1] %2").arg(date, Row.TextWithAddress);
  return Quoted(date) + QLatin1Char(',') + Quoted(Row.Email) + QLatin1Char(',') + Quoted(Row.Text) +
         QLatin1Char(',') + Quoted(QString::number(Row.HistoryCode));
}

THistoryArchiveWriter::THistoryArchiveWriter(const QString& Folder, bool AsCSV)
    : fFolder(IncludeTrailingSlash(Folder)), fAsCSV(AsCSV) {}

// Defined here because the header only declares QFile, and unique_ptr needs the full type to
// delete it.
THistoryArchiveWriter::~THistoryArchiveWriter() = default;

void THistoryArchiveWriter::Append(const THistoryArchiveRow& Row) {
  const QString name = HistoryArchiveFileName(Row.Date, fAsCSV);
  std::unique_ptr<QFile>& file = fFiles[name];
  if (!file) {
    file = std::make_unique<QFile>(fFolder + name);
    // Append mode keeps the lines earlier runs wrote for the same month.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) {
      const QString error = file->errorString();
      // The lookup above has already inserted an empty pointer under this name. It must go,
      // because Sync and Close dereference every entry.
      fFiles.erase(name);
      throw EError(QStringLiteral("Cannot open %1: %2").arg(fFolder + name, error));
    }
  }
  const QByteArray line = (HistoryArchiveLine(Row, fAsCSV) + QLatin1Char('\n')).toUtf8();
  if (file->write(line) != line.size())
    throw EError(QStringLiteral("Cannot write to %1: %2").arg(file->fileName(), file->errorString()));
}

void THistoryArchiveWriter::Sync() {
  // flush hands Qt's buffer to the system, and fsync then forces it to disk; the reverse order
  // would miss buffered lines.
  for (auto& [name, file] : fFiles)
    if (!file->flush() || ::fsync(file->handle()) != 0)
      throw EError(QStringLiteral("Cannot write to %1: %2").arg(file->fileName(), file->errorString()));
}

void THistoryArchiveWriter::Close() {
  // Only the first failure is kept and it is thrown last, so one bad file does not leave the
  // others open.
  QString failure;
  for (auto& [name, file] : fFiles) {
    if (!file->flush() || ::fsync(file->handle()) != 0)
      if (failure.isEmpty()) failure = QStringLiteral("Cannot write to %1: %2").arg(file->fileName(), file->errorString());
    file->close();
    if (file->error() != QFileDevice::NoError && failure.isEmpty())
      failure = QStringLiteral("Cannot close %1: %2").arg(file->fileName(), file->errorString());
  }
  fFiles.clear();
  if (!failure.isEmpty()) throw EError(failure);
}

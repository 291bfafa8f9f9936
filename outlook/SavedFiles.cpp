#include "outlook/SavedFiles.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <unistd.h>

#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "platform/ExclusiveFile.h"

namespace {

QString PlainBaseName(const QString& Name) {
  QString base = Name;
  base.replace(u'\\', u'/');
  base = base.section(u'/', -1);
  base = MakeValidFileName(base, false, 200).trimmed();
  while (base.startsWith(u'.')) base.remove(0, 1);
  if (base.isEmpty() || IsDotFolder(base)) base = QStringLiteral("att") + QDate::currentDate().toString(u"yyMMdd");
  return base;
}

void WriteSynced(const QString& Path, const QByteArray& Data) {
  QFile f(Path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Data) != Data.size() || !f.flush() ||
      ::fsync(f.handle()) != 0)
    throw EError(QStringLiteral("Cannot write %1").arg(Path));
  f.close();
  if (f.error() != QFileDevice::NoError) throw EError(QStringLiteral("Cannot write %1").arg(Path));
}

// A name in Folder made from Base that did not exist and is now reserved.
QString ReserveName(const QString& Folder, const QString& Base, const QString& Separator) {
  const QString first = IncludeTrailingSlash(Folder) + Base;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = MakeUniqueFileName(first, Separator, 0);
    if (name.isEmpty()) break;
    if (CreateFileExclusive(name)) return name;
  }
  throw EError(QStringLiteral("No file can be made for %1 in %2").arg(Base, Folder));
}

}  // namespace

QString SaveAttachmentData(const QString& Folder, const QString& Name, const QByteArray& Data) {
  if (Folder.isEmpty()) throw EError(QStringLiteral("No folder to save the attachment %1 into").arg(Name));
  const QString path = ReserveName(Folder, PlainBaseName(Name), QStringLiteral("["));
  try {
    WriteSynced(path, Data);
  } catch (...) {
    QFile::remove(path);
    throw;
  }
  return path;
}

QString ReadThroughTempCopy(const QString& Name, const QByteArray& Data) {
  TWorkingFile file(PlainBaseName(Name));
  file.Write(Data);
  QFile f(file.Path());
  if (!f.open(QIODevice::ReadOnly)) throw EError(QStringLiteral("Cannot read %1").arg(file.Path()));
  return QString::fromUtf8(f.readAll());
}

QString ReadSavedItemText(const PMailItem& Item, const QString& Prefix) {
  const QString report = Item->ReportText();
  const QString text = report.isEmpty() ? Item->Property(QStringLiteral("Body")) : report;
  return ReadThroughTempCopy(Prefix + QString::number(QRandomGenerator::global()->bounded(10000)) +
                                 QStringLiteral(".txt"),
                             text.toUtf8());
}

TWorkingFile::TWorkingFile(const QString& BaseName) {
  const QString temp = GetTempFolder();
  if (temp.isEmpty()) throw EError(QStringLiteral("The temporary folder cannot be made"));
  const QString base = PlainBaseName(BaseName);
  // "Name.ext", then "Name_yymmdd.ext", then numbered.
  const QString first = IncludeTrailingSlash(temp) + base;
  if (CreateFileExclusive(first)) {
    fPath = first;
    return;
  }
  const QFileInfo fi(base);
  const QString dated = fi.completeBaseName() + u'_' + QDate::currentDate().toString(u"yyMMdd") +
                        (fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix());
  fPath = ReserveName(temp, dated, QStringLiteral("_"));
}

TWorkingFile::~TWorkingFile() {
  if (!fPath.isEmpty()) QFile::remove(fPath);
}

void TWorkingFile::Write(const QByteArray& Data) const { WriteSynced(fPath, Data); }

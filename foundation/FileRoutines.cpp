#include "foundation/FileRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "foundation/AsciiCase.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"
#include "foundation/TextFiles.h"
#include "platform/AtomicFile.h"
#include "platform/ExclusiveFile.h"
#include "platform/RecentDocuments.h"

namespace {

constexpr qint64 kMB = 1048576;
constexpr int kMaxLogSizeMB = 10;
constexpr QFileDevice::Permissions kPrivateFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool WriteAll(QIODevice& out, const QByteArray& data) { return out.write(data) == data.size(); }

}  // namespace

bool DeleteFilesByMask(const QString& folder, const QString& mask) {
  if (folder.isEmpty() || mask.isEmpty()) throw EError(QStringLiteral("No values specified"));
  QStringList files;
  if (!GetFileList(files, folder, true, true, QStringLiteral("*.*"), true, false, false, mask)) return false;
  for (const QString& file : files) QFile::remove(file);
  return true;
}

bool SafeDeleteFile(const QString& fileName) {
  if (fileName.isEmpty() || !QFileInfo::exists(fileName)) return true;
  return QFile::remove(fileName);
}

bool CopyFileChecked(const QString& source, const QString& dest, bool verifySize) {
  const QFileInfo info(source);
  if (!info.isFile() || !CopyFileAtomically(source, dest)) return false;
  QFile copy(dest);
  if (copy.open(QIODevice::ReadWrite)) copy.setFileTime(info.lastModified(), QFileDevice::FileModificationTime);
  copy.close();
  return !verifySize || QFileInfo(dest).size() == QFileInfo(source).size();
}

bool MoveFileChecked(const QString& source, const QString& dest, bool verifySize) {
  try {
    if (!CopyFileChecked(source, dest, verifySize)) throw EXIgnorableException(QStringLiteral("Cannot copy file"));
  } catch (const EXIgnorableException&) {
    return false;
  }
  if (QFile::remove(source)) return true;
  if (IsFileReadOnly(source) && ClearReadOnlyFlag(source) && QFile::remove(source)) return true;
  QFile::remove(dest);
  return false;
}

QString MoveFileToFreeName(const QString& source, const QString& dest) {
  // The no-replace move is the test of each name, so a file that takes a
  // name meanwhile (or a dangling link holding it) only moves on the number.
  constexpr int kMaxNumber = 1000000;
  const QString base = ExtractFilePath(dest) + ExtractFileNameNoExt(dest);
  const QString ext = ExtractFileExt(dest);
  for (int n = 1; n <= kMaxNumber; ++n) {
    const QString name = n == 1 ? dest : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext);
    switch (MoveFileNoReplace(source, name)) {
      case TNoReplaceMove::Moved:
        return name;
      case TNoReplaceMove::Exists:
        continue;
      case TNoReplaceMove::Failed:
        return QString();
    }
  }
  return QString();
}

bool CopyFolderFiles(const QString& source, const QString& dest, const QString& mask, bool skipExisting,
                     bool showError) {
  const auto fail = [&](const QString& text) {
    if (showError) ShowUserMessage(TMessageKind::Error, text);
    return false;
  };
  QStringList names;
  // Only plain files: reading a pipe or device would block or never end.
  if (!GetFileList(names, source, true, false, QStringLiteral("*.*"), false, false, false, mask))
    return fail(QStringLiteral("Error processing folder, ") + source);
  const QString from = AddTrailingBackslash(source), to = AddTrailingBackslash(dest);
  for (const QString& name : names) {
    if (skipExisting && QFileInfo::exists(to + name)) continue;
    if (!CopyFileChecked(from + name, to + name, false)) return fail(QStringLiteral("Error copying file, ") + from + name);
  }
  return true;
}

QString GetTempCopyName(const QString& fileName) {
  const QString temp = GetTempFolder();
  if (temp.isEmpty()) return QString();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = MakeUniqueFileName(temp + ExtractFileName(fileName), QStringLiteral("_"), 0);
    if (name.isEmpty()) return QString();
    if (CreateFileExclusive(name)) return name;
  }
  return QString();
}

qint64 GetFileSize64(const QString& fileName) {
  const QFileInfo info(fileName);
  return info.exists() && !info.isDir() ? info.size() : 0;
}

qint64 GetFileSizeKB(const QString& fileName) { return GetFileSize64(fileName) / 1024; }

bool GetFileTimes(const QString& fileName, quint32& size, TDateTime& created, TDateTime& modified) {
  const QFileInfo info(fileName);
  if (fileName.isEmpty() || !info.exists()) return false;
  size = quint32(std::min<qint64>(info.size(), 0xFFFFFFFF));
  modified = FileTimeToLocalDateTime(info.lastModified());
  created = FileTimeToLocalDateTime(info.birthTime());
  if (created == 0) created = modified;
  return true;
}

TDateTime GetFileDate(const QString& fileName, bool created) {
  quint32 size = 0;
  TDateTime createdTime = 0, modifiedTime = 0;
  if (!GetFileTimes(fileName, size, createdTime, modifiedTime)) return 0;
  return created ? createdTime : modifiedTime;
}

TDateTime FileTimeToLocalDateTime(const QDateTime& fileTime) {
  if (!fileTime.isValid() || fileTime.toMSecsSinceEpoch() == 0) return 0;
  const QDateTime local = fileTime.toLocalTime();
  const QDate d = local.date();
  if (d.year() < 1980 || d.year() > 2107) return 0;
  const QTime t = local.time();
  return EncodeDateTime(d, QTime(t.hour(), t.minute(), t.second() & ~1));
}

TDateTime FileDateToDateTimeOrNow(qint32 fileDate) {
  const quint32 v = quint32(fileDate);
  const QDate d(int(v >> 25) + 1980, int((v >> 21) & 15), int((v >> 16) & 31));
  const QTime t(int((v >> 11) & 31), int((v >> 5) & 63), int(v & 31) * 2);
  if (!d.isValid() || !t.isValid()) return CurrentDateTime();
  return EncodeDateTime(d, t);
}

bool IsFileReadOnly(const QString& fileName) {
  const QFileInfo info(fileName);
  return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool ClearReadOnlyFlag(const QString& fileName) {
  const QFileInfo info(fileName);
  return info.exists() && QFile::setPermissions(fileName, info.permissions() | QFileDevice::WriteOwner);
}

QString LoadFileToString(const QString& fileName) {
  QFile in(fileName);
  if (!in.open(QIODevice::ReadOnly)) throw EError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, in.errorString()));
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError) return QString();
  return DecodeText(bytes);
}

bool SaveStringToFile(const QString& fileName, const QString& s) {
  return WriteFileAtomically(fileName, s.toUtf8(), false);
}

bool AppendLineToFile(const QString& fileName, const QString& line, bool overwrite, int maxSizeMB,
                      const QString& archiveName, const QString& header, bool privateFile) {
  const int limit = std::min(maxSizeMB, kMaxLogSizeMB);
  const QFileInfo info(fileName);
  if (limit > 0 && info.exists() && info.size() > limit * kMB) {
    const QString folder = ExtractFilePath(fileName);
    QString archive;
    if (archiveName.isEmpty())
      archive = folder + ExtractFileNameNoExt(fileName) + '-' + DateToIsoText(CurrentDate()) + ExtractFileExt(fileName);
    else
      archive = ExtractFilePath(archiveName).isEmpty() ? folder + archiveName : archiveName;
    archive = MakeUniqueFileName(archive, QStringLiteral("_"), 0);
    if (!archive.isEmpty()) QFile::rename(fileName, archive);  // a failing rename leaves the file growing
  }
  QFile file(fileName);
  const bool fresh = overwrite || !file.exists();
  const QIODevice::OpenMode mode =
      fresh ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::WriteOnly | QIODevice::Append;
  if (!(privateFile ? file.open(mode, kPrivateFilePermissions) : file.open(mode))) return false;
  if (fresh && !header.isEmpty() && !WriteAll(file, header.toUtf8() + '\n')) return false;
  if (!WriteAll(file, line.toUtf8() + '\n')) return false;
  file.close();
  return file.error() == QFileDevice::NoError;
}

bool ConfirmOverwrite(const QString& fileName) {
  if (!QFileInfo::exists(fileName)) return true;
  return ShowUserMessage(TMessageKind::Question,
                         QStringLiteral("Are you sure you want to overwrite the file, %1?").arg(fileName),
                         TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

bool FileExistsNonEmptyName(const QString& fileName) { return !fileName.isEmpty() && SafeFileExists(fileName); }

QString GetFullPath(const QString& fileName) {
  if (fileName.isEmpty()) return fileName;
  const QString full = QFileInfo(fileName).absoluteFilePath();
  return full.isEmpty() ? fileName : full;
}

void AddToRecentDocuments(const QString& fileName) {
  const QString app = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
  AddRecentDocument(fileName, app.isEmpty() ? QStringLiteral("Quorvant") : app);
}

void GetDroppedFiles(QDropEvent* msg, QStringList& list) {
  list.clear();
  if (!msg) return;
  if (const QMimeData* data = msg->mimeData()) {
    for (const QUrl& url : data->urls()) {
      if (url.isLocalFile()) {
        list.append(url.toLocalFile());
        break;
      }
    }
  }
  msg->acceptProposedAction();
}

bool HasCommandLineParam(const QString& s) {
  if (!QCoreApplication::instance()) return false;
  const QStringList args = QCoreApplication::arguments();
  for (qsizetype i = 1; i < std::min<qsizetype>(args.size(), 5); ++i)
    if (AsciiUpper(args[i]) == AsciiUpper(s)) return true;
  return false;
}

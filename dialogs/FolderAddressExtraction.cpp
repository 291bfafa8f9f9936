#include "dialogs/FolderAddressExtraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "dialogs/FileErrorQuestion.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/NumberRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/MainWindowServices.h"

namespace {

const QString kExtractionSection = QStringLiteral("RetrieveFromFolders");

void ExtractionLog(const QString& Text) { AddToDebugLog(QStringLiteral("RetrieveAddressesFromFolder"), Text); }

// A character an address can hold; every other one ends any match.
bool IsAddressChar(QChar C) {
  const char16_t u = C.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-' ||
         u == '.' || u == '@';
}

// Path lies in Root (a canonical folder path) or is Root.
bool InsideFolder(const QString& Path, const QString& Root) {
  return !Path.isEmpty() && (Path == Root || Path.startsWith(Root.endsWith(u'/') ? Root : Root + u'/'));
}

// The folder's identity on its file system; false when it cannot be had.
bool FolderIdentity(const QString& Path, std::pair<dev_t, ino_t>& Id) {
  struct stat st {};
  if (::stat(QFile::encodeName(Path).constData(), &st) != 0) return false;
  Id = {st.st_dev, st.st_ino};
  return true;
}

bool FolderReadable(const QString& Path) {
  DIR* d = ::opendir(QFile::encodeName(Path).constData());
  if (!d) return false;
  ::closedir(d);
  return true;
}

}  // namespace

const QList<TFolderFileType>& FolderFileTypes() {
  static const QList<TFolderFileType> types{
      {QStringLiteral("Text Files (*.txt)"), QStringLiteral("*.txt")},
      {QStringLiteral("HTML Files (*.htm,*.html)"), QStringLiteral("*.htm;*.html")},
      {QStringLiteral("Web Form Message Files (*.formtxt)"), QStringLiteral("*.formtxt")},
      {QStringLiteral("XML Files (*.xml)"), QStringLiteral("*.xml")},
      {QStringLiteral("All files (*.*)"), QStringLiteral("*.*")},
  };
  return types;
}

TFolderExtractionSettings ReadFolderExtractionSettings(const QString& IniFileName) {
  TFolderExtractionSettings s;
  try {
    TMemIniFile ini(IniFileName);
    s.FolderText = ini.ReadString(kExtractionSection, QStringLiteral("FolderText"), QString());
    s.FolderMask = ReadIniInteger(ini, kExtractionSection, QStringLiteral("FolderMask"), 0);
    s.IncludeSubFolders = ReadIniBool(ini, kExtractionSection, QStringLiteral("IncludeSubFolders"), false);
  } catch (const std::exception& e) {
    ExtractionLog(QStringLiteral("Settings not read: ") + ExceptionMessage(e));
  }
  if (s.FolderMask < 0 || s.FolderMask >= FolderFileTypes().size()) s.FolderMask = 0;
  return s;
}

void WriteFolderExtractionSettings(const QString& IniFileName, const TFolderExtractionSettings& Settings) {
  try {
    TIniFile ini(IniFileName);
    ini.WriteString(kExtractionSection, QStringLiteral("FolderText"), Settings.FolderText);
    WriteIniInteger(ini, kExtractionSection, QStringLiteral("FolderMask"), Settings.FolderMask);
    WriteIniBool(ini, kExtractionSection, QStringLiteral("IncludeSubFolders"), Settings.IncludeSubFolders);
  } catch (const std::exception& e) {
    ExtractionLog(QStringLiteral("Settings not written: ") + ExceptionMessage(e));
  }
}

bool IsValidExtractionFolder(const QString& Folder) { return SafeDirectoryExists(Folder.trimmed()); }

TFolderAddressExtraction::TFolderAddressExtraction(std::function<bool(const QString&)> ProcessWebForm)
    : fProcessWebForm(std::move(ProcessWebForm)) {}

QStringList TFolderAddressExtraction::FilesOf(const QString& Folder, int FileType, bool Subfolders) {
  QStringList result;
  if (FileType < 0 || FileType >= FolderFileTypes().size()) return result;
  const QString mask = FolderFileTypes()[FileType].Mask;
  const QString root = QFileInfo(Folder.trimmed()).canonicalFilePath();
  if (root.isEmpty()) return result;
  std::set<std::pair<dev_t, ino_t>> visited;
  std::pair<dev_t, ino_t> id;
  if (!FolderIdentity(root, id)) return result;
  visited.insert(id);
  QStringList pending{root};
  while (!pending.isEmpty()) {
    const QString folder = pending.takeLast();
    QStringList files;
    GetFileList(files, folder, false, false, mask, true, false, false);
    for (const QString& file : files) {
      const QFileInfo info(file);
      if (info.isSymLink() && !InsideFolder(info.canonicalFilePath(), root)) {
        ExtractionLog(QStringLiteral("Link out of the folder skipped: ") + file);
        continue;
      }
      result << file;
    }
    if (!Subfolders) continue;
    const QFileInfoList subs = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& sub : subs) {
      const QString target = sub.canonicalFilePath();
      if (sub.isSymLink() && !InsideFolder(target, root)) {
        ExtractionLog(QStringLiteral("Link out of the folder skipped: ") + sub.filePath());
        continue;
      }
      if (!FolderIdentity(target, id) || !visited.insert(id).second) continue;
      if (!FolderReadable(target)) {
        ExtractionLog(QStringLiteral("Unreadable folder skipped: ") + sub.filePath());
        continue;
      }
      pending << sub.filePath();
    }
  }
  std::sort(result.begin(), result.end(),
            [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
  return result;
}

void TFolderAddressExtraction::AddMatches(const QString& Text) {
  // Only a run of address characters around an "@" can hold a match, and the
  // matches of such a run alone are those of the whole text.
  QStringList found;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = Text.indexOf(u'@', from);
    if (at < 0) break;
    qsizetype begin = at, end = at + 1;
    while (begin > from && IsAddressChar(Text[begin - 1])) --begin;
    while (end < Text.size() && IsAddressChar(Text[end])) ++end;
    ExtractEmailAddresses(Text.mid(begin, end - begin), found);
    from = end;
  }
  for (const QString& address : found) {
    const QString key = address.toCaseFolded();
    if (!fAddresses.contains(key)) fAddresses.insert(key, address);
  }
}

void TFolderAddressExtraction::ExtractFromFile(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly))
    throw EError(QStringLiteral("The file cannot be read: %1 (%2)").arg(FileName, f.errorString()));
  // The pattern takes ASCII characters only, so each byte is read as one
  // character: the matches are those of the decoded text in any encoding
  // that keeps ASCII as it is. A piece is searched up to its last character
  // that no address can hold; the rest goes on with the next piece.
  QString carry;
  for (;;) {
    const QByteArray bytes = f.read(kExtractionPieceBytes);
    if (f.error() != QFileDevice::NoError)
      throw EError(QStringLiteral("The file cannot be read: %1 (%2)").arg(FileName, f.errorString()));
    QString text = carry + QString::fromLatin1(bytes);
    if (bytes.isEmpty()) {
      AddMatches(text);
      return;
    }
    qsizetype cut = text.size() - 1;
    while (cut >= 0 && IsAddressChar(text[cut])) --cut;
    if (cut >= 0) {
      AddMatches(text.left(cut));
      carry = text.mid(cut + 1);
    } else {
      AddMatches(text);
      carry = text.right(kLongestAddress);
    }
  }
}

TFolderExtractionEnd TFolderAddressExtraction::Run(const QStringList& Files) {
  MainWindow::SetOperationCancelled(false);
  const int count = int(Files.size());
  for (int i = 0; i < count; ++i) {
    const QString& file = Files[i];
    if (!MainWindow::ShowProgress(QStringLiteral("Processing Files"),
                                  QStringLiteral("Extracting addresses from file: %1").arg(QFileInfo(file).fileName()),
                                  i, count, true, true) ||
        MainWindow::OperationCancelled()) {
      ExtractionLog(QStringLiteral("Cancelled"));
      return TFolderExtractionEnd::Cancelled;
    }
    try {
      if (FileExtInList(file, QStringLiteral("*.formtxt"))) {
        if (fProcessWebForm && fProcessWebForm(file)) ++fWebForms;
        else ExtractionLog(QStringLiteral("Web form not processed: ") + file);
      } else {
        ExtractFromFile(file);
      }
    } catch (const std::exception& e) {
      if (!ContinueAfterFileError(QStringLiteral("RetrieveAddressesFromFolder"), file, e))
        return TFolderExtractionEnd::Stopped;
    }
  }
  return TFolderExtractionEnd::Finished;
}

QString TFolderAddressExtraction::RetrievedHeading() const {
  const qsizetype n = fAddresses.size();
  return n == 1 ? QStringLiteral("1 address was retrieved from your files")
                : QStringLiteral("%1 addresses were retrieved from your files").arg(IntToStrSep(n));
}

QString TFolderAddressExtraction::ClosingMessage(const QString& Folder) const {
  if (fWebForms == 0) return QStringLiteral("No e-mail addresses were found in files of the folder, %1.").arg(Folder);
  return fWebForms == 1 ? QStringLiteral("1 web form message was processed successfully")
                        : QStringLiteral("%1 web form messages were processed successfully").arg(IntToStrSep(fWebForms));
}

void RetrieveAddressesFromFolder(const TFolderExtractionSteps& Steps) {
  TFolderExtractionSettings settings;
  QStringList files;
  for (;;) {
    if (!Steps.AskFolder || !Steps.AskFolder(settings)) return;
    files = TFolderAddressExtraction::FilesOf(settings.FolderText, settings.FolderMask, settings.IncludeSubFolders);
    if (!files.isEmpty()) break;
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("No files of the specified type could be found in the folder, %1.")
                        .arg(settings.FolderText));
  }
  TFolderAddressExtraction extraction(Steps.ProcessWebForm);
  const TFolderExtractionEnd end = extraction.Run(files);
  MainWindow::HideProgress(false);
  if (end != TFolderExtractionEnd::Finished) return;
  if (!extraction.Addresses().isEmpty()) {
    if (Steps.ProcessAddresses)
      Steps.ProcessAddresses(QStringLiteral("Process Addresses (Step 2 of 2)"), extraction.RetrievedHeading(),
                             extraction.Addresses());
    else ExtractionLog(QStringLiteral("No add/remove addresses window: the addresses are dropped"));
    return;
  }
  ShowUserMessage(TMessageKind::Information, extraction.ClosingMessage(settings.FolderText));
}

#include "addin/AddInRoutines.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "addin/ToolbarSettings.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/RegistryRoutines.h"
#include "foundation/ShellRoutines.h"
#include "platform/AtomicFile.h"

namespace {

const QString kProgramName = QStringLiteral("QvtDesk");
const QString kLauncherName = QStringLiteral("qvtotbr");

bool IsFile(const QString& Path) { return !Path.isEmpty() && QFileInfo(Path).isFile(); }

// Replaces the reserved, empty file Name with Data; raises EError on failure.
QString SaveReservedFile(const QString& Name, const QByteArray& Data, const QString& What) {
  if (Name.isEmpty()) throw EError(QStringLiteral("No temporary file could be made for ") + What);
  if (!WriteFileAtomically(Name, Data, true))
    throw EError(QStringLiteral("The file could not be written: ") + Name);
  return Name;
}

}  // namespace

int GetOutlookVersionCode(const QString& Version) {
  if (Version.isEmpty()) return 0;
  if (Version.size() <= 2) return 3;
  if (Version.startsWith(QLatin1String("10"))) return 2;
  const QChar first = Version.at(0);
  if (first == u'7' || first == u'8' || first == u'9') return 1;
  if (Version.startsWith(QLatin1String("11"))) return 3;
  if (Version.startsWith(QLatin1String("12"))) return 4;
  if (Version.startsWith(QLatin1String("15"))) return 6;
  return 7;
}

bool HasNonNumericChars(const QString& S) {
  for (const QChar c : S) {
    const char16_t u = c.unicode();
    const bool numeric = u == 8 || u == 10 || u == 13 || u == ' ' || u == ',' || u == '-' || u == '.' ||
                         (u >= '0' && u <= '9') || u == ':' || u == 160;
    if (!numeric) return true;
  }
  return false;
}

QString GetProgramPath() {
  QString path = ReadAppRegString(QStringLiteral("Quorvant"), QString(), kProgramPathValue);
  if (!IsFile(path)) {
    const QString beside = GetAppFolder() + kProgramName;
    if (IsFile(beside)) path = beside;
  }
  if (!IsFile(path)) {
    const QString found = QStandardPaths::findExecutable(kProgramName);
    if (IsFile(found)) path = found;
  }
  return path;
}

QString GetEIDTempFileName() { return GetTempCopyName(QStringLiteral("~EIDTEMP.eid")); }

QString SaveEntryIDListFile(const QStringList& EntryIDs) {
  QByteArray data;
  for (const QString& id : EntryIDs) {
    for (const QChar c : id)
      if (c.unicode() < 0x21 || c.unicode() > 0x7E) throw EError(QStringLiteral("Invalid EntryID: ") + id);
    data += id.toLatin1();
    data += "\r\n";
  }
  return SaveReservedFile(GetEIDTempFileName(), data, QStringLiteral("the item list"));
}

QString SaveMessageHtmlFile(const QString& Html) {
  return SaveReservedFile(GetTempCopyName(QStringLiteral("~Outlook.html")), Html.toUtf8(),
                          QStringLiteral("the message"));
}

QString IfThenText(bool Condition, const QString& S) { return Condition ? S : QString(); }

void RunProgramOnDesktop(const QString& ProgramPath, const QStringList& Arguments, const QString& Folder) {
  if (!IsFile(ProgramPath)) throw EError(QStringLiteral("The program file does not exist: ") + ProgramPath);
  QProcess process;
  process.setProgram(ProgramPath);
  process.setArguments(Arguments);
  if (!Folder.isEmpty()) process.setWorkingDirectory(Folder);
  if (!process.startDetached()) throw EError(process.errorString());
}

void RunRegSvr32(const QString& FileName, bool Register) {
  const QString option = Register ? QStringLiteral("--register") : QStringLiteral("--unregister");
  try {
    if (RunAndWait(FileName, {option}) < 0)
      AddToDebugLog(QStringLiteral("RunRegSvr32"), QStringLiteral("Could not run: ") + FileName);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("RunRegSvr32"), ExceptionMessage(E));
  }
}

QString GetModulePath() { return GetAppFolder() + kLauncherName; }

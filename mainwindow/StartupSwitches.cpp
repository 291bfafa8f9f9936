/*
 * Decides what start-up arguments mean without carrying anything out: which action they ask for,
 * which value follows a switch, what kind a file is and which Outlook entry IDs an argument stands
 * for. The caller looks up the import file with GetSwitchValue first and passes the outcome to
 * SwitchAction in the context. GetSwitchValue can show an error box, and ReadOutlookEntryIDs can
 * delete the list file it has read; the other routines have no such side effects.
 */
#include "mainwindow/StartupSwitches.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/AsciiCase.h"
#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"

namespace {

// Both limits bound the work a named file can cause, as any existing file may be given: 1,048,576
// bytes are read at most, and blank lines do not count towards the IDs.
constexpr qint64 kMaxItemListBytes = qint64(1) << 20;
constexpr int kMaxEntryIDs = 10000;

bool IsSwitch(const QString& Param, const char* Switch) { return AsciiUpper(Param) == QLatin1String(Switch); }

bool HasExtension(const QString& Suffix, std::initializer_list<const char*> List) {
  for (const char* e : List)
    if (Suffix == QLatin1String(e)) return true;
  return false;
}

}  // namespace

TSwitchAction SwitchAction(const QString& Param1, const QString& Param2, const QString& Param3,
                           const TSwitchContext& Context) {
  const QString p1 = AsciiUpper(Param1);
  // A found import file outranks the letter switches, so "/C" with a valid "/IMPORT:" in Param2
  // imports.
  if (Context.ImportFileFound) return TSwitchAction::Import;
  if (p1 == QLatin1String("/C")) return TSwitchAction::CheckForNewEntries;
  if (p1 == QLatin1String("/X")) return TSwitchAction::OutlookSync;
  if (p1 == QLatin1String("/F")) return TSwitchAction::ForwardOutlookMessage;
  if (p1 == QLatin1String("/S")) return TSwitchAction::SendToOutlookSelection;
  if (p1 == QLatin1String("/A")) return TSwitchAction::AddMailItemsToGroup;
  if (p1 == QLatin1String("/B")) return TSwitchAction::AddContactsToGroup;
  // Unlike the letter switches, "/TRAY" counts in any of the three places.
  const bool tray = IsSwitch(Param1, "/TRAY") || IsSwitch(Param2, "/TRAY") || IsSwitch(Param3, "/TRAY");
  if (Context.CloseToTray && !Context.TrayIconVisible && tray) return TSwitchAction::HideToTray;
  if (!p1.contains(QLatin1String("/DB:")) && !p1.contains(QLatin1String("/IMPORT:"))) return TSwitchAction::OpenFile;
  return TSwitchAction::None;
}

bool GetSwitchValue(const QString& Prefix, const QString& Param1, const QString& Param2, const QString& Param3,
                    bool IsFolder, QString& Value) {
  Value.clear();
  const QString prefix = AsciiUpper(Prefix);
  for (const QString& p : {Param1, Param2, Param3}) {
    const QString trimmed = p.trimmed();
    if (!AsciiUpper(trimmed).startsWith(prefix)) continue;
    // With "/IMPORT:" the first 8 characters go: " /import: a.csv " gives "a.csv". The search
    // stops at the first match even when nothing follows the prefix, and that yields false without
    // a box.
    Value = trimmed.mid(Prefix.size()).trimmed();
    break;
  }
  if (Value.isEmpty()) return false;
  if (IsFolder) {
    if (QFileInfo(QDir(Value), QStringLiteral("qvt_main.dat")).isFile()) return true;
    ShowUserMessage(TMessageKind::Error, QStringLiteral("A database could not be located in the folder, %1").arg(Value));
    return false;
  }
  if (QFileInfo(Value).isFile()) return true;
  ShowUserMessage(TMessageKind::Error, QStringLiteral("The specified file could not be located: %1").arg(Value));
  return false;
}

TFileKind FileKindOfExtension(const QString& FileName, bool ExtendedMapi) {
  // Only the part after the last dot counts, so "list.old.CSV" becomes ".csv"; a name without an
  // extension becomes "." alone.
  const QString suffix = QStringLiteral(".") + QFileInfo(FileName).suffix().toLower();
  if (suffix == QLatin1String(".")) return TFileKind::None;
  if (suffix == QLatin1String(".formtxt")) return TFileKind::WebForm;
  if (HasExtension(suffix, {".csv", ".xls", ".xlsx", ".xlsm", ".xlsb", ".xltx", ".xltm", ".mdb", ".odt", ".adt",
                            ".xscript"}))
    return TFileKind::MemberFile;
  if (HasExtension(suffix, {".qvt", ".xmsg", ".doc", ".docx", ".css"})) return TFileKind::MessageFile;
  if (ExtendedMapi && HasExtension(suffix, {".msg", ".eml", ".htm", ".html", ".txt"})) return TFileKind::MessageFile;
  if (suffix == QLatin1String(".xcamp")) return TFileKind::Campaign;
  return TFileKind::None;
}

bool IsItemListFileName(const QString& FileName) {
  // The number needs at least one digit: "~eidtemp_12.eid" matches, "~EIDTEMP_.eid" does not. The
  // directory is ignored here and checked by ReadOutlookEntryIDs.
  static const QRegularExpression pattern(QStringLiteral("^~EIDTEMP(_[0-9]+)?\\.eid$"),
                                          QRegularExpression::CaseInsensitiveOption);
  return pattern.match(QFileInfo(FileName).fileName()).hasMatch();
}

QStringList ReadOutlookEntryIDs(const QString& EntryIDOrFile, const QString& TempFolder) {
  const QFileInfo info(EntryIDOrFile);
  if (EntryIDOrFile.trimmed().isEmpty()) return {};
  if (!info.isFile()) return {EntryIDOrFile.trimmed()};
  QStringList ids;
  QFile file(EntryIDOrFile);
  if (!file.open(QIODevice::ReadOnly)) {
    AddToDebugLog(QStringLiteral("ReadOutlookEntryIDs"), QStringLiteral("Cannot read: ") + EntryIDOrFile);
    return ids;
  }
  const QByteArray data = file.read(kMaxItemListBytes);
  file.close();
  for (const QByteArray& line : data.split('\n')) {
    // Trimming also takes off the carriage return of Windows line ends.
    const QString id = QString::fromUtf8(line).trimmed();
    if (id.isEmpty()) continue;
    if (ids.size() >= kMaxEntryIDs) break;
    ids.append(id);
  }
  // Canonical paths make two spellings of one folder, such as one through a symbolic link, compare
  // equal. They are empty for a folder that does not exist, hence the isEmpty test before the
  // comparison.
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  const QString temp = QFileInfo(TempFolder).canonicalFilePath();
  // The removal stands last in the condition on purpose: it runs only after the name and folder
  // tests have passed, and the log line is written only if it fails.
  if (IsItemListFileName(EntryIDOrFile) && !temp.isEmpty() && folder == temp && !QFile::remove(EntryIDOrFile))
    AddToDebugLog(QStringLiteral("ReadOutlookEntryIDs"), QStringLiteral("Cannot delete: ") + EntryIDOrFile);
  return ids;
}

/*
 * Decides what the database dialogs accept and which texts they show, without touching a widget.
 * The refusal functions share one convention: an empty string lets the dialog go on, other text is
 * the message to show. The folder chooser first gets its memo from FolderInformationLines, and
 * IsOlderFormatMemo and OpenFolderRefusal later read that memo back to recognise an older
 * database. The remaining functions turn a password entry into a next step and compute the period,
 * size and cipher shown for a database.
 */
#include "gui/memberdb/DatabaseDialogRules.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <cstring>

#include "foundation/DateTimeText.h"
#include "foundation/FileSizeTexts.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/NumberRoutines.h"
#include "memberdb/DatabaseInformation.h"
#include "memberdb/RecentDatabases.h"
#include "tableengine/storage/BlowfishRoutines.h"
#include "tableengine/storage/DataPassword.h"

// Doubles as a marker: FolderInformationLines writes this text and IsOlderFormatMemo recognises it
// by exact comparison, so both must keep using the same constant.
const QString kV4FormatText = QStringLiteral("Quorvant V4 Format Database");
const QString kV3FormatText = QStringLiteral("Quorvant V3 Format Database");
const QString kNoDatabaseText = QStringLiteral("No database found");

namespace {

const QString kNoNameText = QStringLiteral("You have not specified a name for your mailing list database.");
const QString kNoPasswordText = QStringLiteral("You have not specified a password.");

bool FileIn(const QString& Folder, const QString& Name) {
  return QFileInfo::exists(IncludeTrailingSlash(Folder) + Name);
}

}  // namespace

QStringList FolderInformationLines(const QString& Folder) {
  // A current database takes precedence over older files left in the same folder, and V4 is tested
  // before V3, so a folder with both older files reports V4.
  if (!FolderHoldsDatabase(IncludeTrailingSlash(Folder))) {
    if (FileIn(Folder, "DBInfo.ddt")) return {kV4FormatText};
    if (FileIn(Folder, "qvtold.dat")) return {kV3FormatText};
    return {kNoDatabaseText};
  }
  const QString folder = IncludeTrailingSlash(Folder);
  const TDatabaseProperties info = ReadDatabaseInformation(folder, QStringLiteral("Unnamed Database"));
  TMemIniFile ini(folder + "qvt_info.ddt");
  const int version = ini.ReadString("Information", "DBVersion", QString()).toInt();
  QString name = info.DatabaseName;
  // The version is stored as major times 100 plus minor, so 312 would give " (v3.12)" and 305 "
  // (v3.5)". A missing or non-numeric entry converts to 0 and adds no suffix.
  if (version > 0 && version < CurrentDatabaseVersion)
    name += QStringLiteral(" (v%1.%2)").arg(version / 100).arg(version % 100);
  // An access date that is missing or cannot be read becomes 0 instead of failing the whole memo.
  const TDateTime edited = StrToDateTimeDefault(ini.ReadString("Information", "EditDate", QString()), 0);
  return {name,
          QStringLiteral("%1 members in %2 groups").arg(IntToStrSep(info.UniqueRecords), IntToStrSep(info.Groups)),
          QStringLiteral("Created: %1, Accessed: %2").arg(DateToShortText(info.CreateDate), DateToShortText(edited))};
}

bool IsOlderFormatMemo(const QStringList& Lines) {
  // value(0) yields an empty string for an empty list, so an empty memo is simply not an older
  // format.
  const QString first = Lines.value(0);
  return first == kV4FormatText || first == kV3FormatText;
}

QString OpenFolderRefusal(const QStringList& MemoLines, bool LegacyMode, bool DatabaseOpen, const QString& Folder,
                          bool& Information) {
  Information = false;
  if (LegacyMode) {
    // The memo alone is not enough, because a folder that also holds a current database shows that
    // database's name there. Both spellings are tried since file names can be case-sensitive.
    if (IsOlderFormatMemo(MemoLines) || FileIn(Folder, "qvtold.DAT") || FileIn(Folder, "qvtold.dat")) return {};
    return QStringLiteral(
        "This folder does not contain a legacy Quorvant database.\r\n\r\nIf it contains an up-to-date database use "
        "the Open function to open it.  If it contains a mailing list in a text file then use the Import function.");
  }
  // With no database open an older folder is accepted here; the notice applies only when there is
  // a current database to import into.
  if (DatabaseOpen && IsOlderFormatMemo(MemoLines)) {
    Information = true;
    return QStringLiteral(
        "This folder contains an older format Quorvant database.\r\n\r\nTo import this into your current database "
        "you must click Ctrl+Shift+L in the main window.");
  }
  return {};
}

QString NewFolderNameRefusal(const QString& Name) {
  const QString name = Name.trimmed();
  // Separators and the dot names would lead out of the one new folder or back to its parent. The
  // name is trimmed first, so " .. " is caught as well.
  if (name.contains('/') || name.contains('\\') || name == "." || name == ".." || name.contains(QChar(0)))
    return QStringLiteral("The folder name \"%1\" is not valid: specify the name of one folder, without \"/\", \"\\\" "
                          "or \"..\".")
        .arg(name);
  return {};
}

QString CreateDatabaseRefusal(const QString& Name, const QString& Folder) {
  if (Name.trimmed().isEmpty()) return kNoNameText;
  if (Folder.trimmed().isEmpty()) return QStringLiteral("You have not specified a folder for your mailing list database.");
  if (FileIn(Folder.trimmed(), "qvt_main.dat"))
    return QStringLiteral("The folder that you have specified already contains a database.  Specify a new folder.");
  return {};
}

QString DatabaseNameRefusal(const QString& Name) { return Name.trimmed().isEmpty() ? kNoNameText : QString(); }

// The null string tells the caller to leave the folder field alone; until FolderEdited is called,
// each new name yields a fresh default path.
QString TCreateFolderProposal::NameChanged(const QString& Name) const {
  return fFolderTyped ? QString() : fDefaultPath(Name);
}

TPasswordStep PasswordChangeStep(bool Encrypt, const QString& Typed, const QString& Current, QString& NewPassword,
                                 QString& Message) {
  Message.clear();
  if (Encrypt && Typed.isEmpty()) {
    Message = kNoPasswordText;
    return TPasswordStep::Refuse;
  }
  // Typed is ignored when encryption is off. With the current password "abc", turning it off gives
  // an empty NewPassword and Remove; with no current password the same choice gives Unchanged. A
  // Refuse returns earlier and leaves NewPassword as it was.
  NewPassword = Encrypt ? Typed : QString();
  if (NewPassword == Current) return TPasswordStep::Unchanged;
  return NewPassword.isEmpty() ? TPasswordStep::Remove : TPasswordStep::Confirm;
}

QString ConfirmationRefusal(const QString& NewPassword, const QString& Confirmation) {
  return NewPassword == Confirmation ? QString() : QStringLiteral("You did not specify the same password.");
}

QString PasswordRefusal(const QString& Password) { return Password.isEmpty() ? kNoPasswordText : QString(); }

// For a Now of 15 March 2024 10:00, period 1 gives 16 March 2023 10:00, as the 365 days span a
// leap day, and period 2 gives 0, the zero date. Other values give 1 January 2024 at midnight.
TDateTime StatisticsPeriodStart(int Period, TDateTime Now) {
  if (Period == 1) return Now - 365;
  if (Period == 2) return 0;
  const QDate today = DateTimeToQDateTime(Now).date();
  return QDateTimeToDateTime(QDateTime(QDate(today.year(), 1, 1), QTime(0, 0)));
}

QString DatabaseSizeText(int Kilobytes, int FileCount) {
  // Widening to 64 bits before the multiplication matters: 3,000,000 kilobytes are 3,072,000,000
  // bytes, more than a 32-bit int holds. A negative size counts as 0.
  QString text = FileSizeToStr(qint64(std::max(Kilobytes, 0)) * 1024);
  if (FileCount > 0) text += QStringLiteral(" (%1 files)").arg(FileCount);
  return text;
}

QString DatabaseCipherName() {
  // The engine encrypts a password's check value (its MD5 digest) with the
  // table cipher keyed by that digest; enciphering the same with Blowfish
  // tells whether that is the cipher in use.
  try {
    TDataPassword probe;
    probe.SetPassword("probe");
    std::uint8_t engine[16];
    probe.ComputeCheckValue(engine);
    TBlowfishContext context;
    BlowfishInit(context, probe.Digest().data(), probe.Digest().size());
    std::uint8_t cbc[16], ecb[16];
    std::memcpy(cbc, probe.Digest().data(), 16);
    std::memcpy(ecb, probe.Digest().data(), 16);
    // Blowfish works on blocks of 8 bytes, so the 16-byte digest takes two calls in each mode.
    BlowfishEncryptCBC(context, cbc, cbc);
    BlowfishEncryptCBC(context, cbc + 8, cbc + 8);
    BlowfishEncipher(context, ecb, ecb);
    BlowfishEncipher(context, ecb + 8, ecb + 8);
    if (std::memcmp(engine, cbc, 16) == 0) return QStringLiteral("Blowfish (CBC), key: MD5 of the password");
    if (std::memcmp(engine, ecb, 16) == 0) return QStringLiteral("Blowfish, key: MD5 of the password");
    return QStringLiteral("The table engine's own cipher");
  } catch (...) {
    // A failing probe still gives a general text, so the caller has something to show and no
    // exception reaches it.
    return QStringLiteral("The table engine's cipher");
  }
}

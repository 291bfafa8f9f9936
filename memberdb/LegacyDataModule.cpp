/*
 * Opens a folder of old-format mailing-list tables through its own engine session, mending them
 * until they can be read. OpenLegacyDatabase asks the user, takes a backup and then calls
 * OpenTables for up to four rounds. A failed round goes to RecoverFromOpenFailure, which runs
 * version steps or a repair and either asks for another round or refuses. The folder, the backup
 * flag and the note that daily statistics were missing are set at the start of each open and steer
 * the later steps, so their order matters.
 */
#include "memberdb/LegacyDataModule.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <vector>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/ServiceHooks.h"
#include "foundation/UserMessages.h"
#include "memberdb/DatabaseInformation.h"
#include "memberdb/LegacyLayouts.h"
#include "memberdb/LegacyTextLists.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/TableMaintenance.h"
#include "memberdb/dmML.h"
#include "platform/SpecialFolders.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXFieldDefs.h"
#include "tableengine/sql/LORNEXSession.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/LORNEXEngineError.h"

namespace {

const QString kTag = QStringLiteral("OpenLegacyDatabase");
const QString kSession = QStringLiteral("MLOLDSession");
// Every module uses this same database name; only the session name is numbered, and that keeps the
// modules apart.
const QString kDatabase = QStringLiteral("MLDB_OLD");
// The old tables' base names, as the files beside them begin.
const QStringList kTableBases = {"qvtold", "mailstat", "mailsubs", "maillog", "mailschd", "mailopts"};
// These are compared as whole file names, whereas the table bases are compared without their
// extension, so that every file belonging to a table is found.
const QStringList kTextLists = {"Removed.txt", "Bounced.txt", "Errors.txt"};

// A file of that name in Folder, the name compared without regard to case.
QString FindFile(const QString& Folder, const QString& Name) {
  // QDir matches name filters without regard to case by default, so "qvtold.DAT" also finds
  // "QVTOLD.dat" on a case-sensitive file system. A folder that does not exist gives an empty list
  // and so an empty path.
  const QStringList found = QDir(Folder).entryList({Name}, QDir::Files);
  return found.isEmpty() ? QString() : IncludeTrailingSlash(Folder) + found.first();
}
bool HasFile(const QString& Folder, const QString& Name) { return !FindFile(Folder, Name).isEmpty(); }

bool IsEngineBackupCopy(const QFileInfo& File) {
  // Only a three-character extension ending in BK counts: "qvtold.dbk" is a backup copy, while
  // "qvtold.bk" and "qvtold.dat" are not.
  const QString suffix = File.suffix().toUpper();
  return suffix.size() == 3 && suffix.endsWith(QLatin1String("BK"));
}

// The old tables' files and the text lists in Folder.
QStringList OldFiles(const QString& Folder) {
  QStringList files;
  for (const QFileInfo& file : QDir(Folder).entryInfoList(QDir::Files)) {
    // completeBaseName drops only the last extension, so "mailstat.dat" matches "mailstat" but
    // "mailstat.old.dat" does not. The engine's own backup copies are left out of the list.
    const bool table = kTableBases.contains(file.completeBaseName(), Qt::CaseInsensitive) && !IsEngineBackupCopy(file);
    if (table || kTextLists.contains(file.fileName(), Qt::CaseInsensitive)) files << file.absoluteFilePath();
  }
  return files;
}

QSet<QString>& SessionNamesInUse() {
  // Shared by all modules of the process: the constructor enters its session name here and the
  // destructor takes it out again.
  static QSet<QString> names;
  return names;
}

bool Ask(TMessageKind Kind, const QString& Text) {
  // Any answer other than Yes, such as closing the box, counts as a refusal.
  return ShowUserMessage(Kind, Text, TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

// The layout's fields followed by the stored fields it does not name, so that
// restructuring to an older form adds what is missing and drops nothing.
void AssignKeepingStoredFields(TLORNEXTable& Table, const TListTableSpec& Spec) {
  // Holds copies rather than references, because the same FieldDefs object is refilled with the
  // layout before these values are used.
  struct TStored {
    QString Name;
    TFieldType Type;
    int Size;
    bool Required;
  };
  std::vector<TStored> stored;
  if (Table.Exists()) {
    TLORNEXFieldDefs& defs = Table.FieldDefs();
    defs.Changed();
    defs.Update();
    for (int i = 0; i < defs.Count(); ++i) {
      const TLORNEXFieldDef& def = defs.GetItem(i);
      stored.push_back({def.Name(), def.DataType(), def.Size(), def.Required()});
    }
  }
  AssignLegacyTableDefs(Spec, Table);
  // With stored fields A, B and X and a layout of A, B and C, the result is A, B, C, X. A field
  // found in both keeps the layout's definition, since only names the layout lacks are added.
  for (const TStored& field : stored)
    if (Table.FieldDefs().IndexOf(field.Name) < 0)
      Table.FieldDefs().Add(field.Name, field.Type, field.Size, field.Required);
}

// Restructures (or creates) the closed table to the layout; UserVersion 0
// keeps the stored one.
void Restructure(TLORNEXTable& Table, const TListTableSpec& Spec, std::uint16_t UserVersion) {
  Table.Close();
  Table.SetExclusive(true);
  // A nonzero argument wins, then the stored version, then the layout's own. For example, 0 on a
  // table stored as 410 keeps 410, while 0 on a missing table, or on one stored as 0, takes
  // Spec.UserMajorVersion.
  if (UserVersion == 0 && Table.Exists()) UserVersion = Table.GetUserMajorVersion();
  if (UserVersion == 0) UserVersion = Spec.UserMajorVersion;
  AssignKeepingStoredFields(Table, Spec);
  CreateOrAlterTable(Table, UserVersion, QString(), false, Spec.InitialLastAutoInc, true);
  Table.SetExclusive(false);
}

bool CreateTables(const QString& Folder, std::initializer_list<TLegacyTableRole> Tables) {
  try {
    TLORNEXTable table;
    // The folder itself serves as the database name, so tables can be created without an open
    // TdmLegacyDB or its session.
    table.SetDatabaseName(AddTrailingBackslash(Folder));
    for (const TLegacyTableRole which : Tables) {
      const TListTableSpec& spec = LegacyTable(which);
      table.SetTableName(QString::fromLatin1(spec.FileName));
      table.SetExclusive(true);
      AssignLegacyTableDefs(spec, table);
      CreateOrAlterTable(table, spec.UserMajorVersion, QString(), false, spec.InitialLastAutoInc, true);
      // Closed before the next round, which gives the same component another table name. If one
      // table fails, those created before it stay on disk.
      table.Close();
    }
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("CreateLegacyTables"), "Error: " + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error, "Error creating your tables: " + ExceptionMessage(e));
    return false;
  }
}

// Gives CreateLegacyTables the one-argument form that OpenOrCreate takes as its Create function.
bool CreateSubsTable(const QString& Folder) { return CreateLegacyTables(Folder, false, false, true); }

QString EngineMessage(const std::exception& E) {
  // Engine errors gain their number in front of the text, so it appears in the repair question;
  // other exceptions keep their plain message.
  if (const auto* engine = dynamic_cast<const ELORNEXEngineError*>(&E))
    return QStringLiteral("Unknown or unexpected database engine error # %1\r\n%2")
        .arg(engine->ErrorCode())
        .arg(ExceptionMessage(E));
  return ExceptionMessage(E);
}

struct TVersionStep {
  const char* Version;
  const char* Success;
  const char* Failure;
};
// The index is the step number used by StepQuestion and RunVersionStep, from 0 for v1.1 to 3 for
// v4.2. The order must therefore match the switch in RunVersionStep.
constexpr TVersionStep kSteps[] = {
    {"1.1", "Table Upgraded to v1.1!", "Upgrade to v1.1 was not completed.  Your database may already be in v1.1 format."},
    {"2.0", "Table Upgraded!", "Error encountered upgrading to v2.0"},
    {"4.0", "Table Upgraded!", "Error encountered upgrading to v4.0"},
    {"4.2", "Table Upgraded!", "Error encountered upgrading to v4.2"},
};

QString StepQuestion(int Step) {
  const QString version = QString::fromLatin1(kSteps[Step].Version);
  if (Step == 0)
    return QStringLiteral(
        "QVT will now check that your database has all the required fields for v1.1 compatiblity and will add any "
        "fields that are required.\r\n\r\nThis could cause all of the contents of your mailing list database to be "
        "lost. Are you sure you want to continue?\r\n\r\nIf you have not backed up your database then click 'No'!");
  if (Step == 1)
    return QStringLiteral(
        "QVT will now check that your database has all the required fields for v2.0 compatiblity and will add any "
        "fields that are required\r\n\r\n  This could cause all of the contents of your mailing list database to be "
        "lost. Are you sure you want to continue?\r\n\r\nIf you have not backed up your database then click 'No'!");
  // Steps 2 and 3 share this wording and differ only in the version filled in: step 2 asks about
  // v4.0 and step 3 about v4.2.
  return QStringLiteral(
             "QVT will now check that your database has all the required fields for v%1 compatiblity and will add "
             "any fields that are required.\r\n\r\nThere is the possibility that this process could corrupt your "
             "database. Are you sure you want to continue?\r\n\r\nIf you have not backed up your database then click "
             "'No'!")
      .arg(version);
}

}  // namespace

bool IsLegacyDatabaseFolder(const QString& Folder) {
  // This one file decides; other missing tables are dealt with during the open. An empty path is
  // refused before a slash is added to it.
  return !Folder.isEmpty() && HasFile(IncludeTrailingSlash(Folder), QStringLiteral("qvtold.DAT"));
}

QString LegacyBackupFolder(const QString& Folder) { return IncludeTrailingSlash(Folder) + "LegacyBackup/"; }

bool CreateLegacyTables(const QString& Folder, bool StatsOnly, bool SentAndScheduled, bool SubsOnly) {
  // The first true flag in the order SubsOnly, StatsOnly, SentAndScheduled wins and the others are
  // ignored. With none set, all six tables are created.
  if (SubsOnly) return CreateTables(Folder, {ltSubStats});
  if (StatsOnly) return CreateTables(Folder, {ltStats});
  if (SentAndScheduled) return CreateTables(Folder, {ltMailLog, ltScheduled, ltOptIn, ltSubStats});
  return CreateTables(Folder, {ltMembers, ltStats, ltSubStats, ltMailLog, ltScheduled, ltOptIn});
}

bool CreateLegacyOptInTable(const QString& Folder) { return CreateTables(Folder, {ltOptIn}); }

// Wires the components together by session and database name but opens nothing; the directory is
// not known until OpenLegacyDatabase sets it.
TdmLegacyDB::TdmLegacyDB(TdmML& Owner)
    : OLD_LORNEXSession1(std::make_unique<TLORNEXSession>()), OLD_DBML(std::make_unique<TLORNEXDatabase>()),
      fOwner(Owner) {
  // Session names are unique in the engine: a further module (another
  // window's import) gets a numbered one.
  fSessionName = kSession;
  // With MLOLDSession taken, the next module becomes MLOLDSession2 and the one after it
  // MLOLDSession3. A number freed by a destroyed module is used again.
  for (int n = 2; SessionNamesInUse().contains(fSessionName); ++n) fSessionName = kSession + QString::number(n);
  SessionNamesInUse().insert(fSessionName);
  OLD_LORNEXSession1->SetSessionName(fSessionName);
  OLD_LORNEXSession1->SetPrivateDir(GetUserTempFolder());
  OLD_DBML->SetDatabaseName(kDatabase);
  OLD_DBML->SetSessionName(fSessionName);
  OLD_DBML->SetKeepTablesOpen(false);
  const auto make = [this](const TListTableSpec& spec) {
    auto table = std::make_unique<TLORNEXTable>();
    table->SetName(QString::fromLatin1(spec.Component));
    table->SetSessionName(fSessionName);
    table->SetDatabaseName(kDatabase);
    table->SetTableName(QString::fromLatin1(spec.FileName));
    return table;
  };
  OLD_tblML = make(LegacyTable(ltMembers));
  OLD_tblStats = make(LegacyTable(ltStats));
  OLD_tblSubStats = make(LegacyTable(ltSubStats));
  OLD_tblMailLog = make(LegacyTable(ltMailLog));
  OLD_tblmailsched = make(LegacyTable(ltScheduled));
  OLD_tblOptIn = make(LegacyTable(ltOptIn));
  // Serves only version step 0, which restructures through it; OpenTables never opens it.
  OldFormat = make(LegacyOldFormat());
}

TdmLegacyDB::~TdmLegacyDB() {
  // An exception leaving a destructor would end the program, so errors on closing are swallowed.
  // The session name is given back even then, so that a later module can use it.
  try {
    CloseTables();
    OLD_DBML->Close();
  } catch (...) {
  }
  SessionNamesInUse().remove(fSessionName);
}

void TdmLegacyDB::CloseTables() {
  for (TLORNEXTable* table : {OLD_tblML.get(), OLD_tblStats.get(), OLD_tblSubStats.get(), OLD_tblMailLog.get(),
                              OLD_tblmailsched.get(), OLD_tblOptIn.get(), OldFormat.get()})
    table->Close();
}

void TdmLegacyDB::OpenOrRepairTable(TLORNEXTable& Table) { fOwner.OpenTableRepairing(Table); }

void TdmLegacyDB::OLD_tblMLUpgradeProgress(TLORNEXTable* Sender, const QString& Step, int PercentDone) {
  // This is called from within a running table upgrade, so a failure of the display must not reach
  // the engine and abort the upgrade halfway.
  try {
    MainWindow::ShowProgress(QStringLiteral("Upgrading Database"),
                             QStringLiteral("Upgrading %1: %2").arg(Sender->TableName(), Step), PercentDone, 100,
                             false, false);
  } catch (...) {
  }
}

void TdmLegacyDB::UpgradeFileFormat(TLORNEXTable& Table) {
  // A missing table is no error here; opening it later decides whether it is created or the open
  // goes to recovery.
  if (!Table.Exists()) return;
  ::UpgradeTable(Table, [this, &Table](const QString& step, int percent) {
    OLD_tblMLUpgradeProgress(&Table, step, percent);
  });
}

bool TdmLegacyDB::BackUpOnce() {
  // The flag belongs to one open: OpenLegacyDatabase clears it, since the next folder needs its
  // own backup.
  if (fBackedUp) return true;
  const QString backup = LegacyBackupFolder(fFolder);
  // A backup of an earlier open was taken before that open's first change.
  if (HasFile(backup, QStringLiteral("qvtold.DAT"))) {
    fBackedUp = true;
    return true;
  }
  QStringList copied;
  bool ok = QDir().mkpath(backup);
  if (ok) {
    for (const QString& file : OldFiles(fFolder)) {
      const QString dest = backup + QFileInfo(file).fileName();
      if (!CopyFileChecked(file, dest, true)) {
        ok = false;
        break;
      }
      copied << dest;
    }
  }
  if (!ok) {
    // A partial backup must not stay behind: a leftover qvtold.DAT would make the next open take
    // it for a complete one and go on without copying. The rmdir removes the folder only when it
    // is empty, so other files in it are kept.
    for (const QString& file : copied) QFile::remove(file);
    QDir().rmdir(backup);
    AddToDebugLog(kTag, "Backup failed: " + backup);
    ShowUserMessage(TMessageKind::Error, "QVT was unable to back up your database to:\r\n\r\n" + backup +
                                             "\r\n\r\nNothing has been changed.");
    return false;
  }
  fBackedUp = true;
  return true;
}

void TdmLegacyDB::DeleteEngineBackupCopies() {
  // Only copies named after the old tables are removed. BackUpOnce does not save them, because
  // OldFiles passes over them.
  for (const QFileInfo& file : QDir(fFolder).entryInfoList(QDir::Files))
    if (IsEngineBackupCopy(file) && kTableBases.contains(file.completeBaseName(), Qt::CaseInsensitive))
      QFile::remove(file.absoluteFilePath());
}

bool TdmLegacyDB::OpenLegacyDatabase(const QString& Folder) {
  if (fOwner.OpenHooks.HideSplash) fOwner.OpenHooks.HideSplash();
  HideSplash();
  const auto hourglass = ShowHourglass();
  fFolder = IncludeTrailingSlash(ResolveDatabaseFolder(Folder));
  fBackedUp = false;
  // Changes the current directory of the whole process, and it stays changed after the open,
  // whether that succeeds or not.
  QDir::setCurrent(fFolder);
  if (!IsLegacyDatabaseFolder(fFolder)) {
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("A legacy database cannot be located in the folder, %1.").arg(fFolder));
    return false;
  }
  // Must be noted before the missing table is created below. RunVersionStep needs to know how the
  // folder was found, and by then the file exists.
  fStatsWereMissing = !HasFile(fFolder, QStringLiteral("mailstat.DAT"));
  // A module may be used for several folders, so whatever the last open left behind is closed
  // before the directory changes.
  CloseTables();
  OLD_DBML->Close();
  OLD_DBML->SetDirectory(fFolder);
  OLD_LORNEXSession1->SetStrictChangeDetection(fOwner.StrictChangeDetection);
  OLD_LORNEXSession1->SetPrivateDir(GetUserTempFolder());
  OLD_DBML->Open();
  if (!Ask(TMessageKind::Question,
           QStringLiteral("Your database will now be upgraded.  You will no longer be able to open this database in "
                          "earlier versions of Quorvant.  It is recommended that you make a copy of your database "
                          "before upgrading.\r\n\r\nThis process may take a LONG time if your database is "
                          "large.\r\n\r\nAre you sure you want to continue?")))
    return false;
  // Stands before every step of this method that deletes, creates or alters table files, so a
  // failed backup leaves the folder's tables untouched.
  if (!BackUpOnce()) return false;
  DeleteEngineBackupCopies();
  if (fStatsWereMissing && !CreateLegacyTables(fFolder, true, false, false)) return false;
  // Each round either opens the tables or mends one cause (a version step,
  // a repair); a cause that stays ends the open.
  for (int round = 0; round < 4; ++round) {
    switch (OpenTables()) {
      case TOpenResult::Opened: return true;
      case TOpenResult::Refused: return false;
      case TOpenResult::Retry: break;
    }
  }
  ShowUserMessage(TMessageKind::Error,
                  QStringLiteral("Error upgrading your table: the tables in the folder, %1, could not be opened.")
                      .arg(fFolder));
  return false;
}

TdmLegacyDB::TOpenResult TdmLegacyDB::OpenTables() {
  try {
    for (TLORNEXTable* table : {OLD_tblML.get(), OLD_tblStats.get(), OLD_tblMailLog.get(), OLD_tblmailsched.get()})
      UpgradeFileFormat(*table);
    // These two may fail without ending the round, because OpenOrCreate tries them again below and
    // handles the outcome. A failure of the four tables above goes straight to recovery.
    for (TLORNEXTable* table : {OLD_tblSubStats.get(), OLD_tblOptIn.get()}) {
      try {
        UpgradeFileFormat(*table);
      } catch (const std::exception& e) {
        AddToDebugLog(kTag, table->TableName() + " not upgraded: " + ExceptionMessage(e));
      }
    }
    MainWindow::HideProgress(false);
    // A Restructure that throws never reaches its own SetExclusive(false), so the flag is cleared
    // here before the tables are opened in shared mode.
    for (TLORNEXTable* table : {OLD_tblML.get(), OLD_tblStats.get(), OLD_tblSubStats.get(), OLD_tblMailLog.get(),
                                OLD_tblmailsched.get(), OLD_tblOptIn.get()})
      table->SetExclusive(false);
    // The throw leads into recovery through the catch below. In a folder that also lacks
    // mailsubs.DAT, the version steps run and step 2 creates the scheduled table.
    if (!HasFile(fFolder, QStringLiteral("mailschd.dat")))
      throw EError(QStringLiteral("The table mailschd.dat cannot be found."));
    // A members table from before version 4.2 lacks fields the import reads.
    if (HasFile(fFolder, QStringLiteral("mailsubs.DAT")) && OLD_tblML->GetUserMajorVersion() < 420)
      throw EError(QStringLiteral("The members table is of an older version."));
    for (TLORNEXTable* table : {OLD_tblML.get(), OLD_tblStats.get(), OLD_tblMailLog.get(), OLD_tblmailsched.get()})
      OpenOrRepairTable(*table);
    // Both return false when the user says No or the creation fails. That is final, so the tables
    // already open are closed and no further round is tried.
    if (!OpenOrCreate(*OLD_tblSubStats, "mailsubs.dat", &CreateSubsTable) ||
        !OpenOrCreate(*OLD_tblOptIn, "mailopts.dat", &CreateLegacyOptInTable)) {
      CloseTables();
      return TOpenResult::Refused;
    }
    LoadTextLists();
    return TOpenResult::Opened;
  } catch (const std::exception& e) {
    MainWindow::HideProgress(false);
    // Recovery restructures or repairs these same tables, which needs them closed. The error code
    // stays 0 for exceptions that do not come from the engine.
    CloseTables();
    std::uint16_t code = 0;
    if (const auto* engine = dynamic_cast<const ELORNEXEngineError*>(&e)) code = engine->ErrorCode();
    AddToDebugLog(kTag, "Error: " + ExceptionMessage(e));
    // A table held by another user is not damaged, so the open ends here without offering a repair
    // or a version step.
    if (code == LORNEX_OSEACCES) {
      ShowUserMessage(TMessageKind::Warning,
                      QStringLiteral("Cannot open your mailing list database, another user has the table open "
                                     "already.  If you want to be able to share your database, check the Database "
                                     "Sharing setting (the usage profile \"Network Shared Mailing List\") under File > "
                                     "Options, Database, on all your copies of Quorvant."));
      return TOpenResult::Refused;
    }
    return RecoverFromOpenFailure(EngineMessage(e));
  }
}

bool TdmLegacyDB::OpenOrCreate(TLORNEXTable& Table, const char* FileName, bool (*Create)(const QString& Folder)) {
  try {
    Table.Open();
    return true;
  } catch (const std::exception&) {
    // A table that exists but does not open is raised again and goes to recovery; only a truly
    // missing one may be created, since creating over an existing file could cost its data.
    if (HasFile(fFolder, QString::fromLatin1(FileName))) throw;
  }
  if (!Ask(TMessageKind::Information,
           QStringLiteral("Your %1 table cannot be found.  This is probably due to your database being upgraded from "
                          "an earlier version of Quorvant. Do you want to create it?")
               .arg(QString::fromLatin1(FileName))))
    return false;
  if (!Create(fFolder)) return false;
  // An error on this second open is not caught here and reaches the catch in OpenTables.
  Table.Open();
  return true;
}

TdmLegacyDB::TOpenResult TdmLegacyDB::RecoverFromOpenFailure(const QString& Message) {
  try {
    // The presence of mailsubs.DAT separates the two paths. With it, a members version below 420
    // needs only step 3, and any other failure is offered a repair. Without it, the folder counts
    // as an older database and goes through all the steps.
    if (HasFile(fFolder, QStringLiteral("mailsubs.DAT"))) {
      if (OLD_tblML->GetUserMajorVersion() < 420)
        return RunVersionStep(3) == TStepResult::Done ? TOpenResult::Retry : TOpenResult::Refused;
      if (!Ask(TMessageKind::Question,
               QStringLiteral("An error was encountered trying to load the Quorvant database in the folder, %1:")
                       .arg(fFolder) +
                   "\r\n\r\n" + Message + "\r\n\r\nDo you want Quorvant to attempt to repair it?"))
        return TOpenResult::Refused;
      for (TLORNEXTable* table : {OLD_tblML.get(), OLD_tblStats.get(), OLD_tblSubStats.get(), OLD_tblMailLog.get(),
                                  OLD_tblmailsched.get(), OLD_tblOptIn.get()})
        if (table->Exists()) fOwner.RepairTable(*table);
      MainWindow::HideProgress(false);
      // Retry does not mean the tables are open, only that OpenTables is worth calling again.
      return TOpenResult::Retry;
    }
    if (ShowUserMessage(TMessageKind::Question,
                        QStringLiteral("The folder, %1, appears to contain an older Quorvant database.  This will be "
                                       "upgraded to v4 format.")
                            .arg(fFolder),
                        TMessageButtons::OKCancel) != TMessageAnswer::OK)
      return TOpenResult::Refused;
    UpgradeFileFormat(*OLD_tblML);
    MainWindow::HideProgress(false);
    return RunOlderVersionSteps() ? TOpenResult::Retry : TOpenResult::Refused;
  } catch (const std::exception& e) {
    // The error may have struck in the middle of a repair or upgrade, so the progress display and
    // the tables are closed before the message appears.
    MainWindow::HideProgress(false);
    CloseTables();
    AddToDebugLog(kTag, "Error: " + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error, "Error upgrading your table: " + ExceptionMessage(e));
    return TOpenResult::Refused;
  }
}

bool TdmLegacyDB::RunOlderVersionSteps() {
  // Each step builds on the one before, so the first that is declined or fails ends the run. Steps
  // already done are not undone.
  for (int step = 0; step < 4; ++step)
    if (RunVersionStep(step) != TStepResult::Done) return false;
  return true;
}

TdmLegacyDB::TStepResult TdmLegacyDB::RunVersionStep(int Step) {
  // The steps for versions before 2 act only on a folder that had no daily
  // statistics when the open began.
  if (Step <= 1 && !fStatsWereMissing) return TStepResult::Done;
  if (!Ask(TMessageKind::Warning, StepQuestion(Step))) return TStepResult::Declined;
  // Returns at once when this open already has its backup, and keeps the rule that no step
  // restructures a table without one.
  if (!BackUpOnce()) return TStepResult::Declined;
  const auto hourglass = ShowHourglass();
  try {
    CloseTables();
    if (Step >= 2 && !IsLegacyDatabaseFolder(fFolder)) throw EError(QStringLiteral("No database found in folder"));
    // Steps 0 and 1 pass version 0 and so keep a stored version. Step 2 marks the members table
    // 410, and step 3 raises it to 420, the lowest version OpenTables accepts.
    switch (Step) {
      case 0: Restructure(*OldFormat, LegacyOldFormat(), 0); break;
      case 1: Restructure(*OLD_tblML, LegacyTable(ltMembers), 0); break;
      case 2:
        Restructure(*OLD_tblML, LegacyTable(ltMembers), 410);
        Restructure(*OLD_tblStats, LegacyTable(ltStats), 420);
        // Creates the sent-mail, scheduled, opt-in and sub-statistics tables. A failure there has
        // already shown its own message; the throw makes the whole step count as failed.
        if (!CreateLegacyTables(fFolder, false, true, false)) throw EError(QStringLiteral("Tables not created"));
        break;
      default: Restructure(*OLD_tblML, LegacyTable(ltMembers), 420); break;
    }
  } catch (const std::exception& e) {
    // The cause goes only to the debug log, while the user sees the step's fixed failure text.
    AddToDebugLog(kTag, QStringLiteral("v%1 Error: %2").arg(QString::fromLatin1(kSteps[Step].Version),
                                                              ExceptionMessage(e)));
    ShowUserMessage(TMessageKind::Error, QString::fromLatin1(kSteps[Step].Failure));
    return TStepResult::Failed;
  }
  ShowUserMessage(TMessageKind::Information, QString::fromLatin1(kSteps[Step].Success));
  return TStepResult::Done;
}

void TdmLegacyDB::LoadTextLists() {
  // An absent file reaches ReadLegacyTextList as an empty path. All three lists are assigned anew
  // on each successful open, so no entries of an earlier folder remain.
  RemovedList = ReadLegacyTextList(FindFile(fFolder, QStringLiteral("Removed.txt")));
  BouncedList = ReadLegacyTextList(FindFile(fFolder, QStringLiteral("Bounced.txt")));
  ErrorList = ReadLegacyTextList(FindFile(fFolder, QStringLiteral("Errors.txt")));
}

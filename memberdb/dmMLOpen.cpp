#include <QDir>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/SettingsFolder.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "memberdb/PendingGroupCounters.h"
#include "memberdb/TableMaintenance.h"
#include "memberdb/DatabaseDialogHooks.h"
#include "memberdb/DatabaseSettings.h"
#include "memberdb/DatabaseUpgradeHooks.h"
#include "memberdb/FirstContent.h"
#include "memberdb/GroupInformationCache.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupStatistics.h"
#include "memberdb/LegacyImportHooks.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "platform/SpecialFolders.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXSession.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/LORNEXEngineError.h"

namespace {

const QString kOpenTag = QStringLiteral("OpenDatabase");
const QString kVisibleFieldsFile = QStringLiteral("qvt_vizc.ddt");

// The engine code of E, or of the engine error it was raised again for.
std::uint16_t EngineCodeOf(const std::exception& E) {
  if (const auto* engine = dynamic_cast<const ELORNEXEngineError*>(&E)) return engine->ErrorCode();
  try {
    std::rethrow_if_nested(E);
  } catch (const std::exception& inner) {
    return EngineCodeOf(inner);
  } catch (...) {
  }
  return 0;
}

// Folder holds the one table of the oldest database format (any case).
bool HoldsOldestFormat(const QString& Folder) {
  return !QDir(Folder).entryList({QStringLiteral("qvtold.dat")}, QDir::Files).isEmpty();
}

bool Ask(TMessageKind Kind, const QString& Text) {
  return ShowUserMessage(Kind, Text, TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

void Call(const std::function<void()>& Hook) {
  if (Hook) Hook();
}

}  // namespace

void TdmML::HideSplash() { Call(OpenHooks.HideSplash); }

void TdmML::ShowSharingRefusal() {
  HideSplash();
  ShowUserMessage(TMessageKind::Warning,
                  QStringLiteral("Cannot open your mailing list database, another user already has the database open "
                                 "exclusively.  If you want to be able to share your database, check the Database "
                                 "Sharing setting (the usage profile \"Network Shared Mailing List\") under File > "
                                 "Options, Database, on all your copies of Quorvant."));
}

void TdmML::OpenDatabase(const QString& Folder, bool ClearPasswords, int CreateMode, bool PromptOnly,
                         const QString& NewName, const QString& NewPassword, const TDatabaseSwitches& Switches) {
  AddToDebugLog(kOpenTag, "Opening: " + Folder);
  const QString folder = ResolveDatabaseFolder(Folder);
  {
    const auto hourglass = ShowHourglass();
    struct TEnd {
      TdmML& Module;
      ~TEnd() {
        if (Module.OpenHooks.UpdateDatabaseActions) Module.OpenHooks.UpdateDatabaseActions(Module.DatabaseOpen);
      }
    } end{*this};
    ForgetSettingsFolder();
    QDir::setCurrent(folder);
    try {
      if (!OpenFolder(folder, ClearPasswords, CreateMode, PromptOnly, NewName, NewPassword, Switches)) return;
    } catch (const std::exception& e) {
      const QString message = ExceptionMessage(e);
      AddToDebugLog(kOpenTag, "ERROR: " + message);
      HideSplash();
      const std::uint16_t code = EngineCodeOf(e);
      // A table another copy holds exclusively (met as early as the version
      // check) is in use, not damaged: no repair is offered.
      if (code == LORNEX_OSEACCES) {
        CloseAllTables();
        ShowSharingRefusal();
        return;
      }
      if (code == LORNEX_NOTSUFFTABLERIGHTS || !FolderHoldsDatabase(folder)) return;
      if (!Ask(TMessageKind::Question,
               "An error was encountered while loading the mailing list database in the folder, " + folder + ":\r\n\r\n" +
                   message + "\r\n\r\nDo you want QVT to attempt to repair it?"))
        return;
      CloseAllTables();
      RepairDatabase(false);
    }
  }
  if (!DatabaseOpen) OpenDatabase(Folder, ClearPasswords, CreateMode, PromptOnly, NewName, NewPassword, Switches);
}

bool TdmML::OpenFolder(const QString& Folder, bool ClearPasswords, int CreateMode, bool PromptOnly,
                       const QString& NewName, const QString& NewPassword, const TDatabaseSwitches& Switches) {
  const QString notFound = QStringLiteral("A database cannot be located in the folder, %1.").arg(Folder);
  bool created = false;
  if (!FolderHoldsDatabase(Folder)) {
    HideSplash();
    if (HoldsOldestFormat(Folder)) {
      if (Ask(TMessageKind::Information,
              QStringLiteral("The folder, %1, contains a database from an older version of Quorvant.  This database "
                             "will need to be upgraded so QVT can access it.\r\n\r\nDo you want QVT to do this now?")
                  .arg(Folder))) {
        if (OpenHooks.ImportOldestFormat)
          OpenHooks.ImportOldestFormat(Folder);
        else
          ImportOldestDatabaseFormat(Folder);
      }
      return false;
    }
    if (CreateMode != cmNever) {
      if (CreateMode == cmAsk &&
          !Ask(TMessageKind::Information,
               QStringLiteral("A database cannot be located in the folder, %1. Do you want to create a database there?")
                   .arg(Folder)))
        return false;
      AddToDebugLog(kOpenTag, QStringLiteral("Creating Database"));
      if (!CreateDatabase(Folder, NewName, NewPassword)) return false;
      tblGroups->SetFiltered(false);
      created = true;
    } else if (DatabaseOpen) {
      ShowUserMessage(TMessageKind::Error, notFound);
      return false;
    } else if (!RecentDatabases.Items().isEmpty()) {
      if (Ask(TMessageKind::Question,
              QStringLiteral("A database cannot be located in the folder, %1. Do you want to re-open the database that "
                             "you last used?")
                  .arg(Folder)))
        OpenLastOrPromptDatabase(PromptOnly);
      return false;
    } else {
      ShowUserMessage(TMessageKind::Error, notFound);
      return false;
    }
  }

  // The engine. The folder's lock file stays: another copy of the program
  // may hold its locks, and a new file would end their exclusion.
  // No cache may carry a group of the previous database over (the lookup
  // cache knows every database by the same name).
  DatabaseOpen = false;
  CloseAllTables();
  tblLinks_Display->Close();
  tblDBLog_Legacy->Close();
  ResetStatistics();
  RefreshGroupInformationCache(GroupInformationCache());
  ClearGroupNameCaches();
  DBML->Close();
  DBML->SetDirectory(Folder);
  PasswordAttempts = 0;
  TLORNEXSession* session = GetDefaultSession();
  if (ClearPasswords) {
    if (session->Active()) session->RemoveAllPasswords();
    CurrentPassword.clear();
  }
  session->OnPassword = [this](TLORNEXSession*, bool& retry) { SessionPassword(retry); };
  session->SetStrictChangeDetection(StrictChangeDetectionInForce(DBUsageProfile, StrictChangeDetection, Switches.Share));
  session->SetLockProtocol(OptimisticRecordLocking ? lpOptimistic : lpPessimistic);
  session->SetPrivateDir(GetUserTempFolder());
  DBML->Open();
  QDir::setCurrent(Folder);
  SetAllTablesExclusive(false);

  // Maintenance on request.
  const int version = GetDatabaseVersion();
  const bool needsUpgrade = version >= 500 && version < CurrentDatabaseVersion;
  if (Switches.Repair) RepairAllTables();
  if (Switches.Optimize) OptimizeAllTables();
  if (Switches.Rebuild) {
    if (Ask(TMessageKind::Question, QStringLiteral("Are you sure you want to check the structure of your database?"))) {
      UpgradeAllTables();
      CreateOrUpgradeTables(Folder, CurrentPassword, CompressIndexes, true, true, {}, true);
    }
  } else if (needsUpgrade || CheckDatabasePending) {
    const bool check = CheckDatabasePending;
    CheckDatabasePending = false;
    const bool upgraded = OpenHooks.UpgradeDatabase ? OpenHooks.UpgradeDatabase(Folder, version, check)
                                                    : RunUpgradeDatabase(*this, Folder, version, check);
    if (!upgraded) return false;
  }

  AddToDebugLog(kOpenTag, QStringLiteral("OpenAllTables"));
  try {
    OpenAllTables();
  } catch (const std::exception& e) {
    switch (EngineCodeOf(e)) {
      case LORNEX_OSEACCES:
        CloseAllTables();
        ShowSharingRefusal();
        return false;
      case LORNEX_NOTSUFFTABLERIGHTS:
        CloseAllTables();
        return false;
      default:
        throw;
    }
  }
  WriteDatabasePathValue(Folder);

  // The example member of a new database comes with the first content: added
  // before it, its default group would make the database count as in use.
  TDatabaseProperties firstContent;
  CreateFirstContent(*this, firstContent, created);

  TDatabaseProperties properties = ReadDatabaseInformation(Folder, NewName);
  // A new database has no information file yet to hold the example flag.
  if (firstContent.ContainsExampleEntry) properties.ContainsExampleEntry = true;
  if (created) NewDatabaseCreated = true;
  bool listRead = true;
  VisibleCustomFields =
      SafeFileExists(Folder + kVisibleFieldsFile) ? ReadTextLines(Folder + kVisibleFieldsFile, &listRead) : QStringList();

  AddToDebugLog(kOpenTag, "SetDatabasePath= " + Folder);
  const bool pathChanged = DatabaseProperties.DatabasePath != Folder;
  properties.DatabasePath = Folder;
  DatabaseProperties = properties;
  if (pathChanged) ForgetSettingsFolder();
  SetDatabaseSettings(Folder, EachDBHasOwnSettings);
  if (EachDBHasOwnSettings) AllowSubGroups = ReadDatabaseSettings(GetSettingsIniFilename()).AllowSubGroups;

  DatabaseOpen = true;
  InstallMemberAddressLookup(*this);
  AddPathToRecentDatabasesList(Folder);
  Call(OpenHooks.DatabaseOpened);
  return true;
}

bool TdmML::FolderPassword(const QString& Folder, QString& Password) {
  Password.clear();
  TLORNEXSession* session = GetDefaultSession();
  struct TKeep {
    TdmML& Module;
    TLORNEXSession* Session;
    QString Password = Module.CurrentPassword;
    int Attempts = Module.PasswordAttempts;
    TPasswordEvent Event = Session->OnPassword;
    ~TKeep() {
      Module.CurrentPassword = Password;
      Module.PasswordAttempts = Attempts;
      Session->OnPassword = Event;
    }
  } keep{*this, session};
  PasswordAttempts = 0;
  session->OnPassword = [this](TLORNEXSession*, bool& retry) { SessionPassword(retry); };
  // Every table of a database has the same password: the first found tells it.
  TLORNEXTable table;
  table.SetDatabaseName(AddTrailingBackslash(Folder));
  for (const TListTableSpec& spec : ListTables()) {
    table.SetTableName(QString::fromLatin1(spec.FileName));
    if (!table.Exists()) continue;
    try {
      Password = TablePassword(table);
    } catch (const std::exception& e) {
      if (EngineCodeOf(e) != LORNEX_NOTSUFFTABLERIGHTS) throw;
      AddToDebugLog(kOpenTag, "No password given for " + Folder);
      return false;
    }
    return true;
  }
  return true;
}

void TdmML::OpenLastOrPromptDatabase(bool PromptOnly) {
  const QString folder = PromptOnly ? QString() : RecentDatabases.FirstValid();
  if (folder.isEmpty()) {
    PromptOpenDatabase();
    return;
  }
  OpenDatabase(folder, true, cmNever, PromptOnly, QString(), QString(), fStartSwitches);
}

bool TdmML::PromptForDatabaseFolder(const QString& Caption, bool AllowNewFolder, int CreateMode, const QString& Hint) {
  QString folder;
  const bool chosen = OpenHooks.ChooseDatabaseFolder ? OpenHooks.ChooseDatabaseFolder(Caption, Hint, AllowNewFolder, folder)
                                                     : ChooseDatabaseFolderDialog(Caption, Hint, AllowNewFolder, folder);
  if (!chosen) return false;
  CloseDatabase();
  OpenDatabase(folder, true, CreateMode, false, QString(), QString(), fStartSwitches);
  return true;
}

bool TdmML::PromptOpenDatabase() {
  return PromptForDatabaseFolder(QStringLiteral("Create/Open Mailing List Database"), true, cmAsk,
                                 QStringLiteral("Select the folder containing your Quorvant database.  You can create "
                                                "a new database by selecting a new, empty folder."));
}

bool TdmML::PromptOpenExistingDatabase() {
  return PromptForDatabaseFolder(QStringLiteral("Open Mailing List Database"), false, cmNever,
                                 QStringLiteral("Select the folder containing your Quorvant database"));
}

bool TdmML::NewDatabase() {
  QString folder, name, password;
  const bool asked = OpenHooks.AskNewDatabase ? OpenHooks.AskNewDatabase(folder, name, password)
                                              : AskNewDatabaseDialog(folder, name, password);
  if (!asked) return false;
  OpenDatabase(folder, true, cmCreate, false, name, password.trimmed(), fStartSwitches);
  return true;
}

void TdmML::CloseDatabase() {
  if (!DatabaseOpen) return;
  SaveDatabase(true);
  if (AutomaticBackUp == 1) Call(OpenHooks.BackUpMailingList);
}

void TdmML::SaveDatabase(bool ShowErrors) {
  if (!DatabaseOpen) return;
  const auto hourglass = ShowHourglass();
  try {
    WritePendingGroupCounters(*this);
    if (WritePendingGroupStatistics) WritePendingGroupStatistics();
    UpdateCachedRecordCounts(true);
    const QString folder = DatabaseProperties.GetDatabaseFolder();
    WriteDatabaseInformation(folder, DatabaseProperties, GetSettingsFolder());
    if (!WriteTextLines(folder + kVisibleFieldsFile, VisibleCustomFields))
      throw EError("Cannot write the file " + folder + kVisibleFieldsFile);
    FlushAllTables();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("SaveDatabase"), "Error: " + ExceptionMessage(e));
    if (ShowErrors && tblMain->Active())
      ShowUserMessage(TMessageKind::Warning, "An error was encountered while saving your database: " + ExceptionMessage(e));
  }
}

void TdmML::RepairDatabase(bool Ask) {
  HideSplash();
  MainWindow::SetOperationCancelled(false);
  if (Ask && !::Ask(TMessageKind::Question, QStringLiteral("Do you want to repair your database to fix any corruption "
                                                           "caused by an incomplete system shutdown?")))
    return;
  try {
    const auto hourglass = ShowHourglass();
    UpgradeAllTables();
    RepairAllTables();
    ShowUserMessage(TMessageKind::Information, QStringLiteral("Repair of your database has been completed!"));
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Warning, "An error was encountered whilst repairing your database: " + ExceptionMessage(e));
  }
}

void TdmML::AddPathToRecentDatabasesList(const QString& Folder) {
  if (Folder.isEmpty()) return;
  RecentDatabases.Add(Folder);
  SaveRecentDatabases();
  UpdateRecentDatabasesList(false);
}

void TdmML::UpdateRecentDatabasesList(bool RemoveInvalid) {
  if (RemoveInvalid) {
    const QStringList before = RecentDatabases.Items();
    RecentDatabases.RemoveInvalid();
    if (RecentDatabases.Items() != before) SaveRecentDatabases();
  }
  if (OpenHooks.RecentDatabasesChanged) OpenHooks.RecentDatabasesChanged(RecentDatabases.Items());
}

void TdmML::SaveRecentDatabases() {
  if (!RecentDatabasesFile.isEmpty() && !RecentDatabases.Save(RecentDatabasesFile))
    AddToDebugLog(QStringLiteral("AddPathToRecentDatabasesList"), "Error: cannot write " + RecentDatabasesFile);
}

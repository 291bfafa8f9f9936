#include "foundation/BoolRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "memberdb/DatabaseDialogHooks.h"
#include "memberdb/DatabaseSettings.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/dmML.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "tableengine/sql/LORNEXSession.h"

namespace {

const QString kProductKey = QStringLiteral("SOFTWARE\\Vantrel\\Quorvant");
const QString kCreateTag = QStringLiteral("dmMLCreate");

QString ReadProductValue(const QString& Name) {
  TRegistry reg;
  return reg.OpenKeyReadOnly(kProductKey) ? reg.ReadString(Name) : QString();
}

}  // namespace

void TdmML::dmMLCreate(const TDatabaseSwitches& Switches) {
  DatabaseOpen = false;
  CheckDatabasePending = Switches.CheckDB;
  fStartSwitches = Switches;
  SetUpEngine();
  EachDBHasOwnSettings =
      Switches.OwnSettings || StrToBoolean(ReadProductValue(QStringLiteral("EachDBHasOwnSettings")), false);
  AddToDebugLog(kCreateTag, "EachDBHasOwnSettings: " + BoolToIniText(EachDBHasOwnSettings));
  try {
    RecentDatabasesFile =
        (EachDBHasOwnSettings ? GetProductUserFolder() : GetSettingsFolder()) + QStringLiteral("Recent.txt");
    GetDefaultSession()->SetPrivateDir(GetUserTempFolder());
    RecentDatabases.Load(RecentDatabasesFile);
    UpdateRecentDatabasesList(false);
  } catch (const std::exception& e) {
    AddToDebugLog(kCreateTag, "Error: " + ExceptionMessage(e));
  }

  QString path = ReadProductValue(QStringLiteral("DatabasePath"));
  AddToDebugLog(kCreateTag, "Reg DatabasePath: " + path);
  if (path.isEmpty()) path = RecentDatabases.FirstValid();
  const int createMode = path.isEmpty() ? cmCreate : cmNever;
  if (!Switches.DatabaseFolder.isEmpty()) path = Switches.DatabaseFolder;
  AddToDebugLog(kCreateTag, QStringLiteral("Database Path: %1 (%2)").arg(path, ResolveDatabaseFolder(path)));

  const TDatabaseOpenSettings settings = ReadDatabaseSettings(GetSettingsIniFilename());
  DBUsageProfile = settings.DBUsageProfile;
  StrictChangeDetection = settings.StrictChangeDetection;
  OptimisticRecordLocking = settings.OptimisticRecordLocking;
  AllowSubGroups = settings.AllowSubGroups;
  CompressIndexes = settings.CompressDBIndexes;

  try {
    OpenDatabase(path, false, createMode, false, QString(), QString(), Switches);
    while (!DatabaseOpen) {
      PromptOpenDatabase();
      if (DatabaseOpen) break;
      if (ShowUserMessage(TMessageKind::Question,
                          QStringLiteral("You do not have a mailing list database open.  Quorvant requires a database "
                                         "to store records of the members in your mailing list.  Would you like to "
                                         "open or create a database now?"),
                          TMessageButtons::YesNo) != TMessageAnswer::Yes)
        break;
    }
  } catch (const std::exception& e) {
    HideSplash();
    ShowUserMessage(TMessageKind::Warning,
                    "An error was encountered opening your database: \r\n\r\n" + ExceptionMessage(e));
  }
}

void TdmML::WriteDatabasePathValue(const QString& Folder) {
  TRegistry reg;
  const QString value = SameFolder(Folder, DefaultDatabasePath()) ? QStringLiteral("%DB%") : Folder;
  if (!reg.OpenKey(kProductKey, true) || !reg.WriteString(QStringLiteral("DatabasePath"), value))
    AddToDebugLog(QStringLiteral("OpenDatabase"), QStringLiteral("Error: cannot write DatabasePath"));
}

void TdmML::SessionPassword(bool& Continue) {
  HideSplash();
  Continue = false;
  if (PasswordAttempts >= 4) {
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("You failed to enter the correct password. The database cannot be opened."));
    return;
  }
  QString password;
  if (!AskPassword(password, 0)) return;
  ++PasswordAttempts;
  GetDefaultSession()->AddPassword(password);
  CurrentPassword = password;
  Continue = true;
}

bool TdmML::AskPassword(QString& Password, int Mode) {
  return OpenHooks.AskPassword ? OpenHooks.AskPassword(Password, Mode) : AskPasswordDialog(Password, Mode);
}

bool TdmML::EditEncryption() {
  QString password;
  const bool asked = OpenHooks.AskNewPassword ? OpenHooks.AskNewPassword(CurrentPassword, password)
                                              : AskNewPasswordDialog(CurrentPassword, password);
  if (!asked) return false;
  return ChangeEncryption(password);
}

bool TdmML::ChangeEncryption(const QString& NewPassword) {
  const QString folder = DatabaseProperties.GetDatabaseFolder();
  try {
    TLORNEXSession* session = GetDefaultSession();
    if (!NewPassword.isEmpty()) session->AddPassword(NewPassword);
    CloseAllTables();
    CreateOrUpgradeTables(folder, NewPassword, CompressIndexes, true, true, {}, true);
    session->RemoveAllPasswords();
    if (!NewPassword.isEmpty()) session->AddPassword(NewPassword);
    CurrentPassword = NewPassword;
    OpenDatabase(folder, false, cmNever, false, QString(), QString(), fStartSwitches);
    return DatabaseOpen;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("ChangeEncryption"), "Error: " + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Warning, QStringLiteral("An error was encountered encrypting your mailing list."));
    return false;
  }
}

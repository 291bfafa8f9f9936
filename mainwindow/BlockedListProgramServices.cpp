#include "mainwindow/BlockedListProgramServices.h"

#include "foundation/DebugLogHook.h"
#include "gui/memberdb/BlockedListAutoImport.h"
#include "gui/memberdb/dlgBlockedListEdit.h"
#include "importexport/BlockedListCheck.h"
#include "gui/importexport/ImportFilePrompt.h"
#include "importexport/ImportRoutines.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/DailyTaskHooks.h"
#include "mainwindow/ImportProgramSettings.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/OfficeProgramServices.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/dmML.h"

namespace {

TdmML* OpenDatabase() { return dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr; }

TBlockedListEditorHost EditorHostOf(Tfrmmain& Window, TdmML& DM) {
  TSettingsRecords& r = Window.Settings().Records();
  TBlockedListEditorHost host;
  host.CheckNotInDB = r.UserDefaults.BlockedListCheckNotInDB;
  host.UseOlderExcelExport = r.Debug.UseOlderExcelExport;
  host.IncludeTime = r.Display.IncludeTime;
  host.SaveGridToFile = [](TXDataGrid* Grid) { SaveAddressGrid(Grid, QStringLiteral("BlockedAddresses")); };
  host.PrintGridViaExcel = [](TXDataGrid* Grid) { PrintAddressGrid(Grid, QStringLiteral("Blocked Addresses")); };
  host.StoreCheckNotInDB = [&Window](bool Value) { Window.Settings().Records().UserDefaults.BlockedListCheckNotInDB = Value; };
  host.CheckMembers = [&Window, &DM](bool All) {
    // The user has just closed the editor: the removal of a whole domain's members is asked.
    TImportSettings settings = UnattendedImportSettingsOf(Window.Settings().Records());
    settings.Lists.Subscribe.UserCanBeAsked = true;
    TImportContext context{DM, settings, {}};
    return CheckMembersAgainstBlockedList(context, All);
  };
  return host;
}

}  // namespace

void InstallBlockedListServices(Tfrmmain& Window) {
  SetAutoImportBlockingFileHook([](const QString& FileName) {
    TdmML* db = OpenDatabase();
    if (!db) {
      AddToDebugLog(QStringLiteral("AutoImportBlockingFile"), QStringLiteral("No open database: ") + FileName);
      return false;
    }
    return AutoImportBlockingFile(*db, FileName, false);
  });
  Window.ActionList().SetHandler(QStringLiteral("actEditBlockedList"), [&Window] {
    TdmML* db = OpenDatabase();
    if (!db) return;
    EditBlockedAddressList(&Window, *db, EditorHostOf(Window, *db));
  });
  Window.Ribbon().SetItemHandler(QStringLiteral("Import Blocked Addresses..."), [] {
    TdmML* db = OpenDatabase();
    QString file;
    if (!db || !BrowseForImportFile(true, QString(), QString(), file) || file.isEmpty()) return;
    // A file the user names is imported whatever its date, and the date the
    // daily import of the option's file goes by stays that file's.
    const TDateTime daily = db->DatabaseProperties.LastAutoImportBlocking;
    db->DatabaseProperties.LastAutoImportBlocking = 0;
    AutoImportBlockingFile(*db, file, true);
    db->DatabaseProperties.LastAutoImportBlocking = daily;
  });
}

#include "mainwindow/OutlookExportProgramServices.h"

#include <QPointer>

#include "foundation/DebugLogHook.h"
#include "foundation/SettingsFolder.h"
#include "gui/outlook/dlgOutlookContactsExport.h"
#include "gui/outlook/dlgOutlookDistExport.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "mainwindow/membereditor/MemberCommands.h"

namespace {

QPointer<Tfrmmain> gExportWindow;

TdmML* OpenMemberDatabase() {
  return dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr;
}

}  // namespace

void InstallOutlookExportProgramServices(Tfrmmain& Window) {
  gExportWindow = &Window;
  SetAddMemberToContactsHook([](bool CurrentMemberOnly) {
    TdmML* db = OpenMemberDatabase();
    if (!gExportWindow || !db) {
      AddToDebugLog(QStringLiteral("AddMemberToContacts"), QStringLiteral("No main window or no open database"));
      return false;
    }
    Tfrmmain& window = *gExportWindow;
    const QList<int> ids = CurrentMemberOnly ? QList<int>() : GetSelectedMemberIDs(window);
    QString& folder = window.Settings().Records().Outlook.OutlookExportFolder;
    if (!ShowOutlookContactsExport(*db, folder, CurrentMemberOnly, ids, &window)) return false;
    window.Settings().SaveEntries();
    return true;
  });
  Window.ActionList().SetHandler(QStringLiteral("actExportToOutlook"), [&Window] {
    TdmML* db = OpenMemberDatabase();
    if (!db) return;
    Window.newformpreparation();
    QString& folder = Window.Settings().Records().Outlook.OutlookExportFolder;
    if (ShowOutlookDistExport(*db, folder, GetSettingsIniFilename(), &Window)) Window.Settings().SaveEntries();
    Window.AfterDialogDisplay(true, false);
  });
}

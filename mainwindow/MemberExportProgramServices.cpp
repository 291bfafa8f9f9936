#include "mainwindow/MemberExportProgramServices.h"

#include <QDir>
#include <QPointer>

#include "dialogs/MemberBatchActions.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramDataFiles.h"
#include "foundation/SettingsFolder.h"
#include "gui/importexport/dlgExport.h"
#include "importexport/export/dmExportData.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "mainwindow/membereditor/MemberCommands.h"
#include "memberdb/AddressValidation.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/dmML.h"

namespace {

TdmML* OpenMemberDatabase() {
  return dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr;
}

}  // namespace

bool CollectSelectedMemberIDs(Tfrmmain& Window, const QString& Operation, QList<int>& IDs) {
  TMemberBatchRequest request;
  request.Action = mbaCollectMemberIDs;
  request.MemberIDs = GetSelectedMemberIDs(Window);
  QStringList collected;
  request.Collected = &collected;
  if (!RunMemberBatchOperation(Operation, request)) return false;
  IDs.clear();
  for (const QString& id : collected) IDs << id.toInt();
  return !IDs.isEmpty();
}

bool RunMemberExport(Tfrmmain& Window, TdmML& DB, const TExportDataParams& Params) {
  const TAddressValidation validation(nullptr, AddressValidationSettingsOf(Window.Settings().Records()));
  TExportDataServices services;
  services.IsVantrelAddress = [&validation](const QString& Email) { return validation.IsVantrelAddress(Email); };
  services.UseOlderExcelExport = Window.Settings().Records().Debug.UseOlderExcelExport;
  TMemIniFile ini(GetSettingsIniFilename());
  services.ExcelAuthor = ini.ReadString(QStringLiteral("Export_Defaults"), QStringLiteral("ExcelAuthor"), QString());
  services.ProgramFolder = ProgramDataFolderOf(QStringLiteral("HtmlCss.txt"));
  return ExportDataToFile(DB, services, Params);
}

void InstallMemberExportProgramServices(Tfrmmain& Window) {
  Window.ActionList().SetHandler(QStringLiteral("actExportToFile"), [&Window] {
    TdmML* db = OpenMemberDatabase();
    if (!db) return;
    TExportDialogContext context;
    context.Mode = Window.GetCurrentMode();
    context.SelectedRows = Window.ActionState().Rows;
    Window.GroupPanel().GetCheckedGroups(context.CheckedGroups);
    if (!context.CheckedGroups.isEmpty() && !context.CheckedGroups.contains(u','))
      context.CheckedGroupID = GetGroupID(*db->tblGroups, context.CheckedGroups.trimmed(), false, true, false);
    context.SettingsIniFile = GetSettingsIniFilename();
    context.CurrentFolder = QDir::currentPath();
    QPointer<Tfrmmain> window(&Window);
    context.CollectSelectedIDs = [window](QList<int>& IDs) { return window && CollectSelectedMemberIDs(*window, QStringLiteral("Export"), IDs); };
    context.Export = [window, db](const TExportDataParams& Params) {
      return window && RunMemberExport(*window, *db, Params);
    };
    Window.newformpreparation();
    ShowExportDialog(context, &Window);
    Window.AfterDialogDisplay(true, false);
  });
}

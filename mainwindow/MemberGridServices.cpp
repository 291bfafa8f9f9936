/*
 * Connects the global hook and service tables to one main window through lambdas that hold a
 * reference to it. Because those references end with the window, its destroyed signal clears them
 * again. A running number tells installations apart, so the latest window keeps its services when
 * an earlier one goes.
 */
#include "mainwindow/MemberGridServices.h"

#include "gui/controls/GridServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/CustomFields.h"

namespace {

int gInstalledFor = 0;  // the installation in force, so a later window's one is not removed

}  // namespace

void InstallMemberGridServices(Tfrmmain& Window) {
  const int installation = ++gInstalledFor;
  MainWindowHooks().SaveGridPositions = [&Window] { Window.SaveGridPositions(); };
  MainWindowHooks().ReadGridColumnData = [&Window] { Window.ReadGridColumnData(); };
  GridServices().UpdateCustomFieldColumns = [&Window] { Window.MemberGrid().UpdateCustomFieldColumns(); };
  GridServices().UsageSettings = [&Window] { return Window.Settings().Records().Engine; };
  GridServices().MemberCount = [] { return dmML() ? int(dmML()->UniqueRecords()) : 0; };
  GridServices().IsCustomFieldsFieldName = &IsCustomFieldsFieldName;
  SetGridLayoutsActive(true);
  // The window's services go with it.
  QObject::connect(&Window, &QObject::destroyed, [installation] {
    // With two windows installed, the first holds 1 while gInstalledFor is 2, so its end clears
    // nothing. Only the captured number is used, since the window's own part is already destroyed
    // when this signal arrives.
    if (installation != gInstalledFor) return;
    MainWindowHooks().SaveGridPositions = nullptr;
    MainWindowHooks().ReadGridColumnData = nullptr;
    GridServices().UpdateCustomFieldColumns = nullptr;
    GridServices().UsageSettings = nullptr;
    GridServices().MemberCount = nullptr;
    SetGridLayoutsActive(false);
  });
}

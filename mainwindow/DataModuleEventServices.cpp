#include "mainwindow/DataModuleEventServices.h"

#include <QPointer>

#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/DataModuleEvents.h"

void InstallDataModuleEventServices(Tfrmmain& Main) {
  TDataModuleEventHooks& hooks = DataModuleEventHooks();
  // Without a member panel there are no unsaved member edits to settle.
  hooks.ConfirmPendingMemberChanges = [] {
    if (MainWindowHooks().ConfirmPendingMemberChanges) MainWindowHooks().ConfirmPendingMemberChanges();
  };
  // Once the window is gone the protected history rows stay protected.
  hooks.HistoryAccess = [main = QPointer<Tfrmmain>(&Main)] {
    return main && main->Settings().Records().Database.HistoryAccess;
  };
}

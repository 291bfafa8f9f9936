#include <gtest/gtest.h>

#include "mainwindow/DataModuleEventServices.h"
#include "mainwindow/MemberDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "memberdb/DataModuleEvents.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

using DataModuleEventServicesTest = MainWindowTest;

// Started as the program starts: the member database's table events reach
// the main window's member panel and its settings store.
TEST_F(DataModuleEventServicesTest, MemberScrollsAskTheMemberPanelAndHistoryAccessIsTheStoresSetting) {
  ResetDataModuleEventHooks();
  Start();
  InstallDataModuleEventServices(*window);
  auto* module = dynamic_cast<TMemberDataModule*>(dm.get());
  ASSERT_NE(module, nullptr);
  ASSERT_TRUE(module->Module().tblMain->Active());

  int settles = 0;
  MainWindowHooks().ConfirmPendingMemberChanges = [&] { ++settles; };
  module->Module().tblMain->First();
  EXPECT_EQ(settles, 1);

  ASSERT_TRUE(DataModuleEventHooks().HistoryAccess);
  window->Settings().Records().Database.HistoryAccess = true;
  EXPECT_TRUE(DataModuleEvents::HistoryAccess());
  window->Settings().Records().Database.HistoryAccess = false;
  EXPECT_FALSE(DataModuleEvents::HistoryAccess());
  Stop();
  EXPECT_FALSE(DataModuleEvents::HistoryAccess());  // the window is gone: rows stay protected
  ResetDataModuleEventHooks();
}

}  // namespace

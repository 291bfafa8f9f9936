/*
 * Runs the program, opens the scheduling options over its member database and clicks their stop
 * conditions button, expecting the stop conditions dialog to appear.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "testsupport/DialogTestSupport.h"
#include "foundation/DebugLogHook.h"
#include "gui/incoming/dlgStopConditions.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/dmML.h"
#include "gui/tasks/dlgSendScheduled.h"

namespace qvt::test {
namespace {

using IncomingSetupProgramTest = MainWindowTest;

TEST_F(IncomingSetupProgramTest, TheSchedulingOptionsOpenTheStopConditionsThroughTheInstalledHook) {
  QStringList log;
  SetDebugLogListenerForTests([&](const QString& Tag, const QString& Text) { log << Tag + ": " + Text; });
  bool shown = false;
  const int result = RunProgramUntilShown([&](Tfrmmain&) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_NE(db, nullptr);
    TdlgSendScheduled options(*db);
    // Armed before the click, so that the handler is in place when the dialog appears and can
    // close it.
    WhenShown<TdlgStopConditions>([&](TdlgStopConditions& d) {
      shown = true;
      d.btnCancel->click();
    });
    options.btnStopConditions->click();
  });
  // The listener writes to a local list, so it has to go before the test returns.
  SetDebugLogListenerForTests({});
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(shown);
  const QStringList missing = log.filter("SetEditStopConditionsHook");
  EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

}  // namespace
}  // namespace qvt::test

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/controls/DataGrid.h"
#include "gui/outlook/dlgOutlookSyncConfirmActions.h"
#include "gui/outlook/dlgOutlookSyncWizard.h"
#include "mainwindow/DailyTaskHooks.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The program as a user starts it on a fresh home: the synchronization's
// command, key and daily task reach their runs; the key runs the quick run,
// which shows the wizard only for a first synchronization.
using OutlookSyncProgramTest = MainWindowTest;

// Cancels each modal window of type T as it shows, counting it.
template <class T>
void RejectWhenShown(QTimer& Timer, int& Count) {
  QObject::connect(&Timer, &QTimer::timeout, [&Count] {
    if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
      ++Count;
      d->reject();
    }
  });
  Timer.start(20);
}

TEST_F(OutlookSyncProgramTest, TheCommandAndTheKeyOpenTheWizardAndTheDailyTaskRunsTheAutomaticSync) {
  int wizards = 0, confirmations = 0;
  bool automatic = false;
  TDateTime programLast = 0, memberLast = 0;
  QStringList texts;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    MessageRecorder boxes;
    QTimer cancel;
    RejectWhenShown<TdlgOutlookSyncWizard>(cancel, wizards);
    Window.findChild<QAction*>("actSyncWithOutlook")->trigger();
    Window.GoToMode(3);
    QWidget* grid = Window.MemberGridView();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);  // a first sync: the wizard

    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db);
    TLORNEXTable& m = *db->tblMain;
    m.Append();
    m.FieldByName("Email")->SetAsString("ann@example.com");
    m.Post();
    db->UpdateCachedRecordCounts(false);
    {
      TMemIniFile ini(GetSettingsIniFilename());
      ini.WriteString("Outlook_Synchronization", "SyncAction", "2");
      ini.WriteString("Outlook_Synchronization", "FirstSync", "False");
      ini.WriteString("Outlook_Synchronization", "QVTSyncDatabase", "ALL");
      ini.UpdateFile();
    }
    // With the first synchronization done (and the database not new) the key
    // runs the quick run: its confirmation shows.
    const bool created = db->DatabaseProperties.NewDatabase;
    db->DatabaseProperties.NewDatabase = false;
    QTimer confirm;
    RejectWhenShown<TdlgOutlookSyncConfirmActions>(confirm, confirmations);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    confirm.stop();
    cancel.stop();
    db->DatabaseProperties.NewDatabase = created;

    TSettingsRecords& r = Window.Settings().Records();
    r.OutlookSync.AutomatedOutlookSyncEnabled = true;
    automatic = RunMailClientSync(2);
    programLast = r.OutlookSync.LastSyncDate;
    m.SetFiltered(false);
    for (m.First(); !m.Eof(); m.Next())
      if (m.FieldByName("Email")->AsString() == "ann@example.com") memberLast = DateTimeField(m, "LastSyncDate");
    texts = boxes.texts;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(wizards, 2);
  EXPECT_EQ(confirmations, 1);
  EXPECT_TRUE(automatic) << texts.join("|").toStdString();
  EXPECT_GT(programLast, 0);
  EXPECT_GT(memberLast, 0);
}

}  // namespace

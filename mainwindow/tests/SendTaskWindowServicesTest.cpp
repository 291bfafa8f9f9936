#include <gtest/gtest.h>

#include <QApplication>
#include <QBarSeries>
#include <QChartView>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>
#include <QLayout>
#include <QTimer>

#include <csignal>

#include "foundation/ServiceRegistry.h"
#include "foundation/XMessage.h"
#include "foundation/controls/XStringGrid.h"
#include "mainwindow/MainProgram.h"
#include "mainwindow/SendTaskPropertiesHook.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "memberdb/maintenance/MaintenanceHooks.h"
#include "sending/SendingProfile.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskMaintenance.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/fraSendTaskProperties.h"
#include "tasks/tests/SendTaskRows.h"

namespace {

// The program as a user starts it, with a database holding sending tasks.
class SendTaskWindowServicesTest : public MainWindowTest {
protected:
  // Runs the program; Work runs once its window shows, then the program is
  // asked to end by SIGTERM. The exit code.
  int RunUntilShown(const std::function<void(Tfrmmain& Window)>& Work) {
    QTimer poll;
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      Tfrmmain* window = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmmain" && w->isVisible()) window = qobject_cast<Tfrmmain*>(w);
      if (!window || done) return;
      done = true;
      Work(*window);
      raise(SIGTERM);
    });
    poll.start(50);
    const int result = RunProgram();
    EXPECT_TRUE(done) << "the window never showed";
    return result;
  }
};

TEST_F(SendTaskWindowServicesTest, ThePropertiesAreaShowsATasksRowsAndPieAndAClickShowsTheBars) {
  QStringList installed, values, slices;
  bool panelBuilt = false, barShown = false, archivedNode = false;
  const int result = RunUntilShown([&](Tfrmmain& Window) {
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Installed && (h.Name == "SetSendTaskPropertiesFrameHook" || h.Name == "SetDeleteOldSendingTasksHook" ||
                          h.Name == "SetShowArchivedTasksNodeHook" || h.Name == "SetRecipientBounceHook"))
        installed << h.Name;
    archivedNode = bool(MainWindowHooks().HasArchivedTasks);
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    const int task = qvt::test::AppendSendTask(*db, "Spring news", kAdminRoleProfileID,
                                               MakeTextXMessage("Spring", "Hello", "", false), "spring.dat", 400);
    ASSERT_TRUE(LocateSendTask(*db, task));
    EditRecord(*db->tblSendTasks, [](TLORNEXTable& t) {
      t.FieldByName("RecipientSent")->SetAsInteger(100);
      t.FieldByName("RecipientSentSuccess")->SetAsInteger(90);
      t.FieldByName("RecipientSentFailure")->SetAsInteger(10);
    });
    auto* area = Window.findChild<QWidget*>("pnlProperties");
    ASSERT_NE(area, nullptr);
    const TSendTaskPropertiesFrame frame = CreateSendTaskPropertiesFrame(area);
    auto* panel = qobject_cast<TfraSendTaskProperties*>(frame.Widget);
    ASSERT_NE(panel, nullptr);
    panelBuilt = true;
    area->setVisible(true);
    area->layout()->addWidget(panel);
    Window.resize(1280, 720);
    frame.LoadTask(task);
    QApplication::processEvents();
    auto* grid = panel->findChild<TXStringGrid*>("sgdSendingTask");
    ASSERT_NE(grid, nullptr);
    for (int r : {0, 1, 6, 12, 13}) values << grid->Cells(1, r);
    for (QPieSlice* s : panel->PieSeries()->slices()) slices << QStringLiteral("%1=%2").arg(s->label()).arg(s->value());
    EXPECT_TRUE(Window.grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-fraSendTaskProperties.png"), "PNG"));
    EXPECT_TRUE(panel->grab().save(QStringLiteral(QVT_BUILD_DIR "/fraSendTaskProperties.png"), "PNG"));
    const bool wasPie = Window.Settings().Records().Display.ShowSendProgressAsPie;
    QTest::mouseClick(panel->findChild<QChartView*>("chtProgressPie")->viewport(), Qt::LeftButton);
    barShown = wasPie && !Window.Settings().Records().Display.ShowSendProgressAsPie &&
               panel->findChild<QChartView*>("chtProgressBar")->isVisible();
    // The clean-up's deletion of old tasks reaches the open database.
    EXPECT_TRUE(DeleteOldSendingTasks(3));
    EXPECT_TRUE(LocateSendTask(*db, task));
    delete panel;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(installed, QStringList({"SetDeleteOldSendingTasksHook", "SetRecipientBounceHook",
                                    "SetSendTaskPropertiesFrameHook", "SetShowArchivedTasksNodeHook"}));
  EXPECT_TRUE(archivedNode);
  EXPECT_TRUE(panelBuilt);
  EXPECT_EQ(values, QStringList({"Spring news", "Spring", "400", "100 of 400", "25%"}));
  EXPECT_EQ(slices, QStringList({"Pending=300", "Delivered=90", "Failed=10"}));
  EXPECT_TRUE(barShown);
}

}  // namespace

/*
 * Checks the property rows of a sending task twice: as returned by GetSendTaskPropertiesText, and
 * as shown by the panel in its grid and charts. The fixture gives one task a set of counts that
 * add up, and leaves the table on a different task so that a lookup by number is really needed.
 * The panel reads the database and its chart style through callbacks, and a click on the chart
 * writes the style back through them.
 */
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>

#include "foundation/Exceptions.h"
#include "gui/controls/XStringGrid.h"
#include "memberdb/RecordWrites.h"
#include "tasks/TaskAccessors.h"
#include "sending/SendingProfile.h"
#include "tasks/SendTaskProperties.h"
#include "tasks/SendTaskRecord.h"
#include "gui/tasks/fraSendTaskProperties.h"
#include "tasks/tests/SendTaskRows.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {
namespace {

// Recipients are 1200, of which 100 are skipped and 100 paused, leaving 1000 to send to. Of these
// 500 are sent: 450 successes and 50 failures. The expected texts and chart values below derive
// from these numbers.
class SendTaskPropertiesPanelTest : public TaskTablesTest {
protected:
  void SetUp() override {
    TaskTablesTest::SetUp();
    // The expected texts hold grouped numbers such as 1,200, so the locale is fixed here and put
    // back in TearDown.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TXMessage m;
    m.Subject = "Winter sale";
    m.Body = "<p>Sale</p>";
    m.IsHTML = true;
    other = AppendSendTask(*dm, "Other", kAdminRoleProfileID, m, Folder() + "/other.dat", 5);
    task = AppendSendTask(*dm, "Sale", kAdminRoleProfileID, m, Folder() + "/sale.dat", 1200);
    // EditRecord is given no task number and changes the current row, so the task has to be
    // located first.
    ASSERT_TRUE(LocateSendTask(*dm, task));
    EditRecord(*dm->tblSendTasks, [](TLORNEXTable& t) {
      t.FieldByName("SkippedCount")->SetAsInteger(100);
      t.FieldByName("PausedCount")->SetAsInteger(100);
      t.FieldByName("RecipientSent")->SetAsInteger(500);
      t.FieldByName("RecipientSentSuccess")->SetAsInteger(450);
      t.FieldByName("RecipientSentFailure")->SetAsInteger(50);
      t.FieldByName("BouncedCount")->SetAsInteger(20);
      t.FieldByName("ResponseCount")->SetAsInteger(30);
      t.FieldByName("UnsubscribedCount")->SetAsInteger(10);
    });
    ASSERT_TRUE(LocateSendTask(*dm, other));
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::system());
    TaskTablesTest::TearDown();
  }
  // The callbacks capture the fixture, so a panel built with them must not outlive the test.
  TSendTaskPanelServices Services() {
    TSendTaskPanelServices s;
    s.Database = [this] { return dm.get(); };
    s.ShowProgressAsPie = [this] { return asPie; };
    s.SetShowProgressAsPie = [this](bool v) { asPie = v; };
    return s;
  }
  int task = 0, other = 0;
  bool asPie = true;
};

TEST_F(SendTaskPropertiesPanelTest, RowsGoToTheCallbackInOrderAndIntoTheLines) {
  QStringList lines{"old"};
  QList<int> order;
  const QList<TSendTaskPropertyRow> rows = GetSendTaskPropertiesText(
      *dm, task, {true, false, true}, [&](int Row, const QString&) { order << Row; }, &lines, {});
  // The earlier content is replaced, not appended to: index 0 is the name and "old" is gone. The
  // callback runs once more than there are lines.
  EXPECT_EQ(lines.size(), 30);
  EXPECT_EQ(order.size(), 31);
  // Row numbers are not consecutive, since 2 is left out here and 99 follows 3; a callback must go
  // by the number it receives.
  EXPECT_EQ(order.mid(0, 4), QList<int>({0, 1, 3, 99}));
  EXPECT_EQ(lines[0], QStringLiteral("Sale (ID: %1)").arg(task));
  EXPECT_EQ(lines[1], "Winter sale");
  // 1200 less 100 skipped and 100 paused gives the 1,000.
  EXPECT_EQ(lines[12], "500 of 1,000");
  EXPECT_EQ(lines[25], "HTML");
  EXPECT_EQ(lines[26], "<p>Sale</p>");
  EXPECT_EQ(dm->tblSendTasks->FieldByName("Index")->AsInteger(), task);
  // Found with the table's filter switched off.
  dm->tblSendTasks->SetFilter(QStringLiteral("\"Index\" = %1").arg(other));
  // This filter hides the wanted task, so the lookup succeeds only because the call turns
  // filtering off, and it stays off afterwards.
  dm->tblSendTasks->SetFiltered(true);
  EXPECT_EQ(GetSendTaskPropertiesText(*dm, task, {}, {}, &lines, {}).size(), 26);
  EXPECT_FALSE(dm->tblSendTasks->Filtered());
  // A number without a row raises EError; ADD_FAILURE catches the case where nothing is thrown.
  try {
    GetSendTaskPropertiesText(*dm, 9999, {}, {}, nullptr, {});
    ADD_FAILURE() << "no error";
  } catch (const EError& e) {
    EXPECT_STREQ(e.what(), "Unable to locate task");
  }
}

TEST_F(SendTaskPropertiesPanelTest, ThePanelShowsTheRowsAndPieAndAClickSwitchesToTheBars) {
  TfraSendTaskProperties panel(nullptr, Services());
  panel.resize(320, 640);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  panel.ShowTask(task);
  TXStringGrid* grid = panel.findChild<TXStringGrid*>("sgdSendingTask");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->RowCount(), 25);
  EXPECT_EQ(grid->Cells(0, 0), "Name");
  EXPECT_EQ(grid->Cells(1, 0), "Sale");
  EXPECT_EQ(grid->Cells(1, 6), "1,200");
  // 500 sent of 1000 is 50%, and the 30 responses below are 3% of the same 1000.
  EXPECT_EQ(grid->Cells(1, 13), "50%");
  EXPECT_EQ(grid->Cells(1, 18), "30 (3%)");
  // The limit is 115 pixels at 96 dpi, scaled to the screen in use.
  EXPECT_LE(grid->ColWidths(0), 115 * panel.logicalDpiX() / 96);

  auto* pieView = panel.findChild<QChartView*>("chtProgressPie");
  auto* barView = panel.findChild<QChartView*>("chtProgressBar");
  ASSERT_TRUE(pieView && barView);
  EXPECT_TRUE(pieView->isVisible());
  EXPECT_FALSE(barView->isVisible());
  QStringList slices;
  for (QPieSlice* s : panel.PieSeries()->slices())
    slices << QStringLiteral("%1=%2 %3").arg(s->label()).arg(s->value()).arg(s->color().name());
  // Slices do not overlap: delivered is 450 less 20 returned, 30 responded and 10 unsubscribed,
  // which is 390. Together the eight slices make 1200 again.
  EXPECT_EQ(slices, QStringList({"Pending=500 #c0c0c0", "Delivered=390 #008000", "Responded *=30 #0000ff",
                                 "Failed=50 #ff0000", "Returned *=20 #ff8c00", "Unsubscribed *=10 #404040",
                                 "Skipped *=100 #800000", "Paused=100 #008080"}));
  EXPECT_TRUE(pieView->toolTip().endsWith("Click to change style"));

  // A chart view is a scroll area, so mouse events have to go to its viewport.
  QTest::mouseClick(pieView->viewport(), Qt::LeftButton);
  EXPECT_FALSE(asPie);
  EXPECT_TRUE(barView->isVisible());
  QStringList bars;
  for (QBarSet* s : panel.BarSeries()->barSets()) bars << QStringLiteral("%1=%2").arg(s->label()).arg(s->at(0));
  // Bars do overlap, so here delivered is 450 less only the 20 returned, which is 430.
  EXPECT_EQ(bars, QStringList({"Recipients=1000", "Sent=500", "Delivered *=430", "Responded *=30"}));
  QTest::mouseClick(barView->viewport(), Qt::LeftButton);
  EXPECT_TRUE(asPie);
  EXPECT_TRUE(pieView->isVisible());

  // Deactivating empties the values and the pie but keeps the row names; ShowTask fills them again
  // after reactivation.
  panel.SetActive(false);
  EXPECT_FALSE(grid->isEnabled());
  EXPECT_EQ(grid->Cells(1, 0), "");
  EXPECT_EQ(grid->Cells(0, 0), "Name");
  EXPECT_EQ(panel.PieSeries()->count(), 0);
  panel.SetActive(true);
  panel.ShowTask(task);
  EXPECT_EQ(grid->Cells(1, 0), "Sale");
}

}  // namespace
}  // namespace qvt::test

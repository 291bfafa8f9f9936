/*
 * Drives the statistics frame inside the program's main window and compares what it shows with the
 * rows in the database. A test starts the window, fills the statistics table under a moving fixed
 * clock, opens a view by its mode and then reads the chart sets, grid cells, settings and actions.
 * RawRows adds up the same table independently of the frame's own queries, which gives the
 * expected totals. Dialogs are answered by timers queued beforehand, and printing, exports and
 * reports end in hooks the tests install. A MessageRecorder collects the program's messages, and
 * most tests end by expecting none.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QSet>
#include <QStackedBarSeries>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "foundation/DateRoutines.h"
#include "foundation/DesktopOpener.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/SafeHtmlView.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/ProgramServices.h"
#include "mainwindow/SidePanels.h"
#include "mainwindow/StatisticsServices.h"
#include "mainwindow/statistics/StatisticsHooks.h"
#include "mainwindow/statistics/fraStatistics.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/statistics/tests/StatisticsWindowFixture.h"
#include "memberdb/GroupStatistics.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/FileDialogChoice.h"
#include "testsupport/FixedClock.h"

namespace {

// Day 0 is the "now" of these tests. Other days are given as offsets from it: Noon(-120) is noon
// on 1 February 2026.
const QDate kDay0{2026, 6, 1};
QDateTime Noon(int Offset) { return QDateTime(kDay0.addDays(Offset), QTime(12, 0)); }

// One statistics row as the table holds it, read row by row.
struct TRawRow {
  TDateTime Date = 0;
  int Week = 0, Month = 0;
  // Rows of group -99 hold sending figures in the same fields: Subscribes is admin messages,
  // Unsubscribes member messages, Movement automated ones, Bounces undeliverables and Deletes
  // responses.
  int Subscribes = 0, Unsubscribes = 0, Bounces = 0, Deletes = 0, Movement = 0;
};

// The program's window over a database whose statistics rows were written by
// the group statistics routines on days of the last four months (a fixed
// clock stands on each day while it is recorded, then on day 0).
class StatisticsViewTest : public StatisticsWindowTest {
protected:
  // The clock is fixed before a test starts the window, so the period that ends "now" is the same
  // on every run.
  void SetUp() override {
    StatisticsWindowTest::SetUp();
    clock = std::make_unique<qvt::test::ScopedFixedClock>(Noon(0));
  }
  // The hooks go first: those a test installs refer to its local variables, which no longer exist
  // here, so closing the window must not reach them. The clock is released last, which keeps the
  // time fixed while the base class cleans up.
  void TearDown() override {
    SetGroupReportWriterHook({});
    SetSaveGridToFileHook({});
    SetDesktopOpenerHook({});
    StatisticsWindowTest::TearDown();
    clock.reset();
  }
  void StartStatsWindow() {
    StatisticsWindowTest::StartStatsWindow();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(dm->DatabaseOpen());
  }
  // News and Sales with members, and months of list and sending activity.
  void FillStatistics() {
    // Groups and members are made ten days before the first recorded event, and the flush below
    // writes what the joins left pending while the clock still stands on that day.
    clock->Set(Noon(-130));
    news = AddGroup("News");
    sales = AddGroup("Sales");
    // A name with markup, as an older list may hold (the editor refuses it).
    TLORNEXTable& groups = *DB().tblGroups;
    // Without the filter Locate can reach each row of the table.
    groups.SetFiltered(false);
    ASSERT_TRUE(groups.Locate("Index", sales, 0));
    groups.Edit();
    groups.FieldByName("Group")->SetAsString("Sales <b>");
    groups.Post();
    // The name was changed directly in the table, so cached names would still hold the plain
    // "Sales".
    ClearGroupNameCaches();
    // Four members in News against one in Sales give the membership test a clear largest group.
    for (int i = 0; i < 4; ++i) Join(AddMember(QString("n%1@example.com").arg(i)), news);
    Join(AddMember("s@example.com"), sales);
    FlushPendingStatistics(DB());
    // Every fifth day from -120 to 0, 25 days in all. The conditions below thin out some events:
    // multiples of 10 fall on 13 of these days, of 20 on 7 and of 15 on 9. A remainder of 0 is
    // also right for negative days.
    for (int d = -120; d <= 0; d += 5) {
      clock->Set(Noon(d));
      for (int i = 0; i < 3; ++i) RecordGroupStatisticsEvent(DB(), 1, news, true, 0);
      RecordGroupStatisticsEvent(DB(), -1, news, true, 0);
      if (d % 10 == 0) RecordGroupStatisticsEvent(DB(), 9, news, true, 0);
      if (d % 20 == 0) RecordGroupStatisticsEvent(DB(), -9, news, true, 0);
      if (d % 15 == 0) RecordGroupStatisticsEvent(DB(), 1, sales, true, 0);
      RecordStatisticsEvent(DB(), 1, 10, 0);
      RecordStatisticsEvent(DB(), 2, 4, 0);
      RecordStatisticsEvent(DB(), 3, 2, 0);
      RecordStatisticsEvent(DB(), 9, 1, 0);
      RecordStatisticsEvent(DB(), 11, 3, 0);
      // Events are held until they are flushed. Flushing before the clock moves on keeps each
      // day's events in that day's rows.
      FlushPendingStatistics(DB());
    }
    // Back to day 0, so that the views opened afterwards end their period there.
    clock->Set(Noon(0));
  }
  // Reads the rows of one group straight from the table: -1 for all groups together, -99 for
  // sending, otherwise the group's own number. The index puts them in date order, so front() is
  // the earliest day. The table is left unfiltered and on that index.
  std::vector<TRawRow> RawRows(int Group) {
    std::vector<TRawRow> rows;
    TLORNEXTable& s = *DB().tblStats;
    s.SetFiltered(false);
    s.SetIndexName("ByDate");
    for (s.First(); !s.Eof(); s.Next()) {
      if (s.FieldByName("Group")->AsInteger() != Group) continue;
      TRawRow r;
      // Only the date is taken, so each row counts as midnight of its day and can be compared with
      // period limits rounded down to whole days.
      r.Date = EncodeDateTime(s.FieldByName("Date")->AsVariant().toDate());
      r.Week = s.FieldByName("Week")->AsInteger();
      r.Month = s.FieldByName("Month")->AsInteger();
      r.Subscribes = s.FieldByName("Subscribes")->AsInteger();
      r.Unsubscribes = s.FieldByName("Unsubscribes")->AsInteger();
      r.Bounces = s.FieldByName("Bounces")->AsInteger();
      r.Deletes = s.FieldByName("Deletes")->AsInteger();
      r.Movement = s.FieldByName("Movement")->AsInteger();
      rows.push_back(r);
    }
    return rows;
  }
  // Asked for anew each time, because leaving the statistics views frees the frame and a kept
  // pointer would dangle. The result is null while no statistics view is open.
  TfraStatistics* Frame() { return StatisticsFrame(*window); }
  // The view of Mode as the mode tree shows it.
  TfraStatistics* ShowView(int Mode) {
    window->GoToMode(Mode);
    QApplication::processEvents();
    return Frame();
  }
  template <class T>
  T* Child(const char* Name) {
    return Frame() ? Frame()->findChild<T*>(QLatin1String(Name)) : nullptr;
  }
  QBarSet* Set(const char* Name) {
    // Looks the set up in the frame whether or not the chart shows it; InSeries answers that
    // second question.
    QBarSet* set = Frame()->BarSet(QLatin1String(Name));
    EXPECT_NE(set, nullptr) << Name;
    return set;
  }
  static double Sum(const QBarSet* Set) {
    double sum = 0;
    // A missing set gives -1, so it cannot pass for a set whose bars add up to 0.
    if (!Set) return -1;
    for (int i = 0; i < Set->count(); ++i) sum += Set->at(i);
    return sum;
  }
  // Tells whether the chart currently draws the set, by walking through its bar series. The
  // comparison uses the object name, not the visible label.
  bool InSeries(const char* Set, const char* Chart) {
    for (QAbstractSeries* s : Child<QChartView>(Chart)->chart()->series())
      if (auto* bars = qobject_cast<QAbstractBarSeries*>(s))
        for (QBarSet* b : bars->barSets())
          if (b->objectName() == QLatin1String(Set)) return true;
    return false;
  }
  int GridRows(const char* Grid) {
    QAbstractItemModel* model = Child<TXDataGrid>(Grid)->model();
    // -1 tells a grid without a model from one with no rows.
    return model ? model->rowCount() : -1;
  }
  QString GridText(const char* Grid, int Row, const QString& Column) {
    TXDataGrid* grid = Child<TXDataGrid>(Grid);
    // Goes through the column's own formatting, so the text is what the user sees, with shares
    // such as "12 (3%)", and not the stored number.
    return grid->ColumnByName(Column)->DisplayText(grid->model()->index(Row, 0));
  }
  // Runs the action by name through the window's action list, then lets queued events finish so
  // that the effects can be checked at once.
  void Trigger(const char* Action) {
    window->ActionList().Execute(QLatin1String(Action));
    QApplication::processEvents();
  }
  // Lets the period timer fire.
  void WaitForCharts() {
    // The wait has to be longer than the delay of the period timer, or the chart would still be
    // the old one.
    QTest::qWait(400);
    QApplication::processEvents();
  }
  // Answers the next file dialog with FileName, or cancels it when empty.
  void AnswerFileDialog(const QString& FileName) {
    // Call this before the action that opens the dialog. The dialog blocks in its own event loop,
    // and the queued call runs there once the dialog is active. FileName is captured by value
    // because this method has returned by then.
    QTimer::singleShot(0, [FileName] {
      auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dlg) return;
      if (FileName.isEmpty()) {
        dlg->reject();
        return;
      }
      ChooseInFileDialog(*dlg, FileName);
    });
  }
  QString File(const QString& Name) { return QDir(Path(Settings(""))).filePath(Name); }

  std::unique_ptr<qvt::test::ScopedFixedClock> clock;
  // Group numbers given by the database; 0 until FillStatistics has run.
  int news = 0, sales = 0;
};

TEST_F(StatisticsViewTest, EachStatisticsViewInTheModeTreeShowsItsPage) {
  StartStatsWindow();
  MessageRecorder messages;
  // The mode numbers do not follow the page numbers: mode 24 shows page 5, while 25 and 26 show
  // pages 3 and 4.
  const struct {
    int Mode, Page;
    const char* Content;
  } views[] = {{21, 0, "tabGroups"}, {22, 1, "tabGroupCloud"}, {23, 2, "tabActivity"},
               {24, 5, "tabMemberDetail"}, {25, 3, "tabMembership"}, {26, 4, "tabSending"}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.Mode);
    QTreeWidgetItem* node = FindModeNode(*window->ModeTree(), v.Mode);
    ASSERT_NE(node, nullptr);
    // Selects the node as a click would, so the path from the tree to the page is tested too, not
    // only GoToMode.
    window->ModeTree()->setCurrentItem(node);
    QApplication::processEvents();
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->GetCurrentPage(), v.Page);
    auto* pages = Child<QTabWidget>("pgcDisplay");
    EXPECT_EQ(pages->currentWidget()->objectName(), v.Content);
    EXPECT_TRUE(pages->currentWidget()->isVisible());
    // The tab widget only holds the pages; its tabs stay hidden because the mode tree chooses the
    // page.
    EXPECT_FALSE(pages->tabBar()->isVisible());
    EXPECT_EQ(Frame()->parentWidget(), window->SidePanels().StatisticsPanel());
  }
  // The group list's commands are on with its page, and off on another.
  window->GoToMode(21);
  QApplication::processEvents();
  // The enabled states are refreshed by this call, so it has to follow each change of view before
  // they are read.
  window->ActionListUpdate();
  EXPECT_TRUE(window->ActionList().Action("actPrintStatisticsGraph")->isEnabled());
  EXPECT_TRUE(window->ActionList().Action("actStatisticsGroupColumns")->isEnabled());
  window->GoToMode(23);
  QApplication::processEvents();
  window->ActionListUpdate();
  EXPECT_FALSE(window->ActionList().Action("actStatisticsGroupColumns")->isEnabled());
  // Another view frees the panel.
  window->GoToMode(3);
  QApplication::processEvents();
  EXPECT_EQ(Frame(), nullptr);
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

TEST_F(StatisticsViewTest, ActivityChartAndGridHoldTheRowsOfThePeriod) {
  StartStatsWindow();
  FillStatistics();
  MessageRecorder messages;
  ASSERT_NE(ShowView(23), nullptr);
  // All groups over the weekly period (182 days back from now).
  const TDateTime from = std::floor(Frame()->PeriodStart()), to = std::floor(Frame()->PeriodEnd());
  EXPECT_DOUBLE_EQ(to - from, 182);
  double subs = 0, unsubs = 0, bounces = 0, deletes = 0;
  QSet<int> weeks;
  for (const TRawRow& r : RawRows(-1)) {
    // Weeks are collected before the period check because the grid lists all rows of the group,
    // while the chart is limited to the period.
    weeks.insert(r.Week);
    if (r.Date < from || r.Date > to) continue;
    subs += r.Subscribes;
    unsubs += r.Unsubscribes;
    bounces += r.Bounces;
    deletes += r.Deletes;
  }
  // Guards the comparisons below: with nothing recorded, 0 would equal 0 and prove nothing.
  ASSERT_GT(subs, 0);
  ASSERT_GT(bounces, 0);
  EXPECT_EQ(Sum(Set("srsSubscribes")), subs);
  EXPECT_EQ(Sum(Set("srsUnsubscribes")), unsubs);
  EXPECT_EQ(Sum(Set("srsBounceRemovals")), bounces);
  EXPECT_EQ(Sum(Set("srsDeletes")), deletes);
  EXPECT_TRUE(InSeries("srsBounceRemovals", "chtActivity"));
  // The grid lists every week of the list's rows.
  EXPECT_EQ(GridRows("dxGrpActivity"), weeks.size());
  EXPECT_EQ(Child<TXDataGrid>("dxGrpActivity")->ColumnByName("dxGrpActivityDate")->Caption, "Week");

  // One group: its own rows, with shares of its members.
  auto* groups = Child<QComboBox>("cmbGroupActivity");
  EXPECT_EQ(groups->itemText(0), "All Groups");
  groups->setCurrentText("News");
  QApplication::processEvents();
  double newsSubs = 0;
  QSet<int> newsWeeks;
  for (const TRawRow& r : RawRows(news)) {
    newsWeeks.insert(r.Week);
    if (r.Date >= from && r.Date <= to) newsSubs += r.Subscribes;
  }
  // The period has not changed, so the same limits apply; only the group's own rows count now.
  EXPECT_EQ(Sum(Set("srsSubscribes")), newsSubs);
  ASSERT_EQ(GridRows("dxGrpActivity"), newsWeeks.size());
  // Rows run in date order, so the last one is the newest week. It contains day 0 with its one
  // leaving member, and a count above 0 shows a share.
  const int last = GridRows("dxGrpActivity") - 1;
  const QString members = GridText("dxGrpActivity", last, "dxGrpActivityDBRecordTotal");
  EXPECT_FALSE(members.isEmpty());
  EXPECT_TRUE(GridText("dxGrpActivity", last, "dxGrpActivityUnsubscribes").endsWith("%)"))
      << GridText("dxGrpActivity", last, "dxGrpActivityUnsubscribes").toStdString();
  EXPECT_EQ(Frame()->GetCurrentGroupName(), "News");

  // Show Bounces on this page hides the bounce removals, not the undeliverables.
  Trigger("actShowBounces");
  EXPECT_FALSE(InSeries("srsBounceRemovals", "chtActivity"));
  EXPECT_FALSE(Child<TXDataGrid>("dxGrpActivity")->ColumnByName("dxGrpActivityBounceRemovals")->Visible());
  EXPECT_FALSE(window->Settings().Records().StatsCharts.StatsChartsShowBounces);
  EXPECT_TRUE(window->Settings().Records().StatsCharts.StatsChartsShowSendBounces);
  EXPECT_FALSE(window->ActionList().Action("actShowBounces")->isChecked());

  // The picture for the coordinator.
  Trigger("actShowBounces");
  // The second trigger has switched the bounces on again, so the picture shows the complete chart.
  QApplication::processEvents();
  window->grab().save("/work/notes/stat103-activity.png");
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

TEST_F(StatisticsViewTest, SendingChartAndGridAndTheirShowBounces) {
  StartStatsWindow();
  FillStatistics();
  MessageRecorder messages;
  ASSERT_NE(ShowView(26), nullptr);
  double admin = 0, member = 0, automated = 0, undeliverable = 0, responses = 0;
  QSet<int> weeks;
  // No period check is needed here: the oldest rows are about four months old and the weekly
  // period reaches back 182 days.
  for (const TRawRow& r : RawRows(-99)) {
    weeks.insert(r.Week);
    admin += r.Subscribes;
    member += r.Unsubscribes;
    automated += r.Movement;
    undeliverable += r.Bounces;
    responses += r.Deletes;
  }
  ASSERT_GT(admin, 0);
  EXPECT_EQ(Sum(Set("srsAdminSent")), admin);
  EXPECT_EQ(Sum(Set("srsMemberSent")), member);
  EXPECT_EQ(Sum(Set("srsAutomatedSent")), automated);
  EXPECT_EQ(Sum(Set("srsSendBounces")), undeliverable);
  EXPECT_EQ(Sum(Set("srsSendResponses")), responses);
  EXPECT_EQ(GridRows("dxGrpSending"), weeks.size());
  // The first week contains only day -120, a Sunday, so the cell shows the 10 messages of a single
  // day.
  EXPECT_EQ(GridText("dxGrpSending", 0, "dxGrpSendingAdminMessages"), "10");
  Trigger("actShowBounces");
  EXPECT_FALSE(InSeries("srsSendBounces", "chtSending"));
  // The action has the same name on both pages but works on the page shown, so the activity chart
  // and its setting must stay as they were.
  EXPECT_TRUE(InSeries("srsBounceRemovals", "chtActivity"));
  EXPECT_FALSE(Child<TXDataGrid>("dxGrpSending")->ColumnByName("dxGrpSendingBounces")->Visible());
  EXPECT_FALSE(window->Settings().Records().StatsCharts.StatsChartsShowSendBounces);
  EXPECT_TRUE(window->Settings().Records().StatsCharts.StatsChartsShowBounces);
  window->grab().save("/work/notes/stat103-sending.png");
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

TEST_F(StatisticsViewTest, QuickPeriodMovesRebuildOnceAndTheScaleRedraws) {
  StartStatsWindow();
  FillStatistics();
  MessageRecorder messages;
  ASSERT_NE(ShowView(23), nullptr);
  window->ActionListUpdate();
  QAction* next = window->ActionList().Action("actStatisticsNext");
  EXPECT_FALSE(next->isEnabled());
  const TDateTime end = Frame()->PeriodEnd();
  // The number of rebuilds so far; the checks below use differences from it, so the drawing at the
  // opening of the view does not count.
  const int builds = Frame()->ChartRebuilds();
  for (int i = 0; i < 3; ++i) Trigger("actStatisticsPrevious");
  // Moves only shift the period and leave the drawing to the timer, so three quick steps cost one
  // rebuild.
  EXPECT_EQ(Frame()->ChartRebuilds(), builds);
  WaitForCharts();
  EXPECT_EQ(Frame()->ChartRebuilds(), builds + 1);
  // Three weekly steps of 91 days put the end 273 days back, well before the first recorded row.
  EXPECT_DOUBLE_EQ(end - Frame()->PeriodEnd(), 3 * 91);
  window->ActionListUpdate();
  EXPECT_TRUE(next->isEnabled());
  // The period ends long before the rows: no bar counts.
  EXPECT_EQ(Sum(Set("srsSubscribes")), 0);

  // Four steps forward lie in the future: the drawing pulls the end back.
  for (int i = 0; i < 4; ++i) Trigger("actStatisticsNext");
  WaitForCharts();
  // The steps forward reach 364 - 273 = 91 days past now. The end is cut back when the chart is
  // drawn, which is why the check waits for the timer.
  EXPECT_DOUBLE_EQ(Frame()->PeriodEnd(), end);

  // Monthly: the grid lists months and the chart is drawn again.
  const int before = Frame()->ChartRebuilds();
  QAction* monthly = window->findChild<QAction*>("tbiTimeMonths");
  ASSERT_NE(monthly, nullptr);
  monthly->trigger();
  QApplication::processEvents();
  // A change of scale redraws at once, without the period timer, so processing the events is
  // enough here.
  EXPECT_EQ(Frame()->ChartRebuilds(), before + 1);
  EXPECT_EQ(window->Settings().Records().StatsCharts.StatsChartsTimeScale, 2);
  QSet<int> months;
  for (const TRawRow& r : RawRows(-1)) months.insert(r.Month);
  EXPECT_EQ(GridRows("dxGrpActivity"), months.size());
  EXPECT_TRUE(Child<TXDataGrid>("dxGrpActivity")->ColumnByName("dxGrpActivityMonth")->Visible());
  EXPECT_FALSE(Child<TXDataGrid>("dxGrpActivity")->ColumnByName("dxGrpActivityDate")->Visible());
  const QString month = GridText("dxGrpActivity", 0, "dxGrpActivityMonth");
  // Grid and raw rows both start with the earliest day, so the first cell must be the month of the
  // first raw row.
  EXPECT_EQ(month, FormatYearMonth(GetYearMonth(RawRows(-1).front().Date)));
  // The monthly period is 730 days long, against 182 for the weekly one.
  EXPECT_DOUBLE_EQ(Frame()->PeriodEnd() - Frame()->PeriodStart(), 730);
  EXPECT_TRUE(monthly->isChecked());
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

TEST_F(StatisticsViewTest, MembershipLinesAndAStyleChangeWithSeveralLines) {
  StartStatsWindow();
  FillStatistics();
  MessageRecorder messages;
  ASSERT_NE(ShowView(25), nullptr);
  QChart* chart = Child<QChartView>("chtMembership")->chart();
  ASSERT_EQ(chart->series().size(), 1);
  auto* line = qobject_cast<QLineSeries*>(chart->series().first());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->name(), "ALL GROUPS");
  EXPECT_GT(line->count(), 1);
  // A single line needs no legend; it appears below once there are several lines to tell apart.
  EXPECT_FALSE(chart->legend()->isVisible());
  auto* display = Child<QComboBox>("cmbMembershipDisplay");
  display->setCurrentIndex(1);  // Top 10 Groups
  QApplication::processEvents();
  // The three live groups (the new list's own "General" too), largest first.
  QStringList names;
  for (QAbstractSeries* s : chart->series()) names << s->name();
  ASSERT_EQ(chart->series().size(), 3) << names.join(",").toStdString();
  EXPECT_EQ(chart->series().at(0)->name(), "News");
  // Only the first place is certain, since News has the most members. Sorting the names leaves the
  // order of the other two open.
  names.sort();
  EXPECT_EQ(names, QStringList({"General", "News", "Sales <b>"}));
  EXPECT_TRUE(chart->legend()->isVisible());
  // A style change leaves several lines flat.
  Frame()->SetChartStyle(1);
  EXPECT_EQ(window->Settings().Records().StatsCharts.StatsChartsStyle, 1);
  // The drop shadow shows whether the style is applied. The setting is stored at once, but several
  // lines stay flat until a single one is drawn again.
  EXPECT_FALSE(chart->isDropShadowEnabled());
  EXPECT_EQ(chart->series().size(), 3);
  // "Specific Group" shows all groups combined.
  display->setCurrentIndex(6);
  QApplication::processEvents();
  // The display jumps back to the first entry, so the selection and the chart agree.
  EXPECT_EQ(display->currentIndex(), 0);
  ASSERT_EQ(chart->series().size(), 1);
  EXPECT_EQ(chart->series().first()->name(), "ALL GROUPS");
  // A single line takes the new style.
  EXPECT_TRUE(chart->isDropShadowEnabled());
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

TEST_F(StatisticsViewTest, ChartSettingsAreStoredAndReadAtTheNextStart) {
  StartStatsWindow();
  ASSERT_NE(ShowView(23), nullptr);
  // Both actions flip a setting: stacking goes on and the deletes go off, as the file and the
  // second start must show.
  Trigger("actStackColumns");
  Trigger("actShowDeletes");
  // value(0) gives null when the chart has no series, so the check fails instead of reading past
  // the end of the list.
  EXPECT_TRUE(qobject_cast<QStackedBarSeries*>(Child<QChartView>("chtActivity")->chart()->series().value(0)));
  window->SaveEntries();
  {
    // The inner block closes the settings file before the program is started on it again.
    TMemIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadString("Charts", "StatsChartsStackColumns", ""), "True");
    EXPECT_EQ(ini.ReadString("Charts", "StatsChartsShowAdminDeletes", ""), "False");
  }
  Stop();
  // A new window and frame read the stored settings. Checking both the flags and the chart shows
  // that they are loaded and also applied.
  StartStatsWindow();
  ASSERT_NE(ShowView(23), nullptr);
  EXPECT_TRUE(Frame()->Settings().Flags.StackColumns);
  EXPECT_FALSE(Frame()->Settings().Flags.ShowAdminDeletes);
  EXPECT_TRUE(qobject_cast<QStackedBarSeries*>(Child<QChartView>("chtActivity")->chart()->series().value(0)));
  EXPECT_FALSE(InSeries("srsDeletes", "chtActivity"));
}

// The statistics pages' output: pictures, prints, exports and reports; a
// suite of its own, so that it runs beside the pages' tests.
class StatisticsOutputTest : public StatisticsViewTest {};

TEST_F(StatisticsOutputTest, ChartPictureFileAndClipboard) {
  StartStatsWindow();
  FillStatistics();
  MessageRecorder messages;
  ASSERT_NE(ShowView(23), nullptr);
  const QString picture = File("activity.png");
  // Must come before Trigger, which does not return until the dialog is closed.
  AnswerFileDialog(picture);
  Trigger("actExportStatisticsGraph");
  QImage image;
  ASSERT_TRUE(image.load(picture)) << picture.toStdString();
  EXPECT_GT(image.width(), 100);
  // An unwritable target: the error, and no file.
  const QString bad = "/nonexistent/quorvant/chart.png";
  // Called on the frame directly, so the exception reaches the test rather than a message box.
  EXPECT_THROW(Frame()->SaveCurrentChartTo(bad), EError);
  EXPECT_FALSE(QFile::exists(bad));
  // The menu of the chart copies; over the grid it does not.
  auto* menu = Child<QMenu>("popGridAndChart");
  ASSERT_NE(menu, nullptr);
  // Emits the signal a right click would send. Chart and grid share one menu, whose entries are
  // set each time it opens.
  emit Child<QChartView>("chtActivity")->customContextMenuRequested(QPoint(10, 10));
  QAction* copy = menu->findChild<QAction*>("pitCopy");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isEnabled());
  EXPECT_FALSE(menu->findChild<QAction*>("pitEditGroup")->isVisible());
  menu->close();
  emit Child<TXDataGrid>("dxGrpActivity")->customContextMenuRequested(QPoint(10, 10));
  EXPECT_FALSE(copy->isEnabled());
  menu->close();
  // Emptied first, so an image found afterwards can only come from the copy.
  QApplication::clipboard()->clear();
  Frame()->tbpCopyClick();
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

TEST_F(StatisticsOutputTest, ChartPrintPreviewAndTheGridServices) {
  StartStatsWindow();
  FillStatistics();
  ASSERT_NE(ShowView(23), nullptr);
  QChart* chart = Child<QChartView>("chtActivity")->chart();
  QString shownTitle;
  bool previewShown = false;
  // Runs inside the preview's event loop. The title has to be read there, because the chart
  // carries it only while it is printed.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    previewShown = true;
    shownTitle = chart->title();
    dlg->reject();
  });
  Trigger("actPrintStatisticsGraph");
  EXPECT_TRUE(previewShown);
  EXPECT_EQ(shownTitle, "Activity for All Groups");
  EXPECT_EQ(chart->title(), "");  // hidden again on the page
  // Without the grid services: a message and nothing else.
  SetPrintGridViaExcelHook({});
  SetSaveGridToFileHook({});
  for (const char* action : {"actPrintStatisticsGrid", "actExportStatisticsGrid"}) {
    MessageRecorder messages;
    Trigger(action);
    ASSERT_EQ(messages.texts.size(), 1) << action;
    EXPECT_TRUE(messages.texts.first().startsWith("Not available yet in this version: ")) << action;
  }
  // A service gets the grid, its title and the three callbacks of the scale.
  QString grid, title;
  TStatsGridCallbacks callbacks;
  SetSaveGridToFileHook([&](TXDataGrid* Grid, const QString& Title, const TStatsGridCallbacks& Callbacks) {
    grid = Grid->objectName();
    title = Title;
    // The callbacks are kept and called after the export has returned, so they must still work
    // then.
    callbacks = Callbacks;
  });
  Trigger("actExportStatisticsGrid");
  EXPECT_EQ(grid, "dxGrpActivity");
  EXPECT_EQ(title, "Group Activity");
  ASSERT_TRUE(callbacks.ColumnWanted && callbacks.Caption && callbacks.CellText);
  // At the weekly scale the date column is written, under the caption "Week", and the month column
  // is left out.
  EXPECT_TRUE(callbacks.ColumnWanted("dxGrpActivityDate", "Date"));
  EXPECT_FALSE(callbacks.ColumnWanted("dxGrpActivityMonth", "Month"));
  EXPECT_EQ(callbacks.Caption("dxGrpActivityDate", "Date", "Week"), "Week");
  EXPECT_EQ(callbacks.CellText("dxGrpActivityDBRecordTotal", "Max Of DBRecordTotal", "-1", QModelIndex()), "");
}

TEST_F(StatisticsOutputTest, OlderExportWritesTheGridAsShown) {
  StartStatsWindow();
  FillStatistics();
  MessageRecorder messages;
  // Makes the export write the file itself after asking for a name, so no export service is needed
  // here.
  window->Settings().Records().Debug.UseOlderExcelExport = true;
  ASSERT_NE(ShowView(26), nullptr);
  const QString target = File("sending.csv");
  AnswerFileDialog(target);
  Trigger("actExportStatisticsGrid");
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << messages.texts.join("\n").toStdString();
  // Trimming removes the final line break, which would otherwise count as one more line. The
  // header accounts for the + 1 below.
  const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.first().contains("\"Week\"")) << lines.first().toStdString();
  EXPECT_TRUE(lines.first().contains("\"Admin Messages\"")) << lines.first().toStdString();
  EXPECT_EQ(lines.size(), GridRows("dxGrpSending") + 1);
}

TEST_F(StatisticsOutputTest, GroupCloudIsShownSafelyAndSavedToAChosenFile) {
  StartStatsWindow();
  FillStatistics();
  MessageRecorder messages;
  ASSERT_NE(ShowView(22), nullptr);
  auto* view = Child<TSafeHtmlView>("webGroupCloud");
  ASSERT_NE(view, nullptr);
  // The group name with markup is text in the page.
  EXPECT_TRUE(view->toPlainText().contains("Sales <b>")) << view->toPlainText().toStdString();
  const QString target = File("cloud.html");
  AnswerFileDialog(target);
  Trigger("actExportStatisticsGrid");
  // The page is shown from a file in the database folder. Saving copies it, so both files must
  // have the same bytes.
  QFile saved(target), source(QDir(DB().DatabaseFolder()).filePath("GroupCloud.html"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), source.readAll());
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
  const QString bad = "/nonexistent/quorvant/cloud.html";
  EXPECT_THROW(Frame()->SaveGroupCloudTo(bad), EError);
  // The first call checks only the type of the exception, this second one its text.
  try {
    Frame()->SaveGroupCloudTo(bad);
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "Unable to save to " + bad);
  }
  EXPECT_FALSE(QFile::exists(bad));
}

TEST_F(StatisticsOutputTest, ReportsWithoutAWriterSayNotAvailableAndWriteNothing) {
  StartStatsWindow();
  // The program installs its writer; this is the view without one.
  SetGroupReportWriterHook({});
  window->GoToMode(23);
  QApplication::processEvents();
  // The temporary folder is listed before and after, so a report folder made too early and left
  // behind would show up.
  const QStringList before = QDir(GetTempFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
  for (const char* action : {"actAllGroupsReportPreview", "actAllGroupsReportSave", "actAllGroupsReportEmail"}) {
    SCOPED_TRACE(action);
    // A new recorder for each action, so exactly one message is expected every time.
    MessageRecorder messages;
    Trigger(action);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts.first().startsWith("Not available yet")) << messages.texts.first().toStdString();
    EXPECT_EQ(messages.kinds.first(), TMessageKind::Error);
  }
  EXPECT_EQ(QDir(GetTempFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
}

TEST_F(StatisticsOutputTest, ReportFilesWithATestWriter) {
  StartStatsWindow();
  FillStatistics();
  MessageRecorder messages;
  QList<TGroupReportJob> jobs;
  SetGroupReportWriterHook([&jobs](TfraStatistics&, const TGroupReportJob& Job) {
    jobs << Job;
    QFile file(Job.FileName);
    // NewOnly fails if the file already exists, so the writer succeeds only where the program
    // hands it an unused name.
    if (!file.open(QIODevice::NewOnly)) return false;
    return file.write("%PDF-1.4\n") > 0;
  });
  QList<QUrl> opened;
  // Records the address instead of starting a viewer, and reports success to the program.
  SetDesktopOpenerHook([&opened](const QUrl& Url) {
    opened << Url;
    return true;
  });
  window->GoToMode(23);
  QApplication::processEvents();
  Child<QComboBox>("cmbGroupActivity")->setCurrentText("News");
  QApplication::processEvents();
  // Preview: a fresh private folder, the group's name with the time.
  Trigger("actGroupReportPreview");
  ASSERT_EQ(jobs.size(), 1);
  const QFileInfo made(jobs.first().FileName);
  // The time in the name comes from the fixed clock, which stands at noon of day 0.
  EXPECT_EQ(made.fileName(), "News_2026-06-01_12-00-00.pdf");
  EXPECT_TRUE(made.absolutePath().startsWith(QDir(GetTempFolder()).absolutePath())) << made.absolutePath().toStdString();
  // The file must lie in a folder below the temporary one, not directly in it.
  EXPECT_NE(QDir(made.absolutePath()), QDir(GetTempFolder()));
  EXPECT_EQ(jobs.first().Title, "News - Group Report");
  EXPECT_EQ(jobs.first().GroupName, "News");
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.first().toLocalFile(), made.absoluteFilePath());
  // The list's report.
  Trigger("actAllGroupsReportPreview");
  ASSERT_EQ(jobs.size(), 2);
  EXPECT_TRUE(QFileInfo(jobs.last().FileName).fileName().startsWith("List_2026-06-01"));
  EXPECT_TRUE(jobs.last().Title.endsWith(" - Report"));
  // Save: a cancelled dialog writes nothing.
  AnswerFileDialog(QString());
  Trigger("actAllGroupsReportSave");
  // Still two jobs: the writer is not called when no file is chosen.
  EXPECT_EQ(jobs.size(), 2);
  // Save to a chosen file.
  const QString chosen = File("report.pdf");
  AnswerFileDialog(chosen);
  Trigger("actAllGroupsReportSave");
  ASSERT_EQ(jobs.size(), 3);
  EXPECT_EQ(jobs.last().FileName, chosen);
  EXPECT_TRUE(QFile::exists(chosen));
  // Only the two previews opened a file; saving a report does not open it.
  EXPECT_EQ(opened.size(), 2);
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

}  // namespace

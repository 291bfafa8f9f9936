/*
 * Drives the statistics view inside the program's main window over a list with known counts, and
 * checks what is shown, saved and printed. SetUp starts the window on a copy of a prepared
 * database under a fixed clock. A test then opens a page with ShowView (21 the group list, 24 the
 * member analysis), finds widgets by object name with Child and runs commands with Trigger. Modal
 * dialogs block the command that opens them, so their answers must be queued before it. Hooks set
 * by a test outlive its window, which is why TearDown clears them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "testsupport/DialogTestSupport.h"
#include "foundation/DateTimeText.h"
#include "foundation/DesktopOpener.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridFooter.h"
#include "gui/importexport/OfficePrinters.h"
#include "gui/importexport/dlgSimplePrint.h"
#include "importexport/XlsxRowSource.h"
#include "mainwindow/OfficeProgramServices.h"
#include "mainwindow/statistics/StatisticsImages.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/ProgramServices.h"
#include "mainwindow/StatisticsServices.h"
#include "mainwindow/statistics/StatisticsHooks.h"
#include "mainwindow/statistics/fraStatistics.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/statistics/tests/StatisticsWindowFixture.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/tests/StatisticsListFixture.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/FileDialogChoice.h"
#include "testsupport/FixedClock.h"
#include "testsupport/FolderSnapshot.h"
#include "testsupport/PythonCsv.h"

namespace {

const QDateTime kNoon(QDate(2026, 6, 1), QTime(12, 0));

// Creates the folder on demand; mkpath also succeeds when it already exists, so any test may call
// this first.
QString ScreenshotFile(const QString& Name) {
  const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots/statistics-pages");
  QDir().mkpath(folder);
  return folder + QLatin1Char('/') + Name;
}

// Runs pdftotext with "-" so that the text arrives on standard output. If the program cannot start
// or takes over 30 seconds, a marker text is returned instead, which then fails the caller's
// search and shows up in its message. Tests that need the tool skip themselves beforehand when it
// is missing.
QString PdfText(const QString& File) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {File, QStringLiteral("-")});
  if (!p.waitForFinished(30000)) return QStringLiteral("<pdftotext failed>");
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The program's window, started for the first time, over the statistics
// list: 1,000 members, 40 groups with members, empty and deleted groups, a
// custom field. Filling takes seconds under the sanitizers, so the first test
// of the program fills the database of a first start and keeps its closed
// files; every test, the first too, starts the program for the first time
// over a copy of them in its own database folder.
class StatisticsPagesTest : public StatisticsWindowTest {
protected:
  // The clock is fixed before any window starts, because the list's dates are counted back from
  // kNoon. The two statics are shared by all tests of the process: filled holds the database files
  // and made the facts about them, so both must come from the same filling. If the first filling
  // fails at an assertion, filled stays unsaved and the next test fills again.
  void SetUp() override {
    StatisticsWindowTest::SetUp();
    clock = std::make_unique<qvt::test::ScopedFixedClock>(kNoon);
    static qvt::test::FolderSnapshot filled;
    static qvt::test::TStatisticsList made;
    const std::filesystem::path database = DatabaseFolder().toStdString();
    if (!filled.Saved()) {
      StartStatsWindow();
      ASSERT_TRUE(dm->DatabaseOpen());
      made = qvt::test::FillStatisticsList(DB(), QDateTimeToDateTime(kNoon));
      dm->CloseDatabase();  // as at the program's end: its information file holds the counts
      Stop();
      // Saved only after the database is closed and the program stopped, so the copy holds
      // complete files that nobody is still writing.
      filled.Save(database);
      // A home that has never seen the program again.
      QDir(Path()).removeRecursively();
      MakeDir(QString());
      ClearRegistry();
      SetDatabaseSettings(QString(), false);
      // These caches live outside the window and would otherwise carry names and fields from the
      // filling run into the first real start.
      ClearGroupNameCaches();
      ClearCustomFieldCaches();
    }
    filled.CopyTo(database);
    list = made;
    StartStatsWindow();
    ASSERT_TRUE(dm->DatabaseOpen());
  }
  // An empty hook restores the normal behaviour for the next test. The clock goes last, so the
  // window still closes under the fixed time.
  void TearDown() override {
    SetSaveGridToFileHook({});
    SetStatisticsGridPrinters({});
    SetDesktopOpenerHook({});
    StatisticsWindowTest::TearDown();
    clock.reset();
  }
  TfraStatistics* Frame() { return StatisticsFrame(*window); }
  // The event loop is run once so that work posted by the page change, such as layout, is done
  // before the caller looks at widgets. Frame is asked for again afterwards instead of being kept
  // from before the change.
  TfraStatistics* ShowView(int Mode) {
    window->GoToMode(Mode);
    QApplication::processEvents();
    return Frame();
  }
  // Looks the widget up anew on each call, so a test gets the current one even after the view was
  // left and opened again. A missing widget is reported by its name.
  template <class T>
  T* Child(const char* Name) {
    T* child = Frame() ? Frame()->findChild<T*>(QLatin1String(Name)) : nullptr;
    EXPECT_NE(child, nullptr) << Name;
    return child;
  }
  int Rows() { return Child<TXDataGrid>("dxGroups")->model()->rowCount(); }
  // Goes through the window's action list, as a menu command does, so the wiring from action to
  // view is tested too.
  void Trigger(const char* Action) {
    window->ActionList().Execute(QLatin1String(Action));
    QApplication::processEvents();
  }
  // Call this before the command that opens the dialog: the zero timer fires inside the dialog's
  // own event loop, while the command is still waiting. If no file dialog is active at that
  // moment, nothing is chosen.
  void AnswerFileDialog(const QString& FileName) {
    QTimer::singleShot(0, [FileName] {
      if (auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) ChooseInFileDialog(*dlg, FileName);
    });
  }
  // Chooses FileName in the next file dialog under the filter of its extension.
  void AnswerFileDialogWithItsFilter(const QString& FileName) {
    qvt::test::WhenShown<QFileDialog>([FileName](QFileDialog& d) {
      // For groups.csv the pattern is "*.csv)", which matches a filter text whose last or sole
      // extension is csv. Selecting the filter matters because a save dialog may take the file
      // format from it and not from the typed name.
      const QString pattern = QStringLiteral("*.") + QFileInfo(FileName).suffix() + QLatin1Char(')');
      for (const QString& filter : d.nameFilters())
        if (filter.endsWith(pattern)) d.selectNameFilter(filter);
      ChooseInFileDialog(d, FileName);
    });
  }
  // Returns the first slice with that label over all pie series of the chart, or null when there
  // is none; series of other kinds are passed over.
  QPieSlice* Slice(const char* Chart, const QString& Label) {
    for (QAbstractSeries* s : Child<QChartView>(Chart)->chart()->series())
      if (auto* pie = qobject_cast<QPieSeries*>(s))
        for (QPieSlice* slice : pie->slices())
          if (slice->label() == Label) return slice;
    return nullptr;
  }
  QString File(const QString& Name) { return QDir(Path(Settings(""))).filePath(Name); }

  std::unique_ptr<qvt::test::ScopedFixedClock> clock;
  qvt::test::TStatisticsList list;
};

TEST_F(StatisticsPagesTest, GroupListFiltersFindsAndHidesEmptyGroups) {
  MessageRecorder messages;
  ASSERT_NE(ShowView(21), nullptr);
  // Deleted groups are in the database too but must not be listed, so they are left out of this
  // sum.
  const int all = 40 + int(list.EmptyGroups.size());
  EXPECT_EQ(Rows(), all);
  auto* filter = Child<QComboBox>("cmbGroupsFilter");
  ASSERT_EQ(filter->count(), 8);
  filter->setCurrentIndex(3);  // Popular Groups: 50 members or more
  // Group k has 5 + 3k members, so 50 is reached at k = 15, and groups 15 to 39 make 25 rows.
  EXPECT_EQ(Rows(), 25);
  filter->setCurrentIndex(1);
  EXPECT_EQ(Rows(), 10);
  // The footer under its columns: groups 30 to 39 have 5 + 3k members each.
  auto* footer = Child<TGridFooter>("dxGroupsFooter");
  auto* grid = Child<TXDataGrid>("dxGroups");
  const auto under = [&](const char* Column) { return footer->Text(grid->ColumnByName(QLatin1String(Column))->ModelColumn); };
  EXPECT_EQ(under("dxGroupsGroup"), "10 Groups");
  // Ten groups with 5 + 3k members, k from 30 to 39: 10 * 5 + 3 * 345 = 1085.
  EXPECT_EQ(under("dxGroupsMemberCount"), "1085");
  EXPECT_EQ(under("dxGroupsJoinCount"), "0");
  EXPECT_EQ(under("dxGroupsLastJoinDate"), "");
  const int member = grid->ColumnByName("dxGroupsMemberCount")->ModelColumn;
  // The footer has its own sections, so both width and position are compared; a total would
  // otherwise stand under the wrong column.
  EXPECT_EQ(footer->sectionSize(member), grid->header()->sectionSize(member));
  EXPECT_EQ(footer->sectionViewportPosition(member), grid->header()->sectionViewportPosition(member));
  // Hide Empty also applies to "All Groups".
  filter->setCurrentIndex(0);
  Trigger("actStatisticsHideEmpty");
  EXPECT_EQ(Rows(), 40);
  Trigger("actStatisticsHideEmpty");
  EXPECT_EQ(Rows(), all);
  // Find: an empty text is refused; "sales" finds the names beginning with it.
  Child<QPushButton>("btnFindGroup")->click();
  EXPECT_EQ(messages.texts, QStringList{"You have not specified a group"});
  Child<QLineEdit>("edtGroupFilter")->setText("sales");
  Child<QPushButton>("btnFindGroup")->click();
  // Searching switches the filter combo to its last entry, Find Group, so the combo, the rows and
  // the pie's title agree.
  EXPECT_EQ(filter->currentIndex(), 7);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Frame()->GetSelectedGroups().size(), 1);  // the first is selected
  EXPECT_EQ(Child<QChartView>("chtGroupPie")->chart()->property("titleText").toString(), "Membership of Find Group");
}

TEST_F(StatisticsPagesTest, ColumnSetsAndTheGroupPropertiesPanel) {
  ASSERT_NE(ShowView(21), nullptr);
  auto* grid = Child<TXDataGrid>("dxGroups");
  const auto visible = [grid](const char* Column) { return grid->ColumnByName(QLatin1String(Column))->Visible(); };
  // Passing the set's number stands for a click in the column menu. The choice must reach the
  // window's settings at once, which the check on StatsChartsGroupColumns below shows.
  Frame()->GroupColumnsItemClick(gcsSettings);
  EXPECT_TRUE(visible("dxGroupsSendReminder"));
  EXPECT_FALSE(visible("dxGroupsMemberCount"));
  EXPECT_FALSE(visible("dxGroupsUsersCanSendTo"));  // member sending is not allowed
  EXPECT_EQ(window->Settings().Records().StatsCharts.StatsChartsGroupColumns, gcsSettings);
  Frame()->GroupColumnsItemClick(gcsMembership);
  EXPECT_TRUE(visible("dxGroupsMemberCount"));
  EXPECT_FALSE(visible("dxGroupsSendReminder"));
  // The menu checks the current set.
  auto* menu = Child<QMenu>("popGroupColumns");
  // exec blocks until the menu closes, so the closing is queued first. The menu has to be really
  // opened because its check marks are read after it was shown.
  QTimer::singleShot(0, menu, [menu] { menu->close(); });
  menu->exec();
  EXPECT_TRUE(menu->findChild<QAction*>("pitMembershipColumns")->isChecked());
  EXPECT_FALSE(menu->findChild<QAction*>("pitAllColumns")->isChecked());
  // One group selected: its summary, and its slice pulled out of the pie.
  Child<QComboBox>("cmbGroupsFilter")->setCurrentIndex(1);  // top ten: every group a slice
  // Column 1 holds the group's name; column 0 carries the image. The same two columns are used by
  // the other tests that search the grid.
  const QModelIndex first = grid->model()->index(0, 1);
  grid->setCurrentIndex(first);
  // The current row and the selection are separate in Qt, so both are set. ClearAndSelect drops
  // whatever the filter change selected, leaving exactly one group.
  grid->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  Frame()->GroupSelectionChanged();
  const QString group = first.data().toString();
  auto* properties = Child<QTableWidget>("sgdGroupProperties");
  EXPECT_TRUE(properties->isEnabled());
  EXPECT_GT(properties->rowCount(), 3);
  // The group's own sending profile is named by the program's profiles.
  TSendingProfile profile;
  SendingProfiles().InitNewProfile(profile);
  profile.SetName("Club mail");
  ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(profile));
  // Makes the group the table's current record; the Edit and Post below act on that record, so a
  // failed search must stop the test here.
  ASSERT_TRUE(LocateGroupByID(DB(), GetGroupID(*DB().tblGroups, group, false, false, false), false));
  DB().tblGroups->Edit();
  // ExtraInt of a group record holds the ID of its sending profile. The ID is read after the
  // profile was saved, and the panel must turn it into the name.
  DB().tblGroups->FieldByName("ExtraInt")->SetAsInteger(profile.ID);
  DB().tblGroups->Post();
  Frame()->UpdateGroupProperties();
  // The row is found by its caption because the panel's rows are not at fixed places this test
  // could rely on.
  const QList<QTableWidgetItem*> caption = properties->findItems("Sending Profile", Qt::MatchExactly);
  ASSERT_EQ(caption.size(), 1);
  EXPECT_EQ(properties->item(caption[0]->row(), 1)->text(), "Club mail");
  QPieSlice* slice = Slice("chtGroupPie", group);
  ASSERT_NE(slice, nullptr) << group.toStdString();
  EXPECT_TRUE(slice->isExploded());
  QApplication::processEvents();
  Frame()->grab().save(ScreenshotFile("group-list.png"));
  // Two selected: the panel greys and every slice is pulled in.
  grid->selectionModel()->select(grid->model()->index(1, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Frame()->UpdateGroupProperties();
  // The slice pointer is still the one taken before the second group was selected, so this also
  // relies on a selection change leaving the pie filled as it was.
  EXPECT_FALSE(properties->isEnabled());
  EXPECT_FALSE(slice->isExploded());
  EXPECT_EQ(Frame()->GetSelectedGroups().size(), 2);
}

TEST_F(StatisticsPagesTest, MemberAnalysisAsPieAndBar) {
  ASSERT_NE(ShowView(24), nullptr);
  auto* field = Child<QComboBox>("cmbMemberDetailField");
  EXPECT_EQ(field->currentText(), "Country");
  // The field list leaves out the e-mail address, hence -1 from findText.
  EXPECT_EQ(field->findText("E-mail Address"), -1);
  auto* legend = Child<QListWidget>("lbxMemberDetail");
  // Pie Chart: up to 100 values, all 30 countries.
  EXPECT_TRUE(Child<QChartView>("chtMemberDetailPie")->isVisible());
  // Row 0 of the legend is not a value, so 30 countries give 31 rows.
  EXPECT_EQ(legend->count(), 31);
  Child<QComboBox>("cmbMemberDetailType")->setCurrentIndex(2);  // top 20
  // One leading row, 20 values and the "Other" row that gathers the remaining countries make 22,
  // so "Other" is row 21. Its data begins with the label and the member count, parted by "~": 250
  // of the 1,000 members.
  ASSERT_EQ(legend->count(), 22);
  EXPECT_TRUE(legend->item(21)->data(Qt::UserRole).toString().startsWith("Other~250~"));
  // A click on a legend item pulls its slice out.
  legend->setCurrentRow(1);
  // setCurrentRow does not emit itemClicked, so the signal is sent by hand to run the view's click
  // handling.
  emit legend->itemClicked(legend->item(1));
  const QString label = legend->item(1)->data(Qt::UserRole).toString().section('~', 0, 0);
  ASSERT_NE(Slice("chtMemberDetailPie", label), nullptr);
  EXPECT_TRUE(Slice("chtMemberDetailPie", label)->isExploded());
  QApplication::processEvents();
  Frame()->grab().save(ScreenshotFile("member-detail-pie.png"));
  // Entries 1 to 4 are pies and 7 to 10 bars, with a blank line and a heading between them; 8 is
  // the bar form of entry 2.
  Child<QComboBox>("cmbMemberDetailType")->setCurrentIndex(8);  // bar, top 20
  EXPECT_TRUE(Child<QChartView>("chtMemberDetailBar")->isVisible());
  EXPECT_FALSE(Child<QChartView>("chtMemberDetailPie")->isVisible());
  EXPECT_EQ(Frame()->GetCurrentChart(), Child<QChartView>("chtMemberDetailBar"));
  QApplication::processEvents();
  Frame()->grab().save(ScreenshotFile("member-detail-bar.png"));
  // A group's members only.
  auto* groups = Child<QComboBox>("cmbMembershipDisplayGroups");
  groups->setCurrentText(qvt::test::StatisticsGroupName(15));
  int sum = 0;
  // Starts at 1 to pass over the leading row. The "Other" row counts as well, so the sum is the
  // whole group: 5 + 3 * 15 = 50.
  for (int i = 1; i < legend->count(); ++i) sum += legend->item(i)->data(Qt::UserRole).toString().section('~', 1, 1).toInt();
  EXPECT_EQ(sum, 50);
}

TEST_F(StatisticsPagesTest, OutputOfTheGroupListAndTheMemberAnalysis) {
  MessageRecorder messages;
  ASSERT_NE(ShowView(21), nullptr);
  // The grid services get the group list with its field set and texts.
  QString grid, title;
  TStatsGridCallbacks callbacks;
  // The hook takes the place of the real saving, so no dialog opens and the arguments handed to
  // the grid service can be examined.
  SetSaveGridToFileHook([&](TXDataGrid* Grid, const QString& Title, const TStatsGridCallbacks& Callbacks) {
    grid = Grid->objectName();
    title = Title;
    callbacks = Callbacks;
  });
  Trigger("actExportStatisticsGrid");
  EXPECT_EQ(grid, "dxGroups");
  EXPECT_EQ(title, "Groups");
  ASSERT_TRUE(callbacks.ColumnWanted && callbacks.CellText);
  EXPECT_TRUE(callbacks.ColumnWanted("dxGroupsLocked", "Locked"));
  // The sending profile column is kept out of exports; its field holds a bare number.
  EXPECT_FALSE(callbacks.ColumnWanted("dxGroupsSendingProfile", "ExtraInt"));
  // The pie and the member analysis's chart as pictures.
  const QString pie = File("pie.png");
  Frame()->SaveCurrentChartTo(pie);
  EXPECT_FALSE(QImage(pie).isNull());
  ASSERT_NE(ShowView(24), nullptr);
  const QString bars = File("detail.png");
  Frame()->SaveCurrentChartTo(bars);
  EXPECT_FALSE(QImage(bars).isNull());
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

// Sales Team: reminder disabled, its own welcome message, locked, and a
// description over two lines.
void SetSalesTeamChoices(TdmML& DB) {
  TLORNEXTable& g = *DB.tblGroups;
  g.SetFiltered(false);
  ASSERT_TRUE(g.Locate("Group", QStringLiteral("Sales Team"), 0));
  g.Edit();
  // The stored numbers come back as words in the export: 2 as "None" here and 1 as "Custom" for
  // the welcome message. The subscribe acknowledgement is left untouched and must read "Default".
  g.FieldByName("SendReminder")->SetAsInteger(2);
  g.FieldByName("SendWelcomeMessage")->SetAsInteger(1);
  g.FieldByName("Locked")->SetAsBoolean(true);
  g.FieldByName("Description")->SetAsString(QStringLiteral("East\r\nand <b>West</b>"));
  g.Post();
}

// Saves the same grid as CSV and as a workbook, reads both back with independent readers and holds
// them to one set of expectations, then prints it to a PDF and searches its text.
TEST_F(StatisticsPagesTest, GroupListSavedAndPrintedThroughTheInstalledServicesReadsBack) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  SetSalesTeamChoices(DB());
  MessageRecorder messages;
  ASSERT_NE(ShowView(21), nullptr);
  const QStringList fields = GroupExportFields();
  // The rows of a saved file by the group's name, each a map of caption to text.
  const auto byGroup = [](const QList<QStringList>& Rows) {
    QMap<QString, QMap<QString, QString>> groups;
    // Row 0 holds the captions. value(c) yields an empty text for a row shorter than the captions,
    // so a short row fails a comparison instead of reading out of range.
    for (int r = 1; r < Rows.size(); ++r) {
      QMap<QString, QString> cells;
      for (int c = 0; c < Rows[0].size(); ++c) cells[Rows[0][c]] = Rows[r].value(c);
      groups[cells.value("Group")] = cells;
    }
    return groups;
  };
  const QString csv = File("groups.csv"), xlsx = File("groups.xlsx");
  // Each answer is queued for one dialog only, so it is given again before the second export.
  AnswerFileDialogWithItsFilter(csv);
  Trigger("actExportStatisticsGrid");
  AnswerFileDialogWithItsFilter(xlsx);
  Trigger("actExportStatisticsGrid");
  ASSERT_TRUE(QFile::exists(xlsx)) << QDir(QFileInfo(xlsx).path()).entryList().join("|").toStdString();
  const QList<QStringList> csvRows = qvt::test::ReadCsvWithPython(csv);
  QList<QStringList> xlsxRows;
  {
    TXlsxRowSource book(xlsx);
    EXPECT_EQ(book.SheetNames(), QStringList{"Groups"});
    book.StartTable(0);
    QStringList cells;
    int row = 0;
    while (book.NextRow(cells, row)) xlsxRows << cells;
  }
  for (const auto& [kind, rows] : {std::pair{"csv", csvRows}, std::pair{"xlsx", xlsxRows}}) {
    // One caption row plus one row for each group shown in the grid.
    ASSERT_EQ(rows.size(), 1 + Rows()) << kind;
    EXPECT_EQ(rows[0].size(), fields.size()) << kind << " " << rows[0].join("|").toStdString();
    const auto groups = byGroup(rows);
    const QMap<QString, QString> sales = groups.value("Sales Team");
    EXPECT_EQ(sales.value("Reminder"), "None") << kind;
    EXPECT_EQ(sales.value("Welcome Message"), "Custom") << kind;
    EXPECT_EQ(sales.value("Subscribe Ack"), "Default") << kind;
    EXPECT_EQ(sales.value("Locked"), "True") << kind;
    // The line break becomes ", " and the tags stay as typed, since the export writes plain text
    // and does not interpret markup.
    EXPECT_EQ(sales.value("Description"), "East, and <b>West</b>") << kind;  // plain text on one line
    // Sales Team is group 3 of the list: 5 + 3 * 3 = 14.
    EXPECT_EQ(sales.value("Members"), "14") << kind;
    EXPECT_EQ(groups.value("Group 15").value("Locked"), "False") << kind;
    EXPECT_EQ(groups.value("Group 15").value("Members"), "50") << kind;
    EXPECT_FALSE(rows[0].contains("Sending Profile")) << kind;
  }
  // Printed on a PDF printer through the grid print service.
  const QString pdf = File("groups.pdf");
  // Three functions stand in for the system's printers: the list of names, the default name, and a
  // factory that gives a printer for a known name or null. The factory's printer writes to pdf, so
  // no real printer is needed.
  SetStatisticsGridPrinters({[] { return QStringList{"PDF Test"}; }, [] { return QStringLiteral("PDF Test"); },
                             [pdf](const QString& Name) -> std::unique_ptr<QPrinter> {
                               if (Name != QLatin1String("PDF Test")) return nullptr;
                               auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
                               p->setOutputFormat(QPrinter::PdfFormat);
                               p->setOutputFileName(pdf);
                               return p;
                             }});
  QString heading;
  qvt::test::WhenShown<TdlgSimplePrint>([&heading](TdlgSimplePrint& d) {
    // The heading is read while the dialog is open and checked after the command returns; the
    // click on OK lets the printing go on.
    heading = d.edtHeading->text();
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
  });
  Trigger("actPrintStatisticsGrid");
  EXPECT_EQ(heading, "Groups");
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains("Sales Team")) << text.left(400).toStdString();
  EXPECT_TRUE(text.contains("Group 15"));
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

TEST_F(StatisticsPagesTest, DatesShowTheirTimeByIncludeTime) {
  ASSERT_NE(ShowView(21), nullptr);
  const auto lastJoin = [this] {
    auto* grid = Child<TXDataGrid>("dxGroups");
    // The time is shown only where the column is wide enough, so the width is set on each call,
    // also after the page was opened anew.
    grid->ColumnByName("dxGroupsLastJoinDate")->SetWidth(300);
    for (int r = 0; r < grid->model()->rowCount(); ++r)
      if (grid->model()->index(r, 1).data().toString() == "Group 02")
        return grid->ColumnByName("dxGroupsLastJoinDate")->DisplayText(grid->model()->index(r, 0));
    return QString("<missing>");
  };
  // Date values count days, so minus 40 is noon on the day 40 days earlier. Noon has a time part,
  // which makes the short and the long text differ.
  const QString shortDate = DateToShortText(QDateTimeToDateTime(kNoon) - 40);
  EXPECT_EQ(lastJoin(), DateTimeToText(QDateTimeToDateTime(kNoon) - 40));
  EXPECT_NE(lastJoin(), shortDate);
  window->Settings().Records().Display.IncludeTime = false;
  // The setting is not read while the page stays open; going to another mode and back makes the
  // view load it again.
  window->GoToMode(3);
  ASSERT_NE(ShowView(21), nullptr);
  EXPECT_EQ(lastJoin(), shortDate);
}

TEST_F(StatisticsPagesTest, GroupImagesAndTheCombosImages) {
  window->Settings().Records().Window.DisableAllButtonGlyphs = false;
  ASSERT_NE(ShowView(21), nullptr);
  auto* grid = Child<TXDataGrid>("dxGroups");
  // Icons cannot be compared directly, so both sides are drawn at 16 pixels and compared as
  // images. A group that is not found gives a null image.
  const auto imageOf = [grid](const QString& Group) {
    for (int r = 0; r < grid->model()->rowCount(); ++r)
      if (grid->model()->index(r, 1).data().toString() == Group)
        return grid->model()->index(r, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    return QImage();
  };
  // A group in use, one without members and one whose last join is over three years old.
  EXPECT_EQ(imageOf("Group 01"), StatisticsImage(siGroup).pixmap(16).toImage());
  // The three groups stand for three rules: members with a recent join, no members at all, and
  // members whose last join is long past.
  EXPECT_EQ(imageOf("Empty One"), StatisticsImage(siEmptyGroup).pixmap(16).toImage());
  EXPECT_EQ(imageOf("Group 39"), StatisticsImage(siOlderGroup).pixmap(16).toImage());
  EXPECT_FALSE(imageOf("Group 01").isNull());
  auto* filter = Child<QComboBox>("cmbGroupsFilter");
  for (int i = 0; i < filter->count(); ++i)
    EXPECT_FALSE(filter->itemIcon(i).isNull()) << i;
  EXPECT_EQ(filter->itemIcon(glfFindGroup).pixmap(16).toImage(), StatisticsImage(siFindGroup).pixmap(16).toImage());
  // Without button glyphs only "All Groups" and "Find Group" keep theirs.
  window->Settings().Records().Window.DisableAllButtonGlyphs = true;
  window->GoToMode(3);
  ASSERT_NE(ShowView(21), nullptr);
  // Fetched again after the view was left and reopened, as the earlier pointer need not be the
  // combo now shown.
  filter = Child<QComboBox>("cmbGroupsFilter");
  EXPECT_FALSE(filter->itemIcon(glfAll).isNull());
  EXPECT_TRUE(filter->itemIcon(glfPopular).isNull());
  EXPECT_FALSE(filter->itemIcon(glfFindGroup).isNull());
  ASSERT_NE(ShowView(24), nullptr);
  auto* type = Child<QComboBox>("cmbMemberDetailType");
  EXPECT_TRUE(type->itemIcon(5).isNull());  // the empty line
  EXPECT_FALSE(type->itemIcon(2).isNull());
  auto* groups = Child<QComboBox>("cmbMembershipDisplayGroups");
  // Entry 0 stands for the whole list and is set off in bold; the groups follow from entry 1.
  EXPECT_TRUE(groups->itemData(0, Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(groups->itemIcon(1).pixmap(16).toImage(), StatisticsImage(siGroup).pixmap(16).toImage());
  // Open lists: the type list draws images on its two headings only.
  type->showPopup();
  QApplication::processEvents();
  type->view()->grab().save(ScreenshotFile("member-detail-types.png"));
  auto* delegate = type->view()->itemDelegate();
  // The heading-only images of the open list depend on this delegate, so its type is checked in
  // addition to the saved picture.
  ASSERT_NE(dynamic_cast<TStatisticsComboDelegate*>(delegate), nullptr);
  type->hidePopup();
}

TEST_F(StatisticsPagesTest, GroupReportOfTheFocusedGroupIsAPdf) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  MessageRecorder messages;
  ASSERT_NE(ShowView(21), nullptr);
  // Refilling the list leaves a group focused, and the report command takes that one; the name is
  // kept here to be looked for in the PDF.
  Child<QComboBox>("cmbGroupsFilter")->setCurrentIndex(1);
  const QString group = Frame()->GetCurrentGroupName();
  ASSERT_FALSE(group.isEmpty());
  const QString chosen = File("group.pdf");
  AnswerFileDialog(chosen);
  Trigger("actGroupReportSave");
  // A refused or failed report would have shown a message, so the recorded ones are printed when
  // the file is missing.
  ASSERT_TRUE(QFile::exists(chosen)) << messages.texts.join("\n").toStdString();
  EXPECT_TRUE(PdfText(chosen).contains(group)) << PdfText(chosen).left(400).toStdString();
}

}  // namespace

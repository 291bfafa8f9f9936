#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "foundation/DesktopOpener.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/controls/DataGrid.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/ProgramServices.h"
#include "mainwindow/StatisticsServices.h"
#include "mainwindow/statistics/StatisticsHooks.h"
#include "mainwindow/statistics/fraStatistics.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/tests/MemberWindowFixture.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/tests/StatisticsListFixture.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/FileDialogChoice.h"
#include "testsupport/FixedClock.h"

namespace {

const QDateTime kNoon(QDate(2026, 6, 1), QTime(12, 0));

QString ScreenshotFile(const QString& Name) {
  const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots/statistics-pages");
  QDir().mkpath(folder);
  return folder + QLatin1Char('/') + Name;
}

QString PdfText(const QString& File) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {File, QStringLiteral("-")});
  if (!p.waitForFinished(30000)) return QStringLiteral("<pdftotext failed>");
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The program's window over the statistics list: 1,000 members, 40 groups
// with members, empty and deleted groups, a custom field.
class StatisticsPagesTest : public MemberGridTest {
protected:
  void SetUp() override {
    MemberGridTest::SetUp();
    clock = std::make_unique<qvt::test::ScopedFixedClock>(kNoon);
    window = std::make_unique<Tfrmmain>(nullptr, [](Tfrmmain& w) {
      InstallProgramServices(w);
      MainWindowHooks().SetUpWizard = {};  // the first start's wizard is not these tests' work
    });
    dm = CreateMailingListDataModule();
    dm->dmMLCreate();
    window->resize(1200, 800);
    window->show();
    ASSERT_TRUE(dm->DatabaseOpen());
    list = qvt::test::FillStatisticsList(DB(), QDateTimeToDateTime(kNoon));
  }
  void TearDown() override {
    SetSaveGridToFileHook({});
    SetDesktopOpenerHook({});
    MemberGridTest::TearDown();
    clock.reset();
  }
  TfraStatistics* Frame() { return StatisticsFrame(*window); }
  TfraStatistics* ShowView(int Mode) {
    window->GoToMode(Mode);
    QApplication::processEvents();
    return Frame();
  }
  template <class T>
  T* Child(const char* Name) {
    T* child = Frame() ? Frame()->findChild<T*>(QLatin1String(Name)) : nullptr;
    EXPECT_NE(child, nullptr) << Name;
    return child;
  }
  int Rows() { return Child<TXDataGrid>("dxGroups")->model()->rowCount(); }
  void Trigger(const char* Action) {
    window->ActionList().Execute(QLatin1String(Action));
    QApplication::processEvents();
  }
  void AnswerFileDialog(const QString& FileName) {
    QTimer::singleShot(0, [FileName] {
      if (auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) ChooseInFileDialog(*dlg, FileName);
    });
  }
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
  const int all = 40 + int(list.EmptyGroups.size());
  EXPECT_EQ(Rows(), all);
  auto* filter = Child<QComboBox>("cmbGroupsFilter");
  ASSERT_EQ(filter->count(), 8);
  filter->setCurrentIndex(3);  // Popular Groups: 50 members or more
  EXPECT_EQ(Rows(), 25);
  filter->setCurrentIndex(1);
  EXPECT_EQ(Rows(), 10);
  // Groups 30 to 39: 5 + 3k members each.
  EXPECT_EQ(Child<QLabel>("lblGroupsFooter")->text(), "10 Groups, 1,085 Members");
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
  EXPECT_EQ(filter->currentIndex(), 7);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Frame()->GetSelectedGroups().size(), 1);  // the first is selected
  EXPECT_EQ(Child<QChartView>("chtGroupPie")->chart()->property("titleText").toString(), "Membership of Find Group");
}

TEST_F(StatisticsPagesTest, ColumnSetsAndTheGroupPropertiesPanel) {
  ASSERT_NE(ShowView(21), nullptr);
  auto* grid = Child<TXDataGrid>("dxGroups");
  const auto visible = [grid](const char* Column) { return grid->ColumnByName(QLatin1String(Column))->Visible(); };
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
  QTimer::singleShot(0, menu, [menu] { menu->close(); });
  menu->exec();
  EXPECT_TRUE(menu->findChild<QAction*>("pitMembershipColumns")->isChecked());
  EXPECT_FALSE(menu->findChild<QAction*>("pitAllColumns")->isChecked());
  // One group selected: its summary, and its slice pulled out of the pie.
  Child<QComboBox>("cmbGroupsFilter")->setCurrentIndex(1);  // top ten: every group a slice
  const QModelIndex first = grid->model()->index(0, 1);
  grid->setCurrentIndex(first);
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
  ASSERT_TRUE(LocateGroupByID(DB(), GetGroupID(*DB().tblGroups, group, false, false, false), false));
  DB().tblGroups->Edit();
  DB().tblGroups->FieldByName("ExtraInt")->SetAsInteger(profile.ID);
  DB().tblGroups->Post();
  Frame()->UpdateGroupProperties();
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
  EXPECT_FALSE(properties->isEnabled());
  EXPECT_FALSE(slice->isExploded());
  EXPECT_EQ(Frame()->GetSelectedGroups().size(), 2);
}

TEST_F(StatisticsPagesTest, MemberAnalysisAsPieAndBar) {
  ASSERT_NE(ShowView(24), nullptr);
  auto* field = Child<QComboBox>("cmbMemberDetailField");
  EXPECT_EQ(field->currentText(), "Country");
  EXPECT_EQ(field->findText("E-mail Address"), -1);
  auto* legend = Child<QListWidget>("lbxMemberDetail");
  // Pie Chart: up to 100 values, all 30 countries.
  EXPECT_TRUE(Child<QChartView>("chtMemberDetailPie")->isVisible());
  EXPECT_EQ(legend->count(), 31);
  Child<QComboBox>("cmbMemberDetailType")->setCurrentIndex(2);  // top 20
  ASSERT_EQ(legend->count(), 22);
  EXPECT_TRUE(legend->item(21)->data(Qt::UserRole).toString().startsWith("Other~250~"));
  // A click on a legend item pulls its slice out.
  legend->setCurrentRow(1);
  emit legend->itemClicked(legend->item(1));
  const QString label = legend->item(1)->data(Qt::UserRole).toString().section('~', 0, 0);
  ASSERT_NE(Slice("chtMemberDetailPie", label), nullptr);
  EXPECT_TRUE(Slice("chtMemberDetailPie", label)->isExploded());
  QApplication::processEvents();
  Frame()->grab().save(ScreenshotFile("member-detail-pie.png"));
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
  for (int i = 1; i < legend->count(); ++i) sum += legend->item(i)->data(Qt::UserRole).toString().section('~', 1, 1).toInt();
  EXPECT_EQ(sum, 50);
}

TEST_F(StatisticsPagesTest, OutputOfTheGroupListAndTheMemberAnalysis) {
  MessageRecorder messages;
  ASSERT_NE(ShowView(21), nullptr);
  // The grid services get the group list with its field set and texts.
  QString grid, title;
  TStatsGridCallbacks callbacks;
  SetSaveGridToFileHook([&](TXDataGrid* Grid, const QString& Title, const TStatsGridCallbacks& Callbacks) {
    grid = Grid->objectName();
    title = Title;
    callbacks = Callbacks;
  });
  Trigger("actExportStatisticsGrid");
  EXPECT_EQ(grid, "dxGroups");
  EXPECT_EQ(title, "Group Information");
  ASSERT_TRUE(callbacks.ColumnWanted && callbacks.CellText);
  EXPECT_TRUE(callbacks.ColumnWanted("", "Locked"));
  EXPECT_FALSE(callbacks.ColumnWanted("dxGroupsSendingProfile", "ExtraInt"));
  EXPECT_EQ(callbacks.CellText("", "SendReminder", "2"), "None");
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

TEST_F(StatisticsPagesTest, GroupReportOfTheFocusedGroupIsAPdf) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  MessageRecorder messages;
  ASSERT_NE(ShowView(21), nullptr);
  Child<QComboBox>("cmbGroupsFilter")->setCurrentIndex(1);
  const QString group = Frame()->GetCurrentGroupName();
  ASSERT_FALSE(group.isEmpty());
  const QString chosen = File("group.pdf");
  AnswerFileDialog(chosen);
  Trigger("actGroupReportSave");
  ASSERT_TRUE(QFile::exists(chosen)) << messages.texts.join("\n").toStdString();
  EXPECT_TRUE(PdfText(chosen).contains(group)) << PdfText(chosen).left(400).toStdString();
}

}  // namespace

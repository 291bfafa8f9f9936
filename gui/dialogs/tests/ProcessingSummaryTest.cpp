/*
 * Tests how raw failure lines of the form reason|address become a grouped summary, and how the
 * window shows, copies and saves it. BuildProcessingSummary sorts the caller's list, groups it by
 * reason and moves removal dates into a separate annotation list. The first tests check that data
 * and its text form, the later ones drive the window itself. Those run on a fixture that routes
 * the always-show setting into its own fields through DialogHost.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "dialogs/CachedDoubleStringList.h"
#include "dialogs/DialogHost.h"
#include "dialogs/ProcessingSummary.h"
#include "testsupport/DialogTestSupport.h"
#include "gui/dialogs/dlgProcessingErrors.h"
#include "testsupport/TempDir.h"

namespace {

using qvt::test::WhenShown;

// The tree as "reason (count): address, address" lines.
QStringList Shape(const TProcessingSummary& S) {
  QStringList lines;
  for (const TSummaryReason& r : S.Reasons) lines << r.Text() + ": " + r.Addresses.join(", ");
  return lines;
}

TEST(ProcessingSummary, GroupsReasonsExactlyAfterSortingWithoutCase) {
  QStringList failures{"Blocked|b@example.com", "blocked|a@example.com", "Blocked|c@example.com",
                       "Invalid Address|x", "Bounced (Removed 1/2/2026)|d@example.com", "|skipped@example.com",
                       "No address here", "Bounced|e@example.com"};
  TCachedDoubleStringList annotations;
  const TProcessingSummary s = BuildProcessingSummary(failures, annotations);
  EXPECT_EQ(failures.first(), "blocked|a@example.com");  // sorted in place
  // The bar character sorts after the letters, so the line with an empty reason comes last.
  EXPECT_EQ(failures.last(), "|skipped@example.com");
  EXPECT_EQ(Shape(s), (QStringList{"blocked (1): a@example.com", "Blocked (2): b@example.com, c@example.com",
                                   "Bounced (2): d@example.com, e@example.com", "Invalid Address (1): x",
                                   "Unknown Error (1): No address here"}));
  EXPECT_EQ(annotations.Lookup("d@example.com"), " (Removed 1/2/2026)");
  EXPECT_EQ(annotations.Lookup("e@example.com"), "");
  // The label counts the input lines, not the addresses shown. The line without a reason is
  // missing from the tree, which lists 7, but is still counted among the 8.
  EXPECT_EQ(s.FailureLabel(), "8 errors were encountered:");
}

TEST(ProcessingSummary, LabelsSingularPluralAndEmpty) {
  TCachedDoubleStringList annotations;
  QStringList none, one{"R|a"}, many;
  for (int i = 0; i < 1200; ++i) many << QStringLiteral("R|a%1").arg(i);
  EXPECT_EQ(BuildProcessingSummary(none, annotations).FailureLabel(), "0 errors were encountered:");
  // A single error gets a sentence without a number, while zero uses the plural form.
  EXPECT_EQ(BuildProcessingSummary(one, annotations).FailureLabel(), "The following error was encountered:");
  const TProcessingSummary big = BuildProcessingSummary(many, annotations);
  EXPECT_EQ(big.FailureLabel(), "1,200 errors were encountered:");
  EXPECT_EQ(big.Reasons.first().Text(), "R (1,200)");
}

TEST(ProcessingSummary, TextsOfTreeAndRecord) {
  const QList<TSummaryLine> lines{{true, "Blocked (2)"}, {false, "a@x"}, {false, "b@x"}, {true, "Other (1)"},
                                  {false, "c@x"}};
  // Reasons are set in capitals with an empty line before each, and addresses keep their case.
  EXPECT_EQ(SummaryTreeText("Heading", lines), "Heading\n\nBLOCKED (2)\na@x\nb@x\n\nOTHER (1)\nc@x\n");
  // In a removal record a leading asterisk marks a heading. It is dropped and the line
  // capitalised, and unlike in the tree no empty line separates the sections.
  EXPECT_EQ(RemovalRecordText("Joe <j@x>", {"*History", "Removed", "*Groups"}),
            "Joe <j@x>\n\nHISTORY\nRemoved\nGROUPS\n");
}

class SummaryWindowTest : public ::testing::Test {
protected:
  SummaryWindowTest() {
    // Both callbacks capture this fixture, while the host object they are stored in lives on after
    // it. The destructor therefore resets the host, so that no later dialog calls into a destroyed
    // test.
    DialogHost().AlwaysShowProcessingFailures = [this] { return setting; };
    DialogHost().SetAlwaysShowProcessingFailures = [this](bool v) {
      setting = v;
      ++writes;
    };
  }
  ~SummaryWindowTest() override { DialogHost() = {}; }
  template <class T>
  static T* Child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  bool setting = true;
  // Counts calls of the setter, so a test can tell an unchanged value from one that was written
  // again.
  int writes = 0;
  // Four lines under three reasons. The markup and angle brackets would vanish or be formatted if
  // some control treated its text as HTML.
  QStringList failures{"Blocked by rule|Joe <joe@example.com>", "Blocked by rule|ann@example.com",
                       "Unsubscribed Address (Removed 3/4/2026)|pat@example.com",
                       "Invalid <b>markup</b>|<i>x</i>@example.com"};
};

TEST_F(SummaryWindowTest, ShowsTheTreeAsPlainTextWithAnnotationsAndCopiesAndSavesIt) {
  TdlgProcessingErrors dlg;
  dlg.ShowFailures("Quorvant was unable to add <all> entries", failures, false, true);
  dlg.resize(560, 380);
  dlg.show();
  // The window has to be on screen before its visibility, row positions and pixels mean anything.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  auto* tree = Child<QTreeWidget>(dlg, "trvFailures");
  auto* heading = Child<QLabel>(dlg, "lblHeading");
  EXPECT_EQ(heading->textFormat(), Qt::PlainText);
  EXPECT_EQ(Child<QLabel>(dlg, "lblFailures")->text(), "4 errors were encountered:");
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "Blocked by rule (2)");
  EXPECT_TRUE(tree->topLevelItem(0)->font(0).bold());
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
  // Sorting without case puts ann before Joe, so Joe is the second child although his line came
  // first.
  EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), "Joe <joe@example.com>");
  EXPECT_EQ(tree->topLevelItem(1)->text(0), "Invalid <b>markup</b> (1)");
  EXPECT_EQ(tree->topLevelItem(2)->text(0), "Unsubscribed Address (1)");
  EXPECT_EQ(dlg.RemovalDateLookup.Lookup("pat@example.com"), " (Removed 3/4/2026)");
  EXPECT_TRUE(tree->selectedItems().isEmpty());
  EXPECT_FALSE(Child<QPushButton>(dlg, "btnOK")->isVisible());
  EXPECT_TRUE(Child<QPushButton>(dlg, "btnClose")->isVisible());
  EXPECT_TRUE(Child<QCheckBox>(dlg, "chkAlwaysShow")->isChecked());

  // The annotation is drawn at the right of its address's row.
  const QImage shot = tree->viewport()->grab().toImage();
  const QRect row = tree->visualItemRect(tree->topLevelItem(2)->child(0));
  int inkRight = 0;
  // The background colour is sampled from the same row, close to the right edge, so the test does
  // not depend on a theme's colours.
  const QRgb background = shot.pixel(shot.width() - 2, row.center().y());
  // Only the right half is scanned, to keep the address text on the left from counting as the
  // annotation. The rightmost differing pixel must then lie within 40 pixels of the edge.
  for (int x = shot.width() / 2; x < shot.width(); ++x)
    for (int y = row.top(); y <= row.bottom(); ++y)
      if (shot.pixel(x, y) != background) inkRight = std::max(inkRight, x);
  EXPECT_GT(inkRight, shot.width() - 40) << "no annotation at the right of the row";
  qvt::test::SaveScreenshot(dlg, "dlgProcessingErrors.png");

  const QString whole =
      "Quorvant was unable to add <all> entries\n\nBLOCKED BY RULE (2)\nann@example.com\nJoe <joe@example.com>\n"
      "\nINVALID <B>MARKUP</B> (1)\n<i>x</i>@example.com\n\nUNSUBSCRIBED ADDRESS (1)\npat@example.com\n";
  // With nothing selected, the copy covers the heading and the whole tree.
  EXPECT_EQ(dlg.CopyText(), whole);
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), whole);
  // Two selected nodes: only they are copied.
  tree->topLevelItem(1)->setSelected(true);
  // Selected second but copied first: the text follows the order of the tree, not of the clicks. A
  // selected reason does not bring its addresses along.
  tree->topLevelItem(0)->child(0)->setSelected(true);
  QTest::mouseClick(Child<QPushButton>(dlg, "btnCopy"), Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "ann@example.com\n\nINVALID <B>MARKUP</B> (1)\n");
  QTest::keyClick(tree, Qt::Key_A, Qt::ControlModifier);
  // Three reasons and four addresses make 7 rows.
  EXPECT_EQ(tree->selectedItems().size(), 7);

  qvt::test::TempDir dir;
  const QString file = QString::fromStdString(dir.file("errors.txt"));
  ASSERT_TRUE(dlg.SaveToFile(file));
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The file is read without text conversion, so this compares exact bytes: UTF-8 with plain line
  // feeds and no byte order mark.
  EXPECT_EQ(saved.readAll(), whole.toUtf8());
}

TEST_F(SummaryWindowTest, ASummaryThatCannotBeSavedIsReportedNotSaved) {
  // Collects the message texts, so the error report can be checked here.
  qvt::test::MessageAnswers messages;
  TdlgProcessingErrors dlg;
  dlg.ShowFailures("H", failures, false, false);
  qvt::test::TempDir dir;
  // The parent folders do not exist, so the file cannot be created.
  const QString file = QString::fromStdString(dir.file("no/such/folder/errors.txt"));
  EXPECT_FALSE(dlg.SaveToFile(file));
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts[0].contains("could not be saved")) << messages.texts[0].toStdString();
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(SummaryWindowTest, ButtonsAndResults) {
  // Esc follows the mode of the window. When nothing is asked it just closes, which counts as
  // true; when there is a question it means Cancel and gives false.
  struct Case {
    const char* Name;
    bool Ask;
    const char* Button;  // nullptr: Esc
    bool Expected;
  } cases[] = {
      {"close", false, "btnClose", true},  {"esc without question", false, nullptr, true},
      {"ok", true, "btnOK", true},         {"cancel", true, "btnCancel", false},
      {"esc with question", true, nullptr, false},
  };
  for (const Case& c : cases) {
    WhenShown<TdlgProcessingErrors>([&c](TdlgProcessingErrors& dlg) {
      EXPECT_EQ(dlg.findChild<QPushButton*>("btnOK")->isVisible(), c.Ask) << c.Name;
      EXPECT_EQ(dlg.findChild<QPushButton*>("btnCancel")->isVisible(), c.Ask) << c.Name;
      EXPECT_EQ(dlg.findChild<QPushButton*>("btnClose")->isVisible(), !c.Ask) << c.Name;
      if (c.Button) QTest::mouseClick(dlg.findChild<QPushButton*>(c.Button), Qt::LeftButton);
      else QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    // Building the summary sorts the list it is given, so each pass works on a fresh copy.
    QStringList list = failures;
    EXPECT_EQ(ShowProcessingSummary("H", list, c.Ask, false), c.Expected) << c.Name;
  }
  // No pass touched the always-show box, so closing the window must not write the setting.
  EXPECT_EQ(writes, 0);
}

TEST_F(SummaryWindowTest, AlwaysShowBoxIsWrittenToTheSetting) {
  WhenShown<TdlgProcessingErrors>([](TdlgProcessingErrors& dlg) {
    auto* box = dlg.findChild<QCheckBox*>("chkAlwaysShow");
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isChecked());
    box->setFocus();
    // Space toggles the focused box from checked to unchecked, as a user would, and the setter
    // must then run exactly once.
    QTest::keyClick(box, Qt::Key_Space);
    QTest::mouseClick(dlg.findChild<QPushButton*>("btnClose"), Qt::LeftButton);
  });
  QStringList list = failures;
  EXPECT_TRUE(ShowProcessingSummary("H", list, false, true));
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(setting);
}

TEST_F(SummaryWindowTest, RemovalRecordListsTheLinesAsPlainText) {
  WhenShown<TdlgProcessingErrors>([](TdlgProcessingErrors& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Removal record");
    EXPECT_EQ(dlg.findChild<QLabel*>("lblFailures")->text(), "Details:");
    EXPECT_FALSE(dlg.findChild<QCheckBox*>("chkAlwaysShow")->isVisible());
    EXPECT_FALSE(dlg.findChild<QTreeWidget*>("trvFailures")->isVisible());
    auto* list = dlg.findChild<QListWidget*>("lbxRemovalRecord");
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "History");
    EXPECT_TRUE(list->item(0)->font().bold());
    // The five leading spaces indent the line in the list only; WholeText below returns it without
    // them.
    EXPECT_EQ(list->item(1)->text(), "     Removed by <b>admin</b>");
    EXPECT_EQ(dlg.WholeText(), "Joe <joe@example.com>\n\nHISTORY\nRemoved by <b>admin</b>\nGROUPS\n");
    QTest::keyClick(&dlg, Qt::Key_Escape);
  });
  // The record arrives as one string with CR LF between its lines, and neither character may show
  // up in the list.
  ShowRemovalRecord("Joe <joe@example.com>", "*History\r\nRemoved by <b>admin</b>\r\n*Groups");
}

}  // namespace

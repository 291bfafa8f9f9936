/*
 * Drives the report settings dialogs as a user would and checks what they write back to the
 * TReportSettings they were given. A dialog fills its controls from the settings when built and
 * stores them on OK, while Escape leaves them as they were. The counts carry a second meaning: 0
 * stands for a section or history that is switched off, so unticking an item and emptying its
 * number box both store 0. Most tests build the dialog directly; those that go through an Edit
 * function queue their steps on a timer first, as that call blocks.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "foundation/ProgramSettings.h"
#include "gui/importexport/ReportSettingsDialogs.h"
#include "gui/importexport/dlgGroupReportProperties.h"
#include "gui/importexport/dlgMemberReportProperties.h"
#include "gui/importexport/dlgPDFProperties.h"
#include "gui/importexport/dlgSendingReportProperties.h"

namespace {

void SaveShot(QWidget& Widget, const QString& Name) {
  const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots/reports");
  QDir().mkpath(folder);
  EXPECT_TRUE(Widget.grab().toImage().save(folder + u'/' + Name, "PNG"));
}

// Clicks the real button, so the dialog's own accept handling runs and stores the settings.
void ClickOK(QDialogButtonBox* Buttons) { QTest::mouseClick(Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton); }

// Empties the text as a user would, a state that setValue cannot produce. The inner edit is looked
// up as a child because QAbstractSpinBox keeps lineEdit() protected.
void Clear(QSpinBox* Box) {
  Box->findChild<QLineEdit*>()->clear();
}

// A changed check state makes the list emit itemChanged, so a dialog can react as it would to a
// click.
void Tick(QListWidget* List, int Item, bool On) { List->item(Item)->setCheckState(On ? Qt::Checked : Qt::Unchecked); }

TEST(ReportSettingsDialogs, SendingReportSettingsStoreCountsResolutionAndFormat) {
  TReportSettings s;
  // Set before the dialog is built, because it reads them then: 0 must open section 1 unticked, 35
  // must appear in section 2.
  s.Sending_RespondentsCount = 0;
  s.Sending_UnsubscribersCount = 35;
  TdlgSendingReportProperties dlg(nullptr, s, {});
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Sending Report Settings");
  // Means something only after show(), since children of a hidden dialog are not visible either.
  // The button stays hidden because an empty function was passed.
  EXPECT_FALSE(dlg.btnAdvanced->isVisible());
  EXPECT_TRUE(dlg.chkSection[0]->isChecked());
  EXPECT_FALSE(dlg.chkSection[1]->isChecked());
  EXPECT_FALSE(dlg.edtSection[1]->isEnabled());
  EXPECT_FALSE(dlg.lblSection[1]->isEnabled());
  // A stored 0 is not shown as 0: the disabled box offers 200, ready for when the section is
  // ticked.
  EXPECT_EQ(dlg.edtSection[1]->value(), 200);
  EXPECT_EQ(dlg.edtSection[2]->value(), 35);
  SaveShot(dlg, "dlgSendingReportProperties.png");
  // Ticked: the box and label come alive.
  dlg.chkSection[1]->setChecked(true);
  EXPECT_TRUE(dlg.edtSection[1]->isEnabled());
  EXPECT_TRUE(dlg.lblSection[1]->isEnabled());
  dlg.edtSection[1]->setValue(7);
  // Two ways to reach 0: section 0 stays ticked with an empty box, section 3 is unticked with its
  // number left in place.
  Clear(dlg.edtSection[0]);
  dlg.chkSection[3]->setChecked(false);
  // Found by object name, so renaming these controls in the dialog breaks the test.
  dlg.findChild<QSpinBox*>("edtResolution")->setValue(150);
  dlg.findChild<QComboBox*>("cmbPageFormat")->setCurrentText("A4");
  ClickOK(dlg.btnButtons);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(s.Sending_RecipientsCount, 0);  // a cleared box
  EXPECT_EQ(s.Sending_RespondentsCount, 7);
  EXPECT_EQ(s.Sending_UnsubscribersCount, 35);
  EXPECT_EQ(s.Sending_UndeliverablesCount, 0);
  EXPECT_EQ(s.Resolution_DPI, 150);
  EXPECT_TRUE(s.ReportFormatIsA4);
}

TEST(ReportSettingsDialogs, EscapeStoresNothingAndAdvancedRunsTheCaller) {
  TReportSettings s;
  int advanced = 0;
  // Runs inside the dialog's own event loop. Advanced must call the caller's function and leave
  // the dialog open, as the steps after it still use it.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<TdlgSendingReportProperties*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    QTest::mouseClick(dlg->btnAdvanced, Qt::LeftButton);
    // With OK this would store 0 for the recipients. After Escape the count must still be 200.
    dlg->chkSection[0]->setChecked(false);
    QTest::keyClick(dlg, Qt::Key_Escape);
  });
  EXPECT_FALSE(EditSendingReportSettings(nullptr, s, [&] { ++advanced; }));
  EXPECT_EQ(advanced, 1);
  EXPECT_EQ(s.Sending_RecipientsCount, 200);
}

TEST(ReportSettingsDialogs, GroupReportItemsByListOrGroup) {
  // contains() compares whole strings, so each entry has to match the item's text exactly,
  // including the blank at the end of "Sending Detail ".
  const QStringList listOnly = {"Group List", "Sending Detail ", "Sending Graph"};
  for (const bool listReport : {true, false}) {
    SCOPED_TRACE(listReport ? "list" : "group");
    // Fresh settings for each pass, so nothing carries over from the list report to the group
    // report.
    TReportSettings s;
    TdlgGroupReportProperties dlg(nullptr, s, listReport, [] {});
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), listReport ? "Mailing List Report Properties" : "Group Report Properties");
    EXPECT_EQ(dlg.lblInclude->text(), listReport ? "Include in Mailing List Report:" : "Include in Group Report:");
    ASSERT_EQ(dlg.lstInclude->count(), 7);
    for (int i = 0; i < 7; ++i) {
      const QListWidgetItem* item = dlg.lstInclude->item(i);
      const bool enabled = item->flags() & Qt::ItemIsEnabled;
      if (listOnly.contains(item->text())) EXPECT_EQ(enabled, listReport) << item->text().toStdString();
      else if (item->text() == "Group History") EXPECT_EQ(enabled, !listReport);
      else EXPECT_TRUE(enabled) << item->text().toStdString();
    }
    EXPECT_EQ(dlg.edtMaxHistory->isEnabled(), !listReport);
    // What follows works with the history, which is disabled in a list report.
    if (listReport) continue;
    SaveShot(dlg, "dlgGroupReportProperties.png");
    // Row 6 governs the history count: its box and label follow the tick in both directions.
    Tick(dlg.lstInclude, 6, false);
    EXPECT_FALSE(dlg.edtMaxHistory->isEnabled());
    EXPECT_FALSE(dlg.lblMaxHistory->isEnabled());
    Tick(dlg.lstInclude, 6, true);
    EXPECT_TRUE(dlg.edtMaxHistory->isEnabled());
    dlg.edtMaxHistory->setValue(55);
    // Rows 1 and 2 map to the membership graph and the activity detail. The neighbouring flags are
    // checked as well, to catch a tick stored under the wrong setting.
    Tick(dlg.lstInclude, 1, false);
    Tick(dlg.lstInclude, 2, false);
    ClickOK(dlg.btnButtons);
    EXPECT_FALSE(s.Groups_MembershipGraph);
    EXPECT_FALSE(s.Groups_ActivityDetail);
    EXPECT_TRUE(s.Groups_ActivityGraph);
    EXPECT_TRUE(s.Groups_GroupList);
    EXPECT_EQ(s.Groups_HistoryCount, 55);
  }
}

TEST(ReportSettingsDialogs, GroupAndMemberHistoryClearedOrUntickedStoresZero) {
  // Shared by the three blocks below, so what one dialog stores is what the next one opens with.
  TReportSettings s;
  {
    TdlgGroupReportProperties dlg(nullptr, s, false, {});
    Clear(dlg.edtMaxHistory);
    ClickOK(dlg.btnButtons);
    EXPECT_EQ(s.Groups_HistoryCount, 0);
  }
  {
    TdlgMemberReportProperties dlg(nullptr, s, {});
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Member Report Settings");
    const QStringList items = {"Membership Info", "Custom Fields", "Photo", "Map", "Activity Graph", "History"};
    ASSERT_EQ(dlg.lstInclude->count(), items.size());
    for (int i = 0; i < items.size(); ++i) EXPECT_EQ(dlg.lstInclude->item(i)->text(), items[i]);
    SaveShot(dlg, "dlgMemberReportProperties.png");
    // Row 5 is the history. Unticking it has to store 0 whatever number the disabled box still
    // holds.
    Tick(dlg.lstInclude, 5, false);
    EXPECT_FALSE(dlg.edtMaxHistory->isEnabled());
    Tick(dlg.lstInclude, 2, false);
    Tick(dlg.lstInclude, 3, false);
    ClickOK(dlg.btnButtons);
    EXPECT_EQ(s.Member_HistoryCount, 0);
    EXPECT_FALSE(s.Member_Photo);
    EXPECT_FALSE(s.Member_Map);
    EXPECT_TRUE(s.Member_Information && s.Member_CustomFields && s.Member_Graph);
  }
  {
    // Set here although the block above ends with 0, so this one does not depend on it. The 0
    // opens the history unticked; ticking it and entering 12 brings it back.
    s.Member_HistoryCount = 0;
    TdlgMemberReportProperties dlg(nullptr, s, {});
    EXPECT_EQ(dlg.lstInclude->item(5)->checkState(), Qt::Unchecked);
    Tick(dlg.lstInclude, 5, true);
    dlg.edtMaxHistory->setValue(12);
    ClickOK(dlg.btnButtons);
    EXPECT_EQ(s.Member_HistoryCount, 12);
  }
}

TEST(ReportSettingsDialogs, PdfPropertiesKeepTheAuthorAsTheReportAuthor) {
  TReportSettings s;
  QString title = "Title", author = "Ann", subject;
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<TdlgPDFProperties*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->edtAuthor->text(), "Ann");
    // The blanks around the name are trimmed, and "Bob" goes both to the caller's variable and to
    // the report settings, where it serves as the report author.
    dlg->edtAuthor->setText(" Bob ");
    dlg->edtSubject->setText("Sub");
    ClickOK(dlg->btnButtons);
  });
  EXPECT_TRUE(EditPDFProperties(nullptr, s, title, author, subject));
  EXPECT_EQ(author, "Bob");
  EXPECT_EQ(subject, "Sub");
  EXPECT_EQ(s.ReportAuthor, "Bob");
}

}  // namespace

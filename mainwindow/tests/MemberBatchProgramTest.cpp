/*
 * Starts the real program on a fresh home and drives its main window from a callback: batch
 * commands on three selected members, and two ways of reaching the home page settings. The
 * callbacks act on the window and copy what they see into locals declared outside, and most
 * expectations on those locals run after the program has ended with result 0. Dialog handlers are
 * registered before the command that opens the dialog, since the lines after the command already
 * read its outcome.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "dialogs/options/OptionsPages.h"
#include "testsupport/DialogTestSupport.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "gui/dialogs/dlgGraphSettings.h"
#include "gui/dialogs/dlgRemovalConfirmation.h"
#include "gui/dialogs/options/dlgOptions.h"
#include "gui/memberdb/dlgReplace.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/dlgGroupsOfUser.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/MemberSelection.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The program as a user starts it on a fresh home: the member commands on
// three selected members go through the batch engine to the database.
class MemberBatchProgramTest : public MainWindowTest {
protected:
  TdmML& DB() { return *dmML()->MemberDatabase(); }
  // Moves the main table to the member and reads the field from that current record, so it also
  // changes which member is current. A member that isn't found gives an invalid QVariant.
  QVariant Field(const QString& Email, const char* Name) {
    if (!LocateMemberByEmail(DB(), TSmtpAddress{QString(), Email}, 0, true)) return QVariant();
    return DB().tblMain->FieldByName(Name)->AsVariant();
  }
  // The qualified name is needed: a plain SelectMembers here would find this method first and call
  // itself without end.
  void SelectMembers(Tfrmmain& Window, const QStringList& Emails) { qvt::test::SelectMembers(Window, Emails); }
};

// The order counts: results are gathered by looping over this list and joined is compared with it
// as a whole.
const QStringList kThree = {"ann@example.com", "bob@example.com", "cid@example.com"};

TEST_F(MemberBatchProgramTest, CommandsOnThreeSelectedMembersReachAllThree) {
  // These locals live outside the callback so that they outlast the window and the database and
  // can be checked after the run.
  QStringList uninstalled;
  QMap<QString, QList<QVariant>> seen;  // command to the three members' values after it
  QStringList stillThere, joined;
  QString clipboard;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    for (const TServiceHookState& h : ProgramServiceHooks())
      if ((h.Name == "SetMemberBatchOperationHook" || h.Name == "SetConfirmMemberRemovalHook" ||
           h.Name == "SetFieldUpdateDialogHook") &&
          !h.Installed)
        uninstalled << h.Name;
    TdmML& db = DB();
    // An ASSERT inside the callback leaves only the callback; the expectations below the run are
    // still evaluated.
    ASSERT_TRUE(db.DatabaseOpen);
    const int group = CreateGroup(db, false, "Friends", {});
    ASSERT_GT(group, 0);
    for (const QString& e : kThree) {
      AppendRecord(*db.tblMain, [&](TLORNEXTable& m) {
        SetCurrentMemberEmail(db, e, false);
        // Starting at 3 makes the reset visible, since the later check expects 0.
        m.FieldByName("BounceCount")->SetAsInteger(3);
      });
      // Takes the ID from the current record, so it has to follow the append directly, before
      // anything moves the table.
      AddUserToGroup(db, true, GetCurrentMemberID(db), group, 0, QString(), false, false, false, QString(), true,
                     true);
    }
    qvt::test::MessageAnswers answers;
    // Selects the three afresh, runs the command, then appends one value per member under the
    // command's name, giving a list in the order of kThree.
    const auto run = [&](const char* Action, const char* Field) {
      SelectMembers(Window, kThree);
      Window.ActionList().Execute(QLatin1String(Action));
      // The parameter Field hides the method of that name, hence the explicit this.
      for (const QString& e : kThree) seen[Action] << this->Field(e, Field);
    };
    run("actResetBounces", "BounceCount");
    answers.answers = {TMessageAnswer::Yes};
    run("actVacationModeOn", "Vacation");
    run("actMemberCannotSend", "SendRights");

    // Membership: a second group ticked for the three.
    const int second = CreateGroup(db, false, "Readers", {});
    qvt::test::WhenShown<TdlgGroupsOfUser>([&](TdlgGroupsOfUser& d) {
      // Ticks Readers and leaves the other nodes as the dialog set them.
      for (TXjvTreeNode* n : d.trvGroupMembership->AllNodes())
        if (n->Text() == "Readers") d.trvGroupMembership->SetCheckState(n, gcsTicked);
      QTest::mouseClick(d.btnOK, Qt::LeftButton);
    });
    SelectMembers(Window, kThree);
    Window.ActionList().Execute("actGroupMembership");
    // Membership is read from the link records rather than from the dialog, so joined shows what
    // reached the database.
    for (const QString& e : kThree)
      if (LocateMemberByEmail(db, TSmtpAddress{QString(), e}, 0, true) &&
          LocateMemberGroupLink(db, GetCurrentMemberID(db), second))
        joined << e;

    // Update Field: the three members' city set.
    qvt::test::WhenShown<TdlgReplace>([](TdlgReplace& d) {
      // The action and the selection are chosen by position, so reordering the items of either box
      // would change what this test does.
      d.findChild<QComboBox*>("cmbAction")->setCurrentIndex(1);
      d.findChild<QComboBox*>("cmbSelection")->setCurrentIndex(0);
      d.findChild<QComboBox*>("cmbSetFieldField")->setCurrentText("City");
      d.findChild<QComboBox*>("edtSetFieldValueString")->setCurrentText("Lyon");
      QTest::mouseClick(d.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    SelectMembers(Window, kThree);
    Window.ActionList().Execute("actUpdateField");
    for (const QString& e : kThree) seen["actUpdateField"] << this->Field(e, "City");

    // Copy: the three addresses on the clipboard, a line each, no NUL character.
    SelectMembers(Window, kThree);
    // The copy command depends on focus: with the focus in a filter box it leaves the clipboard
    // alone.
    Window.MemberGridView()->setFocus();
    Window.ActionList().Execute("actCopyAddresses");
    // Read here because the clipboard belongs to the running application.
    clipboard = QApplication::clipboard()->text();

    // Remove: the confirmation's Yes removes the three by the admin's reason.
    qvt::test::WhenShown<TdlgRemovalConfirmation>([](TdlgRemovalConfirmation& d) { d.accept(); });
    SelectMembers(Window, kThree);
    Window.ActionList().Execute("actRemoveMember");
    // Collects the members that survived, so an empty list means success and a failure names them.
    for (const QString& e : kThree)
      if (LocateMemberByEmail(db, TSmtpAddress{QString(), e}, 0, true)) stillThere << e;
    // Checked inside the callback because answers is local to it. The joined texts show which
    // command reported the error.
    EXPECT_TRUE(answers.texts.filter("Error Encountered").isEmpty()) << answers.texts.join("\n").toStdString();
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(uninstalled.isEmpty()) << uninstalled.join(", ").toStdString();
  // The list constructor takes a count and a value: three entries of 0, not the two entries 3 and
  // 0.
  EXPECT_EQ(seen["actResetBounces"], QList<QVariant>(3, 0));
  EXPECT_EQ(seen["actVacationModeOn"], QList<QVariant>(3, true));
  EXPECT_EQ(seen["actMemberCannotSend"], QList<QVariant>(3, false));
  EXPECT_EQ(joined, kThree);
  EXPECT_EQ(seen["actUpdateField"], QList<QVariant>(3, "Lyon"));
  EXPECT_FALSE(clipboard.contains(QChar(0)));
  // Empty parts are skipped so that a closing line break doesn't count: three addresses each
  // followed by a break still give 3.
  EXPECT_EQ(clipboard.split("\r\n", Qt::SkipEmptyParts).size(), 3) << clipboard.toStdString();
  for (const QString& e : kThree) EXPECT_TRUE(clipboard.contains(e)) << e.toStdString();
  EXPECT_TRUE(stillThere.isEmpty()) << stillThere.join(", ").toStdString();
}

}  // namespace

namespace {

TEST_F(MemberBatchProgramTest, HomePageSettingsOKReachesTheSettingsFile) {
  bool found = false;
  QString stored;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    QMenu* menu = Window.Ribbon().Menu("popMainGraph");
    ASSERT_TRUE(menu);
    // Preparing comes before the search, so the texts and the enabled state read below are those
    // of the prepared menu.
    Window.PreparePopupMenu("popMainGraph");
    for (QAction* a : menu->actions())
      if (a->text() == "Home Page Settings...") {
        // Stays false both when no action has this text and when the action is disabled.
        found = a->isEnabled();
        qvt::test::WhenShown<TdlgGraphSettings>([](TdlgGraphSettings& d) {
          d.findChild<QSpinBox*>("spnWeekCount")->setValue(104);
          // The fourth entry is expected to be stored as 30 days, while the week count is stored
          // as typed, giving "104|30".
          d.findChild<QComboBox*>("cmbRecentActivity")->setCurrentIndex(3);
          d.accept();
        });
        a->trigger();
      }
    // The settings are written out first, because the next lines read them back from the file and
    // not from memory.
    Window.SaveEntries();
    TIniFile ini(GetSettingsIniFilename());
    // A key that isn't in the file reads as empty text, so the comparison fails instead of
    // matching a default.
    stored = ini.ReadString("Charts", "MainChartWeekCount", "") + "|" +
             ini.ReadString("Charts", "MainChartRecentActivityDays", "");
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(found);
  EXPECT_EQ(stored, "104|30");
}

}  // namespace

namespace {

TEST_F(MemberBatchProgramTest, TheOptionsWindowsOtherPageOpensHomePageSettings) {
  bool enabled = false, shown = false;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    int index = -1;
    TOptionsPage page;
    // The out parameter receives the page for each index and the loop ends at the first index that
    // has none. The page's position is looked up this way, so the test doesn't depend on the page
    // order.
    for (int i = 0; OptionsPageOfIndex(i, page); ++i)
      if (page == TOptionsPage::OtherOptions) index = i;
    ASSERT_GE(index, 0);
    qvt::test::WhenShown<TdlgOptions>([&](TdlgOptions& d) {
      auto* button = d.findChild<QPushButton*>("btnHomePageOptions");
      // A button that can't be found counts as disabled, which also keeps the click below from
      // using a null pointer.
      enabled = button && button->isEnabled();
      // Registered inside the outer handler and before the click, so it is waiting when the button
      // opens the second dialog.
      qvt::test::WhenShown<TdlgGraphSettings>([&](TdlgGraphSettings& g) {
        shown = true;
        g.reject();
      });
      if (enabled) button->click();
      // Closes the options window after the inner dialog has gone, so that DisplayOptions can
      // return.
      d.reject();
    });
    Window.DisplayOptions(false, index, true);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(shown);
}

}  // namespace

/*
 * Drives the member dialogs of the running program in one long session, where later steps build on
 * the members that earlier steps added. Each step registers a handler for the dialog, triggers the
 * main window's action and then copies the table or the widget state into locals. Where one dialog
 * opens another, the inner handler is registered inside the outer one before the click that needs
 * it. The expectations on the copies follow after the program has ended.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "testsupport/DialogTestSupport.h"
#include "gui/dialogs/addresses/dlgAddressUpdate.h"
#include "gui/dialogs/addresses/dlgFindRecord.h"
#include "gui/dialogs/addresses/dlgMembersSelect.h"
#include "gui/dialogs/addresses/dlgProcessAddresses.h"
#include "gui/dialogs/dlgAskEmailList.h"
#include "gui/controls/DataGrid.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/dlgMemberEdit.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/FileDialogChoice.h"

namespace qvt::test {
namespace {

// The member dialogs in the running program over a fresh home.
class MemberDialogsProgramTest : public MainWindowTest {
protected:
  static TdmML& Database() {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    EXPECT_NE(db, nullptr);
    return *db;
  }
  // Reads the addresses straight from the main table. It switches the table's filter off and
  // leaves it off, and it leaves the table at its end. Sorting makes the result independent of
  // record order.
  static QStringList Emails() {
    QStringList emails;
    TLORNEXTable& m = *Database().tblMain;
    m.SetFiltered(false);
    for (m.First(); !m.Eof(); m.Next()) emails << m.FieldByName("Email")->AsString();
    emails.sort();
    return emails;
  }
  // Goes through the QAction as a menu or ribbon click does and expects it to be enabled. The
  // ASSERT ends only this helper, not the calling test.
  static void Run(Tfrmmain& Window, const char* Action) {
    QAction* action = Window.findChild<QAction*>(Action);
    ASSERT_NE(action, nullptr) << Action;
    EXPECT_TRUE(action->isEnabled()) << Action;
    action->trigger();
  }
};

TEST_F(MemberDialogsProgramTest, TheCommandsOpenTheirWindowsAndChangeTheTable) {
  QStringList added, afterPaste, afterUpdate, loaded, picked;
  QString edited;
  int selectionMode = -1, selectionRows = -1;
  QStringList shortcuts;
  int findResult = -1;
  const QString file = Path("addresses.txt");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two lines of 16 bytes each, 15 characters and a line feed, make 32.
    ASSERT_EQ(f.write("eve@example.com\nfay@example.com\n"), 32);
  }
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    MessageAnswers answers;
    // Taken before the first addition, so that members already in the fresh database can be
    // subtracted below.
    const QStringList before = Emails();
    // Ctrl+M: the addresses typed are added.
    WhenShown<TdlgProcessAddresses>([](TdlgProcessAddresses& dlg) {
      dlg.Frame().AppendAddresses({"ann@example.com", "Bob Stone <bob@example.com>"});
      dlg.Frame().SetAction(0);
      QTest::mouseClick(dlg.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    shortcuts << Window.findChild<QAction*>("actAddAddresses")->shortcut().toString();
    Run(Window, "actAddAddresses");
    added = Emails();
    // Removes one occurrence per earlier member, leaving just the new addresses, with the display
    // name of Bob Stone stripped.
    for (const QString& e : before) added.removeOne(e);

    // Show as Selection: the grid shows the members of the addresses.
    WhenShown<TdlgProcessAddresses>([](TdlgProcessAddresses& dlg) {
      // One entry belongs to a member and the other to nobody, so the grid is expected to show a
      // single row.
      dlg.Frame().AppendAddresses({"Bob Stone <bob@example.com>", "nobody"});
      dlg.Frame().SetAction(3);
      QTest::mouseClick(dlg.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    Run(Window, "actAddAddresses");
    selectionMode = Window.GetCurrentMode();
    if (TXDataGrid* grid = Window.MemberGridView()) selectionRows = grid->model()->rowCount();
    // Leaves the selection view again before the next commands run.
    Window.SelectMode(3, QString(), true);

    // Paste Addresses: the clipboard's list.
    QApplication::clipboard()->setText("cid@example.com\ndan@example.com");
    // Refreshes the action states after the clipboard is filled, because Run expects the paste
    // action to be enabled.
    Window.ActionListUpdate();
    WhenShown<TdlgProcessAddresses>([](TdlgProcessAddresses& dlg) {
      EXPECT_EQ(dlg.Frame().Action(), 3);  // the action chosen last
      // The dialog comes up with the remembered choice 3, so adding has to be chosen again or the
      // pasted addresses would not be added.
      dlg.Frame().SetAction(0);
      QTest::mouseClick(dlg.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    Run(Window, "actPasteAddresses");
    afterPaste = Emails();

    // Add from File: the file's lines in the window.
    WhenShown<QFileDialog>([&](QFileDialog& dlg) {
      WhenShown<TdlgProcessAddresses>([&](TdlgProcessAddresses& p) {
        // The lines are copied and the dialog is rejected, so the file's addresses are checked as
        // loaded without being added.
        loaded = p.Frame().Lines();
        p.reject();
      });
      ChooseInFileDialog(dlg, file);
    });
    Run(Window, "actAddFromFile");

    // Update Address: the member's address changes in the table.
    WhenShown<TdlgAddressUpdate>([](TdlgAddressUpdate& dlg) {
      dlg.findChild<QLineEdit*>("edtOldAddress")->setText("bob@example.com");
      dlg.findChild<QLineEdit*>("edtNewAddress")->setText("bob@new.org");
      QTest::mouseClick(dlg.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    Run(Window, "actUpdateEmailAddress");
    afterUpdate = Emails();

    // Ctrl+F: Find opens the member window on the member found.
    QAction* find = Window.findChild<QAction*>("actFindMember");
    ASSERT_NE(find, nullptr);
    shortcuts << find->shortcut().toString();
    WhenShown<TdlgFindRecord>([&](TdlgFindRecord& dlg) {
      WhenShown<TdlgMemberEdit>([&](TdlgMemberEdit& editor) {
        if (auto* email = editor.findChild<QLineEdit*>("edtEmail")) edited = email->text();
        editor.reject();
      });
      dlg.findChild<QLineEdit*>("edtValue1")->setText("cid@");
      QTest::mouseClick(dlg.findChild<QPushButton*>("btnFind"), Qt::LeftButton);
      // Read once the click has returned, when the search has set its result and the member window
      // has been closed again.
      findResult = dlg.FindResult();
    });
    find->trigger();

    // "Get From..." > "Members or Groups..." of the address list dialog opens the picker.
    TdlgAskEmailList list(&Window, false);
    WhenShown<TdlgAskEmailList>([&](TdlgAskEmailList& dlg) {
      WhenShown<TdlgMembersSelect>([](TdlgMembersSelect& picker) {
        // Picks the first row, whichever it is; the check therefore counts the picked addresses
        // and doesn't name them.
        picker.Picker().Toggle(0);
        picker.btnOKClick();
      });
      QMenu* menu = dlg.findChild<QMenu*>("mnuGetFrom");
      for (QAction* a : menu->actions())
        if (a->text() == "Members or Groups...") a->trigger();
      // The text is read before the dialog is rejected and closes.
      picked = dlg.findChild<QPlainTextEdit*>()->toPlainText().split('\n', Qt::SkipEmptyParts);
      dlg.reject();
    });
    list.exec();
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(added, (QStringList{"ann@example.com", "bob@example.com"}));
  EXPECT_TRUE(afterPaste.contains("cid@example.com") && afterPaste.contains("dan@example.com")) << afterPaste.join(",").toStdString();
  EXPECT_EQ(loaded, (QStringList{"eve@example.com", "fay@example.com"}));
  EXPECT_TRUE(afterUpdate.contains("bob@new.org")) << afterUpdate.join(",").toStdString();
  EXPECT_FALSE(afterUpdate.contains("bob@example.com"));
  // 6 is the mode the window reports while it shows a selection; the test leaves it by selecting
  // mode 3.
  EXPECT_EQ(selectionMode, 6);
  EXPECT_EQ(selectionRows, 1);
  EXPECT_EQ(shortcuts, (QStringList{"Ctrl+M", "Ctrl+F"}));
  EXPECT_EQ(findResult, frFound);
  EXPECT_EQ(edited, "cid@example.com");
  EXPECT_EQ(picked.size(), 1);
}

}  // namespace
}  // namespace qvt::test

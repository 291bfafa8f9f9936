/*
 * Drives the batch dialog through its own widgets and then runs the whole action against a real
 * send list. The dialog only collects lines of addresses, an action index and a bounce type index;
 * BatchProcessAddresses applies them to the list and the task row. The indexes of the last OK
 * outlive the dialog object, so they are reset around each test. The modal call blocks, so its
 * answer has to be queued beforehand.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "memberdb/RecordWrites.h"
#include "tasks/TaskAccessors.h"
#include "sending/SendingProfile.h"
#include "tasks/RecipientStatus.h"
#include "tasks/SendListTable.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskWriters.h"
#include "dialogs/AddressPickerHooks.h"
#include "gui/tasks/dlgSendTaskBatchProcess.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {
namespace {

// The remembered indexes and the member-selection hook are shared by all dialogs in the process,
// so leaving either set would change what the next test starts from.
class SendTaskBatchProcessTest : public TaskTablesTest {
protected:
  void SetUp() override {
    TaskTablesTest::SetUp();
    TdlgSendTaskBatchProcess::ResetRememberedIndexes();
  }
  void TearDown() override {
    TdlgSendTaskBatchProcess::ResetRememberedIndexes();
    SetSelectMembersHook({});
    TaskTablesTest::TearDown();
  }
};

TEST_F(SendTaskBatchProcessTest, PasteAndShiftPaste) {
  TdlgSendTaskBatchProcess dlg(nullptr, false);
  dlg.show();
  QApplication::clipboard()->setText("Ann Lee <ann@example.com>\nsee bob@example.org or carl@example.net!");
  dlg.memAddresses->setFocus();
  // A plain paste keeps each clipboard line whole, with names and surrounding words.
  QTest::keyClick(dlg.memAddresses, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(dlg.Lines(), QStringList({"Ann Lee <ann@example.com>", "see bob@example.org or carl@example.net!"}));
  dlg.memAddresses->clear();
  // With Shift only the addresses are taken: the second line yields two of them, and its closing
  // exclamation mark is dropped, so two lines become three.
  QTest::keyClick(dlg.memAddresses, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(dlg.Lines(), QStringList({"ann@example.com", "bob@example.org", "carl@example.net"}));
  dlg.memAddresses->clear();
  dlg.Paste(false);
  EXPECT_EQ(dlg.Lines().size(), 2);
  EXPECT_EQ(dlg.windowTitle(), "Specify E-mail Addresses...");
}

TEST_F(SendTaskBatchProcessTest, TheBounceTypeOnlyForUndeliverableAndTheIndexesComeBack) {
  {
    TdlgSendTaskBatchProcess dlg(nullptr, false);
    EXPECT_EQ(dlg.GetAction(), 0);
    for (int a = 0; a < dlg.cmbAction->count(); ++a) {
      dlg.cmbAction->setCurrentIndex(a);
      // Index 2 is the one action that uses a bounce type; the loop checks that the others leave
      // both the combo and its label disabled.
      EXPECT_EQ(dlg.cmbBounceType->isEnabled(), a == 2) << a;
      EXPECT_EQ(dlg.lblBounceType->isEnabled(), a == 2) << a;
    }
    EXPECT_EQ(dlg.cmbAction->itemText(6), "Pause Recipient");
    dlg.cmbAction->setCurrentIndex(2);
    dlg.cmbBounceType->setCurrentIndex(1);
    dlg.btnOK->click();
  }
  {
    TdlgSendTaskBatchProcess dlg(nullptr, false);
    EXPECT_EQ(dlg.GetAction(), 2);
    EXPECT_EQ(dlg.GetBounceType(), 1);
    // Index 4 is chosen but cancelled, so the third dialog must still open on 2.
    dlg.cmbAction->setCurrentIndex(4);
    dlg.btnCancel->click();
  }
  TdlgSendTaskBatchProcess dlg(nullptr, false);
  EXPECT_EQ(dlg.GetAction(), 2);  // a cancel keeps the last OK's
  // A source that is not installed says so; an installed one adds its lines.
  messages.clear();
  dlg.findChild<QAction*>("actMembersOrGroups")->trigger();
  EXPECT_EQ(messages, QStringList({"Members or Groups is not available."}));
  // Returning true accepts what was appended to L.
  SetSelectMembersHook([](QWidget*, bool, QStringList& L) {
    L << "pat@example.com";
    return true;
  });
  dlg.findChild<QAction*>("actMembersOrGroups")->trigger();
  EXPECT_EQ(dlg.Lines(), QStringList({"pat@example.com"}));
  EXPECT_FALSE(dlg.findChild<QAction*>("actAddressesFromEmailFolder")->isVisible());
}

TEST_F(SendTaskBatchProcessTest, OkAppliesTheActionToARealSendList) {
  const QString list = Folder() + "/qvt_send_task.dat";
  // On success the call returns the path it was given, with the new list open in tblSendList_Edit
  // for the appends below.
  ASSERT_EQ(CreateOrLoadSendMailTable(*dm, 0, list, false), list);
  for (const char* e : {"ann@example.com", "bob@example.com", "cy@example.com"})
    AppendRecord(*dm->tblSendList_Edit, [&](TLORNEXTable& t) {
      t.FieldByName("Email")->SetAsString(e);
      t.FieldByName("SendStatus")->SetAsInteger(0);
    });
  dm->tblSendTasks->Append();
  SetSendTaskGeneralFields(*dm, "Task", GetNextSendTaskID(*dm), tmtAdminMessage, kAdminRoleProfileID, TSmtpAddress{},
                           tcSendNow, QString());
  SetSendTaskRecipientFields(*dm, 3, "Group A", nullptr, nullptr, nullptr, -1, "qvt_send_task.dat");
  const int task = PostNewSendTask(*dm);
  // Neither the status object nor ShowRecipients is given the task number, so the table must stand
  // on the task's row first.
  ASSERT_TRUE(LocateSendTask(*dm, task));
  TRecipientStatus status(*dm, TRecipientMemberEffects{}, TRecipientStatusSettings{});
  ASSERT_TRUE(status.ShowRecipients(false, false, true));
  // Queued before the blocking call, this runs inside the dialog's own event loop and presses OK
  // there.
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<TdlgSendTaskBatchProcess*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    // Covers a display name, different letter case and a blank line: BOB must match bob, and the
    // blank must match nothing.
    dlg->memAddresses->setPlainText("Bob <BOB@example.com>\n\ncy@example.com");
    dlg->cmbAction->setCurrentIndex(6);
    dlg->btnOK->click();
  });
  EXPECT_TRUE(BatchProcessAddresses(nullptr, status, false));
  QStringList statuses;
  TLORNEXTable& t = *dm->tblSendList_Edit;
  // With the filter off and the rows in address order, the comparison sees the full list: ann was
  // not named and stays 0, the two paused ones become 12.
  t.SetFiltered(false);
  t.SetIndexName("ByEmail");
  for (t.First(); !t.Eof(); t.Next())
    statuses << t.FieldByName("Email")->AsString() + "=" + t.FieldByName("SendStatus")->AsString();
  EXPECT_EQ(statuses, QStringList({"ann@example.com=0", "bob@example.com=12", "cy@example.com=12"}));
  ASSERT_TRUE(LocateSendTask(*dm, task));
  EXPECT_EQ(dm->tblSendTasks->FieldByName("PausedCount")->AsInteger(), 2);
  CloseSendListTable(*dm, 0, false);
}

}  // namespace
}  // namespace qvt::test

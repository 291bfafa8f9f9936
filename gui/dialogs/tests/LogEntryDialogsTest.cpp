/*
 * Tests the history record and reprocess dialogs against real log tables. The fixture appends
 * rows, a test puts the table's cursor on one of them, and the dialog loads whatever record is
 * current. TableRows stands in for the log grid and moves that same cursor, so the dialog, the
 * navigator and the test all share one position. The reprocess dialog does its work through the
 * callbacks from Host, which record the requests instead of changing a mailing list.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "testsupport/DialogTestSupport.h"
#include "gui/dialogs/dlgHistoryRecord.h"
#include "gui/dialogs/dlgReprocess.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/tests/MemberListFixture.h"
#include "messages/editor/EntryNavigator.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/ModalDialogs.h"

namespace qvt::test {
namespace {

template <class T>
T* LogChild(QWidget& W, const char* Name) {
  // EXPECT is used because the fatal ASSERT macros only compile in functions that return void. A
  // wrong name is therefore logged as a failure and null is still returned.
  T* c = W.findChild<T*>(Name);
  EXPECT_NE(c, nullptr) << Name;
  return c;
}

// Steps through the rows of a table in its order, as the log grids do.
class TableRows final : public IEntryNavigator {
public:
  explicit TableRows(TLORNEXTable& Table) : fTable(Table) {}
  TDataSet* CurrentRecord() override { return fTable.IsEmpty() ? nullptr : &fTable; }
  bool FocusNext() override {
    // Running past the end sets Eof, so the cursor is put back on the last row before false
    // reports that nothing follows. FocusPrior mirrors this at the start with Bof.
    fTable.Next();
    if (!fTable.Eof()) return true;
    fTable.Last();
    return false;
  }
  bool FocusPrior() override {
    fTable.Prior();
    if (!fTable.Bof()) return true;
    fTable.First();
    return false;
  }
  bool IsOnFirst() override {
    // The question is answered by really going to the first row and comparing keys. Locate then
    // returns to the starting row, so the caller sees no movement. IsOnLast does the same from the
    // other end.
    const int key = Key();
    fTable.First();
    const bool first = Key() == key;
    fTable.Locate("Index", key, {});
    return first;
  }
  bool IsOnLast() override {
    const int key = Key();
    fTable.Last();
    const bool last = Key() == key;
    fTable.Locate("Index", key, {});
    return last;
  }
  // The position is kept as an Index value and not as a row number, so it still finds its row
  // after others are deleted. If the saved row itself is gone, RestorePosition falls back to the
  // first one.
  void SavePosition() override { fSaved = Key(); }
  void RestorePosition() override {
    if (!fTable.Locate("Index", fSaved, {})) fTable.First();
  }

private:
  int Key() { return fTable.FieldByName("Index")->AsInteger(); }
  TLORNEXTable& fTable;
  int fSaved = -1;
};

class LogEntryDialogsTest : public MemberListTest {
protected:
  int HistoryRow(const QString& Email, int Code, int DetailID, int MessageID) {
    TLORNEXTable& h = *dm->tblHistory;
    h.Append();
    SetDateTimeField(h, "Date", 46000.5);
    h.FieldByName("Email")->SetAsString(Email);
    h.FieldByName("HistoryCode")->SetAsInteger(Code);
    h.FieldByName("Detail")->SetAsString("Detail text");
    h.FieldByName("DetailID")->SetAsInteger(DetailID);
    h.FieldByName("MessageID")->SetAsInteger(MessageID);
    h.Post();
    // Read after Post, while the cursor is still on the new row. Tests therefore call First or
    // Last afterwards to choose the row they want to load.
    return h.FieldByName("Index")->AsInteger();
  }
  int Error(int Action, const QString& Email, const QString& Group) {
    TLORNEXTable& t = *dm->tblErrors;
    t.Append();
    SetDateTimeField(t, "Date", 46000.5);
    t.FieldByName("Action")->SetAsInteger(Action);
    t.FieldByName("Email")->SetAsString(Email);
    t.FieldByName("Group")->SetAsString(Group);
    t.FieldByName("FailureCode")->SetAsInteger(1);
    t.Post();
    return t.FieldByName("Index")->AsInteger();
  }
  // The callbacks that the dialog calls in place of the real services. The one that processes
  // requests captures this fixture, so a dialog using the host must not outlive the test.
  TReprocessDialogHost Host() {
    TReprocessDialogHost h;
    h.Reprocess.CheckAddress = [](const QString& Email, bool, const QString&, const QString&, QString& Reason) {
      Reason = "Invalid";
      // An address passes as soon as it contains an @. Reason is filled in either way, so only the
      // return value decides.
      return Email.contains('@');
    };
    h.Reprocess.CheckGroups = [](QString&, bool) { return true; };
    h.Reprocess.ProcessSubscribeOrUnsubscribe = [this](bool Subscribe, const TSubscribeRequest& R) {
      // The flag becomes 1 or 0, then both strings are inserted in a single arg call, so a percent
      // sign in the address is not taken for a place marker.
      processed << QString("%1 %2 %3").arg(Subscribe).arg(R.Address.Email, R.InsertionInfo);
      return true;
    };
    h.BoxesEnabled = [](int Action, const QString&, bool& Ack, bool& OptIn) {
      Ack = true;
      // Only an addition enables the opt-in box, which lets a test see whether the dialog asks
      // again when the action changes.
      OptIn = Action == raAdd;
    };
    return h;
  }
  QStringList processed;
};

TEST_F(LogEntryDialogsTest, HistoryRecordPlacesTheTextByTheEmailRow) {
  HistoryRow("", 4003, 0, 0);
  dm->tblHistory->First();
  TdlgHistoryRecord dialog(nullptr, *dm);
  ASSERT_TRUE(dialog.LoadCurrentRecord());
  auto* date = LogChild<QLabel>(dialog, "lblDateCaption");
  auto* email = LogChild<QLabel>(dialog, "lblEmailCaption");
  auto* history = LogChild<QLabel>(dialog, "lblHistoryCaption");
  EXPECT_TRUE(email->isHidden());
  // Without an address the e-mail row is hidden and the history text moves up into its place.
  EXPECT_EQ(history->y(), email->y());

  HistoryRow("someone@example.com", 9001, 1, 0);
  dm->tblHistory->Last();
  ASSERT_TRUE(dialog.LoadCurrentRecord());
  EXPECT_FALSE(email->isHidden());
  // With an address the text sits one row lower. The row height is taken from the distance between
  // the date and e-mail captions, so no pixel value is fixed here.
  EXPECT_EQ(history->y(), email->y() + (email->y() - date->y()));
  // a subscription item without a stored message and without a message: no link
  EXPECT_TRUE(LogChild<QPushButton>(dialog, "lnkViewMessage")->isHidden());
}

TEST_F(LogEntryDialogsTest, HistoryRecordLinksAndItsButtons) {
  // Two rows that differ in the message number: 7 gives the first a link, 0 leaves the second
  // without one.
  HistoryRow("a@example.com", 14003, 0, 7);
  HistoryRow("b@example.com", 14003, 0, 0);
  dm->tblHistory->First();
  TableRows rows(*dm->tblHistory);
  TdlgHistoryRecord dialog(nullptr, *dm);
  // Set before loading, because the state of the Prior and Next buttons checked below depends on
  // the navigator's answers.
  dialog.SetNavigationGrid(&rows);
  ASSERT_TRUE(dialog.LoadCurrentRecord());
  auto* link = LogChild<QPushButton>(dialog, "lnkViewMessage");
  EXPECT_FALSE(link->isHidden());
  EXPECT_EQ(link->text(), "View Message");
  EXPECT_EQ(LogChild<QPushButton>(dialog, "btnPrior")->toolTip(), "Show the previous record");
  EXPECT_FALSE(LogChild<QPushButton>(dialog, "btnPrior")->isEnabled());
  EXPECT_TRUE(LogChild<QPushButton>(dialog, "btnNext")->isEnabled());
  dialog.show();
  SaveScreenshot(dialog, "dlgHistoryRecord.png");
  dialog.btnNextClick(true);
  EXPECT_EQ(LogChild<QPushButton>(dialog, "lblEmail")->text(), "b@example.com");
  EXPECT_TRUE(link->isHidden());
  // Next on the last row closes the dialog
  dialog.btnNextClick(true);
  EXPECT_EQ(dialog.result(), hrClosed);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(LogEntryDialogsTest, ShowHistoryRecordTurnsTheResultIntoAnAction) {
  TableRows none(*dm->tblHistory);
  // No click handler is waiting here, so the call has to return without opening a window.
  EXPECT_EQ(ShowHistoryRecord(nullptr, *dm, &none, {}), 0);  // no record
  HistoryRow("a@example.com", 14003, 0, 7);
  dm->tblHistory->First();
  // Shift on the address changes the result from editing the member to showing all history. The
  // link returns whatever the viewer callback returned, here 1000, and Close gives 0.
  struct Case {
    const char* Clicked;
    Qt::KeyboardModifiers Keys;
    int Expected;
  } cases[] = {{"lblEmail", Qt::NoModifier, hrEditMember},
               {"lblEmail", Qt::ShiftModifier, hrAllHistory},
               {"lnkViewMessage", Qt::NoModifier, 1000},
               {"btnClose", Qt::NoModifier, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Clicked);
    int viewed = 0;
    // The handler must be in place before ShowHistoryRecord, which does not return until the
    // dialog is closed.
    OnModal<TdlgHistoryRecord>([&](TdlgHistoryRecord& D) {
      QTest::mouseClick(LogChild<QPushButton>(D, c.Clicked), Qt::LeftButton, c.Keys);
    });
    EXPECT_EQ(ShowHistoryRecord(nullptr, *dm, nullptr, [&](int ID) {
                viewed = ID;
                return 1000;
              }),
              c.Expected);
    // The callback receives the row's MessageID, 7, and must not run for the other three clicks.
    EXPECT_EQ(viewed, c.Expected == 1000 ? 7 : 0);
  }
}

TEST_F(LogEntryDialogsTest, ReprocessLoadsTheEntryAndFollowsTheAction) {
  AddGroup("News");
  // For an address change the Group column holds the new address, which is why it is passed as the
  // third argument and later appears in cmbNewEmail.
  Error(141, "old@example.com", "new@example.com");
  dm->tblErrors->First();
  TdlgReprocess dialog(nullptr, *dm, Host());
  ASSERT_TRUE(dialog.LoadCurrentEntry());
  EXPECT_EQ(dialog.GetSelectedAction(), raUpdate);
  EXPECT_FALSE(LogChild<QComboBox>(dialog, "cmbNewEmail")->isHidden());
  EXPECT_TRUE(LogChild<QComboBox>(dialog, "cmbGroup")->isHidden());
  EXPECT_EQ(LogChild<QLabel>(dialog, "lblEmail")->text(), "Old E-mail Address:");
  EXPECT_EQ(LogChild<QComboBox>(dialog, "cmbNewEmail")->currentText(), "new@example.com");
  EXPECT_GE(LogChild<QComboBox>(dialog, "cmbEmail")->findText("*@example.com"), 0);
  // Disabled because the host enables opt-in for raAdd only, and the loaded action is raUpdate.
  EXPECT_FALSE(LogChild<QCheckBox>(dialog, "chkSendDoubleOptIn")->isEnabled());
  // switching to an addition moves the new address into the e-mail combo
  LogChild<QComboBox>(dialog, "cmbAction")->setCurrentIndex(0);
  EXPECT_EQ(LogChild<QLabel>(dialog, "lblEmail")->text(), "E-mail:");
  EXPECT_EQ(LogChild<QComboBox>(dialog, "cmbEmail")->currentText(), "new@example.com");
  EXPECT_EQ(LogChild<QCheckBox>(dialog, "chkSendDoubleOptIn")->text(),
            "Require contacts to confirm their subscription via email");
  EXPECT_TRUE(LogChild<QCheckBox>(dialog, "chkSendDoubleOptIn")->isEnabled());
  dialog.show();
  SaveScreenshot(dialog, "dlgReprocess.png");
}

TEST_F(LogEntryDialogsTest, AnEmptyNewAddressIsToldAndTheEntryStays) {
  MessageAnswers answers;
  // An address change whose new address is missing. The key is kept to show afterwards that the
  // row was not deleted.
  const int key = Error(5, "old@example.com", "");
  dm->tblErrors->First();
  TdlgReprocess dialog(nullptr, *dm, Host());
  ASSERT_TRUE(dialog.LoadCurrentEntry());
  EXPECT_FALSE(dialog.ReprocessCurrentEntry(true));
  EXPECT_TRUE(answers.texts.contains("You have not specified an e-mail address."));
  EXPECT_TRUE(dm->tblErrors->Locate("Index", key, {}));
}

TEST_F(LogEntryDialogsTest, ReprocessWalksTheErrorsAndClosesAtTheEnd) {
  AddGroup("News");
  Error(1, "a@example.com", "News");
  // The code -111 marks an entry that the dialog does not offer for reprocessing, so moving on
  // from the first row finds nothing more to show.
  Error(-111, "unknown@example.com", "Subject");
  dm->tblErrors->First();
  TableRows rows(*dm->tblErrors);
  TdlgReprocess dialog(nullptr, *dm, Host());
  dialog.SetNavigationGrid(&rows);
  dialog.show();
  ASSERT_TRUE(dialog.isVisible());
  // only an unknown message follows: Next closes
  dialog.btnNextClick(true);
  EXPECT_FALSE(dialog.isVisible());

  // The cursor is set back explicitly, since the walk above may have left it on another row.
  dm->tblErrors->First();
  dialog.show();
  ASSERT_TRUE(dialog.LoadCurrentEntry());
  // deleting the unknown message leaves one error; reprocessing it closes the dialog
  dm->tblErrors->Last();
  dm->tblErrors->Delete();
  dm->tblErrors->First();
  ASSERT_TRUE(dialog.LoadCurrentEntry());
  QTest::mouseClick(LogChild<QPushButton>(dialog, "btnok"), Qt::LeftButton);
  EXPECT_EQ(processed, QStringList({"1 a@example.com ~103"}));
  EXPECT_FALSE(dialog.isVisible());
  // A successful reprocess removes its entry from the log. With no row left, the dialog has
  // nothing to load and closes.
  EXPECT_TRUE(dm->tblErrors->IsEmpty());
}

}  // namespace
}  // namespace qvt::test

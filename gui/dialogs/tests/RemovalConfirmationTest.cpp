/*
 * Tests the question asked before members are removed: its heading, the note for each reason, and
 * what the window stores. The reason is an action code, -9, 9 or -1, which the combo box
 * represents as index 0, 1 or 2. ConfirmRemoval returns the chosen code or kRemovalNo, and takes
 * its check box states from host callbacks. The window test calls it three times on the same
 * settings, so each call depends on what the earlier ones saved.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "dialogs/RemovalConfirmation.h"
#include "testsupport/DialogTestSupport.h"
#include "gui/dialogs/dlgRemovalConfirmation.h"

namespace {

using qvt::test::WhenShown;

class RemovalConfirmationTest : public ::testing::Test {
protected:
  // Fixes the thousands separator, so that 1234 reads 1,234 on every machine. TearDown puts the
  // system locale back for other tests.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(RemovalConfirmationTest, HeadingsCountWithSeparators) {
  // The address is used only for exactly one member. An empty address falls back to the counted
  // form, and for subscriptions the address is ignored.
  EXPECT_EQ(RemovalHeading(1, false, "ann@example.com"), "Remove ann@example.com?");
  EXPECT_EQ(RemovalHeading(1, false, ""), "Remove 1 selected members?");
  EXPECT_EQ(RemovalHeading(1234, false, "ann@example.com"), "Remove 1,234 selected members?");
  EXPECT_EQ(RemovalHeading(1, true, "ann"), "Remove the selected subscription?");
  EXPECT_EQ(RemovalHeading(1234, true, ""), "Remove 1,234 selected subscriptions?");
}

TEST_F(RemovalConfirmationTest, NotePerReason) {
  struct Case {
    int Action, Count, Blocking;
    const char* Note;
  };
  // The action selects the list named in the note and the count selects singular or plural. The
  // two cases for -1 differ in their endings because the last number tells whether unsubscribed
  // members are blocked.
  const Case cases[] = {
      {-9, 1, 0,
       "Note: The member will be removed from the mailing list and added to the Deleted Addresses list "
       "(\"Removed Members\" mode in the main window)"},
      {9, 2, 0,
       "Note: The selected members will be removed from the mailing list and added to the Undeliverable Addresses "
       "list (\"Removed Members\" mode in the main window)"},
      {-1, 1, 1,
       "Note: The member will be removed from the mailing list and added to the Unsubscribed Members list.  "
       "Unsubscribed members are blocked from being re-joining your list"},
      {-1, 3, 0,
       "Note: The selected members will be removed from the mailing list and added to the Unsubscribed Members "
       "list.  You can block unsubscribers from re-joining under File > Options, Blocking"},
  };
  for (const Case& c : cases) EXPECT_EQ(RemovalNote(c.Action, c.Count, c.Blocking), c.Note) << c.Action;
  EXPECT_EQ(RemovalReasonIndex(-1), 1);
  EXPECT_EQ(RemovalReasonIndex(9), 2);
  // An unknown code falls back to the first reason instead of leaving the combo without a
  // selection.
  EXPECT_EQ(RemovalReasonIndex(42), 0);
  // Index to code and back must agree for all three reasons, or the window would reopen with a
  // different reason than the one stored.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RemovalReasonIndex(RemovalActionOfIndex(i)), i);
}

TEST_F(RemovalConfirmationTest, TheWindowFollowsTheReasonAndYesStoresTheChoices) {
  TRemovalSettings settings;
  // The stored 9 is what preselects Undeliverable Address when the window opens.
  settings.DefaultAdminRemoveAction = 9;
  bool savedAck = false, saved = false;
  TRemovalAckHost host;
  // The window has to ask again whenever the reason changes. The answer differs only for -1, so
  // switching to index 1 is what enables the acknowledgement box.
  host.SetupBoxes = [](int Action) {
    TRemovalAckBoxes b;
    b.AckEnabled = Action == -1;  // an unsubscribe acknowledgement exists
    b.AckChecked = true;
    return b;
  };
  host.SaveBoxes = [&](bool Ack, bool) {
    saved = true;
    savedAck = Ack;
  };
  int result = 0;
  WhenShown<TdlgRemovalConfirmation>([&](TdlgRemovalConfirmation& d) {
    auto* reason = d.findChild<QComboBox*>("cmbRemovalReason");
    auto* ack = d.findChild<QCheckBox*>("chkSendAcknowledgement");
    auto* never = d.findChild<QCheckBox*>("chkDontConfirmSingleRemovals");
    auto* note = d.findChild<QLabel*>("lblNote");
    EXPECT_EQ(d.findChild<QLabel*>("lblHeading")->text(), "Remove ann@example.com?");
    EXPECT_EQ(reason->currentText(), "Undeliverable Address");
    EXPECT_FALSE(ack->isEnabled());
    // The box for skipping the question is available only with the first reason and a single
    // member. It is disabled here because of the reason, and further down because of the count.
    EXPECT_FALSE(never->isEnabled());
    EXPECT_TRUE(note->text().contains("Undeliverable Addresses list"));
    reason->setCurrentIndex(1);
    EXPECT_TRUE(ack->isEnabled());
    EXPECT_TRUE(ack->isChecked());
    EXPECT_TRUE(note->text().contains("Unsubscribed Members list"));
    reason->setCurrentIndex(0);
    EXPECT_TRUE(never->isEnabled());
    never->setChecked(true);
    qvt::test::SaveScreenshot(d, "dlgRemovalConfirmation.png");
    QTest::mouseClick(d.findChild<QPushButton*>("btnYes"), Qt::LeftButton);
  });
  result = ConfirmRemoval(nullptr, 1, false, "ann@example.com", settings, host);
  EXPECT_EQ(result, -9);
  EXPECT_TRUE(saved);
  // The acknowledgement box is disabled again for -9 but still checked, and SaveBoxes receives the
  // checked state.
  EXPECT_TRUE(savedAck);
  EXPECT_EQ(settings.DefaultAdminRemoveAction, -9);
  EXPECT_FALSE(settings.ConfirmSingleUserDeletion);
  // "Never show": the next single removal answers -9 at once, several still ask.
  EXPECT_EQ(ConfirmRemoval(nullptr, 1, false, "bob@example.com", settings, host), -9);
  WhenShown<TdlgRemovalConfirmation>([&](TdlgRemovalConfirmation& d) {
    EXPECT_EQ(d.findChild<QLabel*>("lblHeading")->text(), "Remove 1,234 selected members?");
    EXPECT_FALSE(d.findChild<QCheckBox*>("chkDontConfirmSingleRemovals")->isEnabled());
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_EQ(ConfirmRemoval(nullptr, 1234, false, "", settings, host), kRemovalNo);
  // Esc must leave the stored reason as it was.
  EXPECT_EQ(settings.DefaultAdminRemoveAction, -9);
}

}  // namespace

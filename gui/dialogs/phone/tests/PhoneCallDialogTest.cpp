/*
 * Drives the real phone dialog through its widgets and checks what it dials, shows, returns and
 * stores. The fixture's hooks collect messages and opened URLs in place of real message boxes and
 * a desktop opener, so no test waits for a user. Port 0 is checked through the recorded URL, port
 * 2 through a pseudo modem and port 1 through a device that cannot be opened.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include "dialogs/phone/PhoneDialing.h"
#include "dialogs/phone/tests/PseudoModem.h"
#include "foundation/DesktopOpener.h"
#include "foundation/UserMessages.h"
#include "gui/controls/ModalResults.h"
#include "gui/dialogs/phone/dlgPhoneCall.h"

namespace {

class PhoneCallDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Both hooks capture this, so TearDown must remove them before the fixture is destroyed; a
    // hook left behind would append to lists that no longer exist.
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      Messages << Text;
      return TMessageAnswer::OK;
    });
    SetDesktopOpenerHook([this](const QUrl& Url) {
      Opened << Url;
      return true;
    });
  }
  void TearDown() override {
    SetUserMessageHook({});
    SetDesktopOpenerHook({});
  }
  static QComboBox* Numbers(QDialog& D) { return D.findChild<QComboBox*>("cmbPhoneNumber"); }
  static QCheckBox* History(QDialog& D) { return D.findChild<QCheckBox*>("chkAddToHistory"); }
  static void Click(QDialog& D, const char* Name) {
    QPushButton* button = D.findChild<QPushButton*>(Name);
    // A failed ASSERT leaves just this helper, not the calling test; its return here keeps
    // mouseClick from getting a null button.
    ASSERT_NE(button, nullptr) << Name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  QStringList Messages;
  QList<QUrl> Opened;
};

TEST_F(PhoneCallDialogTest, OpensWithTheMembersNumbersAndTheStoredHistoryChoice) {
  TPhoneCallSettings settings{0, false, {}};
  TdlgPhoneCall dialog(PhoneCallNumbers(" 555-1234 ", "  07700 900123 "), settings);
  EXPECT_EQ(dialog.windowTitle(), "Call Member");
  ASSERT_NE(Numbers(dialog), nullptr);
  EXPECT_EQ(Numbers(dialog)->count(), 2);
  EXPECT_EQ(Numbers(dialog)->currentText(), "555-1234");
  EXPECT_EQ(Numbers(dialog)->itemText(1), "07700 900123");
  EXPECT_FALSE(History(dialog)->isChecked());

  dialog.show();
  QDir().mkpath(QVT_BUILD_DIR "/screenshots");
  EXPECT_TRUE(dialog.grab().save(QVT_BUILD_DIR "/screenshots/CallMember.png"));

  // Neither number: an empty list; a typed number is dialled.
  TdlgPhoneCall empty(PhoneCallNumbers("", " "), settings);
  // The blank entries "" and " " give no list rows, so the first click finds empty text and ends
  // in the warning.
  EXPECT_EQ(Numbers(empty)->count(), 0);
  empty.show();
  Click(empty, "btnDial");
  EXPECT_EQ(Messages, QStringList{"You have not specified a telephone number."});
  EXPECT_TRUE(empty.isVisible());
  Numbers(empty)->setEditText("5550000");
  Click(empty, "btnDial");
  EXPECT_FALSE(empty.isVisible());
  EXPECT_EQ(empty.result(), mrOk);
  ASSERT_EQ(Opened.size(), 1);
  // Port 0 dials by opening a tel: URL, which the hook records.
  EXPECT_EQ(Opened.first().toEncoded(), QByteArray("tel:5550000"));
}

TEST_F(PhoneCallDialogTest, DialsThroughPortTwoAndClosesWithTheHistoryResult) {
  TPseudoModem modem;
  ASSERT_FALSE(modem.Device().isEmpty());
  // Ports count from 1 in Devices: port 2 takes the second entry, so the empty first one is not
  // touched.
  TPhoneCallSettings settings{2, true, {"", modem.Device()}};
  TdlgPhoneCall dialog({"555-1234 x12"}, settings);
  dialog.show();
  Click(dialog, "btnDial");
  // The extension is cut at the "x" while the space before it stays: "555-1234 x12" is sent as
  // "555-1234 " between the ATDT prefix and the line end.
  EXPECT_EQ(modem.Received(), QByteArray("ATDT 555-1234 \r\n"));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), kPhoneCallAddHistory);
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(PhoneCallDialogTest, AFailedDialKeepsTheDialogOpen) {
  TPhoneCallSettings settings{1, true, {QDir::temp().filePath("qvt-no-such-modem")}};
  TdlgPhoneCall dialog({"5551234"}, settings);
  dialog.show();
  History(dialog)->setChecked(false);
  Click(dialog, "btnDial");
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages.first().startsWith(
      "An error was encountered dialing your phone: Unable to open communications port \""));
  EXPECT_TRUE(dialog.isVisible());
  // The box's state was taken before dialling.
  EXPECT_FALSE(settings.AddHistory);

  Messages.clear();
  // The line feed would put "ATH" on a command line of its own, so the whole number is refused and
  // nothing is dialled.
  Numbers(dialog)->setEditText("12\nATH");
  Click(dialog, "btnDial");
  EXPECT_EQ(Messages, QStringList{"You have not specified a valid telephone number."});
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(PhoneCallDialogTest, CancelLeavesTheHistorySettingUnchanged) {
  // Both stored values are tried with the box set to the opposite, so a Cancel that saved the box
  // would fail in either round.
  for (const bool stored : {true, false}) {
    TPhoneCallSettings settings{0, stored, {}};
    TdlgPhoneCall dialog({"5551234"}, settings);
    dialog.show();
    History(dialog)->setChecked(!stored);
    Click(dialog, "btnCancel");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(settings.AddHistory, stored);
  }
  EXPECT_TRUE(Opened.isEmpty());
}

}  // namespace

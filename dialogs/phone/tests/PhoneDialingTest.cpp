/*
 * Checks dialing from the text rules up to the complete DialPhoneNumber call, without a real
 * modem, message box or desktop dialer. The rule tests run tables through the plain functions. The
 * fixture tests install hooks that record messages and opened addresses, and use TPseudoModem as
 * the serial device, so each can check both what was sent and that the other route stayed silent.
 */
#include "dialogs/phone/PhoneDialing.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "foundation/DesktopOpener.h"
#include "dialogs/phone/tests/PseudoModem.h"
#include "foundation/UserMessages.h"

namespace {

// Records the messages shown and the addresses handed to the desktop.
class PhoneDialingTest : public ::testing::Test {
protected:
  // The hooks capture this fixture, so TearDown has to remove them before the object goes away.
  // Each returns at once, which lets DialPhoneNumber run through without waiting for a user.
  void SetUp() override {
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      Messages << Text;
      return TMessageAnswer::OK;
    });
    SetDesktopOpenerHook([this](const QUrl& Url) {
      Opened << Url;
      return OpenerAnswer;
    });
  }
  void TearDown() override {
    SetUserMessageHook({});
    SetDesktopOpenerHook({});
  }
  QStringList Messages;
  QList<QUrl> Opened;
  // The answer the desktop hook gives; false makes DialViaTapi raise its error.
  bool OpenerAnswer = true;
};

TEST(PhoneDialRules, DialStringsAndTelAddresses) {
  struct Case {
    QString Number;
    bool Dialable;
    QByteArray Com;
    QByteArray Tel;
  };
  // The serial command loses the extension while the tel address keeps it. The literal with the
  // null character is split in two so that the 1 is not read as part of the escape, and its length
  // of 5 is given because the text would otherwise end at the null. An empty number counts as
  // dialable here, since DialPhoneNumber deals with blank ones itself.
  const Case cases[] = {
      {"555-1234 x12", true, "ATDT 555-1234 \r\n", "tel:555-1234%20x12"},
      {"+44 (20) 7946 0000", true, "ATDT +44 (20) 7946 0000\r\n", "tel:+44%20(20)%207946%200000"},
      {"9,w555#*p1t2", true, "ATDT 9,W555#*P1T2\r\n", "tel:9%2Cw555%23*p1t2"},
      {"12\r\nATH", false, "", ""},
      {"555;ATH0", false, "", ""},
      {QString::fromUtf8("555\0" "1", 5), false, "", ""},
      {"", true, "ATDT \r\n", "tel:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Number.toStdString());
    EXPECT_EQ(IsDialableNumber(c.Number), c.Dialable);
    // ComDialString requires a dialable number, so refused rows stop here and their last two
    // columns are unused.
    if (!c.Dialable) continue;
    EXPECT_EQ(ComDialString(c.Number), c.Com);
    EXPECT_EQ(TelUrl(c.Number).toEncoded(), c.Tel);
  }
}

TEST(PhoneDialRules, PortsAndDevices) {
  // Covers both ways to reach a default: port 2 has an empty entry and gets ttyS1, while port 4
  // lies beyond the three entries and gets ttyS3.
  const QStringList devices = {"/dev/ttyUSB0", "", "/tmp/pty7"};
  struct Case {
    int Port;
    TDialRoute Route;
    QString Device;
  };
  const Case cases[] = {
      {0, TDialRoute::Desktop, ""},          {1, TDialRoute::ComPort, "/dev/ttyUSB0"},
      {2, TDialRoute::ComPort, "/dev/ttyS1"}, {3, TDialRoute::ComPort, "/tmp/pty7"},
      {4, TDialRoute::ComPort, "/dev/ttyS3"}, {5, TDialRoute::Desktop, ""},
      {-1, TDialRoute::Desktop, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Port);
    EXPECT_EQ(DialRouteFor(c.Port), c.Route);
    EXPECT_EQ(ComPortDevice(c.Port, devices), c.Device);
  }
  EXPECT_EQ(DefaultComPortDevices(), QStringList({"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"}));
}

TEST_F(PhoneDialingTest, PseudoTerminalOnPortTwoReceivesExactlyTheDialString) {
  TPseudoModem modem;
  ASSERT_FALSE(modem.Device().isEmpty());
  // The device is the second entry, so the bytes arrive only if port 2 is mapped to index 1.
  EXPECT_TRUE(DialPhoneNumber("555-1234 x12", 2, {"", modem.Device()}));
  EXPECT_EQ(modem.Received(), QByteArray("ATDT 555-1234 \r\n"));
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
  EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(PhoneDialingTest, NumbersWithOtherCharactersAreRefusedAndNothingIsWritten) {
  TPseudoModem modem;
  ASSERT_FALSE(modem.Device().isEmpty());
  for (const QString& number : {QStringLiteral("12\r\nATH"), QStringLiteral("555\nATZ")}) {
    // The call for port 0 at the end of each round adds a message of its own, which would upset
    // the comparison in the next round.
    Messages.clear();
    EXPECT_FALSE(DialPhoneNumber(number, 1, {modem.Device()}));
    EXPECT_EQ(Messages, QStringList{"You have not specified a valid telephone number."});
    // Port 0 would go to the desktop; the refusal comes before the route is chosen, so Opened
    // stays empty as well.
    EXPECT_FALSE(DialPhoneNumber(number, 0));
  }
  EXPECT_TRUE(modem.Received().isEmpty());
  EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(PhoneDialingTest, PortFailuresShowTheOneErrorBox) {
  QTemporaryDir dir;
  // The directory is new and empty, so the path cannot exist unless the dialing code creates it.
  const QString missing = dir.filePath("no-such-port");
  EXPECT_FALSE(DialPhoneNumber("5551234", 3, {"", "", missing}));
  EXPECT_FALSE(QFile::exists(missing));  // never created
  EXPECT_EQ(Messages, QStringList{QStringLiteral("An error was encountered dialing your phone: Unable to open "
                                                 "communications port \"%1\".")
                                      .arg(missing)});

  // A port another program holds exclusively is not opened.
  TPseudoModem modem;
  ASSERT_FALSE(modem.Device().isEmpty());
  // flock ties the lock to this open of the device, so a second open conflicts with it even within
  // the same process.
  const int holder = ::open(modem.Device().toLocal8Bit().constData(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  Messages.clear();
  EXPECT_FALSE(DialPhoneNumber("5551234", 1, {modem.Device()}));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages.first().contains("Unable to open communications port")) << Messages.first().toStdString();
  ::close(holder);
  EXPECT_TRUE(modem.Received().isEmpty());

  Messages.clear();
  // A blank number is refused before the port is opened, and through the error box, not the
  // warning for invalid characters.
  EXPECT_FALSE(DialPhoneNumber("  ", 1, {modem.Device()}));
  EXPECT_EQ(Messages, QStringList{"An error was encountered dialing your phone: No number specified"});
}

TEST_F(PhoneDialingTest, OtherPortsHandTheWholeNumberToTheDesktop) {
  for (const int port : {0, 5, -1}) {
    Opened.clear();
    // A device is passed although these ports have none, to show that the list does not influence
    // the route.
    EXPECT_TRUE(DialPhoneNumber("555-1234 x12", port, {"/dev/null"}));
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_EQ(Opened.first().toEncoded(), QByteArray("tel:555-1234%20x12"));
  }
  EXPECT_TRUE(Messages.isEmpty());

  // From here on the desktop refuses, and its refusal must end in the same error box as a port
  // failure.
  OpenerAnswer = false;
  EXPECT_FALSE(DialPhoneNumber("+44 (20) 7946 0000", 0));
  EXPECT_EQ(Messages, QStringList{"An error was encountered dialing your phone: Unable to dial the number."});
}

}  // namespace

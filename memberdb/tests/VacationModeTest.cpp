/*
 * Drives vacation mode against a real member table and checks the traces it leaves: the flag and
 * start day on the member, one pending expiry row, history entries and acknowledgements. History
 * entries are compared as "code/value" and expiry rows as "days|end date". The outcomes depend on
 * the fixture's clock and settings, so tests that need several days move the clock before each
 * command.
 */
#include <gtest/gtest.h>

#include "foundation/ServiceRegistry.h"
#include "memberdb/VacationMode.h"
#include "memberdb/tests/AutomatedMemberFixture.h"

namespace qvt::test {
namespace {

class VacationModeTest : public AutomatedMemberTest {
protected:
  bool OnVacation(int id) { return MemberValue(id, "Vacation") != 0; }
  // MemberExists also makes the member the current row of tblMain, and the date is then read from
  // that row. Without that call the field of some other member would be read.
  QString Since(int id) {
    EXPECT_TRUE(MemberExists(id));
    return DateText(DateTimeField(*dm->tblMain, "VacationSince"));
  }
  void Command(const QString& email, const QString& text, bool ack = true) {
    TVacationMode(*dm).ProcessVacationCommand(TSmtpAddress{QString(), email}, text, 0, ack);
  }
};

// Words that switch off are recognised regardless of case and surrounding blanks. Other text
// switches vacation on, with a day count only if it is a positive number: "-3", "0" and "holiday"
// all give 0 days.
TEST(VacationCommandTest, WordsAndDayCounts) {
  struct Case {
    const char* Text;
    bool Enable;
    int Days;
  } cases[] = {{"off", false, 0},   {"Disable", false, 0}, {"cancel", false, 0}, {" OFF ", false, 0},
               {"2x", true, 0},     {"", true, 0},         {"14", true, 14},     {" 14 ", true, 14},
               {"0", true, 0},      {"-3", true, 0},       {"holiday", true, 0}, {"OFF;CANCEL", false, 0}};
  for (const Case& c : cases) {
    const TVacationCommand command = ParseVacationCommand(c.Text);
    EXPECT_EQ(command.Enable, c.Enable) << c.Text;
    EXPECT_EQ(command.Days, c.Days) << c.Text;
  }
}

TEST_F(VacationModeTest, OnAndOffWriteHistoryExpiryAndAcknowledgements) {
  const int ann = AddMember("ann@example.com");
  // The address is stored in lower case and sent in upper case, so the lookup has to ignore case.
  // The acknowledgement keeps the spelling of the command.
  Command("ANN@example.com", "14");
  EXPECT_TRUE(OnVacation(ann));
  EXPECT_EQ(Since(ann), "2026-06-15");
  // The 14 days are added to the start day: 15 June plus 14 is 29 June.
  EXPECT_EQ(ExpiryRows(ann), QStringList{"14|2026-06-29"});
  Command("ann@example.com", "off");
  EXPECT_FALSE(OnVacation(ann));
  EXPECT_EQ(Since(ann), "");
  EXPECT_TRUE(ExpiryRows(ann).isEmpty());
  EXPECT_EQ(History(ann), (QStringList{"12001/0", "12000/0"}));
  EXPECT_EQ(acks, (QStringList{
                      "Vacation Acknowledgement to ANN@example.com|VacationMode.qvt|ANN@example.com|3006|"
                      "VACATION_MODE_ENABLED|German:VACATION_MODE_ENABLED",
                      "Vacation Acknowledgement to ann@example.com|VacationMode.qvt|ann@example.com|3007|"
                      "VACATION_MODE_DISABLED|German:VACATION_MODE_DISABLED"}));
}

// Both conditions are needed. The first command does not ask for an acknowledgement, and the
// second asks for one while the setting is off.
TEST_F(VacationModeTest, AcknowledgementsOnlyWhenAskedForAndSwitchedOn) {
  AddMember("ann@example.com");
  Command("ann@example.com", "", false);
  settings.VacationAck = false;
  Command("ann@example.com", "off", true);
  EXPECT_TRUE(acks.isEmpty());
}

TEST_F(VacationModeTest, WithoutDaysTheMaximumIsTheLimitAndAZeroMaximumNone) {
  const int ann = AddMember("ann@example.com"), bob = AddMember("bob@example.com");
  Command("ann@example.com", "please");
  // Text without a number falls back to the maximum of 90 days: 15 days to the end of June, 31 in
  // July, 31 in August and 13 in September.
  EXPECT_EQ(ExpiryRows(ann), QStringList{"90|2026-09-13"});
  settings.MaxVacation = 0;
  Command("bob@example.com", "");
  // With no limit the expiry row is still written, but with 0 days and an empty end date.
  EXPECT_EQ(ExpiryRows(bob), QStringList{"0|"});
}

TEST_F(VacationModeTest, ANonMemberIsRecordedStillAnsweredAndRefused) {
  TVacationMode mode(*dm);
  EXPECT_FALSE(mode.SetVacationStatus(TSmtpAddress{"Eve", "eve@example.com"}, true, true, 0, true, 0));
  EXPECT_EQ(HistoryOf("eve@example.com"), QStringList{"12002/0"});
  // The unknown address has no member ID, so its entry is filed under ID 0 and can also be found
  // by address.
  EXPECT_EQ(History(0), QStringList{"12002/0"});
  EXPECT_EQ(mode.LastProcessingResult(), "NO_EXISTS_GENERAL");
  EXPECT_EQ(acks, QStringList{"Vacation Acknowledgement to eve@example.com|VacationMode.qvt|eve@example.com|3006|"
                              "NO_EXISTS_GENERAL|German:NO_EXISTS_GENERAL"});
  // Without LogMissing nothing is recorded.
  EXPECT_FALSE(mode.SetVacationStatus(TSmtpAddress{"Eve", "eve@example.com"}, false, false, 0, false, 0));
  EXPECT_EQ(HistoryOf("eve@example.com"), QStringList{"12002/0"});
}

// The start day decides what a repeated command does. On 15 June the vacation begun on the 14th
// gets a new start day and a second 12001 entry. The next command that day replaces only the
// expiry, 15 June plus 7 being 22 June. Each of the three commands writes an expiry, yet one row
// remains.
TEST_F(VacationModeTest, EnablingAgainOnALaterDayRestartsTheVacationButOnTheSameDayOnlyTheExpiry) {
  const int ann = AddMember("ann@example.com");
  SetNow(Day(2026, 6, 14));
  Command("ann@example.com", "5");
  SetNow(Day(2026, 6, 15));
  Command("ann@example.com", "5");
  EXPECT_EQ(Since(ann), "2026-06-15");
  EXPECT_EQ(History(ann), (QStringList{"12001/0", "12001/0"}));
  Command("ann@example.com", "7");
  EXPECT_EQ(History(ann), (QStringList{"12001/0", "12001/0"}));
  EXPECT_EQ(expiryWrites, 3);
  EXPECT_EQ(ExpiryRows(ann), QStringList{"7|2026-06-22"});
}

// With the maximum lowered to 7 days, ann has been away for 10 days since 5 June and is ended,
// while bob with 5 days stays. The elapsed days go into the history entry, and a member without a
// start day is ended with the value 1000.
TEST_F(VacationModeTest, TheExpiryCheckEndsVacationsLongerThanTheMaximum) {
  const int ann = AddMember("ann@example.com"), bob = AddMember("bob@example.com"),
            cid = AddMember("cid@example.com");
  SetNow(Day(2026, 6, 5));
  Command("ann@example.com", "");
  SetNow(Day(2026, 6, 10));
  Command("bob@example.com", "");
  // On vacation without a start day.
  ASSERT_TRUE(MemberExists(cid));
  // The flag is set directly on the current row, bypassing the command, because a command would
  // also write the start day. MemberExists must come first to select cid.
  EditRecord(*dm->tblMain, [](TLORNEXTable& m) { m.FieldByName("Vacation")->SetAsBoolean(true); });
  SetNow(Day(2026, 6, 15));
  settings.MaxVacation = 7;
  for (int id : {ann, bob, cid}) {
    // The expiry check takes no ID and works on the current member, so each member has to be
    // located immediately before it.
    ASSERT_TRUE(LocateMemberID(*dm, id, true));
    TVacationMode(*dm).CheckCurrentMemberVacationExpiry();
  }
  EXPECT_FALSE(OnVacation(ann));
  EXPECT_TRUE(OnVacation(bob));
  EXPECT_FALSE(OnVacation(cid));
  EXPECT_EQ(History(ann), (QStringList{"12001/0", "12003/10"}));
  EXPECT_EQ(History(cid), QStringList{"12003/1000"});
  EXPECT_TRUE(ExpiryRows(ann).isEmpty());
  // No automatic end without a maximum.
  settings.MaxVacation = 0;
  ASSERT_TRUE(LocateMemberID(*dm, bob, true));
  TVacationMode(*dm).CheckCurrentMemberVacationExpiry();
  EXPECT_TRUE(OnVacation(bob));
}

TEST_F(VacationModeTest, SetMemberVacationByIDAndForAMemberThatIsGone) {
  const int ann = AddMember("ann@example.com");
  TVacationMode mode(*dm);
  // The given start day is used instead of the current one: 20 June plus 3 is 23 June. With -1 as
  // the code the usual 12001 is recorded, whereas the 12003 passed below is recorded as it is,
  // with its value 4.
  mode.SetMemberVacation(ann, true, 3, Day(2026, 6, 20), -1, 0);
  EXPECT_EQ(ExpiryRows(ann), QStringList{"3|2026-06-23"});
  mode.SetMemberVacation(ann, false, 0, 0, 12003, 4);
  EXPECT_EQ(History(ann), (QStringList{"12001/0", "12003/4"}));
  // A row of a member no longer in the table is removed by disabling.
  AppendRecord(*dm->tblPending, [](TLORNEXTable& p) {
    p.FieldByName("Action")->SetAsInteger(-3);
    p.FieldByName("UserID")->SetAsInteger(777);
  });
  mode.SetMemberVacation(777, false, 0, 0, -1, 0);
  EXPECT_TRUE(ExpiryRows(777).isEmpty());
}

// The expiry is written after the member, so its failure does not undo the vacation: the flag and
// the 12001 entry stay, a -104 entry follows, and the call returns false with a result text.
TEST_F(VacationModeTest, AnUninstalledExpiryWriterIsAFailureWithItsHistory) {
  SetPendingRequestServicesHook({});
  ResetMissingServiceReports();
  const int ann = AddMember("ann@example.com");
  TVacationMode mode(*dm);
  EXPECT_FALSE(mode.SetVacationStatus(TSmtpAddress{QString(), "ann@example.com"}, true, true, 0, false, 0));
  EXPECT_TRUE(OnVacation(ann));
  EXPECT_EQ(History(ann), (QStringList{"12001/0", "-104/0"}));
  EXPECT_FALSE(mode.LastProcessingResult().isEmpty());
  EXPECT_FALSE(log.filter("vacation expiry and the daily opt-in").isEmpty()) << log.join("\n").toStdString();
}

}  // namespace
}  // namespace qvt::test

/*
 * Checks how the end of a vacation is stored in the pending table, how the daily run acts on it,
 * and how a member's pending rows are removed. The tests call the member database's hooks, then
 * read tblPending, tblMain and the history directly to see the effect. Dates are fixed through At
 * and SetNow, so the expected ends can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "incoming/listreplies/VacationExpiry.h"
#include "incoming/listreplies/tests/ListRepliesFixture.h"
#include "memberdb/PendingRequestServices.h"
#include "memberdb/SubscribeServices.h"
#include "memberdb/VacationMode.h"
#include "messages/automated/AckTemplateFiles.h"

namespace qvt::test {
namespace {

class VacationExpiryTest : public ListRepliesTest {
protected:
  // "details|yyyy-mm-dd hh:mm|date" of the member's vacation rows.
  QStringList Rows(int member) {
    QStringList rows;
    TLORNEXTable& p = *dm->tblPending;
    // With a filter left on, hidden rows would be missing from the result and the isEmpty check
    // further down could pass wrongly.
    p.SetFiltered(false);
    for (p.First(); !p.Eof(); p.Next())
      if (p.FieldByName("UserID")->AsInteger() == member && p.FieldByName("Action")->AsInteger() == -3) {
        const TDateTime expiry = DateTimeField(p, "ExpiryDate");
        rows << p.FieldByName("Details")->AsString() + "|" +
                    (expiry > 0 ? DateTimeToQDateTime(expiry).toString("yyyy-MM-dd hh:mm") : QString()) + "|" +
                    p.FieldByName("Email")->AsString();
      }
    return rows;
  }
  // Reads the row tblMain stands on, so it relies on MemberExists having moved the table to the
  // member.
  bool OnVacation(int member) {
    EXPECT_TRUE(MemberExists(member));
    return dm->tblMain->FieldByName("Vacation")->AsBoolean();
  }
};

TEST_F(VacationExpiryTest, TheExpiryRowIsSetWithOrWithoutItsOwnDays) {
  const int ann = AddMemberWith("ann@example.com");
  const TSmtpAddress address{"Ann", "ann@example.com"};
  // The member database's hook, as vacation mode calls it.
  ASSERT_TRUE(SetVacationExpiryDate(*dm, address, ann, 7, At(2027, 3, 10, 15)));
  // The time of day is dropped: 10 March 15:00 plus 7 days is stored as 17 March 00:00.
  EXPECT_EQ(Rows(ann), QStringList{"7|2027-03-17 00:00|ann@example.com"});
  ASSERT_TRUE(SetVacationExpiryDate(*dm, address, ann, 0, At(2027, 3, 10, 15)));
  EXPECT_EQ(Rows(ann), QStringList{"90|2027-06-08 00:00|ann@example.com"});  // the same row, MaximumVacationDays
  // With no days given and no maximum either, the row stays but its date is empty, which reads
  // back as 0.
  program.maximumVacationDays = 0;
  ASSERT_TRUE(SetVacationExpiryDate(*dm, address, ann, 0, 0));
  EXPECT_EQ(Rows(ann), QStringList{"0||ann@example.com"});  // no end
  EXPECT_DOUBLE_EQ(::GetVacationExpiryDate(ann), 0);
}

TEST_F(VacationExpiryTest, TheDailyRunEndsTheVacationsWhoseDayHasCome) {
  const int ann = AddMemberWith("ann@example.com"), bob = AddMemberWith("bob@example.com");
  SetNow(At(2027, 3, 10, 15));
  TVacationMode mode(*dm);
  ASSERT_TRUE(mode.SetVacationStatus(TSmtpAddress{"", "ann@example.com"}, true, true, 0, false, 7));
  ASSERT_TRUE(mode.SetVacationStatus(TSmtpAddress{"", "bob@example.com"}, true, true, 0, false, 30));
  EXPECT_DOUBLE_EQ(::GetVacationExpiryDate(ann), At(2027, 3, 17, 0));
  // One hour before ann's end the run must leave her alone; at 06:00 on the 17th it ends her
  // vacation, while bob's 30 days last until 9 April.
  SetNow(At(2027, 3, 16, 23));
  EXPECT_TRUE(ProcessExpiredVacations());  // the member database's hook, as the daily tasks call it
  EXPECT_TRUE(OnVacation(ann));
  SetNow(At(2027, 3, 17, 6));
  EXPECT_TRUE(ProcessExpiredVacations());
  EXPECT_FALSE(OnVacation(ann));
  EXPECT_TRUE(OnVacation(bob));
  EXPECT_TRUE(Rows(ann).isEmpty());
  EXPECT_EQ(Rows(bob).size(), 1);
  bool ended = false;
  for (const THistory& h : History()) ended = ended || (h.UserID == ann && h.Code == 12003 && h.DetailID == 7);
  EXPECT_TRUE(ended);
}

TEST_F(VacationExpiryTest, AMembersPendingRowsAreDeletedAllOrOnlyTheVacation) {
  services.settings.OptIn.SubscribeDoubleOptIn = true;
  WriteMessage(GetDefaultSubDoubleOptMessageFile(), "Please confirm", "Reply to join.", false);
  Group("Club");
  const int ann = AddMemberWith("ann@example.com");
  TDoubleOptRequest r;
  r.Address = TSmtpAddress{"", "ann@example.com"};
  r.Group = "Club";
  r.MemberID = ann;
  ASSERT_TRUE(RequestDoubleOptConfirmation(r));
  // The opt-in request and the vacation are now two pending rows under one UserID. The second
  // argument of ClearVacationExpiry tells them apart: true removes the vacation row alone, false
  // removes both.
  ASSERT_TRUE(SetVacationExpiryDate(*dm, r.Address, ann, 5, 0));
  TVacationExpiry v(*dm, 90);
  EXPECT_GT(v.GetVacationExpiryDate(ann), 0);
  ASSERT_TRUE(ClearVacationExpiry(ann, true));
  EXPECT_DOUBLE_EQ(v.GetVacationExpiryDate(ann), 0);
  dm->tblPending->SetFiltered(false);
  EXPECT_TRUE(dm->tblPending->Locate("UserID", ann, 0));  // the opt-in request stays
  ASSERT_TRUE(ClearVacationExpiry(ann, false));
  EXPECT_FALSE(dm->tblPending->Locate("UserID", ann, 0));
}

}  // namespace
}  // namespace qvt::test

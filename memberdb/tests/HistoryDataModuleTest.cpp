/*
 * Checks the history and removed-list helpers that work on a whole TdmML, using tables created in
 * the fixture's folder. SetUp builds and opens the tables and adds two members. Each test moves
 * tblMain to the member it needs, calls the helpers and reads the result back from the tables. The
 * position of tblMain is shared state, because the "current member" functions take their member
 * from it.
 */
#include <gtest/gtest.h>

#include "foundation/DebugLogHook.h"
#include "foundation/QVTAddress.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/HistoryTestSupport.h"
#include "memberdb/tests/MemberDbFixture.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// A whole number of days, so the value is a midnight and kDay + 1 is the next day.
constexpr TDateTime kDay = 46000;

class HistoryDataModuleTest : public qvt::test::MemberDbTest {
protected:
  // The order matters: the tables have to exist in the folder before OpenAllTables, and members
  // can be added only once tblMain is open.
  void SetUp() override {
    MemberDbTest::SetUp();
    CreateOrUpgradeTables(Folder(), QString(), true, false, false, {}, true);
    dm = std::make_unique<TdmML>();
    dm->SetDatabaseFolder(Folder());
    dm->OpenAllTables();
    ann = AddMember("ann@x.org", "Ann Lee");
    bob = AddMember("bob@x.org", "Bob Ray");
  }
  // The data module goes first, so that its tables are gone before the base class cleans up.
  void TearDown() override {
    dm.reset();
    MemberDbTest::TearDown();
  }
  // Returns the new record's Index, read after the post from the record that is still current.
  // tblMain is left on that member, so a test that depends on the current member locates it
  // explicitly.
  int AddMember(const QString& Email, const QString& Name) {
    TLORNEXTable& t = *dm->tblMain;
    AppendAndPost(t, [&] {
      t.FieldByName("Email")->SetAsString(Email);
      t.FieldByName("FullName")->SetAsString(Name);
      t.FieldByName("City")->SetAsString("Leeds");
      t.FieldByName("Language")->SetAsString("en");
      SetTextField(t, "Comments", "Prefers mail");
    });
    return t.FieldByName("Index")->AsInteger();
  }
  // "code/UserID/email" of each history row, sorted.
  QStringList Rows() {
    QStringList rows;
    TLORNEXTable& t = *dm->tblHistory;
    // Rows are written through other calls, so the view is refreshed before it is walked.
    t.Refresh();
    for (t.First(); !t.Eof(); t.Next())
      rows << QString("%1/%2/%3")
                  .arg(t.FieldByName("HistoryCode")->AsInteger())
                  .arg(t.FieldByName("UserID")->AsInteger())
                  .arg(t.FieldByName("Email")->AsString());
    // The sort compares text, not numbers: "12001/..." comes before "9001/...". Expected lists
    // have to be written in that order.
    rows.sort();
    return rows;
  }
  // Reads through the separate table tblMain_LookUp, so looking up a count leaves the position of
  // tblMain alone.
  int Activity(int Member) {
    TLORNEXTable& t = *dm->tblMain_LookUp;
    t.Refresh();
    EXPECT_TRUE(t.Locate("Index", Member, 0));
    return t.FieldByName("ActivityCount")->AsInteger();
  }

  qvt::test::ScopedHistoryServices services;
  std::unique_ptr<TdmML> dm;
  int ann = 0, bob = 0;
};

TEST_F(HistoryDataModuleTest, HistoryGoesToTheMemberWithTheAddress) {
  ASSERT_TRUE(dm->tblMain->Locate("Index", bob, 0));
  AddToCurrentMemberHistory(*dm, 9001, "", 5, kDay, 0);
  AddToMemberHistory(*dm, MakeSmtpAddressFromEmail("BOB@x.org", false), 12001, "", kDay + 1, 0, 0);
  AddToMemberHistory(*dm, MakeSmtpAddressFromEmail("ann@x.org", false), 9001, "", kDay, 5, 0);
  // No member has this address, so the row is kept with UserID 0 and the address as given.
  AddToMemberHistory(*dm, MakeSmtpAddressFromEmail("cid@x.org", false), 9008, "", kDay, 0, 0);
  // The current member's row carries the member's own address.
  EXPECT_EQ(Rows(), (QStringList{QString("12001/%1/bob@x.org").arg(bob), QString("9001/%1/ann@x.org").arg(ann),
                                 QString("9001/%1/bob@x.org").arg(bob), "9008/0/cid@x.org"}));
  // One row came through the current member and one through the address; both raise Bob's count.
  EXPECT_EQ(Activity(bob), 2);
  EXPECT_EQ(Activity(ann), 1);
  EXPECT_EQ(dm->tblMain->FieldByName("Index")->AsInteger(), bob);  // the member grid did not move
}

TEST_F(HistoryDataModuleTest, HistoryIsReassignedAndDetached) {
  ASSERT_TRUE(dm->tblMain->Locate("Index", ann, 0));
  AddToCurrentMemberHistory(*dm, 9001, "", 5, kDay, 0);
  AddToCurrentMemberHistory(*dm, 6005, "", 0, kDay, 0);
  // The return value is the number of rows moved. Only UserID changes: the rows keep Ann's address
  // under Bob's number, and detaching them below sets UserID to 0.
  EXPECT_EQ(ReassignMemberHistory(*dm, ann, bob), 2);
  EXPECT_EQ(Rows(), (QStringList{QString("6005/%1/ann@x.org").arg(bob), QString("9001/%1/ann@x.org").arg(bob)}));
  EXPECT_EQ(DetachMemberHistory(*dm, bob), 2);
  EXPECT_EQ(Rows(), (QStringList{"6005/0/ann@x.org", "9001/0/ann@x.org"}));
  // A member number without history moves nothing and gives 0.
  EXPECT_EQ(ReassignMemberHistory(*dm, 999, 1), 0);
}

TEST_F(HistoryDataModuleTest, TheCurrentMemberIsAddedToTheRemovedList) {
  services.Custom = {"Colour=Blue"};
  ASSERT_TRUE(dm->tblMain->Locate("Index", ann, 0));
  EXPECT_TRUE(AddCurrentMemberToRemovedList(*dm, 5, "", rkUnsubscribed, kDay));
  // Adding the same address again succeeds but leaves one physical record, as the count below
  // shows.
  EXPECT_TRUE(AddCurrentMemberToRemovedList(*dm, 5, "", 3, kDay));
  TRemovedDataTable removed(*dm->tblRemoved);
  ASSERT_TRUE(removed.LocateEmail("ann@x.org", false));
  const TRemovedRecord r = removed.CurrentRecord();
  EXPECT_EQ(dm->tblRemoved->GetPhysicalRecordCount(), 1);
  EXPECT_EQ(r.FullName, "Ann Lee");
  EXPECT_EQ(r.WasBounce, TWasBounce::False);
  // The notes open with the 5 that both calls pass, followed by the member's comments on a line of
  // their own.
  EXPECT_EQ(r.Notes, "5\r\nPrefers mail");
  EXPECT_EQ(r.Language, "en");
  // The first line is the address record in its text form; the custom fields from the services
  // follow, one "name=value" on a line.
  const QStringList details = r.AddressFields.split("\r\n");
  ASSERT_EQ(details.size(), 2);
  EXPECT_EQ(StrToQVTAddress(details[0]).City, "Leeds");
  EXPECT_EQ(details[1], "Colour=Blue");
}

TEST_F(HistoryDataModuleTest, TheRemovedRecordHoldsTheMemberDetailsAsTheMemberRecordGivesThem) {
  ASSERT_TRUE(dm->tblMain->Locate("Index", bob, 0));
  dm->tblMain->Edit();
  // The spaces around the number test trimming: the stored details have to read "0170 555 01".
  dm->tblMain->FieldByName("Mobile")->SetAsString("  0170 555 01  ");
  dm->tblMain->FieldByName("Company")->SetAsString("Ray & Co");
  dm->tblMain->Post();
  EXPECT_TRUE(AddCurrentMemberToRemovedList(*dm, 5, "News", rkUnsubscribed, kDay));
  TRemovedDataTable removed(*dm->tblRemoved);
  ASSERT_TRUE(removed.LocateEmail("bob@x.org", false));
  const TQVTAddress details = StrToQVTAddress(removed.CurrentRecord().AddressFields.split("\r\n").value(0));
  // Both sides are compared in text form, which covers every field that QVTAddressToStr writes,
  // not just the two checked below.
  EXPECT_EQ(QVTAddressToStr(details), QVTAddressToStr(GetCurrentMemberAddressRecord(*dm)));
  EXPECT_EQ(details.Mobile, "0170 555 01");
  EXPECT_EQ(details.Company, "Ray & Co");
}

}  // namespace

/*
 * Adds removal records to a list table and checks what the blocking check, the address searches,
 * the history texts and the record window make of them. A test fills the table through Add, sets
 * the options in services.Blocking, then asks through Blocking or calls a table function directly.
 * The options are changed between calls on the same open table, so a result depends on their
 * values at the moment of the call. Group numbers turn into names through services.Groups, and -1
 * as a group stands for all groups. Dates are offsets from kDay, which makes the expected order of
 * records easy to read.
 */
#include <gtest/gtest.h>

#include "foundation/DateTimeText.h"
#include "foundation/NumberRoutines.h"
#include "foundation/QVTAddress.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/tests/HistoryTablesFixture.h"

namespace {

constexpr int kSales = 5;
constexpr int kNews = 6;
constexpr TDateTime kDay = 46000;

// The base class must be set up before SetUp fills services.Groups and opens the list table. Sales
// and News are the two groups known by name; a test that needs a third adds it itself.
class RemovedAddressesTest : public qvt::test::HistoryTablesTest {
protected:
  void SetUp() override {
    HistoryTablesTest::SetUp();
    services.Groups[kSales] = "Sales";
    services.Groups[kNews] = "News";
    table = std::make_unique<TRemovedDataTable>(ListTable("qvt_rmvd.dat"));
  }

  // Fixes the arguments most tests don't vary: no address details, language "en", no groups text
  // and no custom fields. Tests that need those call AddToRemovedList themselves. The result is
  // false when the record could not be added.
  bool Add(const QString& Email, int Kind, int Group, TDateTime Date = kDay, const QString& Notes = QString()) {
    return AddToRemovedList(*table, MakeSmtpAddressFromEmail(Email, false), QString(), "en", Kind, Date, QString(),
                            Group, Notes, nullptr);
  }
  int Records() { return ListTable("qvt_rmvd.dat").GetPhysicalRecordCount(); }
  // Returns rbNotBlocked or the kind of record that blocks. CheckBounced is off by default, so
  // undeliverable records matter only to the tests that ask for them.
  int Blocking(const QString& Email, const QString& Group, bool CheckBounced = false) {
    return CheckRemovedListBlocking(*table, MakeSmtpAddressFromEmail(Email, false), Group, CheckBounced);
  }

  std::unique_ptr<TRemovedDataTable> table;
};

// A record is identified by address without regard to case, by group and by kind. Adding a
// duplicate still returns true, so only the record count shows that nothing was written.
TEST_F(RemovedAddressesTest, OneRecordPerAddressGroupAndKind) {
  EXPECT_TRUE(Add("ann@x.org", rkUnsubscribed, kSales));
  EXPECT_TRUE(Add("ANN@x.org", rkUnsubscribed, kSales, kDay + 3));
  EXPECT_EQ(Records(), 1);
  // Another kind for the same group, then another group for the same kind, are two new records: 1
  // + 2 = 3.
  EXPECT_TRUE(Add("ann@x.org", rkUndeliverable, kSales));
  EXPECT_TRUE(Add("ann@x.org", rkUnsubscribed, kNews));
  EXPECT_EQ(Records(), 3);
  // A record for all groups covers every group of the same kind.
  EXPECT_TRUE(Add("bob@x.org", rkUnsubscribed, -1));
  // The record for all groups already covers Sales, so bob accounts for one record and the count
  // goes from 3 to 4, not 5.
  EXPECT_TRUE(Add("bob@x.org", rkUnsubscribed, kSales));
  EXPECT_EQ(Records(), 4);
  // The first record keeps its date.
  TDateTime date = 0;
  QString text;
  EXPECT_TRUE(GetRemovalRecordsText(*table, "ann@x.org", false, text, true, kSales, false, date));
  EXPECT_EQ(date, kDay);
}

// An address of blanks counts as empty. True therefore means "no error", not "a record exists".
TEST_F(RemovedAddressesTest, AnEmptyAddressAddsNothingAndSucceeds) {
  EXPECT_TRUE(Add("  ", rkUnsubscribed, kSales));
  EXPECT_EQ(Records(), 0);
}

TEST_F(RemovedAddressesTest, TheRecordHoldsDetailsGroupsNotesAndKind) {
  const QStringList custom{"Colour=Blue", "Size=L"};
  // The blanks around the address and the group number without a groups text are deliberate: the
  // first must be trimmed, the second must end up as the first line of the notes.
  ASSERT_TRUE(AddToRemovedList(*table, TSmtpAddress{"Ann Lee", " ann@x.org "}, "details", "de", rkDeletedByAdmin,
                               kDay, QString(), kSales, "Called twice", &custom));
  // CurrentRecord reads the row the cursor stands on, so a failed locate has to end the test here.
  ASSERT_TRUE(table->LocateEmail("ann@x.org", false));
  const TRemovedRecord r = table->CurrentRecord();
  EXPECT_EQ(r.Email, "ann@x.org");
  EXPECT_EQ(r.FullName, "Ann Lee");
  // Custom fields follow the details text, one per line, joined by CR LF.
  EXPECT_EQ(r.AddressFields, "details\r\nColour=Blue\r\nSize=L");
  // The first line of Notes is reserved for the groups and the caller's notes start on the second.
  // Code that reads notes has to skip that line even when it is empty, as for bob below.
  EXPECT_EQ(r.Notes, "5\r\nCalled twice");
  EXPECT_EQ(r.WasInGroup, kSales);
  // The kind is kept in a three-state field: Null for a deletion by the administrator, False for
  // an unsubscription. Treating Null as False would mix up the two.
  EXPECT_EQ(r.WasBounce, TWasBounce::Null);
  EXPECT_EQ(r.Language, "de");
  EXPECT_EQ(r.Date, kDay);
  // Without groups text, all groups leave the first line empty.
  ASSERT_TRUE(Add("bob@x.org", rkUnsubscribed, -1, kDay, "n"));
  ASSERT_TRUE(table->LocateEmail("bob@x.org", false));
  EXPECT_EQ(table->CurrentRecord().Notes, "\r\nn");
  EXPECT_EQ(table->CurrentRecord().WasBounce, TWasBounce::False);
}

TEST_F(RemovedAddressesTest, ModeOneBlocksForTheGroupLeftOrAllGroups) {
  services.Blocking.UnsubscriberBlocking = 1;
  Add("ann@x.org", rkUnsubscribed, kSales);
  EXPECT_EQ(Blocking("ann@x.org", "Sales"), rkUnsubscribed);
  // Neither the address nor the group name is compared by case.
  EXPECT_EQ(Blocking("Ann@X.org", "sales"), rkUnsubscribed);
  EXPECT_EQ(Blocking("ann@x.org", "News"), rbNotBlocked);
  EXPECT_EQ(Blocking("bob@x.org", "Sales"), rbNotBlocked);
  Add("cid@x.org", rkUnsubscribed, -1);
  EXPECT_EQ(Blocking("cid@x.org", "Sales"), rkUnsubscribed);
  EXPECT_EQ(Blocking("cid@x.org", "News"), rkUnsubscribed);
  // A group name that names no group falls back to the all-groups records.
  EXPECT_EQ(Blocking("cid@x.org", "Nowhere"), rkUnsubscribed);
  EXPECT_EQ(Blocking("ann@x.org", "Nowhere"), rbNotBlocked);
}

// In mode 2 the group of the record plays no part, so a Sales record blocks for News and for an
// empty group name too. Mode 0 ignores the same record even for its own group.
TEST_F(RemovedAddressesTest, ModeTwoBlocksForEveryGroupAndModeZeroForNone) {
  Add("ann@x.org", rkUnsubscribed, kSales);
  services.Blocking.UnsubscriberBlocking = 2;
  EXPECT_EQ(Blocking("ann@x.org", "News"), rkUnsubscribed);
  EXPECT_EQ(Blocking("ann@x.org", ""), rkUnsubscribed);
  services.Blocking.UnsubscriberBlocking = 0;
  EXPECT_EQ(Blocking("ann@x.org", "Sales"), rbNotBlocked);
}

// A deletion that counts is reported as rkUnsubscribed, not as rkDeletedByAdmin, so callers can't
// tell the two apart by the result.
TEST_F(RemovedAddressesTest, AdministratorDeletionsBlockOnlyWhenTheyCount) {
  Add("ann@x.org", rkDeletedByAdmin, kSales);
  for (int mode : {1, 2}) {
    services.Blocking.UnsubscriberBlocking = static_cast<quint8>(mode);
    services.Blocking.BlockAdminDeletionsFromResubscribing = false;
    EXPECT_EQ(Blocking("ann@x.org", "Sales"), rbNotBlocked) << mode;
    services.Blocking.BlockAdminDeletionsFromResubscribing = true;
    EXPECT_EQ(Blocking("ann@x.org", "Sales"), rkUnsubscribed) << mode;
  }
  // The deletion option is still on from the last pass of the loop. Mode 1 stays bound to the
  // group all the same: the record is for Sales and says nothing about News.
  services.Blocking.UnsubscriberBlocking = 1;
  EXPECT_EQ(Blocking("ann@x.org", "News"), rbNotBlocked);
}

TEST_F(RemovedAddressesTest, ADomainEntryBlocksEveryAddressOfTheDomainAsUnsubscribed) {
  // Both options are on so that the unblocked results below come from the kind of the domain entry
  // and not from an option that is off.
  services.Blocking.BlockUndeliverables = true;
  services.Blocking.BlockAdminDeletionsFromResubscribing = true;
  Add("*@spam.example", rkUnsubscribed, -1);
  Add("*@deleted.example", rkDeletedByAdmin, -1);
  Add("*@bounced.example", rkUndeliverable, -1);
  for (int mode : {1, 2}) {
    services.Blocking.UnsubscriberBlocking = static_cast<quint8>(mode);
    EXPECT_EQ(Blocking("anyone@spam.example", "Sales"), rkUnsubscribed) << mode;
    // The domain is matched without regard to case, and an entry for all groups also holds when no
    // group is named.
    EXPECT_EQ(Blocking("Someone@SPAM.example", ""), rkUnsubscribed) << mode;
    EXPECT_EQ(Blocking("anyone@deleted.example", "Sales"), rbNotBlocked) << mode;
    EXPECT_EQ(Blocking("anyone@bounced.example", "Sales", true), rbNotBlocked) << mode;
    EXPECT_EQ(Blocking("anyone@other.example", "Sales"), rbNotBlocked) << mode;
  }
  // The undeliverable search doesn't apply a domain entry to single addresses either.
  EXPECT_FALSE(EmailInUndeliverableTable(*table, MakeSmtpAddressFromEmail("anyone@bounced.example", false)));
}

// An undeliverable record blocks only if the option is on and the caller passes CheckBounced; the
// first two checks each lack one of them.
TEST_F(RemovedAddressesTest, BouncedAddressesAreBlockedOnlyWhenAskedAndSet) {
  Add("ann@x.org", rkUndeliverable, kSales);
  EXPECT_EQ(Blocking("ann@x.org", "Sales", true), rbNotBlocked);
  services.Blocking.BlockUndeliverables = true;
  EXPECT_EQ(Blocking("ann@x.org", "Sales", false), rbNotBlocked);
  EXPECT_EQ(Blocking("ann@x.org", "Sales", true), rkUndeliverable);
  // Also unsubscribed: the unsubscription wins.
  services.Blocking.UnsubscriberBlocking = 2;
  // The record is for News while the check asks about Sales; mode 2 makes it count anyway.
  Add("ann@x.org", rkUnsubscribed, kNews);
  EXPECT_EQ(Blocking("ann@x.org", "Sales", true), rkUnsubscribed);
}

TEST_F(RemovedAddressesTest, SearchesByAddressAlone) {
  Add("ann.lee@x.org", rkUnsubscribed, kSales);
  EXPECT_TRUE(EmailInRemovedTable(*table, MakeSmtpAddressFromEmail("ANN.LEE@x.org", false), false));
  EXPECT_FALSE(EmailInRemovedTable(*table, MakeSmtpAddressFromEmail("ann.lee", false), false));
  EXPECT_TRUE(EmailInRemovedTable(*table, MakeSmtpAddressFromEmail("ann.lee", false), true));
  // An empty address must find nothing even in a partial search, where empty text would otherwise
  // be part of every address.
  EXPECT_FALSE(EmailInRemovedTable(*table, EmptySmtpAddress(), true));
  EXPECT_TRUE(EmailInUnsubscribedTable(*table, MakeSmtpAddressFromEmail("ann.lee@x.org", false), ""));
  EXPECT_FALSE(EmailInUndeliverableTable(*table, MakeSmtpAddressFromEmail("ann.lee@x.org", false)));
}

TEST_F(RemovedAddressesTest, ALongHistoryListsThirtyLinesAndSumsUpTheRest) {
  // Each record needs its own group, because the same address, group and kind would be taken as a
  // duplicate. Groups 100 to 144 have no name in services.Groups, hence "an obsolete group" in the
  // text.
  for (int i = 0; i < 45; ++i) ASSERT_TRUE(Add("ann@x.org", rkUnsubscribed, 100 + i, kDay + i));
  QString text;
  ASSERT_TRUE(GetRemovalHistoryText(*table, "ann@x.org", false, text, false));
  const QStringList lines = text.split("\r\n");
  ASSERT_EQ(lines.size(), 33);  // the leading break, 30 lines, the empty line, the sum
  EXPECT_EQ(lines[0], "");
  // The newest record comes first: the last pass has i = 44 and so the date kDay + 44.
  EXPECT_EQ(lines[1], "Unsubscribed from an obsolete group on " + DateTimeToText(kDay + 44));
  EXPECT_EQ(lines[31], "");
  // 45 records less the 30 listed leave 15.
  EXPECT_EQ(lines[32], "And " + IntToStrSep(15) + " more records");
}

TEST_F(RemovedAddressesTest, HistoryLinesByKindAndGroup) {
  Add("ann@x.org", rkUnsubscribed, kSales, kDay + 1);
  Add("ann@x.org", rkUndeliverable, -1, kDay + 2);
  Add("ann@x.org", rkDeletedByAdmin, kNews, kDay + 3);
  QString text;
  // Lines run from newest to oldest, and each begins with a line break, so the text itself starts
  // with one.
  ASSERT_TRUE(GetRemovalHistoryText(*table, "ann@x.org", false, text, false));
  EXPECT_EQ(text, "\r\nDeleted from the group, News, on " + DateTimeToText(kDay + 3) + " by the Administrator" +
                      "\r\nRemoved from ALL groups on " + DateTimeToText(kDay + 2) +
                      " after too many undeliverable messages" + "\r\nUnsubscribed from the group, Sales, on " +
                      DateTimeToText(kDay + 1));
  // One group: its records and those of all groups.
  TDateTime date = 0;
  ASSERT_TRUE(GetRemovalRecordsText(*table, "ann@x.org", false, text, false, kSales, false, date));
  // Two breaks mean two lines: the Sales record and the one for all groups. The News record is
  // left out.
  EXPECT_EQ(text.count("\r\n"), 2);
  // The date is that of the Sales record, although the record for all groups is a day newer.
  EXPECT_EQ(date, kDay + 1);
}

TEST_F(RemovedAddressesTest, APartialHistoryNamesTheOtherAddresses) {
  Add("ann@x.org", rkUnsubscribed, -1, kDay + 1);
  Add("joann@x.org", rkUnsubscribed, -1, kDay + 2);
  Add("bob@x.org", rkUnsubscribed, -1, kDay + 3);
  QString text;
  ASSERT_TRUE(GetRemovalHistoryText(*table, "ann@x.org", true, text, false));
  EXPECT_EQ(text, "\r\njoann@x.org: Unsubscribed from ALL groups on " + DateTimeToText(kDay + 2) +
                      "\r\nUnsubscribed from ALL groups on " + DateTimeToText(kDay + 1));
}

TEST_F(RemovedAddressesTest, NoHistoryWhileTheMembershipTableIsExclusive) {
  Add("ann@x.org", rkUnsubscribed, -1);
  services.Exclusive = true;
  // Old text shows that a refused call still empties its output.
  QString text = "old";
  EXPECT_FALSE(GetRemovalHistoryText(*table, "ann@x.org", false, text, false));
  EXPECT_EQ(text, "");
}

TEST_F(RemovedAddressesTest, LastRemovalDate) {
  const TSmtpAddress ann = MakeSmtpAddressFromEmail("ann@x.org", false);
  Add("ann@x.org", rkUnsubscribed, kSales, kDay + 1);
  Add("ann@x.org", rkUnsubscribed, kNews, kDay + 5);
  // A group with its own record gives that record's date, even if another group has a newer one.
  EXPECT_EQ(GetLastRemovalDate(*table, ann, "Sales"), kDay + 1);
  EXPECT_EQ(GetLastRemovalDate(*table, ann, ""), kDay + 5);
  EXPECT_EQ(GetLastRemovalDate(*table, ann, "all groups"), kDay + 5);
  // An unknown group name gives 0, meaning no date. It doesn't fall back to the newest record as a
  // known group without a record does below.
  EXPECT_EQ(GetLastRemovalDate(*table, ann, "Nowhere"), 0);
  // A group without record of its own: the newest record of the address.
  services.Groups[7] = "Other";
  EXPECT_EQ(GetLastRemovalDate(*table, ann, "Other"), kDay + 5);
  EXPECT_EQ(GetLastRemovalDate(*table, MakeSmtpAddressFromEmail("bob@x.org", false), ""), 0);
}

TEST_F(RemovedAddressesTest, AClosedTableBlocksNothingAndIsLogged) {
  // The record is written before the table is closed, so the false results below come from the
  // closed table and not from a missing address.
  Add("ann@x.org", rkUnsubscribed, -1);
  ListTable("qvt_rmvd.dat").Close();
  const TSmtpAddress ann = MakeSmtpAddressFromEmail("ann@x.org", false);
  EXPECT_FALSE(EmailInRemovedTable(*table, ann, false));
  EXPECT_FALSE(EmailInUnsubscribedTable(*table, ann, ""));
  EXPECT_FALSE(EmailInUndeliverableTable(*table, ann));
  EXPECT_EQ(LogWith("EmailInUndeliverableTable: ERROR: ").size(), 2);
  EXPECT_EQ(LogWith("EmailInUnsubscribedTable: ERROR: ").size(), 1);
  // Adding to a closed table reports failure by its result and doesn't throw.
  EXPECT_FALSE(Add("bob@x.org", rkUnsubscribed, -1));
  // The first search of the blocking check is not guarded.
  services.Blocking.UnsubscriberBlocking = 1;
  EXPECT_ANY_THROW(Blocking("ann@x.org", "Sales"));
}

TEST_F(RemovedAddressesTest, TheRemovalRecordWindow) {
  const QStringList custom{"Colour=Blue"};
  TQVTAddress details;
  details.FirstName = "Ann";
  details.LastName = "Lee";
  details.Phone = "123";
  services.GroupNames = "Sales, News";
  // The groups text "5,6" is kept although the group is -1. The window can thus say "ALL groups"
  // and still list the groups the member was in.
  ASSERT_TRUE(AddToRemovedList(*table, TSmtpAddress{"Ann Lee", "ann@x.org"}, QVTAddressToStr(details), "en",
                               rkUnsubscribed, kDay, "5,6", -1, "Likes tea", &custom));
  ASSERT_TRUE(table->LocateEmail("ann@x.org", false));
  // Shows the record at the cursor, so the locate above must come first.
  ShowRemovalRecord(*table);
  EXPECT_EQ(services.WindowTitle, "Unsubscribed: Ann Lee <ann@x.org>");
  EXPECT_EQ(services.WindowLines,
            (QStringList{"*History", "Unsubscribed from ALL groups on " + DateTimeToText(kDay),
                         "Subscribed Groups: Sales, News", "", "*Address", "FirstName: Ann", "LastName: Lee", "",
                         "Phone: 123", "", "*Notes", "Likes tea", "", "*Custom Fields", "Colour: Blue"}));
  EXPECT_EQ(services.GroupIDs, "5,6");
}

}  // namespace

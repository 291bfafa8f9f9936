/*
 * Checks how a send list is filled from the member table, from pasted lines and from a recipients
 * file, and how a member's new address reaches the tasks that wait. SetUp opens an empty list as
 * table 0; a test then sets its options, runs a fill and reads the list back through Rows or
 * Emails. A fill answers true when its list stands and false after a cancel or an error. Recipient
 * sources, failure summaries and progress answers come in through global hooks, so those set by a
 * test have to be cleared before the next one runs.
 */
#include "memberdb/RemovedAddresses.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/SendTaskAddressHook.h"
#include "tasks/TaskAccessors.h"
#include "messages/RecipientServices.h"
#include "tasks/RecipientFileSource.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"
#include "tasks/SendTaskAddress.h"
#include "tasks/SendTaskWriters.h"
#include "tasks/TaskInstall.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {
namespace {

// The helpers that go through List() share one cursor with the test body, so a position found
// before a call of Rows or Emails is gone after it.
class SendListFillsTest : public TaskTablesTest {
protected:
  void SetUp() override {
    // The base comes first because the list is created through its dm.
    TaskTablesTest::SetUp();
    ASSERT_FALSE(CreateOrLoadSendMailTable(*dm, 0, QString(), false).isEmpty());
  }
  void TearDown() override {
    // The recipients file and the lambdas that refer to it live on the stack of a test, so these
    // pointers would dangle if they stayed set.
    SetRecipientFileSourceHook({});
    SetRecipientFailureSummaryHook({});
    SetRecipientFileRow(nullptr);
    SetSendTaskAddressHook({});
    TaskTablesTest::TearDown();
  }
  TLORNEXTable& List() { return GetSendListTable(*dm, 0); }
  // "email|name|userID" of every row in Index order.
  QStringList Rows() {
    QStringList rows;
    TLORNEXTable& t = List();
    t.Refresh();
    for (t.First(); !t.Eof(); t.Next())
      rows << QStringLiteral("%1|%2|%3")
                  .arg(t.FieldByName("Email")->AsString(), t.FieldByName("FullName")->AsString(),
                       t.FieldByName("UserID")->AsString());
    return rows;
  }
  QStringList Emails() {
    QStringList emails;
    // The address is what stands before the first bar, so an address holding a bar would come back
    // cut short.
    for (const QString& row : Rows()) emails << row.section(u'|', 0, 0);
    return emails;
  }
  void AddUnsubscribed(const QString& email) {
    TRemovedDataTable removed(*dm->tblRemoved);
    ASSERT_TRUE(AddToRemovedList(removed, MakeSmtpAddress(email, QString(), false), email, QString(), rkUnsubscribed,
                                 Now() - 10, QString(), -1, QString(), nullptr));
  }
  void AddBlocked(const QString& entry) {
    TLORNEXTable& b = *dm->tblBlockedAddresses;
    b.Append();
    b.FieldByName("Date")->SetAsVariant(kNow);
    b.FieldByName("HitDate")->SetAsVariant(kNow);
    b.FieldByName("Email")->SetAsString(entry);
    b.Post();
  }
  void AddMembers(int count, const QString& prefix) {
    // One transaction around all the inserts spares a commit per member, which matters for the
    // 2500 members of the large fill. The running number keeps the addresses distinct, so none is
    // dropped as a duplicate.
    dm->StartTransaction();
    for (int i = 0; i < count; ++i) AddMemberWith(QStringLiteral("%1%2@example.com").arg(prefix).arg(i));
    dm->CommitTransaction();
  }
  // The progress answers "cancel" from its Nth call on.
  void CancelAtProgress(int n) {
    MainWindowServices().ShowProgress = [this, n](const QString&, const QString&, int, int, bool, bool) {
      // With n = 3 the first two calls answer true and the third false. The count is never set
      // back, so a second use within one test would go on from the old number.
      return ++progressCalls < n;
    };
  }
  int progressCalls = 0;
};

// Members are checked twice: singly, for the code and its text, and then in one fill of the whole
// table, where just those with code 0 may arrive.
TEST_F(SendListFillsTest, EachExclusionReasonOfAMemberWithItsCodeAndText) {
  TSendListFillOptions options;
  options.SendingLogID = 7;
  options.Exclusions.RecentDays = 7;
  // The capitals show that entries match whatever their case; the entry with a star covers a whole
  // domain.
  options.Exclusions.ExclusionList = {"Listed@Example.com", "*@excluded.example"};
  services.neverSend = "*@never.example";
  AddUnsubscribed("gone@example.com");
  AddBlocked("blocked@example.com");
  AddBlocked("*@blockeddomain.example");
  // The order of the rules shows in the third case: without an address the answer is 5 even though
  // vacation mode, code 2, is on too. With RecentDays = 7 a message sent 3 days ago gives 3 and
  // one sent 8 days ago gives 0.
  const struct {
    QString email;
    std::function<void(TLORNEXTable&)> more;
    int code;
    QString text;
  } cases[] = {
      {"ok@example.com", {}, 0, "ok@example.com is not excluded"},
      {"", {}, 5, "Contact does not have an email address"},
      {"", [](TLORNEXTable& m) { m.FieldByName("Vacation")->SetAsBoolean(true); }, 5,
       "Contact does not have an email address"},
      {"recent@example.com", [](TLORNEXTable& m) { SetDateTimeField(m, "AdminSentDate", Now() - 3); }, 3,
       "recent@example.com has been sent an email in the last 7 days"},
      {"older@example.com", [](TLORNEXTable& m) { SetDateTimeField(m, "AdminSentDate", Now() - 8); }, 0,
       "older@example.com is not excluded"},
      {"listed@example.com", {}, 1, "listed@example.com is listed in your excluded recipients list"},
      {"someone@excluded.example", {}, 1, "someone@excluded.example is listed in your excluded recipients list"},
      {"gone@example.com", {}, 4, "gone@example.com was found in your Unsubscribed Addresses list"},
      {"blocked@example.com", {}, 8, "blocked@example.com is a blocked email address"},
      {"x@blockeddomain.example", {}, 8, "x@blockeddomain.example is a blocked email address"},
      {"y@never.example", {}, 8, "y@never.example is a blocked email address"},
      {"away@example.com", [](TLORNEXTable& m) { m.FieldByName("Vacation")->SetAsBoolean(true); }, 2,
       "away@example.com has enabled vacation mode"},
  };
  // The direct check gets a list put in normal form first, while the fill below is handed the raw
  // one and must come to the same answer.
  TSendExclusions exclusions = options.Exclusions;
  exclusions.ExclusionList = NormalizedExclusionList(exclusions.ExclusionList);
  QStringList expected;
  for (const auto& c : cases) {
    const int id = AddMemberWith(c.email, c.more);
    // The call gets no member ID, so it follows directly on the insert, while the new member is
    // still the current record.
    const int code = IsMemberExcludedFromSending(*dm, rkEmail, c.email, true, exclusions);
    EXPECT_EQ(code, c.code) << c.email.toStdString();
    EXPECT_EQ(GetExclusionReasonText(code, c.email, 7), c.text);
    if (c.code == 0) expected << QStringLiteral("%1|Member %1|%2").arg(c.email).arg(id);
  }
  // The cases above give neither 6 nor 7, so their texts are asked for directly; an unknown code
  // gets a fallback text rather than an empty string.
  EXPECT_EQ(GetExclusionReasonText(6, "", 0), "Contact does not have a mobile phone number");
  EXPECT_EQ(GetExclusionReasonText(7, "a@b.c", 0), "a@b.c does not have a postal address");
  EXPECT_EQ(GetExclusionReasonText(42, "a@b.c", 0), "Unknown Status");
  // Without the blocking lists only the caller's rules apply.
  exclusions.CheckBlockingLists = false;
  // These two addresses gave 4 and 8 above; the 0 shows that the switch turns off the unsubscribed
  // list as well as the blocked addresses.
  EXPECT_EQ(IsMemberExcludedFromSending(*dm, rkEmail, "gone@example.com", false, exclusions), 0);
  EXPECT_EQ(IsMemberExcludedFromSending(*dm, rkEmail, "blocked@example.com", false, exclusions), 0);

  ASSERT_TRUE(AddToSendListFromMainTable(*dm, 0, options));
  EXPECT_EQ(Rows(), expected);
  // The members sent to have the administrator message in their history.
  const int ok = expected[0].section(u'|', 2).toInt();
  EXPECT_TRUE(History(ok).join(",").contains("6005/")) << History(ok).join(",").toStdString();
  EXPECT_TRUE(log.contains("IsMemberExcludedFromSending: Excluded: away@example.com has enabled vacation mode"));
}

TEST_F(SendListFillsTest, SmsAndPostalKindsHaveTheirOwnEmptyRules) {
  AddMemberWith("a@example.com", [](TLORNEXTable& m) { m.FieldByName("MobileRaw")->SetAsString("15550001"); });
  const int noMobile = AddMemberWith("b@example.com");
  TSendExclusions x;
  x.ExcludeWithoutPostalAddress = true;
  EXPECT_EQ(IsMemberExcludedFromSending(*dm, rkSms, "", true, x), 6);
  EXPECT_EQ(IsMemberExcludedFromSending(*dm, rkPostal, "b@example.com", true, x), 7);
  x.ExcludeWithoutPostalAddress = false;
  EXPECT_EQ(IsMemberExcludedFromSending(*dm, rkPostal, "b@example.com", true, x), 0);
  // The entry and the number asked about differ in their spaces, so they match only if the
  // comparison ignores them.
  x.ExclusionList = {"+15550001"};
  EXPECT_EQ(IsMemberExcludedFromSending(*dm, rkSms, "+1 555 0001", false, x), 1);
  // Two members have an e-mail address and one has a mobile number. For the postal kind the last
  // argument demands a postal address: with it nobody is reachable, without it both are.
  EXPECT_EQ(CountReachableMembers(*dm, rkEmail, false), 2);
  EXPECT_EQ(CountReachableMembers(*dm, rkSms, false), 1);
  EXPECT_EQ(CountReachableMembers(*dm, rkPostal, true), 0);
  EXPECT_EQ(CountReachableMembers(*dm, rkPostal, false), 2);

  TSendListFillOptions options;
  options.Kind = rkSms;
  options.SendingLogID = 7;
  ASSERT_TRUE(AddToSendListFromMainTable(*dm, 0, options));
  // In an SMS list the Email column carries the mobile number. The member without one is left out
  // and so gets no history entry either.
  ASSERT_EQ(Emails(), QStringList({"15550001"}));
  EXPECT_FALSE(History(noMobile).join(",").contains("6014/"));
}

TEST_F(SendListFillsTest, AddressesDifferingOnlyInCaseAreKeptOnceUnlessDuplicatesAreSentTo) {
  AddMemberWith("same@example.com");
  AddMemberWith("SAME@Example.com");
  AddMemberWith("other@example.com");
  TSendListFillOptions options;
  ASSERT_TRUE(AddToSendListFromMainTable(*dm, 0, options));
  // The first spelling met stays as it was typed, and the later one is dropped.
  EXPECT_EQ(Emails(), QStringList({"same@example.com", "other@example.com"}));
  EXPECT_TRUE(log.contains("AddToSendListFromMainTable: Skipping duplicate..."));

  services.allowDuplicates = services.sendToDuplicates = true;
  // Closing with true gives up the rows, so the second fill starts from a fresh list.
  CloseSendListTable(*dm, 0, true);
  ASSERT_FALSE(CreateOrLoadSendMailTable(*dm, 0, QString(), false).isEmpty());
  ASSERT_TRUE(AddToSendListFromMainTable(*dm, 0, options));
  EXPECT_EQ(Emails(), QStringList({"same@example.com", "SAME@Example.com", "other@example.com"}));
}

TEST_F(SendListFillsTest, ACancelledFillLeavesAnEmptyListAlsoAfterCommitsAndReportsFailure) {
  AddMembers(60, "m");
  TSendListFillOptions options;
  options.CommitInterval = 20;
  // With a commit every 20 rows, a cancel at the 45th call comes after 40 rows are committed. A
  // rollback would take away just the rows since then, so the fill must also delete the committed
  // ones before it reports failure.
  CancelAtProgress(45);
  EXPECT_FALSE(AddToSendListFromMainTable(*dm, 0, options));
  EXPECT_TRUE(log.contains("AddToSendListFromMainTable: Committed: 40"));
  EXPECT_TRUE(log.contains("AddToSendListFromMainTable: Cancelled"));
  EXPECT_TRUE(Rows().isEmpty());
  // The list is empty for another copy too, not only for this cursor.
  CloseSendListTable(*dm, 0, false);
  TLORNEXTable other;
  other.SetTableName(Folder() + "/qvt_send_task.dat");
  other.Open();
  EXPECT_EQ(other.GetPhysicalRecordCount(), 0);
  other.Close();
}

TEST_F(SendListFillsTest, TheCommitIntervalIsHonouredOnALargeFill) {
  constexpr int kMembers = 2500, kInterval = 1000;
  AddMembers(kMembers, "bulk");
  TSendListFillOptions options;
  options.CommitInterval = kInterval;
  ASSERT_TRUE(AddToSendListFromMainTable(*dm, 0, options));
  EXPECT_EQ(List().GetPhysicalRecordCount(), kMembers);
  // Whole intervals are logged: 2500 members give 1000 and 2000, and the last 500 show up in the
  // closing count line.
  EXPECT_EQ(log.filter("AddToSendListFromMainTable: Committed: "),
            QStringList({"AddToSendListFromMainTable: Committed: 1000", "AddToSendListFromMainTable: Committed: 2000"}));
  EXPECT_TRUE(log.contains(QStringLiteral("AddToSendListFromMainTable: Count: %1, EOF: True").arg(kMembers)));
}

TEST_F(SendListFillsTest, PastedLinesWithNamesBlanksAndQuotes) {
  const int member = AddMemberWith("member@example.com", [](TLORNEXTable& m) {
    m.FieldByName("FullName")->SetAsString("Mia Member");
    m.FieldByName("City")->SetAsString("Lyon");
  });
  // Eight lines give four rows: two are blank, JOHN@ repeats john@ in capitals and the blocked
  // address is refused. The apostrophes would break a lookup that put the text unescaped into a
  // filter, and the comma in the quoted name must not split it.
  const QStringList lines = {"John Smith <john@example.com>",
                             "",
                             "   ",
                             "\"O'Brien, Pat\" <pat@example.com>",
                             "it's.me@example.com",
                             "JOHN@EXAMPLE.COM",
                             "  member@example.com  ",
                             "blocked@example.com"};
  AddBlocked("blocked@example.com");
  TSendListFillOptions options;
  options.SendingLogID = 7;
  options.Personalized = true;
  options.PersonalizationFields = {"FullName", "City"};
  // True replaces what the list held; false, as in the cancelled fill from lines further down,
  // adds to it.
  ASSERT_TRUE(AddToSendListFromStrings(*dm, 0, lines, true, options));
  const QStringList rows = Rows();
  ASSERT_EQ(rows.size(), 4) << rows.join("\n").toStdString();
  EXPECT_EQ(rows[0], "john@example.com|John Smith|0");
  EXPECT_EQ(rows[1].section(u'|', 0, 0), "pat@example.com");
  EXPECT_EQ(rows[1].section(u'|', 1, 1), "O'Brien, Pat");
  EXPECT_EQ(rows[2], "it's.me@example.com||0");
  EXPECT_EQ(rows[3].section(u'|', 0, 0), "member@example.com");
  // A member's values come from the member, another's from the line.
  TLORNEXTable& t = List();
  // Rows has left the cursor at the end, so a row is looked up before its fields are read. The
  // stored text holds pairs with the field name in capitals, such as CITY=Lyon.
  ASSERT_TRUE(t.Locate("Email", "member@example.com", 0));
  EXPECT_TRUE(t.FieldByName("PersonalizedFields")->AsString().contains("CITY=Lyon"));
  ASSERT_TRUE(t.Locate("Email", "john@example.com", 0));
  EXPECT_TRUE(t.FieldByName("PersonalizedFields")->AsString().contains("FULLNAME=John Smith"));
  EXPECT_TRUE(History(member).join(",").contains("6005/")) << History(member).join(",").toStdString();
}

TEST_F(SendListFillsTest, DeferredMemberRecordsWaitForRecordAndDiscardForgetsThem) {
  const int a = AddMemberWith("a@example.com"), b = AddMemberWith("b@example.com");
  TSendListFillOptions options;
  options.SendingLogID = 9;
  // Discard has to come first: once Record has written the histories, the checks that they are
  // still empty would fail.
  for (const bool keep : {false, true}) {
    // The object is not passed to the fills: while it exists, they leave their member records with
    // it. Its scope ends with the loop body, which is why the fill after the loop records at once.
    TDeferredMemberRecords deferred;
    ASSERT_TRUE(AddToSendListFromMainTable(*dm, 0, options));
    EXPECT_EQ(Emails().size(), 2);
    EXPECT_EQ(deferred.Count(), 2);
    // A new list of lines: the member among them is kept for later too.
    ASSERT_TRUE(AddToSendListFromStrings(*dm, 0, {"a@example.com", "stranger@example.com"}, true, options));
    EXPECT_EQ(Emails(), QStringList({"a@example.com", "stranger@example.com"}));
    EXPECT_EQ(deferred.Count(), 3);
    EXPECT_FALSE(History(a).join(",").contains("6005/"));
    EXPECT_FALSE(History(b).join(",").contains("6005/"));
    if (keep) deferred.Record(*dm);
    else deferred.Discard();
    EXPECT_EQ(deferred.Count(), 0);
    EXPECT_EQ(History(a).join(",").contains("6005/"), keep) << History(a).join(",").toStdString();
    EXPECT_EQ(History(b).join(",").contains("6005/"), keep);
  }
  // Without a deferral a fill records at once.
  const int c = AddMemberWith("c@example.com");
  ASSERT_TRUE(AddToSendListFromStrings(*dm, 0, {"c@example.com"}, true, options));
  EXPECT_TRUE(History(c).join(",").contains("6005/"));
}

TEST_F(SendListFillsTest, ACancelledFillFromLinesRemovesOnlyItsOwnRows) {
  ASSERT_TRUE(AddToSendListFromStrings(*dm, 0, {"kept@example.com"}, true, TSendListFillOptions{}));
  // Set after the first fill, so that fill's progress calls do not count towards the three.
  CancelAtProgress(3);
  EXPECT_FALSE(AddToSendListFromStrings(*dm, 0, {"a@example.com", "b@example.com", "c@example.com"}, false,
                                        TSendListFillOptions{}));
  // The list held a row from before, so this fill cannot simply empty it, as a cancelled fill from
  // the member table does, but has to remove what it added.
  EXPECT_EQ(Emails(), QStringList({"kept@example.com"}));
}

// A recipients file of fixed records.
class TTestRecipientFile : public TRecipientFileSource, public TRecipientFileRow {
public:
  // A record holds address, mobile number, name and company in that order; a shorter one would be
  // read out of range.
  explicit TTestRecipientFile(QList<QStringList> Records) : fRecords(std::move(Records)) {}
  bool First() override { return Move(0); }
  bool Next() override { return Move(fAt + 1); }
  // Valid only after First or Next has answered true, since fAt may stand past the end.
  QString Email() const override { return fRecords[fAt][0]; }
  QString Mobile() const override { return fRecords[fAt][1]; }
  QString Name() const override { return fRecords[fAt][2]; }
  int RecordCount() const override { return int(fRecords.size()); }
  // An unknown field answers false and leaves Value as it was.
  bool FieldValue(const QString& FieldName, QString& Value) const override {
    if (FieldName.compare("Company", Qt::CaseInsensitive) != 0) return false;
    Value = fRecords[fAt][3];
    return true;
  }

private:
  // Moving also publishes this object as the current row, or null past the end, so that nobody
  // reads a record that is not there. With no records First already gives null and false.
  bool Move(int At) {
    fAt = At;
    SetRecipientFileRow(At < fRecords.size() ? this : nullptr);
    return At < fRecords.size();
  }
  QList<QStringList> fRecords;
  int fAt = 0;
};

TEST_F(SendListFillsTest, AFillFromTheRecipientsFile) {
  TSendListFillOptions options;
  options.ShowErrors = true;
  // No source is set yet, so the fill fails, and ShowErrors turns the failure into a message.
  EXPECT_FALSE(AddToSendListFromFile(*dm, 0, options));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("An error was encountered processing your recipients"));

  services.neverSend = "*@never.example";
  // One record can be used; the others have no address, a malformed one, a forbidden one and a
  // repeat of the first in capitals.
  TTestRecipientFile file({{"ann@example.com", "", "Ann", "Acme"},
                           {"", "", "No Address", ""},
                           {"not an address", "", "Bad", ""},
                           {"z@never.example", "", "Never", ""},
                           {"ANN@example.com", "", "Ann Again", ""}});
  SetRecipientFileSourceHook([&file] { return &file; });
  QStringList summary;
  bool goOn = true;
  // The answer decides the fate of the fill: false makes it fail even though a usable row was
  // found.
  SetRecipientFailureSummaryHook([&](const QString&, QStringList& failures) {
    summary = failures;
    return goOn;
  });
  options.Personalized = true;
  options.PersonalizationFields = {"Company"};
  // With the blocking lists a never-send address is passed over silently;
  // without them the file's own checks list it.
  options.Exclusions.CheckBlockingLists = false;
  ASSERT_TRUE(AddToSendListFromFile(*dm, 0, options));
  EXPECT_EQ(Rows(), QStringList({"ann@example.com|Ann|0"}));
  // The record without an address and the repeat are skipped without an entry; the two listed give
  // the reason and then the address.
  EXPECT_EQ(summary, QStringList({"Invalid e-mail address|not an address", "Address not permitted|z@never.example"}));
  TLORNEXTable& t = List();
  t.First();
  EXPECT_TRUE(t.FieldByName("PersonalizedFields")->AsString().contains("COMPANY=Acme"));
  // The same file is run through again, and this time even the valid row has to be taken out.
  goOn = false;
  EXPECT_FALSE(AddToSendListFromFile(*dm, 0, options));
  EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(SendListFillsTest, AMembersNewAddressReachesItsWaitingTasksOnly) {
  const QStringList to = {"old@example.com"};
  // Posts a task to the old address and returns its index. A member of 0 stands for a task tied to
  // no single member.
  auto task = [&](int member, int status) {
    dm->tblSendTasks->Append();
    SetSendTaskGeneralFields(*dm, "One member", 0, tmtAutomatedMessage, 40, TSmtpAddress{}, tcSendNow, QString());
    SetSendTaskRecipientFields(*dm, 1, "old@example.com", &to, nullptr, nullptr, 1,
                               QString());
    dm->tblSendTasks->FieldByName("CheckUserID")->SetAsInteger(member);
    dm->tblSendTasks->FieldByName("Status")->SetAsInteger(status);
    return PostNewSendTask(*dm);
  };
  // Statuses 0 and 11 still take the new address; the task with status 5 is done and keeps the old
  // one.
  const int waiting = task(42, 0), paused = task(42, 11), done = task(42, 5), other = task(43, 0), bulk = task(0, 0);
  InstallTaskServices();
  // The apostrophe and the percent sign would spoil the result if the text went unescaped into a
  // statement or through a format string.
  const TSmtpAddress address = MakeSmtpAddress("o'neil@example.com", "O'Neil 100%", false);
  UpdateSendTasksForMemberAddress(*dm, 42, address);
  // Member 0 must change nothing, or the bulk task, whose CheckUserID is 0, would get this
  // address.
  UpdateSendTasksForMemberAddress(*dm, 0, MakeSmtpAddress("nobody@example.com", "", false));
  const QString text = GetSmtpAddressText(address);
  const struct {
    int task;
    QString display;
  } expected[] = {{waiting, text}, {paused, text}, {done, "old@example.com"}, {other, "old@example.com"},
                  {bulk, "old@example.com"}};
  dm->tblSendTasks->Refresh();
  for (const auto& e : expected) {
    ASSERT_TRUE(dm->tblSendTasks->Locate("Index", e.task, 0));
    EXPECT_EQ(dm->tblSendTasks->FieldByName("DisplayRecipients")->AsString(), e.display) << e.task;
    EXPECT_EQ(dm->tblSendTasks->FieldByName("SendCustomToRecip")->AsString(), e.display) << e.task;
  }
}

}  // namespace
}  // namespace qvt::test

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <optional>

#include "testsupport/DialogTestSupport.h"
#include "foundation/SettingsFolder.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "gui/memberdb/dlgGroupSelectMultiple.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/RemovedAddressesTable.h"
#include "messages/PreviewRecipients.h"
#include "tasks/RecipientFileDialogHooks.h"
#include "tasks/SendListExclusions.h"
#include "tasks/SendListTable.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "tasks/SendRecipientsHost.h"
#include "gui/tasks/dlgSendRecipients.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {
namespace {

// The main window's part over the test's database: a group view whose
// selection filters the member table as the main window's does.
class TTestRecipientsHost : public TSendRecipientsHost {
public:
  TdmML* Database() override { return dm; }
  int ViewMode() const override { return view; }
  bool GridBound() const override { return bound; }
  bool CheckColumnShown() const override { return true; }
  QString CheckedGroups() const override { return groups; }
  bool HideCheckedGroups() const override { return hide; }
  void SetGroupSelection(const QString& Groups, bool Hide) override {
    groups = Groups;
    hide = Hide;
    FilterTblMainByGroups(*dm, Groups, Hide, false);
  }
  QString SelectionCaption(bool LongForm) const override {
    return DescribeGroupSelection(groups, hide) + (LongForm ? QStringLiteral(" (long)") : QString());
  }
  bool OnlyInsertEmailEntries() const override { return onlyEmail; }
  TRecipientExclusionOptions ExclusionOptions() const override { return options; }
  void SetExclusionOptions(const TRecipientExclusionOptions& Options) override {
    options = Options;
    ++optionWrites;
  }

  TdmML* dm = nullptr;
  int view = 4;
  bool bound = true, hide = false, onlyEmail = true;
  QString groups;
  TRecipientExclusionOptions options;
  int optionWrites = 0;
};

// Six members in two groups: two checked, one unsubscribed, one blocked,
// one on vacation.
class SendRecipientsTest : public TaskTablesTest {
protected:
  void SetUp() override {
    TaskTablesTest::SetUp();
    answers.emplace();
    SetDatabaseSettings(Folder(), true);
    host.dm = dm.get();
    SetSendRecipientsHost(&host);
    ASSERT_FALSE(CreateOrLoadSendMailTable(*dm, 0, QString(), false).isEmpty());
    const int alpha = AddGroup("Alpha"), beta = AddGroup("Beta");
    const auto tagged = [](TLORNEXTable& m) { m.FieldByName("Tagged")->SetAsBoolean(true); };
    Join(AddMemberWith("a1@example.com", tagged), alpha);
    Join(AddMemberWith("a2@example.com"), alpha);
    Join(AddMemberWith("b1@example.com", tagged), beta);
    Join(AddMemberWith("gone@example.com"), alpha);
    Join(AddMemberWith("blocked@example.com"), beta);
    Join(AddMemberWith("away@example.com", [](TLORNEXTable& m) { m.FieldByName("Vacation")->SetAsBoolean(true); }),
         alpha);
    TRemovedDataTable removed(*dm->tblRemoved);
    ASSERT_TRUE(AddToRemovedList(removed, MakeSmtpAddress("gone@example.com", QString(), false), "gone@example.com",
                                 QString(), rkUnsubscribed, Now() - 10, QString(), -1, QString(), nullptr));
    TLORNEXTable& b = *dm->tblBlockedAddresses;
    b.Append();
    b.FieldByName("Date")->SetAsVariant(kNow);
    b.FieldByName("HitDate")->SetAsVariant(kNow);
    b.FieldByName("Email")->SetAsString("blocked@example.com");
    b.Post();
    host.SetGroupSelection("Alpha", false);
    groupFilter = dm->tblMain->Filter();
  }
  void TearDown() override {
    FreeSendRecipientsDialogs();
    answers.reset();
    SetSendRecipientsHost(nullptr);
    SetDatabaseSettings(QString(), false);
    TaskTablesTest::TearDown();
  }
  void Join(int member, int group) {
    ASSERT_EQ(AddUserToGroup(*dm, true, member, group, 0, QString(), false, false, false, QString(), true, true), 0);
  }
  TdlgSendRecipients& Dialog(int type = 1) {
    CreateSendRecipientsDialogs(nullptr, type, [this] { ++changes; });
    return *dlgSendRecipients();
  }
  static void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
  QStringList ListRows() {
    QStringList rows;
    TLORNEXTable& t = GetSendListTable(*dm, 0);
    t.Refresh();
    for (t.First(); !t.Eof(); t.Next()) rows << t.FieldByName("Email")->AsString();
    rows.sort();
    return rows;
  }

  TTestRecipientsHost host;
  std::optional<MessageAnswers> answers;
  QString groupFilter;
  int changes = 0;
};

TEST_F(SendRecipientsTest, EachSourceSetsItsFilterAndCheckedMembersAlwaysPutTheFilterBack) {
  TdlgSendRecipients& d = Dialog();
  d.SetRecipientSource(rsSelectedGroups);
  d.show();
  ASSERT_TRUE(dm->tblMain->Filtered());
  EXPECT_EQ(dm->tblMain->RecordCount(), 4);
  Click(d.rdbRecipientsCheckedInDB);
  EXPECT_EQ(d.GetRecipientSource(), rsCheckedMembers);
  EXPECT_EQ(dm->tblMain->Filter(), "(" + groupFilter + ") AND (\"Tagged\" = TRUE)");
  EXPECT_EQ(d.GetRecipientCount(), 1);
  EXPECT_EQ(d.GetRecipientsCaption(false), "Alpha (Checked Members only)");
  Click(d.rdbRecipientsAllDB);
  EXPECT_FALSE(dm->tblMain->Filtered());
  EXPECT_EQ(dm->tblMain->Filter(), groupFilter);
  EXPECT_EQ(d.GetRecipientCount(), 6);
  EXPECT_EQ(d.GetRecipientsCaption(true), "All Mailing List Members");
  Click(d.rdbRecipientsCurrentDBFilter);
  EXPECT_TRUE(dm->tblMain->Filtered());
  EXPECT_EQ(d.GetRecipientCount(), 4);
  EXPECT_EQ(d.GetRecipientsCaption(true), "Alpha (long)");
  EXPECT_TRUE(d.btnSelectGroups->isEnabled());
  EXPECT_FALSE(d.btnSpecifyFile->isEnabled());
  EXPECT_EQ(d.rdbRecipientsCurrentDBFilter->text(), "Alpha");
  EXPECT_EQ(d.rdbRecipientsCurrentDBFilter->toolTip(), "The message will be sent to Alpha (long)");
  EXPECT_GE(changes, 3);
  // Freed while narrowed: the group filter comes back, still in force.
  Click(d.rdbRecipientsCheckedInDB);
  EXPECT_NE(dm->tblMain->Filter(), groupFilter);
  FreeSendRecipientsDialogs();
  EXPECT_EQ(dm->tblMain->Filter(), groupFilter);
  EXPECT_TRUE(dm->tblMain->Filtered());
  EXPECT_EQ(dm->tblMain->RecordCount(), 4);
  EXPECT_EQ(host.optionWrites, 1);
}

TEST_F(SendRecipientsTest, ExactCountsUpToTheLimitAreCachedAndLargerOnesEstimated) {
  dm->StartTransaction();
  for (int i = 0; i < 494; ++i)
    AddMemberWith(QStringLiteral("m%1@example.com").arg(i), [i](TLORNEXTable& m) {
      m.FieldByName("MobileRaw")->SetAsString(QStringLiteral("+4470000%1").arg(i, 5, 10, QLatin1Char('0')));
    });
  dm->CommitTransaction();
  TdlgSendRecipients& d = Dialog(2);
  d.SetRecipientSource(rsAllMembers);
  int count = 0;
  bool estimated = true;
  d.CalculateRecipientCount(count, estimated);
  EXPECT_EQ(count, 494);  // 500 members, of whom 494 have a number
  EXPECT_FALSE(estimated);
  EXPECT_EQ(d.CountCache().Key(), 1000);
  AddMemberWith("late@example.com", [](TLORNEXTable& m) { m.FieldByName("MobileRaw")->SetAsString("+447999000001"); });
  d.CalculateRecipientCount(count, estimated);
  EXPECT_EQ(count, 494);  // counted before
  d.show();
  d.chkLastDays->setChecked(true);  // an exclusion box while shown forces a fresh count
  EXPECT_EQ(d.CountCache().Key(), 1127);
  d.CalculateRecipientCount(count, estimated);
  EXPECT_EQ(count, 501);
  EXPECT_TRUE(estimated);
  // E-mail with OnlyInsertEmailEntries: the plain count, exact.
  FreeSendRecipientsDialogs();
  TdlgSendRecipients& e = Dialog(1);
  e.SetRecipientSource(rsAllMembers);
  e.CalculateRecipientCount(count, estimated);
  EXPECT_EQ(count, 501);
  EXPECT_FALSE(estimated);
}

TEST_F(SendRecipientsTest, TheSendListOfEachSourceLeavesTheExcludedOutAndTheWalkGivesTheirReasons) {
  TdlgSendRecipients& d = Dialog();
  d.chkExcludeUnsubscribedAddresses->setChecked(true);
  d.SetRecipientSource(rsAllMembers);
  EXPECT_EQ(d.BuildRecipientList(false, {}, 1, -1), 3);
  EXPECT_EQ(ListRows(), (QStringList{"a1@example.com", "a2@example.com", "b1@example.com"}));
  QMap<QString, int> reasons;
  ASSERT_TRUE(d.FirstRecipient());
  do {
    QString address, display;
    int reason = -1;
    QStringList values;
    ASSERT_TRUE(d.GetCurrentRecipient({}, address, true, reason, values, display));
    reasons[address] = reason;
  } while (d.NextRecipient());
  EXPECT_EQ(reasons, (QMap<QString, int>{{"a1@example.com", 0},
                                         {"a2@example.com", 0},
                                         {"b1@example.com", 0},
                                         {"gone@example.com", erUnsubscribed},
                                         {"blocked@example.com", erBlocked},
                                         {"away@example.com", erOnVacation}}));
  d.SetRecipientSource(rsSelectedGroups);
  EXPECT_EQ(d.BuildRecipientList(false, {}, 0, -1), 2);
  EXPECT_EQ(ListRows(), (QStringList{"a1@example.com", "a2@example.com"}));
  d.SetRecipientSource(rsCheckedMembers);
  EXPECT_EQ(d.BuildRecipientList(false, {}, 0, -1), 1);
  EXPECT_EQ(ListRows(), QStringList{"a1@example.com"});
  d.SetRecipientSource(rsCustomList);
  d.SetCustomList({"New One <new@example.org>", "", "gone@example.com", "b1@example.com"});
  d.SetExclusionList({"B1@example.com"});
  EXPECT_EQ(d.BuildRecipientList(false, {}, 0, -1), 1);
  EXPECT_EQ(ListRows(), QStringList{"new@example.org"});
  ASSERT_TRUE(d.LastRecipient());
  QString address, display;
  int reason = -1;
  QStringList values;
  ASSERT_TRUE(d.GetCurrentRecipient({}, address, true, reason, values, display));
  EXPECT_EQ(address, "b1@example.com");
  EXPECT_EQ(reason, erInExclusionList);
  ASSERT_TRUE(d.FirstRecipient());
  ASSERT_TRUE(d.GetCurrentRecipient({}, address, true, reason, values, display));
  EXPECT_EQ(display, "New One <new@example.org>");
  EXPECT_TRUE(d.FindRecipient("gone@"));
  EXPECT_EQ(d.CurrentIndex(), 1);
  EXPECT_FALSE(d.FindRecipient("nobody"));
  EXPECT_EQ(answers->texts.last(), "The specified recipient could not be found");
  // The preview steps through the same walk.
  IPreviewRecipients& preview = d.PreviewRecipients();
  preview.First();
  EXPECT_EQ(preview.Count(), 3);
  preview.Next();
  const TPreviewRecipient gone = preview.Current(nullptr);
  EXPECT_EQ(gone.Email, "gone@example.com");
  EXPECT_EQ(gone.ExcludedReason, "gone@example.com was found in your Unsubscribed Addresses list");
  EXPECT_FALSE(preview.IsMemberSource());
}

TEST_F(SendRecipientsTest, WithoutABoundGridTheGroupSourcesGiveTheErrorAndMinusOne) {
  host.bound = false;
  TdlgSendRecipients& d = Dialog();
  for (int source : {rsSelectedGroups, rsCheckedMembers}) {
    answers->texts.clear();
    d.SetRecipientSource(source);
    EXPECT_EQ(d.BuildRecipientList(false, {}, 0, -1), -1);
    EXPECT_EQ(answers->texts, QStringList{"Unexpected error generating your recipients."});
  }
  EXPECT_TRUE(log.join('\n').contains("Invalid current selection"));
  // The checked members' filter still goes when the pair is freed after the error.
  EXPECT_NE(dm->tblMain->Filter(), groupFilter);
  FreeSendRecipientsDialogs();
  EXPECT_EQ(dm->tblMain->Filter(), groupFilter);
  EXPECT_TRUE(dm->tblMain->Filtered());
}

TEST_F(SendRecipientsTest, EachEmptySourceAsksBeforeClosingAndNoKeepsTheDialogOpen) {
  const struct {
    int source, view;
    QString question;
  } cases[] = {
      {rsCustomList, 4,
       "You have not specified any addresses for sending of this message. Are you sure you want to continue?"},
      {rsFile, 4, "You have not specified an import file for your recipients. Are you sure you want to continue?"},
      {rsSelectedGroups, 0,
       "You have not specified any recipient groups for this message. Are you sure you want to continue?"},
  };
  for (const auto& c : cases) {
    host.view = c.view;
    TdlgSendRecipients& d = Dialog();
    d.SetRecipientSource(c.source);
    answers->texts.clear();
    answers->answers = {TMessageAnswer::No, TMessageAnswer::Yes};
    EXPECT_FALSE(d.CanClose());
    EXPECT_TRUE(d.CanClose());
    EXPECT_EQ(answers->texts, (QStringList{c.question, c.question}));
  }
  host.view = 4;
  TdlgSendRecipients& d = Dialog();
  d.SetRecipientSource(rsAllMembers);
  answers->texts.clear();
  EXPECT_TRUE(d.CanClose());
  EXPECT_TRUE(answers->texts.isEmpty());
}

TEST_F(SendRecipientsTest, SelectGroupsHandsTheRealPickersChoiceBackAndEmptiesTheCount) {
  host.onlyEmail = false;
  TdlgSendRecipients& d = Dialog();
  d.SetRecipientSource(rsSelectedGroups);
  EXPECT_EQ(d.GetRecipientCount(), 4);
  EXPECT_EQ(d.CountCache().Key(), 1001);
  const int before = changes;
  WhenShown<TdlgGroupSelectMultiple>([](TdlgGroupSelectMultiple& p) {
    p.cmbGroupSelection->setCurrentIndex(1);  // exclude the checked: Alpha
    QTest::mouseClick(p.btnOK, Qt::LeftButton);
  });
  d.btnSelectGroupsClick();
  EXPECT_EQ(host.groups, "Alpha");
  EXPECT_TRUE(host.hide);
  EXPECT_GT(changes, before);
  // Counted afresh: the cached 4 belonged to the old selection.
  EXPECT_EQ(d.GetRecipientCount(), 2);  // the Beta members
  EXPECT_EQ(d.CountCache().Count(), 2);
  EXPECT_EQ(d.GetGroupFilterText(), "NOT Alpha");
  EXPECT_EQ(d.GetSelectedGroups(), "");
}

TEST_F(SendRecipientsTest, TheCustomAndExclusionListsComeFromTheListEditor) {
  TdlgSendRecipients& d = Dialog();
  d.show();
  d.SetRecipientSource(rsCustomList);
  const auto type = [](const QString& text) {
    WhenShown<TdlgEditEntries>([text](TdlgEditEntries& e) {
      e.findChild<QPlainTextEdit*>("memItems")->setPlainText(text);
      QTest::mouseClick(e.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
  };
  type("one@example.org\nTwo <two@example.org>\n");
  Click(d.btnSpecifyAddresses);
  EXPECT_EQ(d.CustomList(), (QStringList{"one@example.org", "Two <two@example.org>"}));
  EXPECT_EQ(d.GetRecipientsCaption(false), "Specified Contacts");
  EXPECT_EQ(d.GetRecipientsCaption(true), "2 Specified Contacts");
  EXPECT_EQ(d.GetRecipientCount(), 2);
  type("not an address\n");
  Click(d.btnSpecifyAddresses);
  EXPECT_EQ(d.CustomList().size(), 2);  // refused, kept
  EXPECT_EQ(answers->texts.last(), "\"not an address\" is not a valid e-mail address.");
  d.SetRecipientSource(rsAllMembers);
  EXPECT_TRUE(d.CanBuildRecipientsLater());
  type("A2@Example.com\n");
  Click(d.btnExcludedAddresses);
  EXPECT_EQ(d.ExclusionList(), QStringList{"a2@example.com"});
  EXPECT_FALSE(d.CanBuildRecipientsLater());
  EXPECT_EQ(d.BuildRecipientList(false, {}, 0, -1), 4);
  EXPECT_FALSE(ListRows().contains("a2@example.com"));
}

TEST_F(SendRecipientsTest, AddressesAreCheckedBeforeTheyAreHandedBack) {
  TdlgSendRecipients& d = Dialog();
  d.SetRecipientSource(rsAllMembers);
  TSendRecipientAddresses a;
  a.ToEnabled = true;
  a.CcEnabled = a.BccEnabled = a.SenderEnabled = true;
  a.Cc = MakeSmtpAddress("cc@example.org", QString(), false);
  int step = 0;
  WhenShown<TdlgSendRecipients>([&](TdlgSendRecipients& w) {
    // The To address empty: the question; Yes keeps the dialog open.
    w.cmbToAddress->setEditText(QString());
    answers->answers = {TMessageAnswer::Yes};
    Click(w.btnClose);
    EXPECT_TRUE(w.isVisible());
    // A line break in the address is refused.
    w.cmbToAddress->setEditText("List <list@example.org>\r\nBcc: x@example.org");
    Click(w.btnClose);
    EXPECT_TRUE(w.isVisible());
    w.cmbToAddress->setEditText("List <list@example.org>");
    w.cmbBccAddress->setEditText("not valid");
    w.chkBccAddress->setChecked(true);
    Click(w.btnClose);
    EXPECT_TRUE(w.isVisible());
    w.chkBccAddress->setChecked(false);
    step = 1;
    Click(w.btnClose);
  });
  d.Execute(a);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(answers->texts.value(0).left(40), QString("You have specified that each message sho"));
  EXPECT_EQ(answers->texts.value(1), "The address may not hold line breaks or NUL characters.");
  EXPECT_EQ(answers->texts.value(2), "\"not valid\" is not a valid e-mail address.");
  EXPECT_EQ(GetSmtpAddressText(a.To), "List <list@example.org>");
  EXPECT_EQ(a.Cc.Email, "cc@example.org");
  EXPECT_TRUE(IsSmtpAddressEmpty(a.Bcc));
  EXPECT_TRUE(IsSmtpAddressEmpty(a.Sender));
}

TEST_F(SendRecipientsTest, InitializeNamesTheGroupsForSmsAndLetters) {
  TdlgSendRecipients& sms = Dialog(2);
  EXPECT_EQ(sms.grpRecipients->title(), "SMS Recipients");
  EXPECT_EQ(sms.btnExcludedAddresses->text(), "Other Excluded Numbers...");
  EXPECT_EQ(sms.btnSpecifyAddresses->text(), "Specify Numbers...");
  EXPECT_TRUE(sms.grpEmailSettings->isHidden());
  TdlgSendRecipients& letters = Dialog(3);
  EXPECT_EQ(letters.grpRecipients->title(), "Letters Recipients");
  EXPECT_FALSE(letters.rdbRecipientsSpecified->isEnabled());
  EXPECT_TRUE(letters.btnExcludedAddresses->isHidden());
  EXPECT_FALSE(letters.chkExcludeMembersWithoutAddresses->isHidden());
  TdlgSendRecipients& email = Dialog(1);
  EXPECT_FALSE(email.grpEmailSettings->isHidden());
  email.show();
  SaveScreenshot(email, "send98-recipients.png");
}

TEST_F(SendRecipientsTest, TheExclusionOptionsComeFromTheSettingsAndGoBackWhenFreed) {
  host.options.ExcludeUnsubscribedAddresses = true;
  host.options.ExcludeAddressesSentInLastDays = 14;
  TdlgSendRecipients& d = Dialog();
  EXPECT_TRUE(d.chkExcludeUnsubscribedAddresses->isChecked());
  EXPECT_TRUE(d.chkLastDays->isChecked());
  EXPECT_EQ(d.spnLastDays->value(), 14);
  EXPECT_EQ(d.GetExcludeDays(), 14);
  d.SetRecipientSource(rsCustomList);  // the days do not apply to a typed list
  EXPECT_EQ(d.GetExcludeDays(), 0);
  FreeSendRecipientsDialogs();
  EXPECT_EQ(host.options.ExcludeAddressesSentInLastDays, 0);
  EXPECT_TRUE(host.options.ExcludeUnsubscribedAddresses);
}

TEST_F(SendRecipientsTest, WithoutAFileDialogTheFileSourceAnswersCancel) {
  TdlgSendRecipients& d = Dialog();
  d.SetRecipientSource(rsFile);
  EXPECT_FALSE(d.EditRecipientFile(true));
  EXPECT_EQ(d.GetRecipientsCaption(false), "NO RECIPIENTS SPECIFIED");
  EXPECT_TRUE(log.join('\n').contains("the recipients-from-file dialog"));
}

}  // namespace
}  // namespace qvt::test

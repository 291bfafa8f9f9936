/*
 * Exercises the wizard without widgets, from the opening record through the page walk to the
 * stored result. FreshStart and LaterStart build the two typical openings, and most tests vary one
 * of them through a table of cases, naming the failing row with SCOPED_TRACE. The storing test
 * writes real files to a temporary directory and reads them back through new objects, so values
 * left only in memory cannot satisfy it.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <vector>

#include "dialogs/options/SettingsRecords.h"
#include "dialogs/setup/SetupWizardFinish.h"
#include "dialogs/setup/SetupWizardModel.h"
#include "dialogs/setup/SetupWizardStart.h"
#include "incoming/RetrievalAccounts.h"
#include "memberdb/AddressValidation.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfiles.h"
#include "testsupport/TempDir.h"

namespace {

using P = TSetupWizardPage;
using Pages = std::vector<TSetupWizardPage>;

// The program's address check without a database.
bool ProgramAddressCheck(const TSmtpAddress& A) {
  return TAddressValidation(nullptr, TAddressValidationSettings()).CheckEmailAddress(A, false, QString(), QString());
}

// A start as on a fresh install: nothing chosen, a cleared account and a new default profile.
TSetupWizardStart FreshStart(int Detected) {
  // The hook is in place while the profile takes its default method and is removed before
  // returning, so it does not carry over into other tests.
  SetEmailSoftwareHook([] { return kSoftwareNotChosen; });
  TSetupWizardStart s;
  s.FirstRun = true;
  s.EmailSoftwareSetting = kSoftwareNotChosen;
  s.DetectedSoftware = Detected;
  // Code 3 is left out on purpose of the list's order; the test of a stored code missing from the
  // list depends on that gap.
  s.OtherSoftwareCodes = {"2", "4", "5"};
  s.Account.Clear();
  s.Profile.Clear();
  s.Profile.InitDefaultMethod();
  s.CheckEmailAddress = ProgramAddressCheck;
  SetEmailSoftwareHook(nullptr);
  return s;
}

// A later opening with software 4 chosen and a POP account and an SMTP profile.
TSetupWizardStart LaterStart() {
  // Keeps the fresh start's software list and address check. The recipient count also stays at its
  // default of 49, so models built from this open with separate messages off.
  TSetupWizardStart s = FreshStart(kSoftwareNone);
  s.FirstRun = false;
  s.EmailSoftwareSetting = 4;
  s.Account.AccountType = kPopAccount;
  s.Account.Pop.Host = QStringLiteral("pop.example.org");
  s.Profile.SendingMethod = pmSmtp;
  s.Profile.ProfileName = QStringLiteral("Office");
  s.Profile.SenderAddress = TSmtpAddress{QStringLiteral("Ann Lee"), QStringLiteral("ann@example.org")};
  s.Profile.SmtpSettings.Host = QStringLiteral("smtp.example.org");
  s.Profile.SmtpSettings.Port = 587;
  return s;
}

// One walk through the wizard. Pages and captions run in parallel, one entry for each page
// visited, the opening page included.
struct WalkCase {
  const char* name;
  TSetupWizardStart start;
  std::function<void(TSetupWizardModel&)> choose;  // made on the e-mail software page
  Pages pages;
  QStringList captions;
};

// Walks forward to the finish page and back again. The captions show the step total changing as
// soon as the choices do: with no software chosen it goes from 5 to 6, because retrieval and the
// SMTP server join while the Outlook folder drops out.
TEST(SetupWizardModel, WalksThePagesThatApplyBothWays) {
  const std::vector<WalkCase> cases = {
      {"mail client detected, no account: the retrieval page is passed over", FreshStart(kSoftwareOutlook),
       [](TSetupWizardModel&) {},
       {P::Intro, P::EmailSoftware, P::OutlookFolder, P::Sending, P::SendingOptions, P::Finish},
       {"Welcome to Quorvant", "Quorvant Setup Wizard (Step 1 of 5)", "Quorvant Setup Wizard (Step 2 of 5)",
        "Quorvant Setup Wizard (Step 3 of 5)", "Quorvant Setup Wizard (Step 4 of 5)",
        "Quorvant Setup Wizard (Step 5 of 5)"}},
      {"no software: retrieval none, sending moves to the SMTP server", FreshStart(kSoftwareOutlook),
       [](TSetupWizardModel& m) { m.SoftwareButton = TSoftwareButton::None; },
       {P::Intro, P::EmailSoftware, P::Retrieval, P::Sending, P::SmtpServer, P::SendingOptions, P::Finish},
       // The software page counts by the opening choices; the adjusted ones count after it.
       {"Welcome to Quorvant", "Quorvant Setup Wizard (Step 1 of 5)", "Quorvant Setup Wizard (Step 2 of 6)",
        "Quorvant Setup Wizard (Step 3 of 6)", "Quorvant Setup Wizard (Step 4 of 6)",
        "Quorvant Setup Wizard (Step 5 of 6)", "Quorvant Setup Wizard (Step 6 of 6)"}},
      {"later opening with POP and SMTP", LaterStart(), [](TSetupWizardModel&) {},
       {P::EmailSoftware, P::Retrieval, P::PopServer, P::Sending, P::SmtpServer, P::SendingOptions, P::Finish},
       {"Quorvant Setup Wizard (Step 1 of 7)", "Quorvant Setup Wizard (Step 2 of 7)",
        "Quorvant Setup Wizard (Step 3 of 7)", "Quorvant Setup Wizard (Step 4 of 7)",
        "Quorvant Setup Wizard (Step 5 of 7)", "Quorvant Setup Wizard (Step 6 of 7)",
        "Quorvant Setup Wizard (Step 7 of 7)"}},
      {"sending none passes over the sending options", LaterStart(),
       [](TSetupWizardModel& m) { m.SendingButton = TSendingButton::None; },
       {P::EmailSoftware, P::Retrieval, P::PopServer, P::Sending, P::Finish},
       {"Quorvant Setup Wizard (Step 1 of 7)", "Quorvant Setup Wizard (Step 2 of 5)",
        "Quorvant Setup Wizard (Step 3 of 5)", "Quorvant Setup Wizard (Step 4 of 5)",
        "Quorvant Setup Wizard (Step 5 of 5)"}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    TSetupWizardModel m(c.start);
    Pages walked{m.Page()};
    QStringList captions{m.Caption()};
    EXPECT_FALSE(m.PreviousEnabled());
    // The guard ends the loop if the model stops advancing; nine moves are more than the longest
    // possible walk needs.
    for (int guard = 0; !m.IsFinishPage() && guard < kSetupWizardPageCount; ++guard) {
      // The caption of the software page was recorded on arrival, before this choice, so it still
      // shows the total of the opening choices.
      if (m.Page() == P::EmailSoftware) c.choose(m);
      m.MoveNext();
      walked.push_back(m.Page());
      captions << m.Caption();
      EXPECT_TRUE(m.PreviousEnabled());
    }
    EXPECT_EQ(walked, c.pages);
    EXPECT_EQ(captions, c.captions);
    EXPECT_EQ(m.NextPage(), P::Finish);  // nothing after the last page

    Pages back{m.Page()};
    // Ends when PreviousEnabled turns false, which also shows that it does so exactly on the page
    // the walk began with.
    while (m.PreviousEnabled()) {
      m.MovePrevious();
      back.push_back(m.Page());
    }
    // The way back, reversed, has to equal the way forward, since the choices no longer change
    // after the software page.
    EXPECT_EQ(Pages(back.rbegin(), back.rend()), c.pages);
  }
}

// Each row sets all three button groups directly and then leaves the software page once. The
// stored software is 4, so Outlook and none count as changes while the "other" button does not.
TEST(SetupWizardModel, LeavingTheSoftwarePageAdjustsTheChoices) {
  struct Case {
    const char* name;
    TSetupWizardStart start;
    TSoftwareButton software;
    TRetrievalButton retrieval;
    TSendingButton sending;
    TRetrievalButton retrievalAfter;
    TSendingButton sendingAfter;
  };
  const std::vector<Case> cases = {
      {"new software turns none into the software buttons", LaterStart(), TSoftwareButton::Outlook,
       TRetrievalButton::None, TSendingButton::None, TRetrievalButton::EmailSoftware, TSendingButton::EmailSoftware},
      {"the same software keeps none", LaterStart(), TSoftwareButton::Other, TRetrievalButton::None,
       TSendingButton::None, TRetrievalButton::None, TSendingButton::None},
      {"none with the software buttons", LaterStart(), TSoftwareButton::None, TRetrievalButton::EmailSoftware,
       TSendingButton::EmailSoftware, TRetrievalButton::None, TSendingButton::IspSmtp},
      {"none keeps POP retrieval", LaterStart(), TSoftwareButton::None, TRetrievalButton::Pop,
       TSendingButton::InternalSmtp, TRetrievalButton::Pop, TSendingButton::IspSmtp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A later start opens on the software page, so the single MoveNext below is the one that runs
    // the adjustment.
    TSetupWizardModel m(c.start);
    m.SoftwareButton = c.software;
    m.RetrievalButton = c.retrieval;
    m.SendingButton = c.sending;
    m.MoveNext();
    EXPECT_EQ(m.RetrievalButton, c.retrievalAfter);
    EXPECT_EQ(m.SendingButton, c.sendingAfter);
    // The adjustment leaves the software choice itself alone, so the buttons' enabled state
    // follows from the row's software.
    EXPECT_EQ(m.EmailSoftwareButtonsEnabled(), c.software != TSoftwareButton::None);
  }
}

// The expected codes are written as plain numbers, so a changed constant fails here instead of
// silently altering what is stored. The e-mail software button gives different codes by software:
// 1 and 3 with Outlook, 3 and 1 with software 4, for retrieval and sending.
TEST(SetupWizardModel, ChoicesReadAsTheirCodes) {
  TSetupWizardStart s = LaterStart();
  s.UseApiForAmazonSending = true;
  TSetupWizardModel m(s);
  struct Case {
    TSoftwareButton software;
    TRetrievalButton retrieval;
    TSendingButton sending;
    int softwareCode, retrievalCode, sendingCode;
  };
  const std::vector<Case> cases = {
      {TSoftwareButton::Outlook, TRetrievalButton::EmailSoftware, TSendingButton::EmailSoftware, 1, 1, 3},
      {TSoftwareButton::Other, TRetrievalButton::EmailSoftware, TSendingButton::EmailSoftware, 4, 3, 1},
      {TSoftwareButton::None, TRetrievalButton::Pop, TSendingButton::InternalSmtp, 0, 2, 5},
      {TSoftwareButton::None, TRetrievalButton::None, TSendingButton::Amazon, 0, 0, 6},
      {TSoftwareButton::None, TRetrievalButton::None, TSendingButton::IspSmtp, 0, 0, 4},
  };
  // One model serves all rows, which works because the codes are computed from the buttons on each
  // call and nothing is remembered between rows.
  for (const Case& c : cases) {
    m.SoftwareButton = c.software;
    m.RetrievalButton = c.retrieval;
    m.SendingButton = c.sending;
    EXPECT_EQ(m.GetEmailSoftwareChoice(), c.softwareCode);
    EXPECT_EQ(m.GetRetrievalChoice(), c.retrievalCode);
    EXPECT_EQ(m.GetSendingChoice(), c.sendingCode);
  }
  s.UseApiForAmazonSending = false;
  // The model copied the start record when it was built, so the changed flag needs a new model.
  TSetupWizardModel smtp(s);
  smtp.SendingButton = TSendingButton::Amazon;
  EXPECT_EQ(smtp.GetSendingChoice(), pmAmazonSmtp);
}

// The list holds 2, 4 and 5, so 3 selects the "other" button with no item. The code must survive
// Finish unchanged, or merely opening and finishing the wizard would switch the software.
TEST(SetupWizardModel, StoredSoftwareMissingFromTheListKeepsItsCode) {
  TSetupWizardStart s = LaterStart();
  s.EmailSoftwareSetting = 3;  // not offered where the list holds 2
  TSetupWizardModel m(s);
  EXPECT_EQ(m.SoftwareButton, TSoftwareButton::Other);
  EXPECT_EQ(m.OtherSoftware, -1);
  EXPECT_EQ(m.GetEmailSoftwareChoice(), 3);
  EXPECT_FALSE(m.Finish().EmailSoftwareChanged);
  // A picked item takes precedence over the stored code, and 5 against the setting of 3 counts as
  // a change.
  m.OtherSoftware = 5;
  EXPECT_EQ(m.GetEmailSoftwareChoice(), 5);
  EXPECT_TRUE(m.Finish().EmailSoftwareChanged);
}

// Covers blank input, both letter cases of the POP prefix and a host that merely begins with the
// same letters.
TEST(SetupWizardModel, SmtpServerQuestions) {
  struct Case {
    const char* server;
    QStringList questions;
  };
  const std::vector<Case> cases = {
      {"", {SetupWizardText::kNoSmtpServer}},
      {"   ", {SetupWizardText::kNoSmtpServer}},
      {"pop.example.org", {SetupWizardText::kPopAsSmtpServer}},
      {"POP.Example.org", {SetupWizardText::kPopAsSmtpServer}},
      {"popular.example.org", {}},
      {"smtp.example.org", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    // The loop below relies on the later start sending by SMTP. If the SMTP page did not apply,
    // the walk would stay on the finish page and never end.
    TSetupWizardModel m(LaterStart());
    while (m.Page() != P::SmtpServer) m.MoveNext();
    m.SmtpServer = QString::fromUtf8(c.server);
    EXPECT_EQ(m.CheckNext(), c.questions);
    // Asking the questions must not move the wizard; that is left to MoveNext.
    EXPECT_EQ(m.Page(), P::SmtpServer);
  }
}

// The empty server raises a question but does not block anything: Finish, called here straight
// from the SMTP page, still builds an SMTP profile.
TEST(SetupWizardModel, EmptySmtpServerAcceptedGivesProfileWithoutHost) {
  TSetupWizardModel m(LaterStart());
  while (m.Page() != P::SmtpServer) m.MoveNext();
  m.SmtpServer.clear();
  ASSERT_EQ(m.CheckNext(), QStringList{SetupWizardText::kNoSmtpServer});
  const TSetupWizardResult r = m.Finish();
  EXPECT_EQ(r.Profile.SendingMethod, pmSmtp);
  EXPECT_TRUE(r.Profile.SmtpSettings.Host.isEmpty());
  EXPECT_TRUE(r.Profile.ProfileName.isEmpty());  // the server changed: the default name
}

// Checks the reply address and the "To" address together, including the case where CheckNext
// rewrites the "To" text instead of asking.
TEST(SetupWizardModel, SendingOptionsQuestionsAndTheToAddress) {
  struct Case {
    const char* name;
    const char* email;
    bool separate;
    const char* to;
    QStringList questions;
    const char* toAfter;
  };
  const QString stored = QStringLiteral("List <list@example.org>");
  // An empty "To" adds no question of its own, so the row without an e-mail expects a single one.
  // When both addresses fail, the question about the e-mail comes first.
  const std::vector<Case> cases = {
      {"all valid", "ann@example.org", false, "Members <ann@example.org>", {}, "Members <ann@example.org>"},
      {"no e-mail", "", false, "", {SetupWizardText::kNoEmail}, ""},
      {"invalid e-mail", "ann@", false, "", {SetupWizardText::kInvalidEmail}, ""},
      {"invalid To with hidden addresses asks", "ann@example.org", false, "x@y", {SetupWizardText::kInvalidTo},
       "x@y"},
      {"invalid To with separate messages takes the stored one", "ann@example.org", true, "x@y", {},
       "List <list@example.org>"},
      {"both invalid", "ann@", false, "x@y", {SetupWizardText::kInvalidEmail, SetupWizardText::kInvalidTo}, "x@y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSetupWizardStart s = LaterStart();
    // Set before the model is built, because the model falls back on its own copy of the start
    // record.
    SetSmtpAddressText(s.DefaultToAddress, stored);
    TSetupWizardModel m(s);
    while (m.Page() != P::SendingOptions) m.MoveNext();
    m.ReplyEmail = QString::fromUtf8(c.email);
    m.SeparateMessages = c.separate;
    m.ToText = QString::fromUtf8(c.to);
    EXPECT_EQ(m.CheckNext(), c.questions);
    // Only the row with separate messages and a failing "To" expects a text other than the one
    // entered.
    EXPECT_EQ(m.ToText, QString::fromUtf8(c.toAfter));
    EXPECT_EQ(m.ToControlsEnabled(), !c.separate);
  }
}

// The two helpers use different display names, "Mailing List Members" for the suggestion and
// "Mailing List Recipients" for the starting address, so the names are compared as well.
TEST(SetupWizardModel, SuggestAndSpecifyStartFromTheReplyAddress) {
  TSetupWizardModel m(LaterStart());
  QString to;
  m.ReplyEmail = QStringLiteral("ann");
  EXPECT_FALSE(m.SuggestToAddress(to));
  m.ReplyEmail = QStringLiteral("ann@example.org");
  ASSERT_TRUE(m.SuggestToAddress(to));
  EXPECT_EQ(to, QStringLiteral("Mailing List Members <ann@example.org>"));
  // With the "To" text empty the starting address is built from the reply e-mail; once a text is
  // given, as below, the text wins.
  m.ToText.clear();
  EXPECT_EQ(m.SpecifyToStart().Name, QStringLiteral("Mailing List Recipients"));
  EXPECT_EQ(m.SpecifyToStart().Email, QStringLiteral("ann@example.org"));
  m.ToText = QStringLiteral("Club <club@example.org>");
  EXPECT_EQ(m.SpecifyToStart().Email, QStringLiteral("club@example.org"));
}

// The stored count matters only when separate messages are off: 2 and 49 are kept, while 0 and 1
// are too small for a shared message and become 50. With the option on the result is 1 whatever
// was stored.
TEST(SetupWizardModel, RecipientCountOnFinish) {
  struct Case {
    int stored;
    bool separate;
    int expected;
  };
  const std::vector<Case> cases = {{1, false, 50}, {0, false, 50}, {49, false, 49}, {2, false, 2},
                                   {49, true, 1},  {1, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TSetupWizardStart s = LaterStart();
    s.MessageRecipientCount = c.stored;
    TSetupWizardModel m(s);
    // Only a stored 1 opens with separate messages on; a stored 0 does not.
    EXPECT_EQ(m.SeparateMessages, c.stored == 1);
    m.SeparateMessages = c.separate;
    EXPECT_EQ(m.Finish().MessageRecipientCount, c.expected);
  }
}

// Each row makes one change to the same stored profile, to show which changes clear its name and
// which fields survive.
TEST(SetupWizardModel, FinishBuildsTheProfileAndAccount) {
  struct Case {
    const char* name;
    std::function<void(TSetupWizardModel&)> change;
    int method;
    bool nameKept;
    QString host;
  };
  // The sender row clears the name through the e-mail alone and the server row through the host
  // alone. The last row changes only the method, and the stored SMTP host has to stay although
  // nothing is sent by SMTP.
  const std::vector<Case> cases = {
      {"nothing changed keeps the name", [](TSetupWizardModel&) {}, pmSmtp, true, "smtp.example.org"},
      {"another sender", [](TSetupWizardModel& m) { m.ReplyEmail = QStringLiteral("bob@example.org"); },
       pmSmtp, false, "smtp.example.org"},
      {"another server", [](TSetupWizardModel& m) { m.SmtpServer = QStringLiteral("mail.example.org"); },
       pmSmtp, false, "mail.example.org"},
      {"sending none keeps the sender", [](TSetupWizardModel& m) { m.SendingButton = TSendingButton::None; },
       pmNone, false, "smtp.example.org"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No page is walked, so LeaveEmailSoftwarePage does not run and the row's change is the only
    // difference from the start.
    TSetupWizardModel m(LaterStart());
    c.change(m);
    const TSetupWizardResult r = m.Finish();
    EXPECT_EQ(r.Profile.SendingMethod, c.method);
    EXPECT_EQ(r.Profile.ProfileName.isEmpty(), !c.nameKept);
    EXPECT_EQ(r.Profile.SmtpSettings.Host, c.host);
    EXPECT_EQ(r.Profile.SmtpSettings.Port, 587);
    EXPECT_EQ(r.Profile.SenderAddress.Email, m.ReplyEmail);
    EXPECT_EQ(r.Profile.SenderAddress.Name, QStringLiteral("Ann Lee"));
    EXPECT_TRUE(r.StoreAccount);
    EXPECT_EQ(r.Account.AccountType, kPopAccount);
    EXPECT_FALSE(r.SetErrorListGroupActions);  // not a first run
  }
  // Without retrieval the result tells the caller not to store an account, so the existing default
  // account is not replaced.
  TSetupWizardModel none(LaterStart());
  none.RetrievalButton = TRetrievalButton::None;
  EXPECT_FALSE(none.Finish().StoreAccount);
}

// Runs a first setup from the opening page to the files on disk. Profiles and accounts share one
// file, so the rereading at the end also shows that saving the accounts kept the profile written
// before them.
TEST(SetupWizardFinish, StoresProfileAccountAndSettingsTogether) {
  qvt::test::TempDir dir;
  const QString accountsFile = QString::fromStdString(dir.file("Accounts.ini"));
  TSendingProfiles profiles;
  profiles.FileName = accountsFile;
  // A value other than 0, so that the clearing of the automated role can be seen in the file.
  profiles.AutomatedProfileID = 77;
  TRetrievalAccounts accounts;
  TSettingsRecords records;
  // One setting at 2 and one at 0: only the first may change, and only because this is a first run
  // with POP retrieval.
  records.Database.WrongGroupWhenSubscribe = 2;
  records.Database.WrongGroupWhenUnsubscribe = 0;

  TSetupWizardStart s = FreshStart(kSoftwareNone);
  // Opens with separate messages on; turning them off further down makes the stored 1 unusable and
  // leads to the expected 50.
  s.MessageRecipientCount = 1;
  TSetupWizardModel m(s);
  // Goes from the welcome page to the software page; the second MoveNext leaves it and triggers
  // the adjustment that selects SMTP sending.
  m.MoveNext();  // the e-mail software page
  m.SoftwareButton = TSoftwareButton::None;
  m.MoveNext();
  ASSERT_EQ(m.SendingButton, TSendingButton::IspSmtp);
  m.RetrievalButton = TRetrievalButton::Pop;
  m.Pop = TPopSettings{QStringLiteral("127.0.0.1"), QStringLiteral("ann"), QStringLiteral("s3cret-pw"), 0, 1110};
  m.SmtpServer = QStringLiteral("127.0.0.1");
  m.SmtpPort = 2525;
  m.ReplyName = QStringLiteral("Ann Lee");
  m.ReplyEmail = QStringLiteral("ann@example.org");
  m.SeparateMessages = false;
  m.ToText = QStringLiteral("Members <ann@example.org>");

  // The software starts at -1, which the callback is not expected to pass, so the check for code 0
  // proves that it was called.
  int saves = 0, software = -1;
  TSetupWizardTargets t;
  t.Accounts = &accounts;
  t.Profiles = &profiles;
  t.Records = &records;
  // SetToolbar stays empty, which the function allows; with no software chosen that branch is not
  // entered either.
  t.SetEmailSoftware = [&](int Code) { software = Code; };
  // Writes the accounts as the program's own save would, and counts its calls to show that
  // everything is covered by one save.
  t.SaveSettings = [&] {
    ++saves;
    ASSERT_TRUE(accounts.SaveToFile(accountsFile));
  };
  ApplySetupWizardResult(m.Finish(), t);

  EXPECT_EQ(saves, 1);
  EXPECT_EQ(software, kSoftwareNone);
  EXPECT_EQ(records.Flags.EmailSoftware, kSoftwareNone);
  EXPECT_EQ(records.Delivery.MessageRecipientCount, 50);
  EXPECT_EQ(records.Flags.DefaultToAddress.Email, QStringLiteral("ann@example.org"));
  EXPECT_EQ(records.Database.WrongGroupWhenSubscribe, 1);
  EXPECT_EQ(records.Database.WrongGroupWhenUnsubscribe, 0);  // not "Prompt for a group": kept

  // A new object, so these checks see what is in the file and not what the first one holds in
  // memory.
  TSendingProfiles reread;
  reread.FileName = accountsFile;
  ASSERT_TRUE(reread.LoadFromIni(accountsFile));
  EXPECT_EQ(reread.AutomatedProfileID, 0);
  TSendingProfile stored;
  // The role's ID must lead to the profile just written, which shows that the role was assigned
  // after the profile got its ID and that both were saved.
  ASSERT_TRUE(reread.LoadProfile(reread.AdminProfileID, stored));
  EXPECT_EQ(stored.SendingMethod, pmSmtp);
  EXPECT_EQ(stored.SmtpSettings.Host, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(stored.SmtpSettings.Port, 2525);
  EXPECT_EQ(stored.SenderAddress.Email, QStringLiteral("ann@example.org"));

  TRetrievalAccounts rereadAccounts;
  ASSERT_TRUE(rereadAccounts.LoadFromFile(accountsFile));
  ASSERT_EQ(rereadAccounts.Count(), 1);
  EXPECT_EQ(rereadAccounts.GetAccount(0).AccountType, kPopAccount);
  // The account gives the password back as entered, while the raw bytes of the same file, read
  // below, must not contain it.
  EXPECT_EQ(rereadAccounts.GetAccount(0).Pop.Password, QStringLiteral("s3cret-pw"));
  QFile file(accountsFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains("s3cret-pw"));  // the password only in protected form
}

}  // namespace

namespace {

// A stored profile exists in every row. What varies is whether the administrator's role points to
// it and whether it has a method; both are needed for the wizard to open with it.
TEST(SetupWizardStart, OpensWithTheAdminProfileWhenItHasAMethodElseANewDefault) {
  struct Case {
    const char* name;
    bool adminRole;
    int storedMethod;
    bool storedUsed;
  };
  const std::vector<Case> cases = {
      {"admin profile with a method", true, pmSmtp, true},
      {"admin profile without a method", true, pmNone, false},
      {"no admin profile", false, pmSmtp, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qvt::test::TempDir dir;
    TSendingProfiles profiles;
    profiles.FileName = QString::fromStdString(dir.file("Accounts.ini"));
    profiles.DefaultEmailAddress = TSmtpAddress{QStringLiteral("Owner"), QStringLiteral("owner@example.org")};
    TSendingProfile stored;
    stored.Clear();
    stored.SendingMethod = quint8(c.storedMethod);
    stored.SmtpSettings.Host = QStringLiteral("smtp.example.org");
    ASSERT_TRUE(profiles.SaveChangesToProfile(stored));
    // Uses the ID the profile has after saving. Without the role, the stored profile stays in the
    // file but must not be picked.
    if (c.adminRole) profiles.SetRoleProfileID(kAdminRole, stored.ID);

    TRetrievalAccounts accounts;
    TRetrievalAccount disabled, enabled;
    disabled.Clear();
    disabled.Enabled = false;
    enabled.Clear();
    enabled.AccountType = kPopAccount;
    // The disabled account goes in first, so simply taking the first account would fail the ID
    // check below.
    accounts.Add(disabled);
    accounts.Add(enabled);
    TSettingsRecords records;
    records.Flags.EmailSoftware = 4;
    records.Delivery.MessageRecipientCount = 1;
    records.Legacy.UseApiForAmazonSending = true;

    TSetupWizardSources sources;
    sources.Records = &records;
    sources.Accounts = &accounts;
    sources.Profiles = &profiles;
    sources.ToolbarRegistered = true;
    const TSetupWizardStart s = MakeSetupWizardStart(sources);
    // Comparing the equality with the flag covers both directions: the stored profile is used when
    // expected and is not used otherwise.
    EXPECT_EQ(s.Profile.ID == stored.ID, c.storedUsed);
    if (!c.storedUsed) {
      // The new default profile takes its sender from the default address. The empty host shows
      // that nothing of the rejected profile was carried over.
      EXPECT_EQ(s.Profile.SenderAddress.Email, QStringLiteral("owner@example.org"));
      EXPECT_TRUE(s.Profile.SmtpSettings.Host.isEmpty());
    }
    EXPECT_EQ(s.Account.ID, enabled.ID);
    EXPECT_EQ(s.EmailSoftwareSetting, 4);
    // Outlook and "none" have buttons of their own in the wizard, so their codes must not appear
    // among the other software.
    EXPECT_FALSE(s.OtherSoftwareCodes.contains("1"));
    EXPECT_FALSE(s.OtherSoftwareCodes.contains("0"));
    EXPECT_TRUE(s.ToolbarRegistered);
    EXPECT_TRUE(s.UseApiForAmazonSending);
    EXPECT_EQ(s.MessageRecipientCount, 1);
  }
}

}  // namespace

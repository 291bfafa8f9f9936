/*
 * Tests the options dialog's logic without a window: loading settings into editable values,
 * running the checks made on OK, and storing the result. A substitute for the program's services
 * records what the model asks of it, and a message hook supplies the user's answers, so whole
 * conversations with the user can be played through. The usual order is load, edit, check or
 * store, and stored records are compared with the ones that went in. The hooks are global to the
 * process, so tests that set them have to put them back before the objects they refer to are gone.
 * The closing tests cover the page order and the group action codes.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <deque>
#include <functional>

#include "dialogs/options/OptionsChecks.h"
#include "dialogs/options/OptionsModel.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/ServiceHooks.h"
#include "incoming/RetrievalAccounts.h"

namespace qvt::test {
namespace {

// The program as the Options logic sees it: real retrieval accounts, group
// checks that pass unless told, a record of what was applied.
class TTestOptionsServices : public TOptionsServices {
public:
  const TRetrievalAccounts* RetrievalAccounts() const override { return &accounts; }
  // The text is recorded before the verdict, so refused groups appear in checkedGroups too. The
  // two flags play no part in the answer.
  bool CheckGroupText(QString& Text, bool, bool) override {
    checkedGroups << Text;
    return !refusedGroups.contains(Text);
  }
  bool FailureCopyAddressValid(const QString& Address) override { return IsValidEmailFormat(Address); }
  bool AdminProfileLacksSmtpHost() override { return lacksSmtpHost; }
  void EditAdminProfile() override { ++profileEdits; }
  void SetEmailSoftware(int Code) override { appliedSoftware << Code; }
  // Gives the tests a way to break storing halfway. While failInStore is off, the base class
  // decides.
  bool FirstEnabledAccountIsPop() const override {
    if (failInStore) throw EError("The account list could not be read");
    return TOptionsServices::FirstEnabledAccountIsPop();
  }
  // Counts calls instead of keeping the result, which is enough to tell whether a save was
  // committed and how often.
  void CommitOptions(const TOptionsStoreResult&) override { ++commits; }

  TRetrievalAccounts accounts;
  QStringList refusedGroups, checkedGroups;
  bool lacksSmtpHost = false;
  bool failInStore = false;
  int profileEdits = 0;
  int commits = 0;
  QList<int> appliedSoftware;
};

// Answers each message with the next answer (then the last one again) and keeps the texts.
class Answers {
public:
  // Installing the hook in the constructor means that messages are answered for as long as the
  // object lives. With the answers Yes and No, the first message gets Yes and each later one No,
  // because the last answer is never removed. An empty list answers OK. Messages shown before
  // construction aren't recorded.
  explicit Answers(std::deque<TMessageAnswer> answers) : fAnswers(std::move(answers)) {
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
      texts << text;
      if (fAnswers.size() > 1) {
        const TMessageAnswer a = fAnswers.front();
        fAnswers.pop_front();
        return a;
      }
      return fAnswers.empty() ? TMessageAnswer::OK : fAnswers.front();
    });
  }
  // The hook captured this object, so it has to be cleared before the object goes away.
  ~Answers() { SetUserMessageHook({}); }
  QStringList texts;

private:
  std::deque<TMessageAnswer> fAnswers;
};

// An empty host also gives port 0, which makes an account with no server details at all instead of
// one with a stray port.
TRetrievalAccount PopAccount(const QString& host, bool enabled) {
  TRetrievalAccount a;
  a.Name = "List " + host;
  a.AccountType = kPopAccount;
  a.Pop.Host = host;
  a.Pop.Port = host.isEmpty() ? 0 : 110;
  a.Enabled = enabled;
  return a;
}

// Sets up settings that pass the OK checks without a message, so a test needs to change only what
// it is about. The parts support each other: 49 recipients per message call for a To address, and
// one is given, and there is an enabled POP account with a host.
class OptionsModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The hook reads the live account list at each call, so a test that disables an account later
    // sees the effect without installing it again.
    SetHasEnabledPopAccountHook([this] { return services.accounts.HasEnabledPopAccount(); });
    records.Flags.EmailSoftware = 5;
    records.Delivery.MessageRecipientCount = 49;
    records.Flags.DefaultToAddress = TSmtpAddress{"List", "list@example.com"};
    records.Database.DefaultGroup = "General";
    services.accounts.Add(PopAccount("pop.example.com", true));
  }
  void TearDown() override { SetHasEnabledPopAccountHook({}); }

  TTestOptionsServices services;
  TSettingsRecords records;
};

// A scenario for the OK checks, with its members in the order of use: prepare the records and
// services, load, edit, answer, then compare. The distinction between before and edit matters,
// because checks that react to a change need the old value to be loaded first.
struct CheckCase {
  const char* name;
  std::function<void(TSettingsRecords&, TTestOptionsServices&)> before;  // before loading
  std::function<void(TOptionsValues&)> edit;                             // the user's edits
  std::deque<TMessageAnswer> answers;
  QString message;  // the start of the one message shown; empty: none
  bool passed;
  // Where the checks pass, or fail without asking for a page, this value is a filler and isn't
  // compared.
  TOptionsPage page;  // shown when not passed (with showPage)
  bool showPage;
  std::function<void(const TOptionsModel&, const TTestOptionsServices&)> after;
};

// The cases share one enabled POP account and the fixture's records. They show the ways a check
// can end: silently, with a correction and a pass, with a correction that still keeps the dialog
// open, or with a stop that may name a page.
TEST_F(OptionsModelTest, TheOKChecksSpeakStopAndCorrectInTheirOrder) {
  const auto none = [](TSettingsRecords&, TTestOptionsServices&) {};
  const auto noEdit = [](TOptionsValues&) {};
  const auto nothing = [](const TOptionsModel&, const TTestOptionsServices&) {};
  const QString recipients = "You have specified that each message is to have 150 recipients.";
  const std::vector<CheckCase> cases = {
      {"nothing changed passes silently and applies the e-mail software", none, noEdit, {}, "", true,
       TOptionsPage::Groups, false,
       [](const TOptionsModel&, const TTestOptionsServices& s) { EXPECT_EQ(s.appliedSoftware, QList<int>{5}); }},
      {"150 recipients, Yes: 49 on Sending Email", none,
       [](TOptionsValues& v) { v.Sending.RecipientsPerMessage = 150; }, {TMessageAnswer::Yes}, recipients, false,
       TOptionsPage::Sending, true,
       [](const TOptionsModel& m, const TTestOptionsServices&) {
         // Yes corrects the number in the model but still fails the check, so the dialog stays
         // open with the new value on its page.
         EXPECT_EQ(m.Values().Sending.RecipientsPerMessage, 49);
       }},
      {"150 recipients, No: kept, the To warning armed again",
       [](TSettingsRecords& r, TTestOptionsServices&) { r.GeneralSending.DontShowToAddressWarning = true; },
       [](TOptionsValues& v) { v.Sending.RecipientsPerMessage = 150; }, {TMessageAnswer::No}, recipients, true,
       TOptionsPage::Groups, false,
       [](const TOptionsModel& m, const TTestOptionsServices&) {
         EXPECT_EQ(m.Values().Sending.RecipientsPerMessage, 150);
         // The flag was loaded as true, so false here shows that answering No cleared it. The
         // warning about a missing To address can therefore appear again.
         EXPECT_FALSE(m.Values().Sending.DontShowToAddressWarning);
       }},
      {"Don't send between without a day", none,
       [](TOptionsValues& v) {
         v.ISPLimits.TimeRestrictionEnabled = true;
         // Seven zeros mean that no day is chosen. It takes the enabled restriction as well to
         // stop the check, as the next case passes with the same days and the box unchecked.
         v.ISPLimits.TimeRestrictionDays = "0000000";
       },
       {}, "You have not specified any days for your sending restriction to apply", false, TOptionsPage::ISPLimits,
       true, nothing},
      {"no day but unchecked passes", none,
       [](TOptionsValues& v) { v.ISPLimits.TimeRestrictionDays = "0000000"; }, {}, "", true, TOptionsPage::Groups,
       false, nothing},
      {"no To address with multiple recipients, Yes: Sending Email", none,
       [](TOptionsValues& v) { v.Sending.ToAddress = TSmtpAddress{}; }, {TMessageAnswer::Yes},
       "You have specified that each message should have multiple recipients", false, TOptionsPage::Sending, true,
       nothing},
      {"no To address, its don't-show flag set: not asked",
       [](TSettingsRecords& r, TTestOptionsServices&) { r.GeneralSending.DontShowToAddressWarning = true; },
       [](TOptionsValues& v) { v.Sending.ToAddress = TSmtpAddress{}; }, {TMessageAnswer::Yes}, "", true,
       TOptionsPage::Groups, false, nothing},
      {"an invalid failure copy, No: Automatic Emails", none,
       [](TOptionsValues& v) {
         v.AutoEmails.CopyFailures = true;
         // The address goes through the service's format check and is quoted in the message, which
         // is why the expected text contains it.
         v.AutoEmails.FailureAddress = "not an address";
       },
       {TMessageAnswer::No}, "The address that you specified, not an address,", false, TOptionsPage::AutoEmails,
       true, nothing},
      {"moderation of new members, OK: the box is checked",
       [](TSettingsRecords& r, TTestOptionsServices&) {
         r.MemberSending.MemberSendingModeration = 1;
         // The question arises from moderation being on while new members don't have the matching
         // box set. OK sets the box and goes on. Cancel in the following case fails the check
         // without asking for a page, so ShowPage is false there.
         r.MemberSending.DefaultNoMemberSending = false;
       },
       noEdit, {TMessageAnswer::OK}, "As you have elected to confirm sending by members", true, TOptionsPage::Groups,
       false,
       [](const TOptionsModel& m, const TTestOptionsServices&) {
         EXPECT_TRUE(m.Values().MemberSending.DefaultNoMemberSending);
       }},
      {"moderation of new members, Cancel: stays open on its page",
       [](TSettingsRecords& r, TTestOptionsServices&) {
         r.MemberSending.MemberSendingModeration = 1;
         r.MemberSending.DefaultNoMemberSending = false;
       },
       noEdit, {TMessageAnswer::Cancel}, "As you have elected to confirm sending by members", false,
       TOptionsPage::MemberSending, false, nothing},
      {"a default group the check refuses: Groups",
       [](TSettingsRecords&, TTestOptionsServices& s) { s.refusedGroups << "Missing"; },
       [](TOptionsValues& v) { v.Groups.DefaultGroup = "Missing"; }, {}, "", false, TOptionsPage::Groups, true,
       nothing},
      {"an SMTP profile without host, Yes: the editor, then on",
       [](TSettingsRecords&, TTestOptionsServices& s) { s.lacksSmtpHost = true; }, noEdit, {TMessageAnswer::Yes},
       "You have not specified a SMTP Server", true, TOptionsPage::Groups, false,
       [](const TOptionsModel&, const TTestOptionsServices& s) { EXPECT_EQ(s.profileEdits, 1); }},
      {"automatic checking without an active account, No: Email Processing",
       [](TSettingsRecords& r, TTestOptionsServices& s) {
         r.MailCheck.AutoChecking = true;
         // With automatic checking on, disabling the one account leaves nothing to check. This is
         // done before loading, so it is the state in which the dialog opens.
         s.accounts.SetEnabled(0, false);
       },
       noEdit, {TMessageAnswer::No}, "You do not have any active retrieval accounts.", false,
       TOptionsPage::EmailProcessing, true, nothing},
      {"automatic checking without an active account, Yes: switched off",
       [](TSettingsRecords& r, TTestOptionsServices& s) {
         r.MailCheck.AutoChecking = true;
         s.accounts.SetEnabled(0, false);
       },
       noEdit, {TMessageAnswer::Yes}, "You do not have any active retrieval accounts.", true, TOptionsPage::Groups,
       false,
       [](const TOptionsModel& m, const TTestOptionsServices&) {
         // Yes resolves the conflict by switching automatic checking off in the model, and the
         // checks then pass. The same question answered with No stops on the page instead.
         EXPECT_FALSE(m.Values().EmailProcessing.AutoChecking);
       }},
      {"no enabled account and the first one without a POP host",
       [](TSettingsRecords&, TTestOptionsServices& s) {
         // The usual account is replaced by a disabled one without a host. Automatic checking
         // isn't switched on here, so the missing server is reported directly and not as a
         // question.
         s.accounts.Clear();
         s.accounts.Add(PopAccount("", false));
       },
       noEdit, {}, "You have not specified the POP mail server", false, TOptionsPage::EmailProcessing, true, nothing},
      {"the member account reads a list account's source",
       [](TSettingsRecords& r, TTestOptionsServices& s) {
         // Uses the same host as the list account added at the start of each case, so both would
         // read the same mailbox source. The name is changed because the message quotes it.
         s.accounts.MemberSendingAccount = PopAccount("pop.example.com", true);
         s.accounts.MemberSendingAccount.Name = "Members";
         s.accounts.MemberSendingAccount.ID = kMemberSendingIDOffset + 1;
         r.MemberSending.AllowMemberSending = true;
         r.MemberSending.MemberMessageDetermination = 0;
       },
       noEdit, {}, "You have chosen to forward all members messages using the account \"Members\".", false,
       TOptionsPage::MemberSending, true, nothing},
      {"only specified addresses without any", none,
       [](TOptionsValues& v) {
         v.MemberSending.AllowMemberSending = true;
         // This choice restricts sending to listed addresses, and none are given, so nobody could
         // send.
         v.MemberSending.ForwardingRights = 3;
       },
       {}, "You have not specified any permitted addresses", false, TOptionsPage::MemberSending, true, nothing},
      {"an invalid backup address while checked", none,
       [](TOptionsValues& v) {
         // The address is checked because its box is on. With the box off, the same text is simply
         // stored as empty, as the test of the storing rules shows.
         v.Database.BackUpToEmail = true;
         v.Database.BackUpEmail = "nobody";
       },
       {}, "You have not specified a valid destination e-mail address", false, TOptionsPage::Database, true, nothing},
      {"no e-mail software: a failure of saving", none, [](TOptionsValues& v) { v.Other.EmailSoftware = -1; }, {},
       "", false, TOptionsPage::OtherOptions, false,
       [](const TOptionsModel&, const TTestOptionsServices& s) { EXPECT_TRUE(s.appliedSoftware.isEmpty()); }},
      {"duplicates switched off: the notice, then the restart notice",
       [](TSettingsRecords& r, TTestOptionsServices&) {
         // Duplicates have to be allowed in the loaded records, since the notice is about
         // switching them off and not about their being off.
         r.Database.AllowDuplicateEmailAddresses = true;
         r.Database.SendToDuplicateEmailAddresses = true;
       },
       [](TOptionsValues& v) { v.Database.AllowDuplicates = false; }, {},
       "You have disabled the option that permits members with duplicate", true, TOptionsPage::Groups, false,
       nothing},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own services, so counters and recorded groups start empty and changes to
    // the accounts don't leak into the next case.
    TTestOptionsServices s;
    s.accounts.Add(PopAccount("pop.example.com", true));
    SetHasEnabledPopAccountHook([&s] { return s.accounts.HasEnabledPopAccount(); });
    TSettingsRecords r = records;
    c.before(r, s);
    TOptionsModel model(s);
    model.Load(r);
    c.edit(model.Values());
    // Created after loading and editing, so the texts collected are those of the checks alone.
    Answers answers(c.answers);
    const TOptionsCheckOutcome outcome = model.RunChecks();
    EXPECT_EQ(outcome.Passed, c.passed);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("|").toStdString();
    } else {
      // Stops the test here when there is no message, since first() must not be called on an empty
      // list.
      ASSERT_FALSE(answers.texts.isEmpty());
      EXPECT_TRUE(answers.texts.first().startsWith(c.message)) << answers.texts.first().toStdString();
      // Only the first message is compared with the expected start, so other notices may follow
      // it, but the same one must not come twice.
      EXPECT_EQ(answers.texts.count(answers.texts.first()), 1) << "asked once";
    }
    if (!c.passed) {
      EXPECT_EQ(outcome.ShowPage, c.showPage);
      if (c.showPage) {
        EXPECT_EQ(outcome.Page, c.page);
      }
    }
    c.after(model, s);
    // Points the hook back to the fixture's accounts before s, which the case's hook captured by
    // reference, is destroyed.
    SetHasEnabledPopAccountHook([this] { return services.accounts.HasEnabledPopAccount(); });
  }
  // The failure of a missing e-mail software is reported, not asked.
  TTestOptionsServices s;
  TOptionsModel model(s);
  model.Load(records);
  model.Values().Other.EmailSoftware = -1;
  // The text comes back in the outcome for the caller to show. The matching case in the table
  // confirms that no message appears and that no software is applied.
  EXPECT_EQ(model.RunChecks().Failure, "No Email Software selected!");
}

// Opening the dialog and pressing OK must not rewrite settings, not even combinations that the
// controls can't express directly.
TEST_F(OptionsModelTest, OKWithoutChangesStoresTheRecordsAsTheyWere) {
  records.Database.WrongGroupWhenSubscribe = 3;
  // One three-state box stands for two stored switches. Here ReadReceipt is true and
  // AutomaticallyProcessReadReceipts is false, so neither checked nor unchecked would fit. Storing
  // the grayed state must leave both as they are instead of making them equal.
  records.Tracking.ReadReceipt = true;  // differs: the box is grayed
  records.BackUp.BackUpEmail = "backup@example.com";
  TOptionsModel model(services);
  model.Load(records);
  EXPECT_EQ(model.Values().Other.ReadReceipts, TReadReceiptState::Grayed);
  const TOptionsStoreResult r = model.Store(records);
  EXPECT_EQ(r.Records.Database.WrongGroupWhenSubscribe, 3);
  EXPECT_TRUE(r.Records.Tracking.ReadReceipt);
  EXPECT_FALSE(r.Records.Tracking.AutomaticallyProcessReadReceipts);
  EXPECT_EQ(r.Records.BackUp.BackUpEmail, "backup@example.com");
  EXPECT_TRUE(r.Notices.isEmpty());
  EXPECT_FALSE(r.SmsSendingChanged);
  EXPECT_FALSE(r.OwnSettingsChanged);
}

TEST_F(OptionsModelTest, StoredValuesFollowTheirRules) {
  TOptionsModel model(services);
  model.Load(records);
  TOptionsValues& v = model.Values();
  // "Prompt for a group" with an enabled POP account is stored as the error list.
  v.Groups.SubscribeInvalidGroup = 2;
  v.Database.DBUsageProfile = 3;
  v.Database.AllowDuplicates = true;
  // This control and its record field have opposite senses, so false here is stored as
  // SendToDuplicateEmailAddresses true. AllowEntriesWithoutEmail and ShowGlyphs are likewise
  // stored inverted, in OnlyInsertEmailEntries and DisableAllButtonGlyphs.
  v.Database.OnlySendOnceToDuplicates = false;
  v.Database.AllowEntriesWithoutEmail = true;
  v.Database.BackUpEmail = "nobody";  // stored empty while its box is off
  v.Other.ShowGlyphs = true;
  // Unlike the grayed state, a checked box writes true to both read-receipt switches.
  v.Other.ReadReceipts = TReadReceiptState::Checked;
  v.Other.SMSSending = true;
  // Store returns a changed copy together with the notices and change flags, and leaves it to the
  // caller to put them into effect.
  const TOptionsStoreResult r = model.Store(records);
  EXPECT_EQ(r.Records.Database.WrongGroupWhenSubscribe, 1);
  EXPECT_EQ(r.Records.Engine.DBUsageProfile, 3);
  EXPECT_TRUE(r.Records.Engine.OptimisticRecordLocking);
  EXPECT_TRUE(r.Records.Database.SendToDuplicateEmailAddresses);
  EXPECT_FALSE(r.Records.Database.OnlyInsertEmailEntries);
  EXPECT_EQ(r.Records.BackUp.BackUpEmail, "");
  EXPECT_FALSE(r.Records.Window.DisableAllButtonGlyphs);
  EXPECT_TRUE(r.Records.Tracking.ReadReceipt);
  EXPECT_TRUE(r.Records.Tracking.AutomaticallyProcessReadReceipts);
  EXPECT_TRUE(r.SmsSendingChanged);
  // The restart notice; the read-receipt notice is not given with a POP account first.
  EXPECT_EQ(r.Notices,
            QStringList{"Changes to your database settings will not take effect until you restart Quorvant"});
  // The settings themselves are not touched by a store.
  EXPECT_EQ(records.Engine.DBUsageProfile, 0);
}

// The page shows the web form settings among its e-mail processing values, although they are
// stored in a record of their own. Switching off and clearing the schema are both tested, as an
// empty schema has to replace "Shop" and not be taken as no change.
TEST_F(OptionsModelTest, TheWebFormSwitchAndSchemaGoThroughTheEmailProcessingValues) {
  records.WebForms.ProcessWebForms = true;
  records.WebForms.WebFormProcessingSchema = "Shop";
  TOptionsModel model(services);
  model.Load(records);
  EXPECT_TRUE(model.Values().EmailProcessing.ProcessWebForms);
  EXPECT_EQ(model.Values().EmailProcessing.WebFormSchema, "Shop");
  model.Values().EmailProcessing.ProcessWebForms = false;
  model.Values().EmailProcessing.WebFormSchema.clear();
  const TOptionsStoreResult r = model.Store(records);
  EXPECT_FALSE(r.Records.WebForms.ProcessWebForms);
  EXPECT_EQ(r.Records.WebForms.WebFormProcessingSchema, "");
}

TEST_F(OptionsModelTest, ButtonGraphicsAreOffUntilConfigured) {
  TSettingsRecords fresh;
  TOptionsModel model(services);
  // Loads default records in place of the fixture's, to see what a user without any saved settings
  // gets.
  model.Load(fresh);
  EXPECT_FALSE(model.Values().Other.ShowGlyphs);
}

TEST_F(OptionsModelTest, AFailureInTheMiddleOfStoringLeavesTheRecordsUnchanged) {
  records.Tracking.ReadReceipt = false;
  TOptionsModel model(services);
  model.Load(records);
  TOptionsValues& v = model.Values();
  v.Groups.DefaultGroup = "Club";
  v.Sending.RecipientsPerMessage = 10;
  v.Database.GuessCountry = false;
  // The failing step lies between other edits, so the checks below cover values handled on both
  // sides of it.
  v.Other.ReadReceipts = TReadReceiptState::Checked;  // its step asks the account list, which fails
  v.Other.ResponseMethod = 3;
  // Set after loading, so that the exception comes from storing and not from Load.
  services.failInStore = true;
  TSettingsRecords live = records;
  EXPECT_THROW(model.Save(live), EError);
  // None of the edits may show in live after the exception, neither "Club" nor the 10 recipients.
  // This holds only while Save completes its work on a copy before replacing the caller's records,
  // so writing fields straight into live would break it.
  EXPECT_EQ(live.Database.DefaultGroup, "General");
  EXPECT_EQ(live.Delivery.MessageRecipientCount, 49);
  EXPECT_TRUE(live.Database.GuessCountry);
  EXPECT_FALSE(live.Tracking.AutomaticallyProcessReadReceipts);
  EXPECT_EQ(live.Tracking.AutoSetResponseMethod, 1);
  // The commit has to come after storing has succeeded, or the program would be told about
  // settings that were never saved.
  EXPECT_EQ(services.commits, 0);
  // Once the failure is gone every value lands and is committed once.
  services.failInStore = false;
  Answers answers({TMessageAnswer::OK});
  // The second attempt uses the same model without new edits, so this also proves that a failed
  // save keeps what the user entered.
  model.Save(live);
  EXPECT_EQ(live.Database.DefaultGroup, "Club");
  EXPECT_EQ(live.Delivery.MessageRecipientCount, 10);
  EXPECT_FALSE(live.Database.GuessCountry);
  EXPECT_TRUE(live.Tracking.AutomaticallyProcessReadReceipts);
  EXPECT_EQ(services.commits, 1);
}

TEST_F(OptionsModelTest, ThePromptForAGroupFallsBackToTheErrorListWithAPopAccount) {
  // The codes 3 and 4 aren't the prompt, so they must load unchanged even though a POP account is
  // enabled.
  records.Database.WrongGroupWhenSubscribe = 3;
  records.Database.WrongGroupWhenUnsubscribe = 4;
  TOptionsModel model(services);
  model.Load(records);
  EXPECT_EQ(model.Values().Groups.SubscribeInvalidGroup, 3);
  model.Values().Groups.SubscribeInvalidGroup = 2;
  model.Values().Groups.UnsubscribeInvalidGroup = 2;
  Answers answers({TMessageAnswer::OK});
  // One call corrects both the subscribe and the unsubscribe action, from 2 to 1, and explains it
  // in a single message. The return value tells the caller that a correction was made.
  EXPECT_TRUE(model.CheckInvalidGroupPrompt(true));
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_TRUE(answers.texts[0].contains("in Errors mode in the main menu")) << answers.texts[0].toStdString();
  EXPECT_EQ(model.Values().Groups.SubscribeInvalidGroup, 1);
  EXPECT_EQ(model.Values().Groups.UnsubscribeInvalidGroup, 1);
  // Without a POP account the prompt stays.
  services.accounts.SetEnabled(0, false);
  model.Values().Groups.SubscribeInvalidGroup = 2;
  EXPECT_FALSE(model.CheckInvalidGroupPrompt(true));
  // Nothing can arrive unattended from a POP account now, so code 2 is kept and the call above
  // returns false.
  EXPECT_EQ(model.Values().Groups.SubscribeInvalidGroup, 2);
}

TEST(OptionsPagesTest, TheTwelvePagesInTheirOrder) {
  const QStringList names = {"tabGroups",       "tabEmailProcessing", "tabOptIn",        "tabAutoEmails",
                             "tabSending",      "tabISPLimits",       "tabMemberSending", "tabSynonym",
                             "tabException",    "tabUndeliverable",   "tabDatabase",      "tabOtherOptions"};
  // The index is the page's position in the dialog, so adding or moving a page means changing this
  // list as well.
  for (int i = 0; i < kOptionsPageCount; ++i) {
    TOptionsPage page;
    ASSERT_TRUE(OptionsPageOfIndex(i, page));
    EXPECT_EQ(QString::fromLatin1(OptionsPageInfo(page).Name), names[i]);
  }
  TOptionsPage page;
  // The valid indexes run from 0 to 11. The values just outside on either side are refused through
  // the return value, without an exception.
  EXPECT_FALSE(OptionsPageOfIndex(12, page));
  EXPECT_FALSE(OptionsPageOfIndex(-1, page));
  EXPECT_STREQ(OptionsPageInfo(TOptionsPage::Database).HelpTopic, "Database_Options.htm");
}

TEST(GroupActionTest, ShownCodesAndCaptions) {
  // With no POP account the prompt, code 2, may be shown as it is. The first checks depend on
  // that, because the hook set further down turns 2 into 1.
  SetHasEnabledPopAccountHook([] { return false; });
  EXPECT_EQ(ShownGroupAction(-1, SubscribeInvalidGroupCodes()), 2);  // no value counts as 2
  EXPECT_EQ(ShownGroupAction(3, SubscribeNoGroupCodes()), 0);       // not offered: the first item
  EXPECT_EQ(ShownGroupAction(0, UnsubscribeGroupCodes()), 4);
  SetHasEnabledPopAccountHook([] { return true; });
  EXPECT_EQ(ShownGroupAction(2, UnsubscribeGroupCodes()), 1);
  // These tests don't use the fixture, so the hook has to be cleared by hand for the tests that
  // follow.
  SetHasEnabledPopAccountHook({});
  EXPECT_EQ(GroupActionCaption(1, true), "Add unsubscribe to the Error List");
  EXPECT_EQ(GroupActionCaption(1, false), "Add subscribe to the Error List");
  // A code without a caption gives a visible word and not an empty string.
  EXPECT_EQ(GroupActionCaption(7, false), "ERROR");
  // The first name is used after trimming. When it is empty the second one takes over, and with
  // both empty the result is the fixed name "General", so a dialog always has a group to offer.
  EXPECT_EQ(GetDialogDefaultGroup(" Club ", "A"), "Club");
  EXPECT_EQ(GetDialogDefaultGroup("", "A"), "A");
  EXPECT_EQ(GetDialogDefaultGroup("", ""), "General");
}

}  // namespace
}  // namespace qvt::test

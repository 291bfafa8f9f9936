/*
 * Checks the rules behind the sending options pages by feeding them plain values and comparing the
 * results, without opening a dialog. Most tests walk a table of cases, each under a trace that
 * identifies the failing row; others change one switch at a time on a single input object, so each
 * step builds on the ones before it. The last two tests cover values that outlive a call: records
 * changed for the length of a callback and then put back, and the limit state that SendingLimits()
 * shares with the load, apply and store functions. That state is restored at the end so that it
 * does not carry over into other tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "dialogs/options/HeldSendingValues.h"
#include "dialogs/options/MemberSendingPageRules.h"
#include "dialogs/options/SendingLimitRecords.h"
#include "dialogs/options/SettingsRecords.h"
#include "dialogs/options/SendingPageRules.h"

namespace qvt::test {
namespace {

// The unit is the largest one that divides the minutes without remainder. 1500 is more than a day
// but not a whole number of days, so it shows as 25 hours, and 90 stays 90 minutes because it is
// one and a half hours. Whole units keep the way back exact: 25 * 60 gives 1500 again.
TEST(SendLimitPeriodTest, APeriodShowsInTheLargestWholeUnitAndStoresBackAsMinutes) {
  struct Case {
    int minutes;
    int value;
    TSendLimitPeriodUnit unit;
    const char* caption;
  };
  const Case cases[] = {
      {1440, 1, TSendLimitPeriodUnit::Days, "day(s)"},    {2880, 2, TSendLimitPeriodUnit::Days, "day(s)"},
      {120, 2, TSendLimitPeriodUnit::Hours, "hour(s)"},   {60, 1, TSendLimitPeriodUnit::Hours, "hour(s)"},
      {90, 90, TSendLimitPeriodUnit::Minutes, "minute(s)"}, {1500, 25, TSendLimitPeriodUnit::Hours, "hour(s)"},
      {1, 1, TSendLimitPeriodUnit::Minutes, "minute(s)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    const TSendLimitPeriod p = SendLimitPeriodOf(c.minutes);
    EXPECT_EQ(p.Value, c.value);
    EXPECT_EQ(p.Unit, c.unit);
    EXPECT_EQ(SendLimitPeriodCaption(p.Unit), c.caption);
    EXPECT_EQ(SendLimitPeriodMinutes(p), c.minutes);
  }
}

// A short string is filled up with checked days: "01" unchecks the first day, checks the second
// and leaves the other five at their default, so an empty string means all seven. Storing keeps
// the first seven characters, which turns the nine of "111110011" into "1111100".
TEST(SendLimitDaysTest, MissingDaysCountAsCheckedAndTheStoredStringIsCut) {
  EXPECT_EQ(SendLimitDayChecks("1111100"), (std::array<bool, 7>{true, true, true, true, true, false, false}));
  EXPECT_EQ(SendLimitDayChecks(""), (std::array<bool, 7>{true, true, true, true, true, true, true}));
  EXPECT_EQ(SendLimitDayChecks("01"), (std::array<bool, 7>{false, true, true, true, true, true, true}));
  EXPECT_EQ(SendLimitDayString("111110011"), "1111100");
}

// Method 4 is judged by its threads alone and method 5 by its connections alone; more than one of
// the relevant kind refuses staggering. That is why 4 with five connections and 5 with four
// threads both pass. Method 0 ignores both counts, even at 9 and 9.
TEST(StaggerRuleTest, SeveralThreadsOrConnectionsRefuseStaggering) {
  struct Case {
    int method, threads, connections;
    bool allowed;
  };
  const Case cases[] = {{4, 3, 1, false}, {4, 1, 5, true}, {5, 1, 2, false}, {5, 4, 1, true}, {0, 9, 9, true}};
  for (const Case& c : cases) {
    // Packs the row into one readable number: method 4, 3 threads and 1 connection trace as 431.
    // This works while each value has a single digit.
    SCOPED_TRACE(c.method * 100 + c.threads * 10 + c.connections);
    EXPECT_EQ(StaggerSendingAllowed(c.method, c.threads, c.connections), c.allowed);
  }
}

TEST(ISPLimitsEnablingTest, TheSwitchesEnableTheirControls) {
  TISPLimitsSwitches s;
  TISPLimitsEnabling e = ISPLimitsEnablingOf(s);
  // With default switches only the stagger box is enabled, which also shows that StaggerAllowed
  // starts out true.
  EXPECT_FALSE(e.CountControls || e.Strict || e.StaggerDelay || e.TimeControls || e.ServerNotBound);
  EXPECT_TRUE(e.StaggerBox);
  s.CountLimit = true;
  s.Stagger = true;
  e = ISPLimitsEnablingOf(s);
  EXPECT_TRUE(e.CountControls && e.Strict && e.StaggerDelay);
  EXPECT_FALSE(e.ServerNotBound);  // no internal server chosen
  s.InternalServer = true;
  EXPECT_TRUE(ISPLimitsEnablingOf(s).ServerNotBound);
  // ServerNotBound needs the internal server and at least one of the two limits. Dropping the
  // count limit turns it off here, and the time limit alone brings it back below.
  s.CountLimit = false;
  EXPECT_FALSE(ISPLimitsEnablingOf(s).ServerNotBound);
  s.TimeLimit = true;
  EXPECT_TRUE(ISPLimitsEnablingOf(s).ServerNotBound);
  // Stagger is still set from above, so this shows that StaggerAllowed overrides it: the box and
  // the delay that depends on it both go off.
  s.StaggerAllowed = false;
  e = ISPLimitsEnablingOf(s);
  EXPECT_FALSE(e.StaggerBox || e.StaggerDelay);
}

// 100 recipients per 60 minutes is 100 an hour, and over 24 hours 2,400 a day. With the count box
// off, the label gives the sending period instead: 24 hours, or 12 with the time window that a
// default TTimeRestriction holds.
TEST(ThroughputDescriptionTest, TheLabelFollowsTheCountAndTimeBoxes) {
  TSendingCountRestriction count;
  count.CountRestrictionMaxRecipients = 100;
  count.CountRestrictionPerMinutes = 60;
  TTimeRestriction time;
  struct Case {
    bool countOn, timeOn;
    const char* days;
    bool visible;
    QString text;
  };
  // The first row still expects a text although the label is hidden. In the last two rows a mask
  // without a single day replaces the whole text, whether or not the count box is on.
  const Case cases[] = {
      {false, false, "1111111", false, "Sending Period: 24 hours/day"},
      {true, false, "1111111", true, "Max Throughput: 100/hour; 2,400/day"},
      {false, true, "1111111", true, "Sending Period: 12 hours/day"},
      {true, true, "0000000", true, "Max Throughput: Invalid Day Selection"},
      {false, true, "0000000", true, "Max Throughput: Invalid Day Selection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.days) + (c.countOn ? " count" : "") + (c.timeOn ? " time" : ""));
    // These three fields are set in every round, so no row depends on what the row before it left
    // in the shared objects.
    count.CountRestrictionEnabled = c.countOn;
    time.Enabled = c.timeOn;
    time.DayMask = c.days;
    const TThroughputDescription d = ThroughputDescriptionOf(count, time);
    EXPECT_EQ(d.Visible, c.visible);
    EXPECT_EQ(d.Text, c.text);
  }
}

// One choices object is carried through the whole test, so the order of the steps matters: Allow,
// once set, stays on for everything that follows.
TEST(MemberSendingStatesTest, TheChoicesEnableAndSwapTheControls) {
  TMemberSendingChoices c;
  TMemberSendingControlStates s = MemberSendingControlStatesOf(c);
  EXPECT_FALSE(s.Main || s.AccountSettings || s.Addresses || s.DontSendByDefault || s.SubGroups);
  c.Allow = true;
  // "All Accounts" cannot keep "All messages in folder": the subject rule instead.
  c.Determination = 0;
  s = MemberSendingControlStatesOf(c);
  EXPECT_TRUE(s.Main);
  EXPECT_FALSE(s.AccountSettings || s.ForwardAll);
  EXPECT_EQ(s.Determination, 1);
  // For a new account the stored choice 0 is kept instead of being moved to 1, and the account
  // settings and ForwardAll become available.
  c.NewAccount = true;
  s = MemberSendingControlStatesOf(c);
  EXPECT_TRUE(s.AccountSettings && s.ForwardAll);
  EXPECT_EQ(s.Determination, 0);
  EXPECT_TRUE(s.DontSendByDefault);
  EXPECT_TRUE(s.DefaultGroupBox);  // from the subject, all messages
  EXPECT_FALSE(s.DefaultGroupCombo);
  c.DefaultGroupChecked = true;
  c.AllowSubGroups = true;
  s = MemberSendingControlStatesOf(c);
  EXPECT_TRUE(s.DefaultGroupCombo && s.SubGroups);
  // DefaultGroupChecked and AllowSubGroups are both still set, so the destination alone switches
  // the group controls off.
  c.Destination = 2;
  s = MemberSendingControlStatesOf(c);
  EXPECT_FALSE(s.DefaultGroupBox || s.DefaultGroupCombo || s.SubGroups);

  struct RightsCase {
    int rights;
    bool addresses, group, shown, dontSend;
  };
  // Each value of Rights opens its own controls: 3 the addresses, 4 the sending group, which is
  // then also shown, and 1 and 2 the don't-send box. 0 opens none of them, although Allow is on.
  const RightsCase rights[] = {{0, false, false, false, false}, {1, false, false, false, true},
                               {2, false, false, false, true},  {3, true, false, false, false},
                               {4, false, true, true, false}};
  for (const RightsCase& r : rights) {
    SCOPED_TRACE(r.rights);
    c.Rights = r.rights;
    s = MemberSendingControlStatesOf(c);
    EXPECT_EQ(s.Addresses, r.addresses);
    EXPECT_EQ(s.SendingGroup, r.group);
    EXPECT_EQ(s.SendingGroupShown, r.shown);
    EXPECT_EQ(s.DontSendByDefault, r.dontSend);
  }
  // The flag picks between the two texts, and an empty second text is replaced by "None" so that
  // the field is not left blank.
  EXPECT_EQ(MemberSendingAccountText(false, "2 accounts", "Members"), "2 accounts");
  EXPECT_EQ(MemberSendingAccountText(true, "2 accounts", "Members"), "Members");
  EXPECT_EQ(MemberSendingAccountText(true, "2 accounts", ""), "None");
}

TEST(SenderOptionsTest, StoredOptionsSelectTheirItemsAndStoreBack) {
  struct Case {
    QString address, name;
    TSenderAddressChoice addressChoice;
    QString customAddress;
    TSenderNameChoice nameChoice;
    QString customName;
    QString storedAddress, storedName;
  };
  // The one-letter options are read in either case and stored back in upper case, so "s" returns
  // as "S". A custom text that is not acceptable, such as "@x" or the name "x", falls back to
  // Default and is stored as "D". Address and name are judged separately: in the last row "nobody"
  // is dropped while "List %GROUP%" is kept.
  const Case cases[] = {
      {"s", "g", TSenderAddressChoice::Sender, "", TSenderNameChoice::Group, "", "S", "G"},
      {"D", "D", TSenderAddressChoice::Default, "", TSenderNameChoice::Default, "", "D", "D"},
      {"%GROUP%@example.org", "s", TSenderAddressChoice::Custom, "%GROUP%@example.org", TSenderNameChoice::Sender,
       "", "%GROUP%@example.org", "S"},
      {"@x", "x", TSenderAddressChoice::Default, "", TSenderNameChoice::Default, "", "D", "D"},
      {"nobody", "List %GROUP%", TSenderAddressChoice::Default, "", TSenderNameChoice::Custom, "List %GROUP%", "D",
       "List %GROUP%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.address + " / " + c.name).toStdString());
    const TSenderChoices choices = SenderChoicesOf(c.address, c.name);
    EXPECT_EQ(choices.Address, c.addressChoice);
    EXPECT_EQ(choices.CustomAddress, c.customAddress);
    EXPECT_EQ(choices.Name, c.nameChoice);
    EXPECT_EQ(choices.CustomName, c.customName);
    EXPECT_EQ(SenderAddressOptionOf(choices), c.storedAddress);
    EXPECT_EQ(SenderNameOptionOf(choices), c.storedName);
    // Choices read from stored options pass the OK check, because unacceptable custom values were
    // already replaced on reading.
    EXPECT_TRUE(SenderChoicesFailure(choices).isEmpty());
  }
}

TEST(SenderOptionsTest, TheExampleAndOKRefuseInvalidCustomValues) {
  const TForwardedSenderOf sender = [](const QString& Address, const QString& Name) {
    return TSmtpAddress{Name + " name", Address + "@list.example"};
  };
  TSenderChoices c;
  EXPECT_EQ(SenderExampleText(c, sender), "G name <D@list.example>");
  c.Address = TSenderAddressChoice::Custom;
  c.CustomAddress = "@x";
  EXPECT_EQ(SenderExampleText(c, sender), "Invalid values specified");
  EXPECT_EQ(SenderChoicesFailure(c),
            "You have specified the custom email option, but have not specified a valid e-mail address.");
  // Blanks around a custom address are neither an error nor stored.
  c.CustomAddress = " %GROUP%@example.org ";
  EXPECT_TRUE(SenderChoicesFailure(c).isEmpty());
  EXPECT_EQ(SenderAddressOptionOf(c), "%GROUP%@example.org");
  // The address is valid by now, so the refusal that follows can only come from the name.
  c.Name = TSenderNameChoice::Custom;
  c.CustomName = "x";
  EXPECT_EQ(SenderExampleText(c, sender), "Invalid values specified");
  EXPECT_EQ(SenderChoicesFailure(c),
            "You have specified the custom sender name option, but have not specified a valid name.");
  // The part before the @ becomes the group placeholder and the domain gets a capital first
  // letter. Without an address there is nothing to build on, and the result stays empty.
  EXPECT_EQ(CustomAddressPrefill("owner@lists.example.com"), "%Group%@Lists.example.com");
  EXPECT_EQ(CustomAddressPrefill(""), "");
}

// The flag survives only if it was set and at least one of the two texts has content; a text of
// one blank counts as empty.
TEST(SenderOptionsTest, AHeaderWithBothTextsEmptyIsStoredOff) {
  EXPECT_FALSE(StoredTextFlag(true, "", " "));
  EXPECT_TRUE(StoredTextFlag(true, "", "<p>Hi</p>"));
  EXPECT_TRUE(StoredTextFlag(true, "Hi", ""));
  EXPECT_FALSE(StoredTextFlag(false, "Hi", "Hi"));
}

}  // namespace
}  // namespace qvt::test

namespace qvt::test {
namespace {

TEST(HeldSendingValuesTest, TheDialogSeesTheWindowsValuesAndTheOldOnesComeBackAlsoOnFailure) {
  TSettingsRecords live;
  live.Delivery.MessageRecipientCount = 49;
  live.Automated.SendReminderForUnassignedGroups = false;
  // The callback copies what it sees into these locals, because live holds its old values again by
  // the time the checks run.
  int seenRecipients = 0;
  bool seenReminder = false;
  RunWithHeldSendingValues(live, 1, true, [&] {
    seenRecipients = live.Delivery.MessageRecipientCount;
    seenReminder = live.Automated.SendReminderForUnassignedGroups;
  });
  EXPECT_EQ(seenRecipients, 1);
  EXPECT_TRUE(seenReminder);
  EXPECT_EQ(live.Delivery.MessageRecipientCount, 49);
  EXPECT_FALSE(live.Automated.SendReminderForUnassignedGroups);
  // The exception must reach the caller, and the old values must be back by then. 200 differs from
  // 49, so a missed restore would show.
  EXPECT_THROW(RunWithHeldSendingValues(live, 200, true, [] { throw std::runtime_error("dialog failed"); }),
               std::runtime_error);
  EXPECT_EQ(live.Delivery.MessageRecipientCount, 49);
  EXPECT_FALSE(live.Automated.SendReminderForUnassignedGroups);
}

}  // namespace
}  // namespace qvt::test

namespace qvt::test {
namespace {

TEST(SendingLimitRecordsTest, ChosenLimitsKeepTheRunningCountersAndEndTheOverride) {
  // A copy, not a reference: the lines below write straight into the shared state.
  const TSendingLimitState before = SendingLimits();
  TSettingsRecords r;
  r.CountRestriction.CountRestrictionSentCountForPeriod = 9;
  r.Amazon.AmazonPeriodSentCount = 3;
  LoadSendingLimitsFrom(r);
  EXPECT_EQ(SendingLimits().Count.CountRestrictionSentCountForPeriod, 9);
  // Sending has counted on to 12 while the records still say 9. Applying the choices must take the
  // new maximum of 80 from r without bringing that older 9 back.
  SendingLimits().Count.CountRestrictionSentCountForPeriod = 12;
  SendingLimits().SendWithoutLimits = true;
  r.CountRestriction.CountRestrictionEnabled = true;
  r.CountRestriction.CountRestrictionMaxRecipients = 80;
  r.TimeRestriction.TimeRestrictionEnabled = true;
  r.TimeRestriction.TimeRestrictionDays = "0000011";
  r.Flags.SmtpServerBoundByISPLimits = true;
  ApplySendingLimitChoices(r);
  EXPECT_FALSE(SendingLimits().SendWithoutLimits);
  EXPECT_EQ(SendingLimits().Count.CountRestrictionMaxRecipients, 80);
  EXPECT_EQ(SendingLimits().Count.CountRestrictionSentCountForPeriod, 12);
  EXPECT_TRUE(SendingLimits().Time.Enabled);
  EXPECT_EQ(SendingLimits().Time.DayMask, "0000011");
  EXPECT_TRUE(SendingLimits().SmtpServerBoundByISPLimits);
  // The save: what sending counted goes into the records, what the records
  // changed on their own stays, and the state follows them.
  r.Amazon.AmazonMaxRecipientsPerDay = 7000;
  StoreSendingLimitsInto(r);
  EXPECT_EQ(r.CountRestriction.CountRestrictionSentCountForPeriod, 12);
  EXPECT_EQ(r.CountRestriction.CountRestrictionMaxRecipients, 80);
  EXPECT_EQ(r.Amazon.AmazonPeriodSentCount, 3);
  EXPECT_EQ(r.Amazon.AmazonMaxRecipientsPerDay, 7000);
  EXPECT_EQ(r.TimeRestriction.TimeRestrictionDays, "0000011");
  EXPECT_EQ(SendingLimits().Amazon.RecipientsPerDay, 7000);
  // The EXPECT checks above do not stop the test when they fail, so this line is reached in that
  // case too.
  SendingLimits() = before;
}

}  // namespace
}  // namespace qvt::test

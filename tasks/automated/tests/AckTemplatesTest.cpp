/*
 * Checks which template file is chosen for each kind of automated message, how the built-in
 * template is written, how processing summaries are put into words, and how the manual entry boxes
 * follow those choices. The tests set switches in services.settings, create groups and message
 * files through the fixture, then compare the returned file name, where an empty string means that
 * nothing applies. Several lookups remember what they read, so a test that changes groups or files
 * afterwards has to drop the remembered values before it can see the change.
 */
#include <gtest/gtest.h>

#include "foundation/DateTimeText.h"
#include "memberdb/MemberLookups.h"
#include "messages/automated/AckTemplateFiles.h"
#include "messages/automated/ManualEntryAckCheckboxes.h"
#include "tasks/automated/tests/AutomatedTestSupport.h"

namespace qvt::test {
namespace {

class AckTemplatesTest : public AutomatedMessagesTest {};

// One row holds what the shared test body needs to drive a kind: the chooser under test, the two
// functions naming its candidate files, and two setters for the group mode and the default switch.
// OwnFile gets true where a file is about to be written and false where only the name is compared.
struct TKindCase {
  const char* Name;
  QString (*Choice)(const QString&);
  QString (*OwnFile)(int, bool);
  QString (*DefaultFile)();
  void (*SetMode)(TGroupProperties&, int);
  void (*Enable)(TAutomatedMessages&, bool);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// TKindCase. Another kind with the same rules needs only a row here.
const TKindCase kKinds[] = {
    {"subscribe", &GetSubscribeAckFileOfGroup, &GetGroupSubscribeMessageFileName, &GetDefaultSubscribeMessageFile,
     [](TGroupProperties& p, int m) { p.SubscribeAck = m; },
     [](TAutomatedMessages& a, bool on) { a.SubAcknowledgement = on; }},
    {"unsubscribe", &GetUnsubscribeAckFileOfGroup, &GetGroupUnsubscribeMessageFileName,
     &GetDefaultUnsubscribeMessageFile, [](TGroupProperties& p, int m) { p.UnsubscribeAck = m; },
     [](TAutomatedMessages& a, bool on) { a.UnsubAcknowledgement = on; }},
    {"welcome", &GetWelcomeMessageFileOfGroup, &GetGroupWelcomeMessageFileName, &GetDefaultWelcomeMessageFile,
     [](TGroupProperties& p, int m) { p.Welcome = m; },
     [](TAutomatedMessages& a, bool on) { a.SendWelcomeMessageForUnassignedGroups = on; }},
};

// Mode 1 prefers the group's own file, mode 2 suppresses the message, and an untouched mode
// follows the default. With the switch off only "Own" yields a name; with it on, "OwnMissing",
// "Default" and the unknown group yield the default file as well.
TEST_F(AckTemplatesTest, EachKindFollowsTheGroupModeTheOwnFileAndTheDefaultSwitch) {
  for (const TKindCase& kind : kKinds) {
    SCOPED_TRACE(kind.Name);
    // Each round adds groups after the previous round has already looked names up, so remembered
    // names are dropped first.
    ClearGroupNameCaches();
    const QString prefix = QString::fromLatin1(kind.Name);
    const int own = Group(prefix + "Own", [&](TGroupProperties& p) { kind.SetMode(p, 1); });
    const int ownMissing = Group(prefix + "OwnMissing", [&](TGroupProperties& p) { kind.SetMode(p, 1); });
    Group(prefix + "Never", [&](TGroupProperties& p) { kind.SetMode(p, 2); });
    Group(prefix + "Default");
    const QString ownFile = kind.OwnFile(own, true);
    WriteMessage(ownFile, "Own", "own body", false);
    // Guards the "OwnMissing" case: its fallback is tested only if mode 1 really meets an absent
    // file.
    EXPECT_FALSE(QFileInfo::exists(kind.OwnFile(ownMissing, false)));
    for (bool enabled : {false, true}) {
      SCOPED_TRACE(enabled);
      kind.Enable(services.settings.Automated, enabled);
      const QString dflt = enabled ? kind.DefaultFile() : QString();
      EXPECT_EQ(kind.Choice(prefix + "Own"), ownFile);
      EXPECT_EQ(kind.Choice(prefix + "OwnMissing"), dflt);  // the default only when it is enabled
      EXPECT_EQ(kind.Choice(prefix + "Never"), QString());  // whatever the switch says
      EXPECT_EQ(kind.Choice(prefix + "Default"), dflt);
      // A name without a group is treated like a group with an untouched mode, not as an error.
      EXPECT_EQ(kind.Choice("No such group"), dflt);
    }
    // The inner loop ends with the switch on; turning it off keeps it from leaking into the next
    // kind and the checks below.
    kind.Enable(services.settings.Automated, false);
  }
  EXPECT_EQ(GetDefaultWelcomeMessageFile(), settingsFolder + "Default_Welcome.qvt");
  // The name is built from the group number and the kind, so 7 gives Group_7_Welcome.qvt in the
  // GroupMessages subfolder, while default files lie directly in the settings folder.
  EXPECT_EQ(GetGroupWelcomeMessageFileName(7, false), settingsFolder + "GroupMessages/Group_7_Welcome.qvt");
  services.settings.Automated.SendWelcomeMessageForUnassignedGroups = true;
  // The follow-up schedule takes the name of the chosen welcome template with the extension .skd,
  // so it obeys the same group mode and default switch.
  EXPECT_EQ(GetDelayedWelcomeFileOfGroup("welcomeDefault"), settingsFolder + "Default_Welcome.skd");
}

// Unlike the acknowledgements, where a group's own file works with the switch off, a confirmation
// request needs its global setting first; the group mode only counts after that.
TEST_F(AckTemplatesTest, ConfirmationRequestsNeedTheirDoubleOptInSettingEvenForAGroupsOwnFile) {
  const int own = Group("Club", [](TGroupProperties& p) {
    p.DoubleOptIn = 1;
    p.DoubleOptOut = 1;
  });
  Group("Closed", [](TGroupProperties& p) { p.DoubleOptIn = 2; });
  WriteMessage(GetGroupSubDoubleOptMessageFileName(own, true), "Confirm", "body", false);
  WriteMessage(GetGroupUnsubDoubleOptMessageFileName(own, true), "Confirm", "body", false);
  EXPECT_EQ(GetSubDoubleOptMessageFileOfGroup("Club"), QString());
  EXPECT_EQ(GetUnsubDoubleOptInMessageFile("Club"), QString());
  // Only the subscribe half is switched on, so the last check can show that "Club" still gets no
  // removal request although its own file exists.
  services.settings.OptIn.SubscribeDoubleOptIn = true;
  EXPECT_EQ(GetSubDoubleOptMessageFileOfGroup("Club"), GetGroupSubDoubleOptMessageFileName(own, false));
  EXPECT_EQ(GetSubDoubleOptMessageFileOfGroup("Closed"), QString());
  EXPECT_EQ(GetSubDoubleOptMessageFileOfGroup("Anyone"), GetDefaultSubDoubleOptMessageFile());
  EXPECT_EQ(GetUnsubDoubleOptInMessageFile("Club"), QString());
}

// The chooser takes no group argument and reads the current record of the group table, so a group
// must be located before each call. There is no fallback to the default reminder: a missing file
// gives an empty name, and so does an existing file when the mode is not 1.
TEST_F(AckTemplatesTest, TheCurrentGroupsReminderIsItsOwnExistingFileOnly) {
  const int own = Group("Own", [](TGroupProperties& p) { p.Reminder = 1; });
  const int missing = Group("Missing", [](TGroupProperties& p) { p.Reminder = 1; });
  const int dflt = Group("Default");
  WriteMessage(GetGroupReminderMessageFileName(own, true), "Reminder", "body", false);
  WriteMessage(GetGroupReminderMessageFileName(dflt, true), "Reminder", "body", false);
  ASSERT_TRUE(LocateGroupByID(*dm, own, false));
  EXPECT_EQ(GetReminderFileOfCurrentGroup(), GetGroupReminderMessageFileName(own, false));
  ASSERT_TRUE(LocateGroupByID(*dm, missing, false));
  EXPECT_EQ(GetReminderFileOfCurrentGroup(), QString());
  ASSERT_TRUE(LocateGroupByID(*dm, dflt, false));
  EXPECT_EQ(GetReminderFileOfCurrentGroup(), QString());
}

TEST_F(AckTemplatesTest, TheBuiltInTemplateIsWrittenOnceWithTheWrapperAndTheSignatureFallBack) {
  const QString file = GetDefaultSubscribeMessageFile();
  ASSERT_TRUE(CreateDefaultAckTemplate(file, TAckTemplateKind::SubscribeAck));
  TXMessage m;
  LoadMessageFileOrRaise(file, m);
  EXPECT_TRUE(m.IsHTML);
  // The placeholders must reach the file unresolved, since success or failure is known only when a
  // message is queued.
  EXPECT_EQ(m.Subject,
            "Your Mailing List Subscription has %CONDITION:SUCCESS=TRUE%Succeeded%CONDITION:ELSE%Failed%CONDITION:END%");
  EXPECT_TRUE(m.Body.startsWith("<HTML><BODY>\r\n<h2>Subscription of %EMAIL% to Mailing List</h2>\r\n<P>Your request"))
      << m.Body.toStdString();
  // No signature is set up here, so its place is taken by "Thank You".
  EXPECT_TRUE(m.Body.contains("</P><P>Thank You</P>\r\n</BODY></HTML>")) << m.Body.toStdString();
  EXPECT_TRUE(m.PlainTextBody.startsWith("Subscription of %EMAIL% to Mailing List\r\n\r\nYour request on %Date%"));

  // An existing template is left as it is.
  WriteMessage(file, "Edited", "mine", false);
  // Finding the file already there counts as success, so callers can ask for the template without
  // checking first.
  ASSERT_TRUE(CreateDefaultAckTemplate(file, TAckTemplateKind::SubscribeAck));
  EXPECT_EQ(GetMessageFileSubject(file), "Edited");

  // "Template.html" beside the program wraps the built-in content.
  WriteText(services.programFolder + "Template.html", "<html><b>%heading%</b>%Body%</html>");
  // The wrapper was remembered when the first template was built; without this call the new
  // Template.html would not be picked up.
  ForgetAckTemplateWrapper();
  EXPECT_EQ(BuildAckTemplateHtml("Hi", "Text %SIGNATURE%"), "<html><b>Hi</b>Text Thank You</html>");
}

// A string is looked up in the configured language, then in English. ADDED_GROUP exists in both
// sections and comes out in German, while REMOVED_GENERAL exists only in English and is used from
// there.
TEST_F(AckTemplatesTest, ProcessingSummariesComeInTheConfiguredLanguageWithEnglishAsFallBack) {
  WriteText(services.programFolder + "Localize.txt",
            "[English]\nADDED_GROUP=%Email% joined %Group% on %Date%\nREMOVED_GENERAL=%EMAIL% left\n"
            "[Deutsch]\nADDED_GROUP=%Email% ist jetzt in %Group%\n");
  services.settings.Automated.AckLanguage = "Deutsch";
  const TSmtpAddress ann{"Ann", "ann@example.com"};
  const TDateTime day = QDateTimeToDateTime(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
  EXPECT_EQ(GetLocalizedAckString("ADDED_GROUP", ann, "Readers", day), "ann@example.com ist jetzt in Readers");
  EXPECT_EQ(GetEnglishAckString("ADDED_GROUP", ann, "Readers", day),
            "ann@example.com joined Readers on " + DateTimeToText(day));
  EXPECT_EQ(GetLocalizedAckString("REMOVED_GENERAL", ann, QString(), day), "ann@example.com left");  // English
  // Missing from both while the program folder has the file: empty, no message.
  EXPECT_EQ(GetLocalizedAckString("NO_EXISTS_GROUP", ann, "Readers", day), QString());
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(services.switchedOff, 0);

  // The settings folder's file wins; a string read before comes from the cache.
  WriteText(settingsFolder + "Localize.txt", "[Deutsch]\nADDED_GROUP=neu %Email%\n");
  // The new file is already in place, yet the old wording returns because this string was read
  // earlier; only the reset below makes it visible.
  EXPECT_EQ(GetLocalizedAckString("ADDED_GROUP", ann, "X", day), "ann@example.com ist jetzt in X");
  ResetAckStrings();
  EXPECT_EQ(GetLocalizedAckString("ADDED_GROUP", ann, "X", day), "neu ann@example.com");
}

// No Localize.txt is written, so both lookups fail. The first failure clears both switches,
// whichever string was asked for, and the second adds neither another box nor another log line.
TEST_F(AckTemplatesTest, AStringMissingWithoutTheProgramsFileSwitchesTheAcknowledgementsOffAndSaysSoOnce) {
  services.settings.Automated.SubAcknowledgement = true;
  services.settings.Automated.UnsubAcknowledgement = true;
  const TSmtpAddress ann{"Ann", "ann@example.com"};
  EXPECT_EQ(GetLocalizedAckString("ADDED_GROUP", ann, "Readers", 0), QString());
  EXPECT_EQ(GetEnglishAckString("REMOVED_GROUP", ann, "Readers", 0), QString());
  EXPECT_GE(services.switchedOff, 1);
  EXPECT_FALSE(services.settings.Automated.SubAcknowledgement);
  EXPECT_FALSE(services.settings.Automated.UnsubAcknowledgement);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("Sending of acknowledgements will be disabled"));
  EXPECT_EQ(log.filter("acknowledgements switched off").size(), 1);
}

// Setup decides which boxes are enabled, load fills their checks from the settings, and save
// writes them back, so the calls must come in that order.
TEST_F(AckTemplatesTest, ManualEntryBoxesFollowTheTemplatesAndRememberOnlyEnabledChoices) {
  TManualEntryAckCheckboxes boxes;
  // Only a welcome message applies: the acknowledge box of a subscription is on.
  services.settings.Automated.SendWelcomeMessageForUnassignedGroups = true;
  boxes.SetupManualEntryAckCheckboxes("Readers", TManualEntryAckCheckboxes::kSubscription, true);
  EXPECT_TRUE(boxes.Acknowledge.Enabled);
  EXPECT_FALSE(boxes.Confirm.Enabled);
  EXPECT_TRUE(boxes.LabelEnabled);
  EXPECT_EQ(boxes.ConfirmCaption, "Require contacts to confirm their subscription via email");

  TAutomatedMessages automated;
  automated.AckManualEntries = true;
  TDoubleOptInSettings optIn;
  optIn.DoubleOptInManualEntries = true;
  boxes.LoadManualEntryAckCheckboxes(automated, optIn);
  EXPECT_TRUE(boxes.Acknowledge.Checked);
  EXPECT_FALSE(boxes.Confirm.Checked);
  EXPECT_FALSE(optIn.DoubleOptInManualEntries);  // both double opt-in settings are off

  boxes.Acknowledge.Checked = false;
  // Loading has just cleared this flag; it is set again so that the save can be seen to leave it
  // alone.
  optIn.DoubleOptInManualEntries = true;
  boxes.SaveManualEntryAckCheckboxes(automated, optIn);
  EXPECT_FALSE(automated.AckManualEntries);
  EXPECT_TRUE(optIn.DoubleOptInManualEntries);  // the disabled box leaves it

  // For a removal the welcome message no longer counts and no removal acknowledgement is enabled,
  // so the two boxes swap: only the confirmation applies.
  services.settings.OptIn.UnsubscribeDoubleOptIn = true;
  boxes.SetupManualEntryAckCheckboxes("Readers", TManualEntryAckCheckboxes::kRemoval, true);
  EXPECT_FALSE(boxes.Acknowledge.Enabled);
  EXPECT_TRUE(boxes.Confirm.Enabled);
  EXPECT_EQ(boxes.ConfirmCaption, "Require contacts to confirm their removal via email");
  boxes.SetupManualEntryAckCheckboxes("Readers", TManualEntryAckCheckboxes::kOtherChange, true);
  EXPECT_FALSE(boxes.Acknowledge.Enabled);
  EXPECT_FALSE(boxes.Confirm.Enabled);
  // The label follows the boxes and goes off when neither is enabled.
  EXPECT_FALSE(boxes.LabelEnabled);
}

}  // namespace
}  // namespace qvt::test

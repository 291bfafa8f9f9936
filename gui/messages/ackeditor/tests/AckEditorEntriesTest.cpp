/*
 * Tests which caption, heading, help page and message file each automated message's editor gets,
 * and what is put into those files before the editor opens. The fixture points the settings folder
 * at a temporary folder and serves the editor settings from a member, so a test changes a setting
 * and the next AckEditorSetup call sees it. The file tests share one path: AckEditorSetup names
 * the files, PrepareAckEditorFile fills them, and the test looks at the result on disk. The last
 * tests cover the footer note, the search for field placeholders and the set-up of the delayed
 * message lists.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "foundation/FolderRoutines.h"
#include "foundation/SettingsFolder.h"
#include "messages/MessageFile.h"
#include "gui/messages/ackeditor/AckEditorEntries.h"
#include "tasks/automated/AckTemplateContent.h"

namespace qvt::test {
namespace {

// The editors' rules over a settings folder in a temporary folder, with
// the settings the test gives.
class AckEditorEntriesTest : public ::testing::Test {
protected:
  // The database settings must be in place before GetSettingsFolder is asked, since the expected
  // paths are built on its answer. If the temporary folder could not be made, the ASSERT ends
  // SetUp and GoogleTest skips the test's body, but TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SetDatabaseSettings(IncludeTrailingSlash(dir.path()), true);
    settingsFolder = GetSettingsFolder();
    ForgetAckTemplateWrapper();
    // The getter returns a copy of the settings as they are at the moment of the call, and the
    // setter replaces them, so no settings outside the fixture take part.
    SetAckEditorSettingsHooks([this] { return settings; }, [this](const TAckEditorSettings& S) { settings = S; });
  }
  // The hooks hold a pointer to this fixture, which is destroyed after the test. Left in place,
  // they would read a dead object when the next caller asks for the settings.
  void TearDown() override {
    SetAckEditorSettingsHooks({}, {});
    SetDatabaseSettings(QString(), false);
    ForgetAckTemplateWrapper();
  }
  // Reads the subject back from the file on disk, so a comparison covers what was really written.
  static QString SubjectOf(const QString& File) { return GetMessageFileSubject(File); }

  QTemporaryDir dir;
  QString settingsFolder;
  // GoogleTest makes a new fixture object for each test, so a change made here by one test does
  // not reach the next.
  TAckEditorSettings settings;
};

// One window per row: Kind and GroupIndex go in, the rest is expected back. Empty strings are
// expectations too, not gaps: the DelayedMessage row expects no caption, file or label.
struct TEntryCase {
  TAckEditorKind Kind;
  // Where a kind has rows for both, -99 expects the mailing list's wording and file and another
  // number a group's. Welcome with -99 gives Default_Welcome.qvt, with 4
  // GroupMessages/Group_4_Welcome.qvt.
  int GroupIndex;
  const char* Caption;
  // Only the start of the heading is compared, so text that follows it may change without failing
  // the test.
  const char* HeadingStart;
  const char* Help;
  quint8 FieldGroups;
  const char* File;    // under the settings folder
  // The recent file goes with the kind, not the group: SubscribeAck expects Recent_Subscribe.qvt
  // both for -99 and for group 7.
  const char* Recent;  // '' none
  const char* Label;
};

// The list's file names follow no single pattern: Subscribe.qvt and Modify.qvt have no prefix,
// while Welcome and Reminder take Default_. That is why each row spells its name out instead of
// building it from the kind.
TEST_F(AckEditorEntriesTest, EachEntryPointGivesItsWindowSetupAndFile) {
  // The Reminder row depends on this value: its heading ends in "(every 3 months)".
  settings.SendReminderFrequency = 3;
  const TEntryCase cases[] = {
      {TAckEditorKind::SubscribeAck, -99, "Edit Subscribe Acknowledgement",
       "Specify the message to send to users when they request subscription to your mailing list",
       "index20.htm#SendingAcknowledgementMessages", 15, "Subscribe.qvt", "Recent_Subscribe.qvt",
       "Subscribe Acknowledgement Recipient"},
      {TAckEditorKind::SubscribeAck, 7, "Edit Subscribe Acknowledgement",
       "Specify the message to send to users when they request subscription to this group",
       "index20.htm#SendingAcknowledgementMessages", 15, "GroupMessages/Group_7_Subscribe.qvt",
       "Recent_Subscribe.qvt", "Subscribe Acknowledgement Recipient"},
      {TAckEditorKind::UnsubscribeAck, 7, "Edit Unsubscribe Acknowledgement",
       "Specify the message to send to members when they request removal from this group",
       "index20.htm#SendingAcknowledgementMessages", 15, "GroupMessages/Group_7_Unsubscribe.qvt",
       "Recent_Unsubscribe.qvt", "Unsubscribe Acknowledgement Recipient"},
      {TAckEditorKind::EmailUpdateAck, -99, "Edit Update Acknowledgement",
       "Specify the message to send when a member notifies of a change to their e-mail address:",
       "index20.htm#SendingAcknowledgementMessages", 11, "Modify.qvt", "", "Update Acknowledgement Recipient"},
      {TAckEditorKind::VacationAck, -99, "Edit Vacation Acknowledgement",
       "Specify the message to send when a member changes their vacation status:",
       "index20.htm#SendingAcknowledgementMessages", 15, "VacationMode.qvt", "", "Vacation Acknowledgement Recipient"},
      {TAckEditorKind::Welcome, -99, "Edit Welcome Message",
       "Specify the message sent to members when they are added to a group (for the first time)",
       "index20.htm#WelcomeMessages", 7, "Default_Welcome.qvt", "Recent_Welcome.qvt", "Welcome Message Recipient"},
      {TAckEditorKind::Welcome, 4, "Edit Welcome Message",
       "Specify the message sent to members when they are added to this group (for the first time)",
       "index20.htm#WelcomeMessages", 7, "GroupMessages/Group_4_Welcome.qvt", "Recent_Welcome.qvt",
       "Welcome Message Recipient"},
      {TAckEditorKind::Reminder, -99, "Edit Reminder Message",
       "Specify the reminder message sent to members on the anniversary of joining (every 3 months)",
       "index20.htm#ReminderMessages", 7, "Default_Reminder.qvt", "Recent_Reminder.qvt",
       "Reminder Message Recipient"},
      {TAckEditorKind::SubscribeDoubleOptIn, 2, "Edit Subscribe Double Opt-In",
       "Specify the message sent to members when they request a subscription to this group and need to confirm it",
       "index76.htm", 7, "GroupMessages/Group_2_SubDoubleOpt.qvt", "Recent_SubDoubleOpt.qvt",
       "Subscribe Double Opt-In Recipient"},
      {TAckEditorKind::UnsubscribeDoubleOptOut, -99, "Edit Unsubscribe Double Opt-Out",
       "Specify the message sent to members when they request removal from your mailing list and need to confirm it",
       "index76.htm", 7, "Default_UnsubDoubleOpt.qvt", "Recent_UnsubDoubleOpt.qvt",
       "Unsubscribe Double Opt-In Recipient"},
      {TAckEditorKind::Birthday, -99, "Edit Birthday Greeting",
       "Specify the message sent to members on their birthday (if it is known)",
       "index20.htm#SendingAcknowledgementMessages", 3, "Birthday.qvt", "", "Birthday Greeting Recipient"},
      {TAckEditorKind::Unforwardable, -99, "Edit Unforwardable Message Acknowledgement",
       "Specify the acknowledgement message that is sent when a message is not forwarded",
       "index20.htm#SendingAcknowledgementMessages", 11, "Unforwardable.qvt", "",
       "Unforwardable Message Acknowledgement Recipient"},
      {TAckEditorKind::AutoResponder, -99, "Edit Auto-Responder",
       "Specify the message to send in response to messages that match your current rule", "index74.htm", 3, "", "",
       "Auto-Responder Recipient"},
      {TAckEditorKind::DelayedMessage, -99, "", "Specify the message to be sent after the specified delay",
       "index60.htm#DelayedMessages", 3, "", "", ""},
  };
  for (const TEntryCase& c : cases) {
    // Several rows share a caption, such as SubscribeAck for -99 and for 7, so the group index is
    // needed to tell which row failed.
    SCOPED_TRACE(std::string(c.Caption) + " " + std::to_string(c.GroupIndex));
    const TAckEditorSetup s = AckEditorSetup(c.Kind, c.GroupIndex);
    EXPECT_EQ(s.Caption, QString::fromLatin1(c.Caption));
    EXPECT_TRUE(s.Heading.startsWith(QString::fromLatin1(c.HeadingStart))) << s.Heading.toStdString();
    EXPECT_EQ(s.HelpTopic, QString::fromLatin1(c.Help));
    EXPECT_EQ(AckEditorFieldGroups(s), c.FieldGroups);
    // The first character decides: an empty File expects an empty name, not the bare settings
    // folder that joining the two would give. QString compares null and empty as equal, so either
    // passes.
    EXPECT_EQ(s.FileName, *c.File ? settingsFolder + QLatin1String(c.File) : QString());
    EXPECT_EQ(s.RecentFile, *c.Recent ? settingsFolder + QLatin1String(c.Recent) : QString());
    EXPECT_EQ(s.RecipientLabel, QString::fromLatin1(c.Label));
  }
}

// Count and unit share one number: 3 reads as every 3 months and 10002 as every 2 weeks. The group
// changes the wording to "joining this group" but not the interval.
TEST_F(AckEditorEntriesTest, TheReminderHeadingCountsMonthsOrWeeks) {
  const struct {
    int Frequency;
    int Group;
    const char* Heading;
  } cases[] = {
      {3, -99, "Specify the reminder message sent to members on the anniversary of joining (every 3 months)"},
      {10002, -99, "Specify the reminder message sent to members on the anniversary of joining (every 2 weeks)"},
      {10002, 5,
       "Specify the reminder message sent to members on the anniversary of joining this group (every 2 weeks)"},
  };
  for (const auto& c : cases) {
    // Has to come before the AckEditorSetup call, which puts the interval into the heading text.
    settings.SendReminderFrequency = c.Frequency;
    EXPECT_EQ(AckEditorSetup(TAckEditorKind::Reminder, c.Group).Heading, QString::fromLatin1(c.Heading));
  }
}

// The group decides which file is filled: the list gets its own file, a group only the recent one.
// The steps build on each other, as the files made in the first two parts are the ones that later
// must survive a second call.
TEST_F(AckEditorEntriesTest, BuiltInContentGoesIntoTheDefaultOrTheRecentFileOnlyWhenMissing) {
  // The list's default gets the built-in text.
  const TAckEditorSetup list = AckEditorSetup(TAckEditorKind::SubscribeAck, kMailingListTemplate);
  ASSERT_TRUE(PrepareAckEditorFile(TAckEditorKind::SubscribeAck, kMailingListTemplate, QString(), list));
  EXPECT_EQ(SubjectOf(list.FileName), BuiltInAckTemplate(TAckTemplateKind::SubscribeAck).Subject);
  EXPECT_FALSE(QFile::exists(list.RecentFile));

  // A group: its own file stays missing, the recent file gets the built-in text.
  const TAckEditorSetup group = AckEditorSetup(TAckEditorKind::SubscribeAck, 7);
  ASSERT_TRUE(PrepareAckEditorFile(TAckEditorKind::SubscribeAck, 7, "Sales", group));
  EXPECT_FALSE(QFile::exists(group.FileName));
  // The folder is made although no file is put into it yet. QFile creates no folders, so a later
  // save of the group's own file relies on it.
  EXPECT_TRUE(QDir(settingsFolder + "GroupMessages").exists());
  EXPECT_EQ(SubjectOf(group.RecentFile), BuiltInAckTemplate(TAckTemplateKind::SubscribeAck).Subject);

  // Existing files are never overwritten.
  for (const QString& file : {list.FileName, group.RecentFile}) {
    // WriteOnly truncates, so the file holds just these four bytes, and a rewrite with the
    // built-in text would show. Closing flushes them before PrepareAckEditorFile runs again.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write("mine"), 4);
    f.close();
  }
  // True is expected although nothing is written: the result says that the preparation did not
  // fail, not that a file was made.
  ASSERT_TRUE(PrepareAckEditorFile(TAckEditorKind::SubscribeAck, kMailingListTemplate, QString(), list));
  ASSERT_TRUE(PrepareAckEditorFile(TAckEditorKind::SubscribeAck, 7, "Sales", group));
  for (const QString& file : {list.FileName, group.RecentFile}) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("mine"));
  }

  // The kinds without groups write their own file; the auto-responder nothing.
  const TAckEditorSetup birthday = AckEditorSetup(TAckEditorKind::Birthday, kMailingListTemplate);
  ASSERT_TRUE(PrepareAckEditorFile(TAckEditorKind::Birthday, kMailingListTemplate, QString(), birthday));
  EXPECT_EQ(SubjectOf(birthday.FileName), BuiltInAckTemplate(TAckTemplateKind::Birthday).Subject);
  // Not const, because an auto-responder's setup comes with an empty FileName. The test supplies a
  // path so that there is a place to look for an unwanted file.
  TAckEditorSetup responder = AckEditorSetup(TAckEditorKind::AutoResponder, kMailingListTemplate);
  responder.FileName = settingsFolder + "Responder/Reply.qvt";
  ASSERT_TRUE(PrepareAckEditorFile(TAckEditorKind::AutoResponder, kMailingListTemplate, QString(), responder));
  EXPECT_FALSE(QFile::exists(responder.FileName));
}

// Each editor opens its own built-in text: the list's default file of a kind
// carries that kind's subject (the outcome left to the condition).
TEST_F(AckEditorEntriesTest, EachKindsDefaultFileCarriesItsOwnSubject) {
  // The condition is stored unevaluated, so the expected subject contains it letter for letter.
  // The vacation subject spells out its own, since its two words are Enabled and Disabled.
  const QString outcome = "%CONDITION:SUCCESS=TRUE%Succeeded%CONDITION:ELSE%Failed%CONDITION:END%";
  // AutoResponder and DelayedMessage have no row because their setup names no file to read a
  // subject from.
  const struct {
    TAckEditorKind Kind;
    QString Subject;
  } cases[] = {
      {TAckEditorKind::SubscribeAck, "Your Mailing List Subscription has " + outcome},
      {TAckEditorKind::UnsubscribeAck, "Your Mailing List Removal Request has " + outcome},
      {TAckEditorKind::EmailUpdateAck, "Your Email Address Update has " + outcome},
      {TAckEditorKind::VacationAck,
       "Vacation Mode %CONDITION:SUCCESS=TRUE%Enabled%CONDITION:ELSE%Disabled%CONDITION:END%"},
      {TAckEditorKind::Welcome, "Welcome to our Mailing List"},
      {TAckEditorKind::Reminder, "Mailing List Subscription Reminder"},
      {TAckEditorKind::SubscribeDoubleOptIn, "Confirm your Subscription"},
      {TAckEditorKind::UnsubscribeDoubleOptOut, "Confirm your Removal"},
      {TAckEditorKind::Birthday, "Happy Birthday"},
      {TAckEditorKind::Unforwardable, "Your message was not sent"},
  };
  QSet<QString> files;
  for (const auto& c : cases) {
    const TAckEditorSetup setup = AckEditorSetup(c.Kind, kMailingListTemplate);
    ASSERT_TRUE(PrepareAckEditorFile(c.Kind, kMailingListTemplate, QString(), setup)) << c.Subject.toStdString();
    EXPECT_EQ(SubjectOf(setup.FileName), c.Subject) << setup.FileName.toStdString();
    files.insert(setup.FileName);
  }
  // The set keeps one entry per name, so if two of the ten kinds shared a file it would hold nine.
  // The second of them would also show the first one's subject, because an existing file is not
  // overwritten.
  EXPECT_EQ(files.size(), int(std::size(cases)));  // no two kinds share a file
}

// A welcome kept under the group's name, Welcome/Sales.qvt with its schedule Sales.skd, must turn
// up under the names built from the group's number, Group_4_Welcome.
TEST_F(AckEditorEntriesTest, AnOlderWelcomeOfTheGroupIsBroughtForward) {
  ASSERT_TRUE(QDir().mkpath(settingsFolder + "Welcome"));
  // Each file holds its own extension as content, four bytes, so a mix-up of message and schedule
  // would show. The file closes at the end of each pass, which puts the bytes on disk before
  // PrepareAckEditorFile looks for them.
  for (const char* ext : {".qvt", ".skd"}) {
    QFile f(settingsFolder + "Welcome/Sales" + ext);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(ext), 4);
  }
  const TAckEditorSetup s = AckEditorSetup(TAckEditorKind::Welcome, 4);
  ASSERT_TRUE(PrepareAckEditorFile(TAckEditorKind::Welcome, 4, "Sales", s));
  QFile own(s.FileName), schedule(settingsFolder + "GroupMessages/Group_4_Welcome.skd");
  ASSERT_TRUE(own.open(QIODevice::ReadOnly));
  EXPECT_EQ(own.readAll(), QByteArray(".qvt"));
  ASSERT_TRUE(schedule.open(QIODevice::ReadOnly));
  EXPECT_EQ(schedule.readAll(), QByteArray(".skd"));
  // A name that is no plain file name brings nothing.
  const TAckEditorSetup other = AckEditorSetup(TAckEditorKind::Welcome, 5);
  // Taken as a path, this name would lead to the Sales files made above, so the missing file shows
  // that the name was turned down. The call still succeeds.
  ASSERT_TRUE(PrepareAckEditorFile(TAckEditorKind::Welcome, 5, "../Welcome/Sales", other));
  EXPECT_FALSE(QFile::exists(other.FileName));
}

// An empty language counts as other than English, and case is ignored, so "english" gives no note
// either. Without summary fields even French gives none.
TEST_F(AckEditorEntriesTest, TheFooterNoteNeedsSummaryFieldsAndALanguageOtherThanEnglish) {
  const struct {
    bool Summary;
    const char* Language;
    bool Note;
  } cases[] = {{true, "French", true}, {true, "", true}, {true, "English", false}, {true, "english", false},
               {false, "French", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Language);
    const QString note = AckEditorFooterNote(c.Summary, QString::fromLatin1(c.Language));
    EXPECT_EQ(note.isEmpty(), !c.Note);
    if (c.Note) EXPECT_TRUE(note.contains("%ResultInEnglish%"));
  }
}

// A placeholder in either the subject or the body is enough. The spelling matters: "%Field:" in
// the body and "%FIELD:" in the subject are found, the all-lowercase "%field:" in the body is not,
// and %FirstName% does not count as a field.
TEST_F(AckEditorEntriesTest, FieldPlaceholdersNeedTheDatabaseValues) {
  EXPECT_TRUE(NeedsFieldsFromDatabase("Hi", "<p>%Field:Company%</p>"));
  EXPECT_TRUE(NeedsFieldsFromDatabase("%FIELD:Company% news", ""));
  EXPECT_FALSE(NeedsFieldsFromDatabase("Hi %FirstName%", "<p>%field:Company%</p>"));
}

// The first argument picks Welcome (true) or Reminder (false), the second the list or a group. The
// name then replaces the list's words: "Mailing List" becomes "Sales" in the title, and "Default"
// becomes "Sales" in the prefix.
TEST_F(AckEditorEntriesTest, TheDelayedListsOfTheListAndOfAGroup) {
  const TDelayedListSetup list = DelayedListSetup(true, kMailingListTemplate, QString());
  EXPECT_EQ(list.Mode, 2);
  EXPECT_EQ(list.TaskFile, settingsFolder + "Default_Welcome.skd");
  EXPECT_EQ(list.Title, "Mailing List Delayed Welcome Messages");
  EXPECT_EQ(list.NamePrefix, "Default_Delayed");
  EXPECT_TRUE(list.Warning.startsWith("ADVANCED OPTION WARNING\r\n\r\n"));
  EXPECT_TRUE(list.Warning.contains("initial Welcome message"));
  const TDelayedListSetup group = DelayedListSetup(false, 3, "Sales");
  EXPECT_EQ(group.Mode, 4);
  EXPECT_EQ(group.TaskFile, settingsFolder + "GroupMessages/Group_3_Reminder.skd");
  // DelayedListSetup makes the folder itself; this test calls nothing else that could have.
  EXPECT_TRUE(QDir(settingsFolder + "GroupMessages").exists());
  EXPECT_EQ(group.Title, "Sales Delayed Reminder Messages");
  EXPECT_EQ(group.NamePrefix, "Sales_Delayed");
  EXPECT_TRUE(group.Warning.contains("initial Reminder message"));
}

}  // namespace
}  // namespace qvt::test

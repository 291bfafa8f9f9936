/*
 * Checks the functions that read and write the history of sent messages, and the clearing of
 * cached data. The recent list and the tag parser belong together: the list appends a tag with the
 * message number to each subject, and the parser takes it off again. Several tests also check
 * where the cursor of tblSendLog stands afterwards, since callers share that table. The cache test
 * works on objects that outlive it and has to leave them empty.
 */
#include <QDir>
#include <QFile>

#include "foundation/FileRoutines.h"
#include "foundation/ServiceHooks.h"
#include "memberdb/CustomFields.h"
#include "memberdb/DataModuleCaches.h"
#include "memberdb/GroupInformationCache.h"
#include "memberdb/ReminderCache.h"
#include "memberdb/SendHistoryAccessors.h"
#include "memberdb/tests/SendHistoryFixture.h"

namespace qvt::test {
namespace {

// The list is ordered from newest to oldest. The message not offered for reuse and the one without
// a subject are left out. A member's post gets the USR tag even though its type is the one of an
// SMS.
TEST_F(SendHistoryTest, RecentSentMessagesListWithEveryTagKind) {
  const int mail = AddSent("Weekly digest", kEmail, day + 1);
  const int sms = AddSent("SMS alert", kSms, day + 2);
  AddSent("Not for reuse", kNotOffered, day + 3);
  const int letter = AddSent("Invoice letter", kLetter, day + 4);
  AddSent("", kEmail, day + 5);
  const int member = AddSent("Member post", kSms, day + 6, false);
  const int zero = AddSent("Type zero", 0, day + 7);
  // The cursor is placed on a known row because filling the list must bring it back there.
  ASSERT_TRUE(dm->tblSendLog->Locate("Index", sms, 0));
  // The old entry shows that the list is replaced, not extended.
  QStringList list{"stale"};
  FillRecentSentMessagesList(*dm, list);
  // Seven spaces separate subject and tag, giving for example "SMS alert       [SMS:2]" for
  // message 2.
  const auto entry = [](const char* subject, const char* tag, int id) {
    return QStringLiteral("%1       %2%3]").arg(QLatin1String(subject), QLatin1String(tag)).arg(id);
  };
  EXPECT_EQ(list, (QStringList{entry("Type zero", "[MSG:", zero), entry("Member post", "[USR:", member),
                               entry("Invoice letter", "[LET:", letter), entry("SMS alert", "[SMS:", sms),
                               entry("Weekly digest", "[MSG:", mail)}));
  EXPECT_EQ(dm->tblSendLog->FieldByName("Index")->AsInteger(), sms);

  // Each entry parses back into its subject, kind and message.
  const QList<int> ids{zero, member, letter, sms, mail};
  // The image depends on the tag alone, so both MSG entries expect 73.
  const QList<int> images{73, 22, 171, 9, 73};
  for (int i = 0; i < list.size(); ++i) {
    QString text = list[i];
    int image = 0;
    // The call returns the message number and also shortens text to the subject, so it works on a
    // copy of the entry.
    EXPECT_EQ(ParseSentMessageTag(text, image), ids[i]);
    EXPECT_EQ(image, images[i]);
    EXPECT_EQ(text, list[i].section("       ", 0, 0));
  }
}

TEST_F(SendHistoryTest, RecentSentMessagesListLimitsAndEmptyHistory) {
  QStringList list;
  FillRecentSentMessagesList(*dm, list);
  EXPECT_EQ(list, QStringList{"No sent messages found"});
  AddSent("Not for reuse", kNotOffered, day);
  FillRecentSentMessagesList(*dm, list);
  // The placeholder also appears when the history has messages but none that may be offered.
  EXPECT_EQ(list, QStringList{"No sent messages found"});
  for (int i = 1; i <= 55; ++i) AddSent(QStringLiteral("Issue %1").arg(i), kEmail, day + i);
  FillRecentSentMessagesList(*dm, list);
  ASSERT_EQ(list.size(), 50);
  EXPECT_TRUE(list.first().startsWith("Issue 55 "));
  // With 55 messages and room for 50, the oldest one listed is 55 - 50 + 1 = 6.
  EXPECT_TRUE(list.last().startsWith("Issue 6 "));
}

TEST(SentMessageTag, EveryKindAndTextWithoutATag) {
  struct Case {
    const char* text;
    int id, image;
    const char* rest;
  };
  // The kind is recognised by the opening of the tag: "[MSG:abc]" still gives image 73 and is cut
  // off, though its number is -1. A missing bracket at the end does no harm to the number. Blanks
  // and tabs before the tag go with it, and lower case isn't a tag.
  const Case cases[] = {
      {"Weekly digest       [MSG:12]", 12, 73, "Weekly digest"},
      {"Alert [SMS:3]", 3, 9, "Alert"},
      {"Hello   [USR:44]", 44, 22, "Hello"},
      {"Letter\t[LET:5]", 5, 171, "Letter"},
      {"[MSG:9]", 9, 73, ""},
      {"Broken [MSG:abc]", -1, 73, "Broken"},
      {"Unclosed [SMS:17", 17, 9, "Unclosed"},
      {"Note [LET:1] [MSG:2]", 2, 73, "Note [LET:1]"},  // the kinds are looked for in order
      {"No tag here", -1, -1, "No tag here"},
      {"lower case [msg:3]", -1, -1, "lower case [msg:3]"},
      {"", -1, -1, ""},
  };
  for (const Case& c : cases) {
    QString text = QString::fromUtf8(c.text);
    // Starts at 0 so that the -1 expected without a tag must come from the call.
    int image = 0;
    EXPECT_EQ(ParseSentMessageTag(text, image), c.id) << c.text;
    EXPECT_EQ(image, c.image) << c.text;
    EXPECT_EQ(text, QString::fromUtf8(c.rest)) << c.text;
  }
}

// Reading a subject leaves the cursor where it was, whether or not the message exists; locating a
// record is meant to move it.
TEST_F(SendHistoryTest, SubjectLookupAndLocateLeaveOrMoveTheCursor) {
  const int first = AddSent("First", kEmail, day + 1);
  const int second = AddSent("Second", kSms, day + 2);
  const int third = AddSent("Third", kEmail, day + 3);
  ASSERT_TRUE(dm->tblSendLog->Locate("Index", first, 0));
  EXPECT_EQ(GetSentMessageSubject(*dm, third), "Third");
  EXPECT_EQ(GetSentMessageSubject(*dm, second), "Second");
  EXPECT_EQ(GetSentMessageSubject(*dm, third + 100), "");
  // Numbers of 0 and below give an empty subject, like numbers that aren't in the table.
  EXPECT_EQ(GetSentMessageSubject(*dm, 0), "");
  EXPECT_EQ(GetSentMessageSubject(*dm, -1), "");
  EXPECT_EQ(dm->tblSendLog->FieldByName("Index")->AsInteger(), first);

  // A filter that hides the row is switched off to find it.
  dm->tblSendLog->SetFilter("ExtraInt = 2");
  dm->tblSendLog->SetFiltered(true);
  EXPECT_TRUE(LocateSendLogRecord(*dm, third));
  // The filter stays off after the search, so a caller that needs it has to switch it on again.
  EXPECT_FALSE(dm->tblSendLog->Filtered());
  EXPECT_EQ(dm->tblSendLog->FieldByName("Subject")->AsString(), "Third");
  EXPECT_FALSE(LocateSendLogRecord(*dm, third + 100));

  // Errors give no subject.
  dm->tblSendLog->Close();
  EXPECT_EQ(GetSentMessageSubject(*dm, third), "");
}

TEST_F(SendHistoryTest, SendLogMessageFieldsRoundTrip) {
  AddSent("Before", kEmail, day);
  const TXMessage html = MakeXMessage("After", "<p>New body</p>", "New body", true, "utf-8", true);
  dm->tblSendLog->Edit();
  // Only fills the fields of the current record; the caller does the Edit before and the Post
  // after.
  SetSendLogMessageFields(*dm, html);
  dm->tblSendLog->Post();
  // Closing and opening again makes the checks read what was stored, not what is still in the edit
  // buffer.
  dm->tblSendLog->Close();
  dm->tblSendLog->Open();
  dm->tblSendLog->Last();
  TXMessage read = GetSendLogMessage(*dm);
  EXPECT_EQ(read.Subject, "After");
  EXPECT_EQ(read.Body, "<p>New body</p>");
  EXPECT_EQ(read.PlainTextBody, "New body");
  EXPECT_TRUE(read.IsHTML);
  EXPECT_EQ(read.CharSet, "");  // the history keeps neither character set nor urgency
  EXPECT_FALSE(read.Urgent);

  dm->tblSendLog->Edit();
  // The message has no plain text of its own, yet the body comes back as PlainTextBody because it
  // isn't HTML. The record was HTML before, so this also checks that the old flag and text are
  // replaced.
  SetSendLogMessageFields(*dm, MakeXMessage("Plain", "Only text", QString(), false, QString(), false));
  dm->tblSendLog->Post();
  read = GetSendLogMessage(*dm);
  EXPECT_FALSE(read.IsHTML);
  EXPECT_EQ(read.PlainTextBody, "Only text");
}

TEST_F(SendHistoryTest, SendLogFileFoundBesideTheDatabase) {
  ASSERT_TRUE(QDir(Folder()).mkpath("SendLogs"));
  const QString moved = Folder() + "/SendLogs/log_7.txt";
  QFile f(moved);
  // Opening for writing creates an empty file, which is enough as only its existence matters.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  const QString here = Folder() + "/here.txt";
  QFile h(here);
  ASSERT_TRUE(h.open(QIODevice::WriteOnly));
  h.close();
  struct Case {
    QString stored, found;
  };
  // A stored path that exists is returned as it is. Otherwise its file name, after a slash or a
  // backslash, is looked for in SendLogs below the given folder. If that fails too, as for
  // log_8.txt, the stored text comes back unchanged.
  const Case cases[] = {
      {here, here},
      {"/old/computer/Logs/log_7.txt", moved},
      {"C:\\Quorvant\\SendLogs\\log_7.txt", moved},
      {"log_7.txt", moved},
      {"/old/computer/Logs/log_8.txt", "/old/computer/Logs/log_8.txt"},
      {"/old/computer/..", "/old/computer/.."},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LocateSendLogFile(Folder(), c.stored), c.found) << c.stored.toStdString();
  // Without a folder there is no place to look, so the stored name is returned.
  EXPECT_EQ(LocateSendLogFile(QString(), "log_7.txt"), "log_7.txt");
}

TEST_F(SendHistoryTest, ClearCachesWritesCountersAndEmptiesEveryCache) {
  int schemaCleared = 0;
  // The hook refers to a local variable, so it must be removed before the test ends.
  SetClearSchemaNameCacheHook([&] { ++schemaCleared; });
  GroupLookupCache() = TGroupNameCache{"Sports", 5, Folder()};
  GroupSelectionCache() = TGroupNameCache{"Chess", 6, Folder()};
  ASSERT_GT(CreateCustomField(*dm, "Shoe size", 0, QString()), 0);
  ASSERT_EQ(LoadCustomFieldNames(*dm), QStringList{"Shoe size"});
  // No group named Sports exists in the table, so the 12 members can only come from the cache.
  SetGroupDisplayInfo(GroupInformationCache(), "Sports", TGroupDisplayInfo{12, 95, {}, day});
  GroupInformationCache().RecentLoaded = true;
  ReminderCache() = TReminderCache{2, 1, "3,4"};
  dm->StartTransaction();
  // The event is counted in memory first: one subscription is pending while tblStats has no
  // record.
  RecordGroupStatisticsEvent(*dm, 1, -1, true, 0);
  ASSERT_EQ(PendingListStatistics().Counters.Subscribes, 1);
  ASSERT_EQ(dm->tblStats->RecordCount(), 0);

  ClearCaches(*dm);

  // A day below 0 means nothing is pending. The counters have to be written before they are reset,
  // which the single record in tblStats proves.
  EXPECT_LT(PendingListStatistics().Day, 0);
  EXPECT_EQ(dm->tblStats->RecordCount(), 1);
  EXPECT_EQ(GroupLookupCache().GroupID, -1);
  EXPECT_EQ(GroupSelectionCache().Name, "");
  // The list is read again from the table.
  ASSERT_TRUE(dm->tblCustomFieldList->Locate("Name", "Shoe size", 0));
  // Renamed directly in the table, so the names cached earlier would still give "Shoe size".
  dm->tblCustomFieldList->Edit();
  dm->tblCustomFieldList->FieldByName("Name")->SetAsString("Hat size");
  dm->tblCustomFieldList->Post();
  EXPECT_EQ(LoadCustomFieldNames(*dm), QStringList{"Hat size"});
  EXPECT_FALSE(GroupInformationCache().RecentLoaded);
  EXPECT_EQ(GetGroupDisplayInfo(*dm, GroupInformationCache(), "Sports").MemberCount, 0);  // read again: no such group
  EXPECT_EQ(ReminderCache().RemindersInUse, 0);
  EXPECT_EQ(ReminderCache().WelcomeMessagesInUse, 0);
  EXPECT_EQ(ReminderCache().ReminderGroupIDs, "");
  EXPECT_EQ(schemaCleared, 1);
  dm->CommitTransaction();
  SetClearSchemaNameCacheHook({});
  // The group cache was filled again by the check above; refreshing it keeps that entry from later
  // tests.
  RefreshGroupInformationCache(GroupInformationCache());
}

}  // namespace
}  // namespace qvt::test

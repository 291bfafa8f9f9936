#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>

#include "foundation/FileRoutines.h"
#include "foundation/ServiceHooks.h"
#include "gui/controls/MenuRoutines.h"
#include "memberdb/CustomFields.h"
#include "memberdb/DataModuleCaches.h"
#include "memberdb/GroupInformationCache.h"
#include "memberdb/ReminderCache.h"
#include "memberdb/SendHistoryAccessors.h"
#include "memberdb/tests/MemberListFixture.h"
#include "messages/MessageFile.h"
#include "testsupport/FixedClock.h"

namespace qvt::test {
namespace {

constexpr int kEmail = 1, kSms = 2, kLetter = 3, kNotOffered = 4;

// Sending-history rows written by the module's own writer.
class SendHistoryTest : public MemberListTest {
protected:
  // Appends a row; its Index.
  int AddSent(const QString& subject, int taskType, TDateTime date, bool byAdmin = true) {
    const TSendLogMessage message{subject, "<p>" + subject + "</p>", subject, true};
    const int index = dm->AddToSendLog(!byAdmin, taskType, MakeSmtpAddress("admin@example.org", "Admin", false),
                                       "1 recipient", "ann@example.com", 1, message, false, QString(), date, nullptr,
                                       QString());
    EXPECT_GT(index, 0);
    return index;
  }
  // A draft message file dated Date.
  QString AddDraft(const QString& name, const QString& subject, TDateTime date) {
    const QString file = Folder() + "/" + name;
    EXPECT_TRUE(SaveMessageToFileSimple(file, subject, "draft body", "draft body", false, nullptr));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.setFileTime(DateTimeToQDateTime(date), QFileDevice::FileModificationTime));
    return file;
  }
  static QStringList Captions(const QMenu& menu) {
    QStringList captions;
    for (const QAction* a : menu.actions()) captions << a->text();
    return captions;
  }
  static QList<int> Tags(const QMenu& menu) {
    QList<int> tags;
    for (const QAction* a : menu.actions()) tags << MenuItemTag(a);
    return tags;
  }
  static QList<int> Images(const QMenu& menu) {
    QList<int> images;
    for (const QAction* a : menu.actions()) images << MenuItemImageIndex(a);
    return images;
  }

  const QDateTime now{QDate(2026, 3, 20), QTime(12, 0)};
  ScopedFixedClock clock{now};
  const TDateTime day = QDateTimeToDateTime(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
};

TEST_F(SendHistoryTest, RecentMessagesMenuInterleavesDraftsByDate) {
  AddSent("Old news", kEmail, day + 1);                                              // record 1
  AddSent("Weekly digest", kEmail, day + 2);                                         // 2
  AddSent("Weekly digest", kEmail, day + 3);                                         // 3
  AddSent("SMS alert", kSms, day + 4);                                               // 4
  AddSent("Member post", kEmail, day + 5, false);                                    // 5
  AddSent("", kEmail, day + 6);                                                      // 6
  AddSent("A very long subject line that runs past thirty characters", kEmail, day + 7);  // 7
  const QString newest = AddDraft("~QVTDraft.qvt", "Party plans", day + 9);
  const QString middle = AddDraft("~QVTDraft(1).qvt", "Half done", day + 2.5);
  const QString oldest = AddDraft("~QVTDraft(2).qvt", "Ancient idea", day + 0.5);
  const QStringList drafts{newest, Folder() + "/gone.qvt", middle, oldest};

  ASSERT_TRUE(dm->tblSendLog->Locate("Index", 4, 0));
  QMenu menu;
  menu.setMinimumWidth(160);
  menu.addAction("stale item");
  QList<int> clicked;
  FillRecentMessagesMenu(*dm, &menu, drafts, [&](QAction* item) { clicked << MenuItemTag(item); }, kEmail);

  const QString draft = QStringLiteral("Draft ");
  EXPECT_EQ(Captions(menu), (QStringList{draft + DateTimeToFriendlyText(true, true, GetFileDate(newest, false)),
                                         "A very long subject line th...", "Weekly digest",
                                         draft + DateTimeToFriendlyText(true, true, GetFileDate(middle, false)),
                                         "Old news",
                                         draft + DateTimeToFriendlyText(true, true, GetFileDate(oldest, false))}));
  EXPECT_EQ(Tags(menu), (QList<int>{-1, 7, 3, -1, 1, -1}));
  EXPECT_EQ(Images(menu), (QList<int>{3, 1, 1, 3, 1, 3}));
  const QList<QAction*> items = menu.actions();
  ASSERT_EQ(items.size(), 6);
  // Hints: the subjects fitted to the menu width less 10 pixels.
  const QFontMetrics metrics(menu.font());
  const QString longHint = items[1]->toolTip();
  EXPECT_TRUE(longHint.endsWith("...")) << longHint.toStdString();
  EXPECT_LE(metrics.horizontalAdvance(longHint), 150);
  EXPECT_EQ(items[2]->toolTip(), "Weekly digest");
  EXPECT_EQ(items[0]->toolTip(), "Party plans");
  EXPECT_EQ(items[3]->toolTip(), "Half done");
  EXPECT_EQ(items[0]->data().toString(), newest);
  EXPECT_EQ(items[0]->statusTip(), newest);
  // Every item runs the handler with its tag; the history stays on its row.
  items[1]->trigger();
  items[3]->trigger();
  EXPECT_EQ(clicked, (QList<int>{7, -1}));
  EXPECT_EQ(dm->tblSendLog->FieldByName("Index")->AsInteger(), 4);
  EXPECT_FALSE(dm->tblSendLog->Filtered());

  // Another task type offers its own rows; the drafts come all the same.
  FillRecentMessagesMenu(*dm, &menu, {newest}, nullptr, kSms);
  EXPECT_EQ(Tags(menu), (QList<int>{-1, 4}));
  EXPECT_EQ(Images(menu), (QList<int>{3, 2}));
  FillRecentMessagesMenu(*dm, &menu, {}, nullptr, kLetter);
  EXPECT_TRUE(menu.actions().isEmpty());
}

TEST_F(SendHistoryTest, RecentMessagesMenuHoldsTenHistoryItemsBesideTheDrafts) {
  for (int i = 1; i <= 14; ++i) AddSent(QStringLiteral("Issue %1").arg(i), kEmail, day + i);
  const QString draft = AddDraft("~QVTDraft.qvt", "Next issue", day + 20);
  QMenu menu;
  FillRecentMessagesMenu(*dm, &menu, {draft}, nullptr, kEmail);
  const QStringList captions = Captions(menu);
  ASSERT_EQ(captions.size(), 11);
  EXPECT_TRUE(captions.first().startsWith("Draft "));
  EXPECT_EQ(captions.mid(1, 2), (QStringList{"Issue 14", "Issue 13"}));
  EXPECT_EQ(captions.last(), "Issue 5");
  // The hint fits the default width of 240 pixels.
  EXPECT_EQ(menu.actions().at(1)->toolTip(), "Issue 14");
}

TEST_F(SendHistoryTest, RecentSentMessagesListWithEveryTagKind) {
  const int mail = AddSent("Weekly digest", kEmail, day + 1);
  const int sms = AddSent("SMS alert", kSms, day + 2);
  AddSent("Not for reuse", kNotOffered, day + 3);
  const int letter = AddSent("Invoice letter", kLetter, day + 4);
  AddSent("", kEmail, day + 5);
  const int member = AddSent("Member post", kSms, day + 6, false);
  const int zero = AddSent("Type zero", 0, day + 7);
  ASSERT_TRUE(dm->tblSendLog->Locate("Index", sms, 0));
  QStringList list{"stale"};
  FillRecentSentMessagesList(*dm, list);
  const auto entry = [](const char* subject, const char* tag, int id) {
    return QStringLiteral("%1       %2%3]").arg(QLatin1String(subject), QLatin1String(tag)).arg(id);
  };
  EXPECT_EQ(list, (QStringList{entry("Type zero", "[MSG:", zero), entry("Member post", "[USR:", member),
                               entry("Invoice letter", "[LET:", letter), entry("SMS alert", "[SMS:", sms),
                               entry("Weekly digest", "[MSG:", mail)}));
  EXPECT_EQ(dm->tblSendLog->FieldByName("Index")->AsInteger(), sms);

  // Each entry parses back into its subject, kind and message.
  const QList<int> ids{zero, member, letter, sms, mail};
  const QList<int> images{73, 22, 171, 9, 73};
  for (int i = 0; i < list.size(); ++i) {
    QString text = list[i];
    int image = 0;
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
  EXPECT_EQ(list, QStringList{"No sent messages found"});
  for (int i = 1; i <= 55; ++i) AddSent(QStringLiteral("Issue %1").arg(i), kEmail, day + i);
  FillRecentSentMessagesList(*dm, list);
  ASSERT_EQ(list.size(), 50);
  EXPECT_TRUE(list.first().startsWith("Issue 55 "));
  EXPECT_TRUE(list.last().startsWith("Issue 6 "));
}

TEST(SentMessageTag, EveryKindAndTextWithoutATag) {
  struct Case {
    const char* text;
    int id, image;
    const char* rest;
  };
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
    int image = 0;
    EXPECT_EQ(ParseSentMessageTag(text, image), c.id) << c.text;
    EXPECT_EQ(image, c.image) << c.text;
    EXPECT_EQ(text, QString::fromUtf8(c.rest)) << c.text;
  }
}

TEST_F(SendHistoryTest, SubjectLookupAndLocateLeaveOrMoveTheCursor) {
  const int first = AddSent("First", kEmail, day + 1);
  const int second = AddSent("Second", kSms, day + 2);
  const int third = AddSent("Third", kEmail, day + 3);
  ASSERT_TRUE(dm->tblSendLog->Locate("Index", first, 0));
  EXPECT_EQ(GetSentMessageSubject(*dm, third), "Third");
  EXPECT_EQ(GetSentMessageSubject(*dm, second), "Second");
  EXPECT_EQ(GetSentMessageSubject(*dm, third + 100), "");
  EXPECT_EQ(GetSentMessageSubject(*dm, 0), "");
  EXPECT_EQ(GetSentMessageSubject(*dm, -1), "");
  EXPECT_EQ(dm->tblSendLog->FieldByName("Index")->AsInteger(), first);

  // A filter that hides the row is switched off to find it.
  dm->tblSendLog->SetFilter("ExtraInt = 2");
  dm->tblSendLog->SetFiltered(true);
  EXPECT_TRUE(LocateSendLogRecord(*dm, third));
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
  SetSendLogMessageFields(*dm, html);
  dm->tblSendLog->Post();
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
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  const QString here = Folder() + "/here.txt";
  QFile h(here);
  ASSERT_TRUE(h.open(QIODevice::WriteOnly));
  h.close();
  struct Case {
    QString stored, found;
  };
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
  EXPECT_EQ(LocateSendLogFile(QString(), "log_7.txt"), "log_7.txt");
}

TEST_F(SendHistoryTest, ClearCachesWritesCountersAndEmptiesEveryCache) {
  int schemaCleared = 0;
  SetClearSchemaNameCacheHook([&] { ++schemaCleared; });
  GroupLookupCache() = TGroupNameCache{"Sports", 5, Folder()};
  GroupSelectionCache() = TGroupNameCache{"Chess", 6, Folder()};
  ASSERT_GT(CreateCustomField(*dm, "Shoe size", 0, QString()), 0);
  ASSERT_EQ(LoadCustomFieldNames(*dm), QStringList{"Shoe size"});
  SetGroupDisplayInfo(GroupInformationCache(), "Sports", TGroupDisplayInfo{12, 95, {}, day});
  GroupInformationCache().RecentLoaded = true;
  ReminderCache() = TReminderCache{2, 1, "3,4"};
  dm->StartTransaction();
  RecordGroupStatisticsEvent(*dm, 1, -1, true, 0);
  ASSERT_EQ(PendingListStatistics().Counters.Subscribes, 1);
  ASSERT_EQ(dm->tblStats->RecordCount(), 0);

  ClearCaches(*dm);

  EXPECT_LT(PendingListStatistics().Day, 0);
  EXPECT_EQ(dm->tblStats->RecordCount(), 1);
  EXPECT_EQ(GroupLookupCache().GroupID, -1);
  EXPECT_EQ(GroupSelectionCache().Name, "");
  // The list is read again from the table.
  ASSERT_TRUE(dm->tblCustomFieldList->Locate("Name", "Shoe size", 0));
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
  RefreshGroupInformationCache(GroupInformationCache());
}

}  // namespace
}  // namespace qvt::test

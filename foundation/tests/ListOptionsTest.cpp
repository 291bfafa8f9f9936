#include <gtest/gtest.h>

#include <QFile>

#include "foundation/DebugLogHook.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/ListOptions.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UndeliverablePhrases.h"
#include "foundation/SettingsFolder.h"
#include "foundation/tests/SettingsFolderFixture.h"
#include "platform/SpecialFolders.h"

namespace {

class ListOptionsTest : public SettingsFolderFixture {
protected:
  void TearDown() override {
    SetDebugLogListenerForTests({});
    SettingsFolderFixture::TearDown();
  }
};

TEST_F(ListOptionsTest, SortedListIgnoresCaseDuplicates) {
  TSortedStringList list;
  list.Assign({"SUBSCRIBE", "add", "Join"});
  EXPECT_EQ(list.Items(), QStringList({"add", "Join", "SUBSCRIBE"}));
  EXPECT_FALSE(list.Add("subscribe"));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_TRUE(list.Add("b"));
  EXPECT_EQ(list.IndexOf("B"), 1);
}

TEST_F(ListOptionsTest, BuiltInListsWithoutFilesAndBlockingLookups) {
  TMemIniFile ini(Path("Settings.ini"));
  TBlockingOptions b;
  LoadOptions(ini, b);
  EXPECT_EQ(b.BlockedAddresses.Items(), QStringList({".com.com", "hotmial", "nothanks"}));
  EXPECT_TRUE(b.MatchesBlockedList("Someone.NoThanks@x.org"));
  EXPECT_FALSE(b.MatchesBlockedList("someone@x.org"));
  b.BlockedAddresses.Add("");
  b.BlockedCountries.Add("");
  EXPECT_FALSE(b.MatchesBlockedList("someone@x.org"));
  EXPECT_FALSE(b.IsBlockedCountry(""));
  b.BlockedCountries.Add("Freedonia");
  EXPECT_TRUE(b.IsBlockedCountry("freedonia"));

  b.AcknowledgementsForBlockedAddresses = 1;
  EXPECT_EQ(b.GetBlockedAckMode(), 0);
  b.UnsubscriberBlocking = 1;
  EXPECT_EQ(b.GetBlockedAckMode(), 1);
  b.UnsubscriberBlocking = 0;
  b.AcknowledgementsForBlockedAddresses = 2;
  EXPECT_EQ(b.GetBlockedAckMode(), 2);

  TMailingListCommandOptions c;
  LoadOptions(ini, c);
  EXPECT_TRUE(c.SubscribeWords.Contains("join"));
  EXPECT_EQ(c.IgnoredWords.Count(), 5);
  EXPECT_TRUE(c.AllowSubInfo);
}

TEST_F(ListOptionsTest, ListsLoadBySettingsFolderRuleAndSaveBack) {
  Write("Settings.ini", "[Settings]\nBounceMax=5\n");
  MakeDir(Settings(""));
  Write(Settings("Failed.txt"), "Undeliverable\r\nReturned mail\r\n");
  const QString defaultFile = GetAppFolder() + "OutOfOffice.ddt";
  const bool hadDefault = QFile::exists(defaultFile);
  if (!hadDefault) {
    QFile f(defaultFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Out of office\n");
  }
  TMemIniFile ini(Path("Settings.ini"));
  TBounceOptions o;
  LoadOptions(ini, o);
  if (!hadDefault) QFile::remove(defaultFile);
  EXPECT_EQ(o.BounceMax, 5);
  EXPECT_EQ(o.BounceDays, 7);
  if (!hadDefault) {
    EXPECT_TRUE(o.IsOutOfOfficeSubject("OUT OF OFFICE: back monday"));
  }

  QStringList log;
  SetDebugLogListenerForTests([&](const QString& tag, const QString& text) { log << tag + "|" + text; });
  EXPECT_TRUE(o.SubjectMatchesUndeliverables("Undeliverable: Re: meeting"));
  EXPECT_EQ(log, QStringList({"SubjectMatchesUndeliverables|IsUndeliverableMessage: TRUE (\"Undeliverable\")"}));
  EXPECT_FALSE(o.SubjectMatchesUndeliverables("Hello"));
  EXPECT_TRUE(TBounceOptions::IsDelayWarning("WARNING: could not send message for 4 hours"));

  o.OutOfOfficeSubjects.Add("Auto reply");
  ASSERT_TRUE(SaveOptions(ini, o));
  EXPECT_TRUE(Read(Path(Settings("OutOfOffice.txt"))).contains("Auto reply\n"));
  EXPECT_EQ(ini.ReadString("Settings", "BounceMax", ""), "5");
}

TEST_F(ListOptionsTest, WithoutAnUndeliverableListTheShippedOneServesAndItsSenderEntriesNameSenders) {
  TMemIniFile ini(Path("Settings.ini"));
  TBounceOptions o;
  LoadOptions(ini, o);
  EXPECT_EQ(o.UndeliverableSubjects.Count(), DefaultUndeliverablePhrases().size());
  QStringList log;
  SetDebugLogListenerForTests([&](const QString& tag, const QString& text) { log << tag + "|" + text; });
  EXPECT_TRUE(o.SenderMatchesUndeliverables(TSmtpAddress{"", "postmaster@example.org"}));
  EXPECT_EQ(log, QStringList({"SenderMatchesUndeliverables|IsUndeliverableMessage: TRUE (\"SENDER: postmaster@\")"}));
  SetDebugLogListenerForTests({});
  EXPECT_FALSE(o.SenderMatchesUndeliverables(TSmtpAddress{"Ann", "ann@example.org"}));
  // A user's list without sender entries recognises no sender.
  o.UndeliverableSubjects.Assign({"Returned mail"});
  EXPECT_FALSE(o.SenderMatchesUndeliverables(TSmtpAddress{"", "postmaster@example.org"}));
}

TEST_F(ListOptionsTest, WebFormSubjectsTakeOverTheOlderKey) {
  Write("Settings.ini", "[Settings]\nWebFormSubject=Form sent\n");
  TMemIniFile ini(Path("Settings.ini"));
  TWebFormProcessing w;
  LoadOptions(ini, w);
  EXPECT_EQ(w.WebFormSubjects, QStringList({"Form sent"}));

  MakeDir(Settings(""));
  Write(Settings("WebFormSubjects.ddt"), "");
  LoadOptions(ini, w);
  EXPECT_EQ(w.WebFormSubjects, QStringList({"Submission from your web site"}));
}

}  // namespace

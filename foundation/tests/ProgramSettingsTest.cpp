#include <gtest/gtest.h>

#include <QDateTime>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/ServiceHooks.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/VersionRoutines.h"
#include "foundation/tests/TempFolderTest.h"
#include "platform/Clock.h"
#include "platform/SpecialFolders.h"

namespace {

class ProgramSettingsTest : public TempFolderTest {
protected:
  void SetUp() override { SetSpecialFolderOverride(TSpecialFolder::AppData, Path("config")); }
  void TearDown() override {
    SetSpecialFolderOverride(TSpecialFolder::AppData, QString());
    SetHasEnabledPopAccountHook({});
    SetOutlookIs64BitHook({});
    SetClock(nullptr);
  }
};

TEST_F(ProgramSettingsTest, FreshSaveWritesDefaultsInTheirSectionsAndReadsBackEqual) {
  {
    TMemIniFile ini(Path("Settings.ini"));
    WriteSettings(ini, TDatabaseSettings{});
    WriteSettings(ini, TDeliverySettings{});
    WriteSettings(ini, TAutomatedMessages{});
    WriteSettings(ini, TMessageEditorSettings{});
    WriteSettings(ini, TUserDefaults{});
    WriteSettings(ini, TMailCheckSchedule{});
    WriteSettings(ini, TSendingCountRestriction{});
    ini.UpdateFile();
  }
  TMemIniFile ini(Path("Settings.ini"));
  struct Case {
    const char* Section;
    const char* Key;
    const char* Text;
  };
  for (const Case& c : {Case{"MessageChecking", "UpdateReminderDateOnAnySend", "False"},
                        Case{"Sending", "AlwaysSpecifyCharSet", "True"}, Case{"Settings", "NoGroupWhenUnsubscribe", "4"},
                        Case{"Settings", "DefaultGroup", "General"}, Case{"Sending", "CustomHeaderField", "Feedback-ID"},
                        Case{"Defaults", "DefaultFontName", "Tahoma"}, Case{"Defaults", "SendingRecipientView", "0"},
                        Case{"MessageChecking", "AutomatedDailyProcessingTime", "03:00:00"},
                        Case{"SendingRestrictions", "CountRestrictionMaxRecipients", "250"}})
    EXPECT_EQ(ini.ReadString(c.Section, c.Key, "<missing>"), c.Text) << c.Key;

  TDatabaseSettings db;
  db.FixNameCasing = false;
  ReadSettings(ini, db);
  EXPECT_TRUE(db.FixNameCasing);
  EXPECT_EQ(db.DontGuessCountryForDomains, kDefaultDontGuessCountryDomains);
  TDeliverySettings delivery;
  delivery.MaxSendAttempts = 9;
  ReadSettings(ini, delivery);
  EXPECT_EQ(delivery.MaxSendAttempts, 3);
  EXPECT_EQ(delivery.CustomHeaderField, "Feedback-ID");
  TMailCheckSchedule schedule;
  ReadSettings(ini, schedule);
  EXPECT_DOUBLE_EQ(schedule.AutomatedDailyProcessingTime, 3.0 / 24);
  EXPECT_FALSE(schedule.IgnoreHours);
}

TEST_F(ProgramSettingsTest, ChangedValuesRoundTripIncludingBytesTimesAndProtectedPassword) {
  TDeliverySettings d;
  d.SMTPXMailerApp = "My mailer";
  d.DisplaySendingSummary = 0;
  TMailCheckSchedule m;
  m.IgnoreHours = true;
  m.IgnoreHoursFrom = 22.0 / 24;
  m.IgnoreHoursTo = 6.0 / 24;
  TRemoteAdminCommands r;
  r.RemoteAdminCommandsPassword = "s3cret";
  TAverageDeliveryTimes t;
  t.Amazon = 0.25;
  {
    TMemIniFile ini(Path("Settings.ini"));
    WriteSettings(ini, d);
    WriteSettings(ini, m);
    WriteSettings(ini, r);
    WriteAverageDeliveryTimes(t, ini, "Sending");
    ini.UpdateFile();
  }
  EXPECT_FALSE(Read(Path("Settings.ini")).contains("s3cret"));
  TMemIniFile ini(Path("Settings.ini"));
  TDeliverySettings d2;
  TMailCheckSchedule m2;
  TRemoteAdminCommands r2;
  TAverageDeliveryTimes t2;
  ReadSettings(ini, d2);
  ReadSettings(ini, m2);
  ReadSettings(ini, r2);
  ReadAverageDeliveryTimes(t2, ini, "Sending");
  EXPECT_EQ(d2.SMTPXMailerApp, "My mailer");
  EXPECT_EQ(d2.DisplaySendingSummary, 0);
  EXPECT_TRUE(m2.IgnoreHours);
  EXPECT_NEAR(m2.IgnoreHoursFrom, 22.0 / 24, 1e-6);
  EXPECT_EQ(r2.RemoteAdminCommandsPassword, "s3cret");
  EXPECT_DOUBLE_EQ(t2.Amazon, 0.25);
}

TEST_F(ProgramSettingsTest, InvalidStoredValuesAreCorrected) {
  Write("Settings.ini",
        "[MessageChecking]\nIgnoreHours=True\nIgnoreHoursFrom=22:00\nIgnoreHoursTo=late\n"
        "AutomatedDailyProcessingTime=nonsense\n[Settings]\nWrongGroupWhenSubscribe=-1\nMessageRecipientCount=x\n"
        "[SendingRestrictions]\nCountRestrictionEnabled=True\nCountRestrictionPerMinutes=0\n"
        "[Remote_Admin_Commands]\nRemoteAdminCommandsPassword=legacy\n");
  TMemIniFile ini(Path("Settings.ini"));
  TMailCheckSchedule m;
  ReadSettings(ini, m);
  EXPECT_FALSE(m.IgnoreHours);
  EXPECT_DOUBLE_EQ(m.AutomatedDailyProcessingTime, 3.0 / 24);
  TDeliverySettings d;
  ReadSettings(ini, d);
  EXPECT_EQ(d.MessageRecipientCount, 49);
  TDatabaseSettings db;
  ReadSettings(ini, db);
  EXPECT_EQ(GetWrongGroupWhenSubscribe(db), 2);
  EXPECT_TRUE(db.HistoryAccess);  // no [Toolbox] Version yet
  TSendingCountRestriction c;
  ReadSettings(ini, c);
  TRemoteAdminCommands r;
  ReadSettings(ini, r);
  EXPECT_EQ(r.RemoteAdminCommandsPassword, "legacy");
  WriteSettings(ini, db);
  WriteSettings(ini, c);
  WriteSettings(ini, r);
  EXPECT_EQ(ini.ReadString("Settings", "WrongGroupWhenSubscribe", ""), "2");
  EXPECT_EQ(ini.ReadString("SendingRestrictions", "CountRestrictionEnabled", ""), "False");
  EXPECT_FALSE(ini.ValueExists("Remote_Admin_Commands", "RemoteAdminCommandsPassword"));
  EXPECT_TRUE(ini.ValueExists("Remote_Admin_Commands", "RemoteAdminCommandsPasswordX"));
}

TEST_F(ProgramSettingsTest, SendFieldAndThePeriodStartKeepTheFormsOfTheSettingsFile) {
  struct Case {
    const char* Stored;  // nullptr: no key
    int SendField;
  };
  for (const Case& c : {Case{nullptr, 2}, Case{"Bcc", 2}, Case{"", 2}, Case{"0", 0}, Case{" 1 ", 1}, Case{"300", 2}}) {
    Write("Settings.ini", c.Stored ? QByteArray("[Servers]\nSendField=") + c.Stored + "\n" : QByteArray());
    TMemIniFile ini(Path("Settings.ini"));
    TGeneralSendingOptions s;
    s.SendField = 7;
    ReadSettings(ini, s);
    EXPECT_EQ(s.SendField, c.SendField) << (c.Stored ? c.Stored : "<missing>");
  }

  const TDateTime start = EncodeDateTime(QDate(2026, 3, 4)) + (13 * 60 + 5) / 1440.0;
  TMemIniFile ini(Path("Period.ini"));
  TSendingCountRestriction written;
  written.CountRestrictionPeriodStart = start;
  WriteSettings(ini, written);
  EXPECT_EQ(ini.ReadString("SendingRestrictions", "CountRestrictionPeriodStart", ""), DateTimeToIsoText(start));
  TSendingCountRestriction read;
  ReadSettings(ini, read);
  EXPECT_NEAR(read.CountRestrictionPeriodStart, start, 1e-6);
  ini.WriteString("SendingRestrictions", "CountRestrictionPeriodStart", DateTimeToText(start));
  ReadSettings(ini, read);  // the locale's form is read too
  EXPECT_NEAR(read.CountRestrictionPeriodStart, start, 1e-6);
  ini.WriteString("SendingRestrictions", "CountRestrictionPeriodStart", "soon");
  ReadSettings(ini, read);
  EXPECT_EQ(read.CountRestrictionPeriodStart, 0);
}

TEST_F(ProgramSettingsTest, MismatchActionsAndExtendedMapiFollowTheHooks) {
  EXPECT_EQ(ResolveGroupMismatchAction(-1), 2);
  EXPECT_EQ(ResolveGroupMismatchAction(4), 4);
  SetHasEnabledPopAccountHook([] { return true; });
  EXPECT_EQ(ResolveGroupMismatchAction(-1), 1);
  EXPECT_EQ(ResolveGroupMismatchAction(2), 1);

  bool is64 = true;
  SetOutlookIs64BitHook([&] { return is64; });
  TOutlookSettings o;
  InitUseExtendedMAPI(o, true);
  EXPECT_TRUE(GetUseExtendedMAPI(o, false));
  EXPECT_FALSE(o.UseExtendedMAPIResolved);
  EXPECT_FALSE(GetUseExtendedMAPI(o, true));
  is64 = false;
  EXPECT_FALSE(GetUseExtendedMAPI(o, true));
}

TEST_F(ProgramSettingsTest, InterpretedFields) {
  TDatabaseUsageSettings u;
  u.DBCacheSize = 99;
  EXPECT_EQ(GetDBCacheSize(u), 500);
  u.DBCacheSize = 100;
  EXPECT_EQ(GetDBCacheSize(u), 100);
  EXPECT_TRUE(ShouldLoadAllRecords(u, 9999));
  EXPECT_FALSE(ShouldLoadAllRecords(u, 10000));
  u.DBUsageProfile = 3;
  EXPECT_TRUE(GetStrictChangeDetection(u));
  EXPECT_FALSE(ShouldLoadAllRecords(u, 1));

  TImageSettings img;
  img.ImageFormatsOfHTML = " x ";
  EXPECT_EQ(GetImageFileMasks(img), kDefaultImageMasks);
  img.JPEGQuality = 9;
  EXPECT_EQ(GetJPEGQuality(img), 90);
  img.JPEGQuality = 10;
  EXPECT_EQ(GetJPEGQuality(img), 10);

  TMessageTrackingSettings tr;
  tr.AutoSetResponseMethod = 2;
  EXPECT_EQ(GetAutoSetResponseMethod(tr), 0);
  tr.ResponseGroups = "A";
  EXPECT_EQ(GetAutoSetResponseMethod(tr), 2);

  TAverageDeliveryTimes t;
  SetAverageDeliveryTime(t, 4, 2.0);
  EXPECT_DOUBLE_EQ(GetAverageDeliveryTime(t, 5), 2.0);
  EXPECT_DOUBLE_EQ(GetAverageDeliveryTime(t, 2), 0);
  SetAverageDeliveryTime(t, 9, 7.0);
  EXPECT_DOUBLE_EQ(GetAverageDeliveryTime(t, 9), 0);
  EXPECT_EQ(GetReprocessActionGroup(121), -1);
  EXPECT_EQ(GetReprocessAckKind(102), 2);
  EXPECT_EQ(GetStatsChartsDays(2), 730);
}

TEST_F(ProgramSettingsTest, XMailerText) {
  const QString version = GetAppVersionStr();
  struct Case {
    const char* Stored;
    QString Expected;
  };
  for (const Case& c : {Case{"oe", "Microsoft Outlook Express 6.00.2800.1409"}, Case{"-", ""},
                        Case{"< none >", ""}, Case{"My mailer %version%", "My mailer " + version},
                        Case{"", "Quorvant " + version}, Case{"quorvant %VERSION%", "Quorvant " + version}}) {
    TDeliverySettings d;
    d.SMTPXMailerApp = c.Stored;
    EXPECT_EQ(GetXMailerText(d), c.Expected) << c.Stored;
  }
}

TEST_F(ProgramSettingsTest, IgnoreHoursAndDailyRun) {
  TFixedClock clock(QDateTime(QDate(2024, 5, 1), QTime(23, 30)));
  SetClock(&clock);
  TMailCheckSchedule s;
  s.IgnoreHours = true;
  s.IgnoreHoursFrom = 22.0 / 24;
  s.IgnoreHoursTo = 6.0 / 24;
  EXPECT_TRUE(IsNowInTimeRange(s));
  clock.Set(QDateTime(QDate(2024, 5, 1), QTime(5, 0)));
  EXPECT_TRUE(IsNowInTimeRange(s));
  clock.Set(QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
  EXPECT_FALSE(IsNowInTimeRange(s));
  s.IgnoreHoursFrom = 9.0 / 24;
  s.IgnoreHoursTo = 17.0 / 24;
  EXPECT_TRUE(IsNowInTimeRange(s));

  const int today = int(CurrentDate());
  s.AutomatedDailyProcessingTime = 14.0 / 24;  // two hours ahead
  EXPECT_NEAR(SecondsUntilDailyRun(s, today - 1), 7200, 1);
  EXPECT_NEAR(SecondsUntilDailyRun(s, today), 86400 + 7200, 1);
  EXPECT_EQ(SecondsUntilDailyRun(s, today - 4), 1);
  s.AutomatedDailyProcessingTime = 3.0 / 24;  // passed today
  EXPECT_EQ(SecondsUntilDailyRun(s, today - 1), 1);
}

}  // namespace

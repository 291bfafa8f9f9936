#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/DateTimeText.h"
#include "foundation/IniFile.h"
#include "messages/DelayedMessages.h"
#include "messages/tests/FileTestSupport.h"
#include "testsupport/FixedClock.h"

namespace {

TEST(DelayUnits, HoursAndDaysToUnitsCountsAndTexts) {
  struct Case {
    int Hours, Unit, Count;
    const char* Text;
  } cases[] = {
      {0, duDays, 0, "immediately"}, {1, duHours, 1, "1 hour"},     {25, duHours, 25, "25 hours"},
      {24, duDays, 1, "1 day"},      {48, duDays, 2, "2 days"},     {168, duWeeks, 1, "1 week"},
      {336, duWeeks, 2, "2 weeks"},  {720, duMonths, 1, "1 month"}, {1440, duMonths, 2, "2 months"},
      {8760, duYears, 1, "1 year"},  {17520, duYears, 2, "2 years"},
      {5040, duMonths, 7, "7 months"},  // 210 days: months before weeks
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetDelayUnit(c.Hours), c.Unit) << c.Hours;
    EXPECT_EQ(HoursToDelayCount(c.Hours, c.Unit), c.Count) << c.Hours;
    EXPECT_EQ(DelayCountToHours(c.Count, c.Unit), c.Hours) << c.Hours;
    EXPECT_EQ(DelayHoursToText(c.Hours), c.Text) << c.Hours;
  }
  EXPECT_EQ(HoursToDelayCount(7, duHours), 7);
  EXPECT_EQ(DelayCountToHours(7, duHours), 7);

  struct DayCase {
    int Days, Unit, Count;
    const char* Text;
  } days[] = {{1, duDays, 1, "1 day"},     {3, duDays, 3, "3 days"},     {14, duWeeks, 2, "2 weeks"},
              {60, duMonths, 2, "2 months"}, {365, duYears, 1, "1 year"}, {0, duDays, 0, "immediately"}};
  for (const DayCase& c : days) {
    EXPECT_EQ(DaysToDelayUnit(c.Days), c.Unit) << c.Days;
    EXPECT_EQ(DaysToDelayCount(c.Days, c.Unit), c.Count) << c.Days;
    EXPECT_EQ(ResendCountToDays(c.Count, c.Unit), c.Days) << c.Days;
    EXPECT_EQ(DelayDaysToText(c.Days), c.Text) << c.Days;
  }
  EXPECT_EQ(ResendCountToDays(2, duMonths), 60);
  EXPECT_EQ(ResendCountToDays(3, duWeeks), 21);
}

using DelayedTaskFile = FileFolderTest;

TEST_F(DelayedTaskFile, FollowUpSectionsWithTheirDefaults) {
  const QString file = Write("Welcome.skd",
                             "[Global_Settings]\nName=List\n"
                             "[Default_Delayed_1]\nActive=True\nMessageFile=/m/one.qvt\nDelayHours=48\nResendDays=7\n"
                             "[Default_Delayed_2]\nActive=yes\nMessageFile=/m/two.qvt\nDelayHours=soon\n"
                             "[Default_Delayed_3]\nActive=False\nMessageFile=/m/three.qvt\nDelayHours=5\n"
                             "[Default_Delayed_4]\nActive=True\nMessageFile=\n");
  struct Case {
    const char* Section;
    bool Sendable;
    int Hours;
    const char* MessageFile;
    int Resend;
  } cases[] = {
      {"Default_Delayed_1", true, 48, "/m/one.qvt", 7},
      {"Default_Delayed_2", true, 1, "/m/two.qvt", 0},     // a delay that is not a number: one hour
      {"Default_Delayed_3", false, 5, "/m/three.qvt", 0},  // inactive, values still returned
      {"Default_Delayed_4", false, 1, "", 0},
      {"Absent", false, 1, "", 0},
  };
  for (const Case& c : cases) {
    int hours = -9, resend = -9;
    QString message = "stale";
    EXPECT_EQ(LoadDelayedMessageTask(file, c.Section, hours, true, message, resend), c.Sendable) << c.Section;
    EXPECT_EQ(hours, c.Hours) << c.Section;
    EXPECT_EQ(message, c.MessageFile) << c.Section;
    EXPECT_EQ(resend, c.Resend) << c.Section;
  }
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_TRUE(log.contains("LoadDelayedMessageTask: Active: False"));
  EXPECT_TRUE(log.contains("LoadDelayedMessageTask: Message File: /m/one.qvt"));

  // A file that cannot be read says so when asked.
  ASSERT_TRUE(QDir().mkdir(Path("folder.skd")));
  int hours = 0, resend = 0;
  QString message;
  EXPECT_FALSE(LoadDelayedMessageTask(Path("folder.skd"), "Task_1", hours, false, message, resend));
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_FALSE(LoadDelayedMessageTask(Path("folder.skd"), "Task_1", hours, true, message, resend));
  EXPECT_EQ(shown, QStringList{"An error was encountered loading your delayed message schedule."});
}

TEST_F(DelayedTaskFile, GlobalSettingsOfANewFileAndASaveAndReload) {
  qvt::test::ScopedFixedClock clock(QDateTime(QDate(2026, 7, 14), QTime(15, 45)));
  const QString file = Path("Campaign.xcamp");
  QString name = "stale";
  TStopDeliveryConditions stop{"g", "f", "v", 3};
  TDateTime lastUsed = 5;
  bool delayed = true;
  int profile = 9;
  EXPECT_TRUE(LoadDelayedMessageTaskSettings(file, name, stop, true, lastUsed, delayed, profile));
  EXPECT_EQ(name, "");
  EXPECT_EQ(stop, TStopDeliveryConditions{});
  EXPECT_EQ(lastUsed, 0);
  EXPECT_FALSE(delayed);
  EXPECT_EQ(profile, 0);

  Write("Campaign.xcamp", "[Task_1]\nActive=True\nMessageFile=/m/a.qvt\n");
  const TStopDeliveryConditions conditions{"  Buyers ", " Status", "Done  ", 30};
  ASSERT_TRUE(SaveDelayedMessageTaskSettings(file, "  Spring | Summer\r\nSale ", conditions, true, 4));
  TMemIniFile ini(file);
  EXPECT_EQ(ini.ReadString("Global_Settings", "Name", ""), "Spring ! Summer  Sale");
  EXPECT_EQ(ini.ReadString("Global_Settings", "LastUsed", ""), DateToShortText(CurrentDate()));
  EXPECT_EQ(ini.ReadString("Task_1", "MessageFile", ""), "/m/a.qvt");

  EXPECT_TRUE(LoadDelayedMessageTaskSettings(file, name, stop, true, lastUsed, delayed, profile));
  EXPECT_EQ(name, "Spring ! Summer  Sale");
  EXPECT_EQ(stop, (TStopDeliveryConditions{"Buyers", "Status", "Done", 30}));
  EXPECT_EQ(lastUsed, EncodeDateTime(QDate(2026, 7, 14)));
  EXPECT_TRUE(delayed);
  EXPECT_EQ(profile, 4);
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(DelayedTaskFile, UnreadableSettingsAreClearedAndNotWrittenOver) {
  const QByteArray binary("\x01\x02\0\x03", 4);
  const QString file = Write("broken.skd", binary);
  QString name = "old";
  TStopDeliveryConditions stop{"g", "f", "v", 3};
  TDateTime lastUsed = 5;
  bool delayed = true;
  int profile = 9;
  EXPECT_FALSE(LoadDelayedMessageTaskSettings(file, name, stop, true, lastUsed, delayed, profile));
  EXPECT_EQ(name, "");
  EXPECT_EQ(stop, TStopDeliveryConditions{});
  EXPECT_FALSE(SaveDelayedMessageTaskSettings(file, "x", {}, false, 0));
  EXPECT_EQ(shown, (QStringList{"An error was encountered loading your delayed message settings.",
                                "An error was encountered saving your delayed message settings."}));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), binary);
}

}  // namespace

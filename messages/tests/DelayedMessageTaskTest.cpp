#include <gtest/gtest.h>

#include "foundation/IniFile.h"
#include "messages/DelayedMessageTask.h"
#include "messages/DelayedMessages.h"
#include "messages/MessageFile.h"
#include "messages/tests/FileTestSupport.h"
#include "testsupport/FixedClock.h"

namespace {

TEST(DelayedMessageEntry, DisplayNamesAndPictures) {
  struct Case {
    int Hours, ResendDays;
    const char* Name;
    int Image;
  } cases[] = {
      {0, 0, "Immediately send: News", kDelayedImageSingle},
      {24, 0, "After 1 day send: News", kDelayedImageSingle},
      {336, 60, "After 2 weeks send: News (Recurring)", kDelayedImageRecurring},
      {25, 0, "After 25 hours send: News", kDelayedImageSingle},
      {0, 7, "Immediately send: News (Recurring)", kDelayedImageRecurring},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DelayedMessageDisplayName(c.Hours, "News", c.ResendDays), c.Name) << c.Hours;
    EXPECT_EQ(DelayedMessageDisplayImage(c.ResendDays), c.Image) << c.Hours;
  }
}

TEST(DelayedMessageEntry, SendDateFromNow) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  qvt::test::ScopedFixedClock clock(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
  const TDateTime now = CurrentDateTime();
  EXPECT_EQ(DelayedSendDateText(0, now), "Immediately");
  EXPECT_EQ(DelayedSendDateText(2, now), "Approx. 12:00 PM today");
  EXPECT_EQ(DelayedSendDateText(24, now), "Approx. 10:00 AM tomorrow");
  EXPECT_EQ(DelayedSendDateText(168, now), "Approx. " + DateToShortText(now + 7));
}

using DelayedMessageTaskFile = FileFolderTest;

TEST_F(DelayedMessageTaskFile, SaveWritesTheEntryAndLeavesActiveAndOtherSections) {
  const QString task = Write("Campaign.xcamp", "[Global_Settings]\nName=Spring\n[Task_1]\nActive=True\n");
  const QString message = Path("Task_1.qvt");
  ASSERT_TRUE(SaveMessageToFileSimple(message, QString(70, 'w'), "Body", "Body", false, nullptr));
  ASSERT_TRUE(SaveDelayedMessageTask(task, "Task_1", message, 720, 60));
  const QString untitled = Path("Untitled follow-up.qvt");
  ASSERT_TRUE(SaveMessageToFileSimple(untitled, "", "Body", "Body", false, nullptr));
  ASSERT_TRUE(SaveDelayedMessageTask(task, "Task_2", untitled, 0, 0));

  TMemIniFile ini(task);
  EXPECT_EQ(ini.ReadString("Global_Settings", "Name", ""), "Spring");
  EXPECT_EQ(ini.ReadString("Task_1", "Active", ""), "True");
  EXPECT_EQ(ini.ReadString("Task_1", "DelayHours", ""), "720");
  EXPECT_EQ(ini.ReadString("Task_1", "ResendDays", ""), "60");
  EXPECT_EQ(ini.ReadString("Task_1", "DisplayName", ""),
            "After 1 month send: " + QString(57, 'w') + "... (Recurring)");
  EXPECT_EQ(ini.ReadString("Task_1", "DisplayImage", ""), "149");
  EXPECT_FALSE(ini.ValueExists("Task_2", "Active"));
  EXPECT_EQ(ini.ReadString("Task_2", "DisplayName", ""), "Immediately send: Untitled follow-up.qvt");
  EXPECT_EQ(ini.ReadString("Task_2", "DisplayImage", ""), "52");
  int hours = 0, resend = 0;
  QString file;
  EXPECT_FALSE(LoadDelayedMessageTask(task, "Task_2", hours, false, file, resend));  // not active
  EXPECT_EQ(hours, 0);
  EXPECT_EQ(file, untitled);
}

TEST_F(DelayedMessageTaskFile, AFileThatCannotBeReadIsNotWrittenOver) {
  const QByteArray binary("\x01\x02\0\x03", 4);
  const QString task = Write("broken.xcamp", binary);
  EXPECT_FALSE(SaveDelayedMessageTask(task, "Task_1", Path("m.qvt"), 1, 0));
  EXPECT_EQ(shown, QStringList{"An error was encountered saving your task settings."});
  EXPECT_EQ(Bytes(task), binary);
}

}  // namespace

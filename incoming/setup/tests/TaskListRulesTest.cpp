/*
 * Checks the rules behind task and rule lists kept as sections of an ini file, behind the delays
 * of delayed messages, and behind the conditions that stop a delivery. The list test writes a real
 * file to a temporary directory, reads it in two sort orders, then renames, deletes and toggles
 * entries and reads the outcome back with TMemIniFile. The other tests compare plain values and
 * touch no file.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/IniFile.h"
#include "incoming/setup/DelayedSendRules.h"
#include "incoming/setup/StopConditionsRules.h"
#include "incoming/setup/TaskListRules.h"
#include "messages/DelayedMessages.h"
#include "testsupport/TempDir.h"

namespace {
// Writes the bytes unchanged and returns the full path. The QFile closes when the function
// returns, so the text is on file before the caller reads it. A failed write is recorded, but the
// path is still returned.
QString WriteFile(const qvt::test::TempDir& Dir, const char* Name, const QByteArray& Text) {
  const QString path = QString::fromStdString(Dir.file(Name));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  EXPECT_EQ(f.write(Text), Text.size());
  return path;
}
}  // namespace

TEST(TaskListRules, NewSectionNameStartsAfterTheEntryCount) {
  // The first number tried is the entry count plus one, then it rises until a name is free. Task_1
  // and Task_3 are two entries, so Task_3 is tried, found taken, and Task_4 results; the gap at
  // Task_2 is not filled.
  const struct { QStringList sections; const char* base; const char* expected; } cases[] = {
      {{"Task_1", "Task_3"}, "Task", "Task_4"},
      {{}, "Task", "Task_1"},
      {{"Task_2"}, "", "Task_3"},  // an empty base is Task; 2 is taken
      {{"Rule_Delayed_1"}, "Rule_Delayed", "Rule_Delayed_2"},
  };
  for (const auto& c : cases) EXPECT_EQ(NewTaskSectionName(c.sections, c.base), c.expected) << c.expected;
}

TEST(TaskListRules, EntriesSortByNameOrByDelayAndChangesReachTheFile) {
  qvt::test::TempDir dir;
  // Four sections but three entries: Global_Settings is not a task. Task_2 has no Active key and
  // Task_3 no DisplayName, to cover the defaults.
  const QString file = WriteFile(dir, "tasks.ddt",
                                 "[Global_Settings]\nName=x\n[Task_1]\nDisplayName=zebra\nActive=True\nDelayHours=48\n"
                                 "[Task_2]\nDisplayName=Apple\nDelayHours=5\n[Task_3]\nActive=False\nDelayHours=300\n");
  std::vector<TTaskListEntry> byName = ReadTaskListEntries(file, TTaskListKind::ResponderRules);
  ASSERT_EQ(byName.size(), 3u);
  EXPECT_EQ(byName[0].DisplayName, "Apple");
  EXPECT_EQ(byName[1].DisplayName, "Task_3") << "a missing name shows the section";
  EXPECT_EQ(byName[2].DisplayName, "zebra");
  EXPECT_TRUE(byName[2].Active);
  // Delays sort as numbers: 5, 48, 300. Sorted as text they would come out in exactly the opposite
  // order.
  const std::vector<TTaskListEntry> byDelay = ReadTaskListEntries(file, TTaskListKind::DelayedWelcome);
  EXPECT_EQ(byDelay[0].Section, "Task_2");
  EXPECT_EQ(byDelay[1].Section, "Task_1");
  EXPECT_EQ(byDelay[2].Section, "Task_3");

  ASSERT_TRUE(RenameTaskEntry(file, "Task_3", "Middle"));
  ASSERT_TRUE(DeleteTaskEntry(file, "Task_1"));
  // byName was read before the rename and the deletion, so it still holds Task_1 and the old name
  // of Task_3.
  for (TTaskListEntry& e : byName) e.Active = !e.Active;
  ASSERT_TRUE(WriteTaskActiveFlags(file, byName));
  TMemIniFile ini(file);
  EXPECT_FALSE(ini.SectionExists("Task_1")) << "a deleted entry is not written back";
  // Writing the flags must leave the other keys alone, or the outdated name in byName would undo
  // the rename.
  EXPECT_EQ(ini.ReadString("Task_3", "DisplayName", ""), "Middle");
  EXPECT_EQ(ini.ReadString("Task_3", "Active", ""), "True");
  // The missing Active key was read as false, so the toggle stores True.
  EXPECT_EQ(ini.ReadString("Task_2", "Active", ""), "True");
  EXPECT_EQ(ini.ReadString("Global_Settings", "Name", ""), "x");
}

TEST(TaskListRules, KindTextsNameTheirButtons) {
  EXPECT_EQ(TaskListTextsOf(TTaskListKind::FolderTasks).Run, "Run Task...");
  EXPECT_EQ(TaskListTextsOf(TTaskListKind::ResponderRules).Add, "Add Rule...");
  EXPECT_EQ(TaskListTextsOf(TTaskListKind::DelayedReminder).Add, "Add...");
  EXPECT_EQ(TaskListTextsOf(TTaskListKind::DelayedResponder).Run, "Send to Addresses...");
  EXPECT_EQ(TaskListTextsOf(TTaskListKind::DelayedWelcome).HelpTopic, "index20.htm#WelcomeMessages");
}

TEST(DelayedSendRules, DelaysShowInTheirLargestWholeUnit) {
  // 336 hours are 14 days and so 2 weeks, while 30 hours are no whole number of days and stay
  // hours. A month counts 30 days (1440 hours are 2) and a year 365. Zero shows as 0 days.
  const struct { int hours; int count; int unit; } cases[] = {
      {336, 2, duWeeks}, {30, 30, duHours}, {0, 0, duDays}, {48, 2, duDays}, {8760, 1, duYears}, {1440, 2, duMonths}};
  for (const auto& c : cases) {
    const TDelayDisplay d = DelayDisplayOf(c.hours);
    EXPECT_EQ(d.Count, c.count) << c.hours;
    EXPECT_EQ(d.Unit, c.unit) << c.hours;
    // Times count in days, so 30 hours add 1.25. All the quotients here are exact in binary, which
    // allows an exact comparison.
    EXPECT_EQ(DelayedSendTime(1000.0, false, d), 1000.0 + c.hours / 24.0) << c.hours;
  }
  // With the flag set, the given time is returned and the delay of two weeks is ignored.
  EXPECT_EQ(DelayedSendTime(1000.5, true, DelayDisplayOf(336)), 1000.5);
  EXPECT_EQ(ResendCaption(14), "Then resend every 2 weeks");
  // Zero days do not show as 0; the caption falls back to one week.
  EXPECT_EQ(ResendCaption(0), "Then resend every 1 week");
  EXPECT_EQ(ResendCaption(3), "Then resend every 3 days");
  EXPECT_EQ(DelayUnitNames().value(duWeeks), "week(s)");
}

TEST(StopConditionsRules, FormShowsKnownFieldsAndKeepsOnlyTickedParts) {
  const QStringList fields = {"City", "Level"};
  TStopDeliveryConditions stale;
  // A stored field that is no longer in the list selects nothing and loses its tick.
  stale.StopField = "Gone";
  stale.StopValue = "x";
  TStopConditionsForm f = StopConditionsFormOf(stale, fields);
  EXPECT_EQ(f.FieldIndex, -1);
  EXPECT_FALSE(f.FieldTicked);

  TStopDeliveryConditions none;
  f = StopConditionsFormOf(none, fields);
  // Selected is not the same as ticked: without a stored condition the first field is preselected,
  // but no part is active.
  EXPECT_EQ(f.FieldIndex, 0) << "the first field is selected at start";
  EXPECT_FALSE(f.FieldTicked || f.GroupTicked || f.ActivityTicked);

  TStopDeliveryConditions all{"Buyers", "Level", "Gold", 30};
  f = StopConditionsFormOf(all, fields);
  EXPECT_TRUE(f.GroupTicked && f.FieldTicked && f.ActivityTicked);
  EXPECT_EQ(f.FieldIndex, 1);
  EXPECT_EQ(StopConditionsOf(f, fields), all);
  f.GroupTicked = false;
  f.ActivityTicked = false;
  // The form still holds the group and the 30 days; clearing the ticks alone turns them into an
  // empty text and 0.
  EXPECT_EQ(StopConditionsOf(f, fields), (TStopDeliveryConditions{"", "Level", "Gold", 0}));
  f.Value.clear();
  EXPECT_EQ(StopConditionsProblem(f, fields), "You have not specified a value to check in the Level field.");
  // The missing value matters only while the field part is ticked.
  f.FieldTicked = false;
  EXPECT_TRUE(StopConditionsProblem(f, fields).isEmpty());
}

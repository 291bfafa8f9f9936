/*
 * Pins the upgrade plan that a stored version number selects: which data steps run, whether a
 * backup is made and whether the file format is converted. The steps form one ordered list, and a
 * version picks a tail of it, so an older database runs every step a newer one does and some
 * before them. The cases sit on both sides of the boundaries between the version bands.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "memberdb/UpgradeStepTable.h"

namespace {

QStringList StepNames(int version) {
  QStringList names;
  for (const TUpgradeDataStep& step : UpgradeStepsFor(version)) names << step.Name;
  return names;
}

TEST(UpgradeStepTableTest, EachVersionGetsTheStepsOfItsBandAndABackupUnlessItIs1800) {
  const QStringList all = {"Version600Step",   "MobileFieldsStep", "GroupMessagesStep",
                           "CustomFieldsStep", "LastReminderStep", "DateFormatStep",
                           "StatisticsStep",   "ReminderDatesStep", "MessageIDStep"};
  // Returns the tail of the full list beginning with the given name. A name missing from the list
  // gives index -1, for which mid returns the whole list, so a typing error here shows up as a
  // failed comparison.
  const auto from = [&](const char* first) { return all.mid(all.indexOf(first)); };
  struct Case {
    int Version;
    QStringList Steps;
    bool Backup, FileFormat;
  } cases[] = {
      {500, all, true, true},
      {501, from("MobileFieldsStep"), true, true},
      {999, from("MobileFieldsStep"), true, true},
      {1000, from("GroupMessagesStep"), true, true},
      {1009, from("GroupMessagesStep"), true, true},
      {1010, from("GroupMessagesStep"), true, false},
      {1039, from("GroupMessagesStep"), true, false},
      {1040, from("CustomFieldsStep"), true, false},
      {1099, from("CustomFieldsStep"), true, false},
      {1100, from("LastReminderStep"), true, false},
      {1108, from("LastReminderStep"), true, false},
      {1109, from("DateFormatStep"), true, false},
      {1120, from("DateFormatStep"), true, false},
      {1121, from("StatisticsStep"), true, false},
      {1299, from("StatisticsStep"), true, false},
      {1300, from("ReminderDatesStep"), true, false},
      {1699, from("ReminderDatesStep"), true, false},
      {1700, {"MessageIDStep"}, true, false},
      {1799, {"MessageIDStep"}, true, false},
      {1800, {}, false, false},
      {1802, {}, true, false},  // the structure check of a current database
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepNames(c.Version), c.Steps) << c.Version;
    EXPECT_EQ(UpgradeMakesBackup(c.Version), c.Backup) << c.Version;
    EXPECT_EQ(UpgradeConvertsFileFormat(c.Version), c.FileFormat) << c.Version;
  }
}

TEST(UpgradeStepTableTest, TheErrorLabelsAreThoseOfTheVersionEachStepReaches) {
  // The comparison is case-sensitive, so the mix of x and X counts. The last three steps share one
  // label because they all lead to the same version.
  QStringList labels;
  for (const TUpgradeDataStep& step : UpgradeDataSteps()) labels << step.Label;
  EXPECT_EQ(labels, QStringList({"x600", "X1000", "X1040", "X1100", "X1109", "x1121", "x1300", "x1300", "x1300"}));
}

}  // namespace

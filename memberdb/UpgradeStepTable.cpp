#include "memberdb/UpgradeStepTable.h"

#include "memberdb/UpgradeDataSteps.h"

namespace {

// Version 1800 differs from the current one only in its layout.
constexpr int kLayoutOnlyVersion = 1800;
constexpr int kFirstCurrentFileFormatVersion = 1010;

}  // namespace

const std::vector<TUpgradeDataStep>& UpgradeDataSteps() {
  static const std::vector<TUpgradeDataStep> steps = {
      {[](int V) { return V == 500; }, "x600", "Version600Step", &Version600Step},
      {[](int V) { return V < 1000; }, "X1000", "MobileFieldsStep", &MobileFieldsStep},
      {[](int V) { return V < 1040; }, "X1040", "GroupMessagesStep", &GroupMessagesStep},
      {[](int V) { return V < 1100; }, "X1100", "CustomFieldsStep", &CustomFieldsStep},
      {[](int V) { return V < 1109; }, "X1109", "LastReminderStep", &LastReminderStep},
      {[](int V) { return V <= 1120; }, "x1121", "DateFormatStep", &DateFormatStep},
      {[](int V) { return V < 1300; }, "x1300", "StatisticsStep", &StatisticsStep},
      {[](int V) { return V < 1700; }, "x1300", "ReminderDatesStep", &ReminderDatesStep},
      {[](int V) { return V < 1800; }, "x1300", "MessageIDStep", &MessageIDStep},
  };
  return steps;
}

std::vector<TUpgradeDataStep> UpgradeStepsFor(int Version) {
  std::vector<TUpgradeDataStep> chosen;
  for (const TUpgradeDataStep& step : UpgradeDataSteps())
    if (step.Applies(Version)) chosen.push_back(step);
  return chosen;
}

bool UpgradeMakesBackup(int Version) { return Version != kLayoutOnlyVersion; }

bool UpgradeConvertsFileFormat(int Version) { return Version < kFirstCurrentFileFormatVersion; }

#pragma once

#include <vector>

struct TUpgradeStepContext;

// One data step of the upgrade: the versions it converts, the label its
// error message names, and the routine.
struct TUpgradeDataStep {
  bool (*Applies)(int Version);
  const char* Label;
  const char* Name;
  void (*Run)(TUpgradeStepContext& Context);
};

// The data steps in the order they run.
const std::vector<TUpgradeDataStep>& UpgradeDataSteps();
// The steps that run for a database of Version, in order.
std::vector<TUpgradeDataStep> UpgradeStepsFor(int Version);
// Whether the upgrade of Version first backs the database up.
bool UpgradeMakesBackup(int Version);
// Whether Version is older than the engine's current table file format.
bool UpgradeConvertsFileFormat(int Version);

#include "mainwindow/ImportProgramSettings.h"

#include "mainwindow/ListMailProgramServices.h"
#include "mainwindow/SettingsRecords.h"

TImportSettings UnattendedImportSettingsOf(const TSettingsRecords& R) {
  TImportSettings s;
  s.ListMail = ListMailProgramSettingsOf(R);
  s.Lists = s.ListMail.Lists;
  s.FixNameCasing = R.Database.FixNameCasing;
  s.CanJoinLockedGroupWhenManuallyInserting = R.Flags.CanJoinLockedGroupWhenManuallyInserting;
  return s;
}

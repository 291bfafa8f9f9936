/*
 * Maps a stored day count to a list position and back through one table, and works out from the
 * switches which graph controls can be used.
 */
#include "dialogs/GraphSettings.h"

#include <iterator>

namespace {

constexpr int kRecentDays[] = {1, 7, 14, 30};
constexpr int kDefaultRecentIndex = 1;

}  // namespace

int RecentActivityIndex(int Days) {
  for (int i = 0; i < int(std::size(kRecentDays)); ++i)
    if (kRecentDays[i] == Days) return i;
  return kDefaultRecentIndex;
}

int RecentActivityDays(int Index) {
  // Indexes outside 0 to 3 give 7 days, as index 1 does.
  return Index >= 0 && Index < int(std::size(kRecentDays)) ? kRecentDays[Index] : kRecentDays[kDefaultRecentIndex];
}

TGraphEnabling GraphEnablingOf(bool StatisticsDisabled, bool Activity, bool Sending, bool Groups) {
  TGraphEnabling e;
  e.ActivityBox = e.SendingBox = !StatisticsDisabled;
  e.ActivityControls = e.ActivityBox && Activity;
  e.SendingControls = e.SendingBox && Sending;
  e.GroupsControls = Groups;
  return e;
}

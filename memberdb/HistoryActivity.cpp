/*
 * Decides from a history code whether an event counts as activity, as a response or as both, and
 * advances the caller's counters in place. The result tells the caller what changed; storing it is
 * the caller's task.
 */
#include "memberdb/HistoryActivity.h"

#include <algorithm>
#include <array>

namespace {

// Must stay ascending, because the lookup is a binary search.
constexpr std::array<int, 21> ActivityCodes{3000,  3001,  5006,  8000,  8003,  8004,  8005,  9001,  9006,  10002, 10006,
                                            10007, 11002, 12000, 12001, 14000, 14006, 14007, 14008, 14009, 14010};

constexpr TDateTime OneHour = 1.0 / 24.0;

bool IsContactResponse(int Code) { return Code == 14000 || (Code >= 14006 && Code <= 14010); }

}  // namespace

std::span<const int> ActivityHistoryCodes() { return ActivityCodes; }

bool IsActivityHistoryCode(int Code) { return std::binary_search(ActivityCodes.begin(), ActivityCodes.end(), Code); }

TCounterAdvance AdvanceMemberCounters(TMemberCounters& Counters, int Code, TDateTime Date, int ResponseMethod) {
  TCounterAdvance advance;
  advance.Activity = IsActivityHistoryCode(Code);
  // Taken before LastClick is overwritten, so only the first response after an administrator
  // message is a first one.
  const bool newerAdminMessage = Counters.AdminSentDate > Counters.LastClick;
  if (Code == 8003 || Code == 8004 || Code == 8005) {
    advance.Response = true;
  } else if (Code == 8000) {
    advance.Response = ResponseMethod == 3 && newerAdminMessage;
  } else if (IsContactResponse(Code)) {
    advance.Response = newerAdminMessage;
    advance.ResponseRow = newerAdminMessage;
  }
  if (advance.Activity) {
    // After 10:00, an event at 10:59 is not counted and leaves LastActivity at 10:00, so 11:01
    // counts again.
    const bool withinTheHour = Counters.LastActivity != 0 && Date != 0 && Date > Counters.LastActivity - OneHour &&
                               Date < Counters.LastActivity + OneHour;
    if (!withinTheHour) {
      ++Counters.ActivityCount;
      Counters.LastActivity = Date;
    }
  }
  if (advance.Response) {
    advance.FirstResponse = newerAdminMessage;
    ++Counters.ClickCount;
    Counters.LastClick = Date;
  }
  return advance;
}

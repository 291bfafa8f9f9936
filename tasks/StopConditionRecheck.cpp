/*
 * Moves recent check dates of the sending tasks back far enough that they count as overdue. One
 * pass over the table applies the same date rule to both date fields and posts only rows that
 * differ, so a second pass with the same Now changes nothing.
 */
#include "tasks/StopConditionRecheck.h"

#include <QScopeGuard>

#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

// With Now 100 and 7 days the limit is 93: a Last of 95 becomes 92, while 93 or 80 stays.
TDateTime RecheckedDate(TDateTime Last, TDateTime Now, int FrequencyDays) {
  return Last > Now - FrequencyDays ? Now - FrequencyDays - 1 : Last;
}

int RecheckStopConditions(TdmML& DM, TDateTime Now, int FrequencyDays) {
  TLORNEXTable& t = *DM.tblSendTasks;
  const bool filtered = t.Filtered();
  // Set up before the filter is touched, so an exception during the walk still restores it.
  const auto restore = qScopeGuard([&] {
    if (t.Filtered() != filtered) t.SetFiltered(filtered);
  });
  if (filtered) t.SetFiltered(false);
  int changed = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    const TDateTime unsubscribed = DateTimeField(t, "LastCheckedUnsubscribed");
    const TDateTime stopConditions = DateTimeField(t, "LastCheckedStopConditions");
    const TDateTime newUnsubscribed = RecheckedDate(unsubscribed, Now, FrequencyDays);
    const TDateTime newStopConditions = RecheckedDate(stopConditions, Now, FrequencyDays);
    if (newUnsubscribed == unsubscribed && newStopConditions == stopConditions) continue;
    t.Edit();
    SetDateTimeField(t, "LastCheckedUnsubscribed", newUnsubscribed);
    SetDateTimeField(t, "LastCheckedStopConditions", newStopConditions);
    t.Post();
    ++changed;
  }
  return changed;
}

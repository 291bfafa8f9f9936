/*
 * Chooses between known, cached, exact and estimated counts, cheapest first: 500 plain records are
 * still counted exactly, 501 are estimated. A failed exact count is not cached, so the next call
 * tries again.
 */
#include "tasks/RecipientCount.h"

TRecipientCount CalculateRecipientCount(const TRecipientCountInputs& In, TRecipientCountCache& Cache) {
  if (In.Source == rsFile || In.Source == rsCustomList) return {In.ListCount, false};
  if (In.MessageType == 1 && In.OnlyInsertEmailEntries) return {In.PlainCount, false};
  if (Cache.Holds(In.Source)) return {Cache.Count(), false};
  if (In.PlainCount <= kExactRecipientCountLimit && In.ExactCount) {
    const int exact = In.ExactCount();
    if (exact >= 0) {
      Cache.Store(In.Source, exact);
      return {exact, false};
    }
  }
  return {In.PlainCount, true};
}

/*
 * Keeps a group's membership total and its join and removal counters in step with changes to its
 * members. UpdateGroupCounters finds the row, edits it and posts it as one change, with AddCount
 * handling each pair of counter and date. It leaves Groups positioned on the row it found.
 */
#include "memberdb/GroupCounters.h"

#include <QDateTime>
#include <algorithm>
#include <cstdint>

#include "foundation/DateRoutines.h"
#include "memberdb/HistoryFieldValues.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

void AddCount(TLORNEXTable& Groups, const char* Count, const char* Date, int Amount) {
  SetDateTimeField(Groups, Date, CurrentDateTime());
  TField* Field = Groups.FieldByName(Count);
  Field->SetAsInteger(Field->AsInteger() + Amount);
}

}  // namespace

void UpdateGroupCounters(TLORNEXTable& Groups, int GroupID, int Delta, int Kind,
                         const std::function<int(int GroupID)>& Recount) {
  if (GroupID < 0) return;
  try {
    if (!Groups.Active() || !Groups.Locate(QStringLiteral("Index"), GroupID, 0)) return;
    if (Groups.FieldByName("GroupDeleted")->AsVariant().toBool()) return;
    Groups.Edit();
    if (Delta >= 1) {
      AddCount(Groups, "JoinCount", "LastJoinDate", Delta);
    } else if (Delta != GroupRecountDelta) {
      // Delta is negative for a removal, hence the sign change: -2 with grkBounce adds 2 to
      // BounceCount and takes 2 from MemberCount.
      if (Kind == grkAdminDelete) AddCount(Groups, "DeleteCount", "LastDeleteDate", -Delta);
      if (Kind == grkUnsubscribe) AddCount(Groups, "UnsubscribeCount", "LastUnsubscribeDate", -Delta);
      if (Kind == grkBounce) AddCount(Groups, "BounceCount", "LastBounceDate", -Delta);
    }
    TField* Members = Groups.FieldByName("MemberCount");
    // Without a Recount function the stored number is kept. The sum is made in 64 bits so that it
    // cannot overflow before the clamp: 3 members and Delta -5 give 0.
    qint64 Count = Delta == GroupRecountDelta ? (Recount ? Recount(GroupID) : Members->AsInteger())
                                               : qint64(Members->AsInteger()) + Delta;
    Members->SetAsInteger(int(std::clamp<qint64>(Count, 0, INT32_MAX)));
    Groups.Post();
  } catch (...) {
    // Cancel drops the half-made edit; its own failure is swallowed too, so nothing reaches the
    // caller.
    try {
      Groups.Cancel();
    } catch (...) {
    }
  }
}

#include "memberdb/PendingGroupCounters.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "memberdb/GroupCounters.h"
#include "memberdb/GroupInformationCache.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The batches in force, by database.
std::map<const TdmML*, TPendingGroupCounters*>& Batches() {
  static std::map<const TdmML*, TPendingGroupCounters*> batches;
  return batches;
}

bool LocateLiveGroup(TLORNEXTable& Groups, int GroupID) {
  return Groups.Active() && Groups.Locate(QStringLiteral("Index"), GroupID, 0) &&
         !Groups.FieldByName("GroupDeleted")->AsVariant().toBool();
}

// When is 0 when no change of the count's kind is pending.
void AddCount(TLORNEXTable& Groups, const char* Count, const char* Date, int Amount, TDateTime When) {
  if (When == 0) return;
  SetDateTimeField(Groups, Date, When);
  TField* Field = Groups.FieldByName(Count);
  Field->SetAsInteger(Field->AsInteger() + Amount);
}

}  // namespace

bool TPendingGroupCounters::Add(TLORNEXTable& Groups, int GroupID, int Delta, int Kind, TDateTime When) {
  if (GroupID < 0 || Delta == GroupRecountDelta) return false;
  auto it = fGroups.find(GroupID);
  if (it == fGroups.end()) {
    if (!LocateLiveGroup(Groups, GroupID)) return false;
    TSums Sums;
    Sums.MemberCount = Groups.FieldByName("MemberCount")->AsInteger();
    // What was shown of the group no longer holds; a reader of the row
    // writes the sums first.
    InvalidateGroupDisplayInfo(GroupInformationCache(), Groups.FieldByName("Group")->AsString());
    it = fGroups.emplace(GroupID, Sums).first;
  }
  TSums& S = it->second;
  if (Delta >= 1) {
    S.Joins += Delta;
    S.LastJoin = When;
  } else if (Kind == grkAdminDelete) {
    S.Deletes -= Delta;
    S.LastDelete = When;
  } else if (Kind == grkUnsubscribe) {
    S.Unsubscribes -= Delta;
    S.LastUnsubscribe = When;
  } else if (Kind == grkBounce) {
    S.Bounces -= Delta;
    S.LastBounce = When;
  }
  S.MemberCount = std::clamp<qint64>(S.MemberCount + Delta, 0, INT32_MAX);
  return true;
}

void TPendingGroupCounters::Write(TLORNEXTable& Groups) {
  // A row being edited is its editor's until the post.
  if (fGroups.empty() || Groups.State() != dsBrowse) return;
  // Forgotten first: a failure must not write the sums twice.
  const std::map<int, TSums> Pending = std::move(fGroups);
  fGroups.clear();
  TBookmark Mark;
  const bool HasMark = !Groups.IsEmpty();
  if (HasMark) Mark = Groups.GetBookmark();
  for (const auto& [GroupID, S] : Pending) {
    try {
      if (!LocateLiveGroup(Groups, GroupID)) continue;
      Groups.Edit();
      AddCount(Groups, "JoinCount", "LastJoinDate", S.Joins, S.LastJoin);
      AddCount(Groups, "DeleteCount", "LastDeleteDate", S.Deletes, S.LastDelete);
      AddCount(Groups, "UnsubscribeCount", "LastUnsubscribeDate", S.Unsubscribes, S.LastUnsubscribe);
      AddCount(Groups, "BounceCount", "LastBounceDate", S.Bounces, S.LastBounce);
      Groups.FieldByName("MemberCount")->SetAsInteger(int(S.MemberCount));
      Groups.Post();
      InvalidateGroupDisplayInfo(GroupInformationCache(), Groups.FieldByName("Group")->AsString());
    } catch (...) {
      try {
        Groups.Cancel();
      } catch (...) {
      }
    }
  }
  // The reader's group stays the current one.
  try {
    if (HasMark && Groups.BookmarkValid(Mark)) Groups.GotoBookmark(Mark);
  } catch (...) {
  }
}

TGroupCounterBatch::TGroupCounterBatch(TdmML& DM) : fDM(DM) {
  if (PendingGroupCountersOf(DM)) return;
  fOwn = std::make_unique<TPendingGroupCounters>();
  Batches()[&DM] = fOwn.get();
}

TGroupCounterBatch::~TGroupCounterBatch() {
  if (!fOwn) return;
  try {
    if (fDM.InTransaction()) WritePendingGroupCounters(fDM);
  } catch (...) {
  }
  Batches().erase(&fDM);
}

TPendingGroupCounters* PendingGroupCountersOf(TdmML& DM) {
  const auto& batches = Batches();
  if (batches.empty()) return nullptr;
  const auto it = batches.find(&DM);
  return it == batches.end() ? nullptr : it->second;
}

void WritePendingGroupCounters(TdmML& DM) {
  TPendingGroupCounters* pending = PendingGroupCountersOf(DM);
  if (pending && !pending->IsEmpty() && DM.tblGroups) pending->Write(*DM.tblGroups);
}

void DropPendingGroupCounters(TdmML& DM) {
  if (TPendingGroupCounters* pending = PendingGroupCountersOf(DM)) pending->Drop();
}

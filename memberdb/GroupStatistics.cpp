/*
 * Adds up list and sending events in three pending rows held as file-wide state, each for one day
 * and one group, and later adds them to the matching rows of the statistics table. A recorder
 * first fixes the day, writes out a pending row that belongs to another day or group, and then
 * counts the event. The same events also feed running counter sets, which writing or resetting the
 * pending rows leaves alone. The reading half sets a filter on that same table, so the writer
 * switches the filter off before it looks for its row.
 */
#include "memberdb/GroupStatistics.h"

#include <QLocale>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/DebugLogHook.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/PendingGroupCounters.h"
#include "memberdb/SqlText.h"
#include "memberdb/StatisticsRows.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The rows do not record which TdmML they were counted for; a flush writes them through the one it
// is given.
TPendingStatsRow gListRow, gGroupRow, gSendRow;
TStatsCounters gMailCheck, gRecentList, gRecentSending;

// A negative day is the mark of an empty row and the default of the struct. Days from
// StatisticsDay are 29700 or more, or today, so a counted row does not look empty.
bool IsEmptyRow(const TPendingStatsRow& Row) { return Row.Day < 0; }

void ClearRow(TPendingStatsRow& Row) { Row = TPendingStatsRow{}; }

// Installed by the first recorded event and left alone afterwards. The lambda refers to DM and is
// stored in DM itself.
void EnsureCommitHook(TdmML& DM) {
  if (!DM.WritePendingGroupStatistics) DM.WritePendingGroupStatistics = [&DM] { FlushPendingStatistics(DM); };
}

// With ChangeMovement, a subscribe and a bounce together give Subscribes 1, Bounces 1 and Movement
// 0. A deletion leaves Movement alone even then, and an unknown kind changes nothing, which
// TouchTodayStatistics relies on.
void AddKind(TStatsCounters& C, int Kind, bool ChangeMovement) {
  switch (Kind) {
    case 1:
      ++C.Subscribes;
      if (ChangeMovement) ++C.Movement;
      break;
    case -1:
      ++C.Unsubscribes;
      if (ChangeMovement) --C.Movement;
      break;
    case 9:
      ++C.Bounces;
      if (ChangeMovement) --C.Movement;
      break;
    case -9: ++C.Deletes; break;
    default: break;
  }
}

int IntField(TLORNEXTable& T, const char* Name) { return T.FieldByName(Name)->AsInteger(); }
// Needs the record to be in edit or append state, as EditOrAppendStatsRow leaves it.
void AddTo(TLORNEXTable& T, const char* Name, int Amount) {
  T.FieldByName(Name)->SetAsInteger(IntField(T, Name) + Amount);
}

// A negative Known means that the service has no count; the table's physical record count then
// stands in, or 0 while the table is closed.
int CountOrTable(int Known, TdmML& DM) {
  if (Known >= 0) return Known;
  return DM.tblMain->Active() ? DM.tblMain->GetPhysicalRecordCount() : 0;
}

// Pending group counters are written first, because MemberCount would otherwise lag behind the
// events already counted. A closed table or an unknown group gives 0.
int GroupMemberCount(TdmML& DM, int GroupID) {
  WritePendingGroupCounters(DM);
  TLORNEXTable& Groups = *DM.tblGroups;
  if (!Groups.Active() || !Groups.Locate("Index", GroupID, 0)) return 0;
  return IntField(Groups, "MemberCount");
}

// The row's counts are added to the stored ones, so the row must be cleared exactly when Post has
// succeeded: clearing earlier loses events, keeping it longer counts them twice.
void FlushRow(TdmML& DM, TPendingStatsRow& Row) {
  if (IsEmptyRow(Row)) return;
  if (MemberDbServices().DisableStatistics()) {
    ClearRow(Row);
    return;
  }
  try {
    TLORNEXTable& Stats = *DM.tblStats;
    // A filter left on by a reader could hide the wanted row, and a second row for the same day
    // and group would then be appended.
    Stats.SetFiltered(false);
    EditOrAppendStatsRow(Stats, Row.Day, Row.Group);
    const TStatsCounters& C = Row.Counters;
    AddTo(Stats, "Movement", C.Movement);
    AddTo(Stats, "Subscribes", C.Subscribes);
    AddTo(Stats, "Unsubscribes", C.Unsubscribes);
    AddTo(Stats, "Bounces", C.Bounces);
    AddTo(Stats, "Deletes", C.Deletes);
    if (Row.Group == StatsSendingGroup) {
      // A new row holds -1 as its total, which must not be added in. With counters of 5, 2 and 3
      // for Subscribes, Unsubscribes and Movement, a new row gets DBRecordTotal 10 and
      // UniqueRecordTotal 7.
      const int DBTotal = std::max(IntField(Stats, "DBRecordTotal"), 0);
      const int UniqueTotal = std::max(IntField(Stats, "UniqueRecordTotal"), 0);
      Stats.FieldByName("DBRecordTotal")->SetAsInteger(DBTotal + C.Subscribes + C.Unsubscribes + C.Movement);
      Stats.FieldByName("UniqueRecordTotal")->SetAsInteger(UniqueTotal + C.Subscribes + C.Unsubscribes);
    } else if (std::floor(Row.Day) == CurrentDate()) {
      // Totals are set for today's row only, since the present record counts say nothing about an
      // earlier day.
      if (Row.Group == -1) {
        Stats.FieldByName("DBRecordTotal")->SetAsInteger(CountOrTable(MemberDbServices().DBRecords(), DM));
        Stats.FieldByName("UniqueRecordTotal")->SetAsInteger(CountOrTable(MemberDbServices().UniqueRecords(), DM));
      } else {
        int Total = 0;
        const int Old = IntField(Stats, "UniqueRecordTotal");
        // A row new today holds no total yet (-1); it starts from the group's count.
        if (DM.InTransaction() && Old >= 0) {
          // A stored total of 250 and a Movement of -3 give 247 without writing the group counters
          // in the middle of the transaction.
          Total = Old + C.Movement;
        } else {
          Total = GroupMemberCount(DM, Row.Group);
        }
        // A sum below zero, such as 2 with a Movement of -5, is not stored; the totals then stay
        // as they were.
        if (Total >= 0) {
          Stats.FieldByName("DBRecordTotal")->SetAsInteger(Total);
          Stats.FieldByName("UniqueRecordTotal")->SetAsInteger(Total);
        }
      }
    }
    Stats.Post();
    ClearRow(Row);
  } catch (const std::exception& e) {
    // Cancel drops the half-made edit, so a row kept for another try is not counted twice. It may
    // raise too, and the logging below must still run.
    try {
      DM.tblStats->Cancel();
    } catch (...) {
    }
    AddToDebugLog("FlushPendingStatistics", "Error: " + QString::fromUtf8(e.what()));
    if (!MemberDbServices().DatabaseOpen()) ClearRow(Row);
  }
}

// The limit is tested before the new event is added: a row whose Movement has reached 101 is
// written when the next event arrives, not at once.
void AddToRow(TdmML& DM, TPendingStatsRow& Row, int Group, TDateTime Day, int Kind, bool ChangeMovement) {
  if (!IsEmptyRow(Row) && (Row.Day != Day || Row.Group != Group || Row.Counters.Movement > 100)) FlushRow(DM, Row);
  Row.Day = Day;
  Row.Group = Group;
  AddKind(Row.Counters, Kind, ChangeMovement);
}

QString Thousands(int Value) { return QLocale().toString(Value); }

}  // namespace

// Leaves the table in edit or append state; the caller fills in the figures and posts. The
// counters of a new row start at 0 so that amounts can be added to them.
void EditOrAppendStatsRow(TLORNEXTable& Stats, TDateTime Day, int Group) {
  const QDate Date = DateOfDateTime(Day);
  if (Stats.Locate("Date;Group", QVariantList{Date, Group}, 0)) {
    Stats.Edit();
    return;
  }
  Stats.Append();
  Stats.FieldByName("Date")->SetAsVariant(Date);
  Stats.FieldByName("Group")->SetAsInteger(Group);
  Stats.FieldByName("Week")->SetAsInteger(GetYearWeek(Day));
  Stats.FieldByName("Month")->SetAsInteger(GetYearMonth(Day));
  Stats.FieldByName("Quarter")->SetAsInteger(GetYearQuarter(Day));
  Stats.FieldByName("Year")->SetAsInteger(GetYear(Day));
  for (const char* F : {"Subscribes", "Unsubscribes", "Bounces", "Deletes", "Movement"})
    Stats.FieldByName(F)->SetAsInteger(0);
  // -1 means that no total is known yet; FlushRow tests for it.
  Stats.FieldByName("DBRecordTotal")->SetAsInteger(-1);
  Stats.FieldByName("UniqueRecordTotal")->SetAsInteger(-1);
}

// 45000.75 becomes 45000. If it is now 45000.25, an event dated 45001.5 falls on 45001, which is
// later than now, and so counts on 45000.
TDateTime StatisticsDay(TDateTime Date) {
  TDateTime Day = Date == 0 ? CurrentDate() : std::floor(Date);
  if (Day < 29700 || Day > 110000 || Day > CurrentDateTime()) Day = CurrentDate();
  return Day;
}

void RecordGroupStatisticsEvent(TdmML& DM, int Kind, int GroupID, bool ChangeMovement, TDateTime Date) {
  try {
    EnsureCommitHook(DM);
    const TDateTime Day = StatisticsDay(Date);
    AddToRow(DM, gListRow, -1, Day, Kind, ChangeMovement);
    TStatsCounters Event;
    // Counted without movement: the Movement of the running sets is changed through
    // AddMembershipDelta instead.
    AddKind(Event, Kind, false);
    for (TStatsCounters* Set : {&gMailCheck, &gRecentList}) {
      Set->Subscribes += Event.Subscribes;
      Set->Unsubscribes += Event.Unsubscribes;
      Set->Bounces += Event.Bounces;
      Set->Deletes += Event.Deletes;
    }
    if (!DM.InTransaction()) FlushRow(DM, gListRow);
    // -1 is the whole list, already counted above; going on would count the event twice.
    if (GroupID != -1) {
      AddToRow(DM, gGroupRow, GroupID, Day, Kind, ChangeMovement);
      if (!DM.InTransaction()) FlushRow(DM, gGroupRow);
    }
  } catch (const std::exception& e) {
    AddToDebugLog("RecordGroupStatisticsEvent", "Error: " + QString::fromUtf8(e.what()));
  }
  // Outside the try block, so the display is refreshed even when recording failed and was only
  // logged.
  MemberDbServices().UpdateWeeklyStatsDisplay();
}

void RecordStatisticsEvent(TdmML& DM, int Kind, int Amount, TDateTime Date) {
  try {
    EnsureCommitHook(DM);
    const TDateTime Day = StatisticsDay(Date);
    if (!IsEmptyRow(gSendRow) && (gSendRow.Day != Day || gSendRow.Group != StatsSendingGroup))
      FlushRow(DM, gSendRow);
    gSendRow.Day = Day;
    gSendRow.Group = StatsSendingGroup;
    // The sending kinds reuse the list counters: 1 goes to Subscribes, 2 to Unsubscribes, 3 to
    // Movement and 11 to Deletes. FlushRow builds the sending totals on this mapping.
    for (TStatsCounters* C : {&gSendRow.Counters, &gRecentSending}) {
      switch (Kind) {
        case 1: C->Subscribes += Amount; break;
        case 2: C->Unsubscribes += Amount; break;
        case 3: C->Movement += Amount; break;
        case 9: C->Bounces += Amount; break;
        case 11: C->Deletes += Amount; break;
        default: break;
      }
    }
    if (!DM.InTransaction()) FlushRow(DM, gSendRow);
  } catch (const std::exception& e) {
    AddToDebugLog("RecordStatisticsEvent", "Error: " + QString::fromUtf8(e.what()));
  }
  MemberDbServices().UpdateWeeklyStatsDisplay();
}

// FlushRow catches standard exceptions itself, so a row that fails does not keep the next ones
// from being written.
void FlushPendingStatistics(TdmML& DM) {
  FlushRow(DM, gListRow);
  FlushRow(DM, gGroupRow);
  FlushRow(DM, gSendRow);
}

void ResetStatistics() {
  ClearRow(gListRow);
  ClearRow(gGroupRow);
  ClearRow(gSendRow);
}

// -123 is no kind AddKind knows, so the counters stay as they are, but the row gets a day and is
// therefore written with fresh totals.
void TouchTodayStatistics(TdmML& DM) { RecordGroupStatisticsEvent(DM, -123, -1, true, 0); }

const TPendingStatsRow& PendingListStatistics() { return gListRow; }
const TPendingStatsRow& PendingGroupStatistics() { return gGroupRow; }

TStatsCounters& MailCheckCounters() { return gMailCheck; }
TStatsCounters& RecentListCounters() { return gRecentList; }
TStatsCounters& RecentSendingCounters() { return gRecentSending; }

void AddMembershipDelta(int Delta) {
  gMailCheck.Movement += Delta;
  gRecentList.Movement += Delta;
}

// " 3, x,7 " keeps 3 and 7 and filters the group with "in (3,7)". Text without a single valid
// number falls back to -1, the whole list.
void SetStatsGroupFilter(TLORNEXTable& Stats, const QString& GroupText) {
  QString Text = GroupText.trimmed();
  if (Text.isEmpty()) Text = QStringLiteral("-1");
  if (Text == QLatin1String("_Send_Stats_")) Text = QString::number(StatsSendingGroup);
  // Only decimal IDs may enter the filter text.
  QStringList IDs;
  for (const QString& Piece : Text.split(u',')) {
    bool Ok = false;
    const int ID = Piece.trimmed().toInt(&Ok);
    if (Ok) IDs << QString::number(ID);
  }
  if (IDs.isEmpty()) IDs << QStringLiteral("-1");
  Stats.SetFilter(IDs.size() == 1 ? QStringLiteral("%1=%2").arg(SqlName("Group"), IDs.first())
                                  : QStringLiteral("%1 in (%2)").arg(SqlName("Group"), IDs.join(u',')));
  Stats.SetFiltered(true);
}

TStatsCounters SumStatsOfLastDays(TdmML& DM, const QString& GroupText, int Days) {
  TStatsCounters Sum;
  TLORNEXTable& Stats = *DM.tblStats;
  try {
    SetStatsGroupFilter(Stats, GroupText);
    const QString OldIndex = Stats.IndexName();
    Stats.SetIndexName("ByDate");
    // With 7 days and today at 45000 the first day is 44994, so today is one of the seven.
    const TDateTime First = CurrentDate() - (Days - 1);
    Stats.Last();
    while (!Stats.IsEmpty()) {
      const QDate Day = Stats.FieldByName("Date")->AsVariant().toDate();
      // Ending at the first older row is right only because the ByDate index is active and the
      // walk starts at the last row.
      if (EncodeDateTime(Day) < First) break;
      Sum.Subscribes += IntField(Stats, "Subscribes");
      Sum.Unsubscribes += IntField(Stats, "Unsubscribes");
      Sum.Bounces += IntField(Stats, "Bounces");
      Sum.Deletes += IntField(Stats, "Deletes");
      Sum.Movement += IntField(Stats, "Movement");
      Stats.Prior();
      // At the first row Prior has nowhere to go; without this test that row would be summed again
      // and again.
      if (Stats.Bof()) break;
    }
    Stats.SetIndexName(OldIndex);
  } catch (const std::exception& e) {
    AddToDebugLog("SumStatsOfLastDays", "Error: " + QString::fromUtf8(e.what()));
  }
  Stats.SetFiltered(false);
  return Sum;
}

QString FormatStatsSubscribes(const TStatsCounters& C) { return Thousands(C.Subscribes); }
QString FormatStatsUnsubscribes(const TStatsCounters& C) { return Thousands(C.Unsubscribes); }
QString FormatStatsBounces(const TStatsCounters& C) { return Thousands(C.Bounces); }
QString FormatStatsMovement(const TStatsCounters& C) {
  return (C.Movement > 0 ? QStringLiteral("+") : QString()) + Thousands(C.Movement);
}
QString FormatStatsTotal(const TStatsCounters& C) { return Thousands(C.Subscribes + C.Unsubscribes + C.Bounces); }

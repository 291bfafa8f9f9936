#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

class TdmML;
class TLORNEXTable;

// The day's list and sending figures, summed in memory per day and group and
// written to the statistics table ("qvt_stat.dat") in few writes: at once
// outside a transaction, at its commit inside one. Recording never raises.

// Five counts in this order.
struct TStatsCounters {
  int Movement = 0;
  int Subscribes = 0;
  int Unsubscribes = 0;
  int Deletes = 0;
  int Bounces = 0;
  bool operator==(const TStatsCounters&) const = default;
};

// The group of the sending figures' rows.
constexpr int StatsSendingGroup = -99;

// The day an event counts on: the day part of Date, today for 0; a day before
// 1981-04-24, after 2201-03-02 or in the future counts as today.
TDateTime StatisticsDay(TDateTime Date);

// Counts one list event (1 subscribe, -1 unsubscribe, 9 removal as
// undeliverable, -9 deletion) for the whole list and, unless GroupID is -1,
// for the group.
void RecordGroupStatisticsEvent(TdmML& DM, int Kind, int GroupID, bool ChangeMovement, TDateTime Date);
// Counts sending figures: 1 administrator task messages sent, 2 other task
// messages, 3 automated messages, 9 undeliverable reports, 11 first responses.
void RecordStatisticsEvent(TdmML& DM, int Kind, int Amount, TDateTime Date);
// Writes the pending all-groups, single-group and sending rows, in that order.
// A row that cannot be written is kept for the next flush while a database
// is open.
void FlushPendingStatistics(TdmML& DM);
// Forgets the pending rows without writing them.
void ResetStatistics();
// Makes sure today's list row exists with the current totals.
void TouchTodayStatistics(TdmML& DM);
// The pending row of the whole list / of the last group event (for tests and
// the home page); Day is -1 when the row is empty.
struct TPendingStatsRow {
  TDateTime Day = -1;
  int Group = -1;
  TStatsCounters Counters;
};
const TPendingStatsRow& PendingListStatistics();
const TPendingStatsRow& PendingGroupStatistics();

// The running counter sets: list events since the mail-check window reset
// it, and the home page's recent list and sending figures.
TStatsCounters& MailCheckCounters();
TStatsCounters& RecentListCounters();
TStatsCounters& RecentSendingCounters();
// Changes the membership movement of the mail-check and recent list sets.
void AddMembershipDelta(int Delta);

// Filters the statistics table to a group text: '' the whole list,
// "_Send_Stats_" the sending figures, one ID or a comma list of IDs.
void SetStatsGroupFilter(TLORNEXTable& Stats, const QString& GroupText);
// The sums of the rows of the group text over the last Days days (1: today).
TStatsCounters SumStatsOfLastDays(TdmML& DM, const QString& GroupText, int Days);

// Movement with "+" before positive values; the others with thousands
// separators; the total is Subscribes + Unsubscribes + Bounces.
QString FormatStatsSubscribes(const TStatsCounters& C);
QString FormatStatsUnsubscribes(const TStatsCounters& C);
QString FormatStatsBounces(const TStatsCounters& C);
QString FormatStatsMovement(const TStatsCounters& C);
QString FormatStatsTotal(const TStatsCounters& C);

#pragma once

#include <span>

#include "foundation/DateRoutines.h"

// The member counters that some history codes advance: activity (any event
// the member caused, counted at most once an hour) and responses to the
// administrator's messages.
struct TMemberCounters {
  int ActivityCount = 0;
  TDateTime LastActivity = 0;
  int ClickCount = 0;  // "Response Count"
  TDateTime LastClick = 0;  // "Last Response"
  TDateTime AdminSentDate = 0;  // when the member last received an administrator message
  int AdminSentMsgID = 0;  // which one
};

// What one history event did to a member's counters.
struct TCounterAdvance {
  bool Activity = false;  // the code counts as activity (the counter may still stay, within the hour)
  bool Response = false;  // the code counts as a response; ClickCount and LastClick advanced
  bool FirstResponse = false;  // a first response to a newer administrator message (statistics kind 11)
  bool ResponseRow = false;  // a contact-log response: an 8003 row is recorded beside it
  bool Changed() const { return Activity || Response; }
};

// The codes that count as member activity, ascending.
std::span<const int> ActivityHistoryCodes();
bool IsActivityHistoryCode(int Code);

// Applies an event of the code on Date (1 or more) to the counters.
// ResponseMethod is [AutoProcessing] AutoSetResponseMethod as read by
// GetAutoSetResponseMethod: under method 3 read receipts count as responses.
TCounterAdvance AdvanceMemberCounters(TMemberCounters& Counters, int Code, TDateTime Date, int ResponseMethod);

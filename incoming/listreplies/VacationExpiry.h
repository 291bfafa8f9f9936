#pragma once

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"

class TdmML;

// The vacation rows of the pending-request table (Action -3, one per
// member): the day a member's vacation ends, and the daily end of the
// vacations whose day has come.

// History codes.
constexpr int vhExpiryError = -104;
constexpr int vhVacationEnded = 12003;

class TVacationExpiry {
public:
  // MaximumVacationDays: the days of a vacation set without its own.
  TVacationExpiry(TdmML& DM, int MaximumVacationDays) : fDM(DM), fMaximumVacationDays(MaximumVacationDays) {}
  TVacationExpiry(const TVacationExpiry&) = delete;
  TVacationExpiry& operator=(const TVacationExpiry&) = delete;

  // Writes the member's vacation row: Days (0 or less: MaximumVacationDays)
  // from Date (now when below 1); the vacation ends at the start of the day
  // Date + Days, never with 0 days. On an error history -104 and False.
  bool SetVacationExpiryDate(const TSmtpAddress& Address, int MemberID, int Days, TDateTime Date);
  // Daily: switches off the vacation of every member whose end has come.
  // False on an error, which ends the run.
  bool ProcessExpiredVacations();
  // The end of the member's vacation; 0 when none is set.
  TDateTime GetVacationExpiryDate(int MemberID);
  // Deletes the member's pending rows (VacationOnly: its vacation row).
  bool DeleteMemberPendingRows(int MemberID, bool VacationOnly);

private:
  bool LocateVacationRow(int MemberID);

  TdmML& fDM;
  int fMaximumVacationDays;
};

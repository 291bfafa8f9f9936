#pragma once

#include <functional>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"

class TdmML;

// What the vacation routines and the daily tasks need of the incoming-mail
// processing: the vacation-expiry rows of the pending-request table and the
// daily clean-up of old opt-in requests and expired vacations. One hook
// carries the four services; without it the first call logs the missing
// service and each answers False.

struct TPendingRequestServices {
  // Writes or updates the member's vacation-expiry row (Action -3) for Days
  // from Date; on an error writes history -104 and answers False.
  std::function<bool(const TSmtpAddress& Address, int MemberID, int Days, TDateTime Date)> SetVacationExpiryDate;
  // Deletes the member's pending-request rows (VacationOnly: those of Action -3).
  std::function<bool(int MemberID, bool VacationOnly)> ClearVacationExpiry;
  // The daily reminders and deletion of old opt-in requests, and the end of
  // the vacations whose expiry date has passed.
  std::function<bool()> ProcessOldDoubleOptRequests;
  std::function<bool()> ProcessExpiredVacations;
};

// Installs the services; the hook counts as installed when all four are set.
void SetPendingRequestServicesHook(TPendingRequestServices Services);
bool PendingRequestServicesProvided();
// Without the service the failure path of the expiry writer is taken:
// history -104 for the member, False.
bool SetVacationExpiryDate(TdmML& DM, const TSmtpAddress& Address, int MemberID, int Days, TDateTime Date);
bool ClearVacationExpiry(int MemberID, bool VacationOnly);
bool ProcessOldDoubleOptRequests();
bool ProcessExpiredVacations();

#include "memberdb/PendingRequestServices.h"

#include "foundation/ServiceRegistry.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/dmML.h"

namespace {

struct THook {
  TServiceHookEntry Entry{"SetPendingRequestServicesHook",
                          "the vacation expiry and the daily opt-in and vacation clean-up of incoming mail"};
  TPendingRequestServices Services;
};

THook gHook;

bool Complete(const TPendingRequestServices& S) {
  return S.SetVacationExpiryDate && S.ClearVacationExpiry && S.ProcessOldDoubleOptRequests &&
         S.ProcessExpiredVacations;
}

}  // namespace

void SetPendingRequestServicesHook(TPendingRequestServices Services) {
  gHook.Services = std::move(Services);
  gHook.Entry.SetInstalled(Complete(gHook.Services));
}

bool PendingRequestServicesProvided() {
  if (Complete(gHook.Services)) return true;
  gHook.Entry.ReportMissing();
  return false;
}

bool SetVacationExpiryDate(TdmML& DM, const TSmtpAddress& Address, int MemberID, int Days, TDateTime Date) {
  if (PendingRequestServicesProvided()) return gHook.Services.SetVacationExpiryDate(Address, MemberID, Days, Date);
  THistoryDataTable history(*DM.tblHistory);
  AddToHistoryEx(history, MemberID, Address, -104, QStringLiteral("The vacation expiry service is not installed"), 0,
                 0, 0);
  return false;
}

bool ClearVacationExpiry(int MemberID, bool VacationOnly) {
  return PendingRequestServicesProvided() && gHook.Services.ClearVacationExpiry(MemberID, VacationOnly);
}

bool ProcessOldDoubleOptRequests() {
  return PendingRequestServicesProvided() && gHook.Services.ProcessOldDoubleOptRequests();
}

bool ProcessExpiredVacations() { return PendingRequestServicesProvided() && gHook.Services.ProcessExpiredVacations(); }

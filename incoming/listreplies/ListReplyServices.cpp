/*
 * Links free functions and the member database's hooks to short-lived worker objects for bounces,
 * double opt-in and vacations. A call passes through one of the three With... helpers, which
 * fetches the open database and current settings from the installed program, builds the worker on
 * the stack, runs one method on it and returns the result. What lasts between calls here is the
 * program pointer and the web-form hook. InstallListReplyServices must run before the helpers can
 * do any work; the web-form hook is set separately and does not depend on it.
 */
#include "incoming/listreplies/ListReplyServices.h"

#include <utility>

#include "foundation/DebugLogHook.h"
#include "incoming/listreplies/VacationExpiry.h"
#include "memberdb/PendingRequestServices.h"
#include "memberdb/SubscribeServices.h"
#include "memberdb/UnsubscribeServices.h"
#include "memberdb/dmML.h"

namespace {

// Not owned, and dereferenced on each service call, so the program must stay alive until it is
// replaced or uninstalled.
TListReplyProgram* gProgram = nullptr;
// Uninstalling the program leaves this hook in place; only SetConfirmedWebFormHook changes it.
TConfirmedWebFormHook gConfirmedWebForm;

// The open database of the installed program; nullptr (logged) without one.
TdmML* OpenDatabase(const char* Service) {
  TdmML* dm = gProgram ? gProgram->Database() : nullptr;
  // The two texts separate an installed program with no database open from services that are not
  // installed at all.
  if (!dm)
    AddToDebugLog(QLatin1String(Service), gProgram ? QStringLiteral("Error: no database is open")
                                                   : QStringLiteral("Error: the list-reply services are not installed"));
  return dm;
}

// Work runs before this returns, so the callers' lambdas may capture their arguments by reference.
// False can mean either that there was no database or that Work itself answered False.
template <typename F>
auto WithBounces(const char* Service, F Work) -> bool {
  TdmML* dm = OpenDatabase(Service);
  if (!dm) return false;
  // gProgram needs no second check: OpenDatabase returns a database only when it is set. Settings
  // are fetched per call, so a change applies from the next one.
  TBounceProcessing bounces(*dm, gProgram->BounceSettings());
  return Work(bounces);
}

template <typename F>
auto WithDoubleOptIn(const char* Service, F Work) -> bool {
  TdmML* dm = OpenDatabase(Service);
  if (!dm) return false;
  TDoubleOptIn optIn(*dm, gProgram->DoubleOptInProgram());
  return Work(optIn);
}

// The return type follows Work because GetVacationExpiryDate needs a TDateTime where other callers
// need a bool.
template <typename F>
auto WithVacations(const char* Service, F Work) -> decltype(Work(std::declval<TVacationExpiry&>())) {
  TdmML* dm = OpenDatabase(Service);
  // Value-initialises whatever Work returns, for example false for a bool.
  if (!dm) return {};
  TVacationExpiry vacations(*dm, gProgram->MaximumVacationDays());
  return Work(vacations);
}

}  // namespace

void InstallListReplyServices(TListReplyProgram* Program) {
  // Set before the hooks, so that a hook already finds the program when it is first called.
  gProgram = Program;
  if (!Program) {
    SetDoubleOptConfirmationHook({});
    SetManualBounceHook({});
    SetPendingRequestServicesHook({});
    return;
  }
  // The hooks capture no program but look up gProgram when called, so installing another program
  // redirects them too. Forced keeps its default of false here, leaving the opt-in settings in
  // charge.
  SetDoubleOptConfirmationHook([](const TDoubleOptRequest& Request) {
    return WithDoubleOptIn("RequestDoubleOptConfirmation",
                           [&](TDoubleOptIn& o) { return o.RequestDoubleOptConfirmation(Request); });
  });
  SetManualBounceHook(
      [](const TSmtpAddress& Address, TDateTime Date) { return ProcessManualBounce(bkRemove, Address, Date); });
  TPendingRequestServices pending;
  pending.SetVacationExpiryDate = [](const TSmtpAddress& Address, int MemberID, int Days, TDateTime Date) {
    return WithVacations("SetVacationExpiryDate",
                         [&](TVacationExpiry& v) { return v.SetVacationExpiryDate(Address, MemberID, Days, Date); });
  };
  pending.ClearVacationExpiry = [](int MemberID, bool VacationOnly) {
    return WithVacations("ClearVacationExpiry",
                         [&](TVacationExpiry& v) { return v.DeleteMemberPendingRows(MemberID, VacationOnly); });
  };
  pending.ProcessOldDoubleOptRequests = [] {
    return WithDoubleOptIn("ProcessOldDoubleOptRequests", [](TDoubleOptIn& o) { return o.ProcessOldDoubleOptRequests(); });
  };
  pending.ProcessExpiredVacations = [] {
    return WithVacations("ProcessExpiredVacations", [](TVacationExpiry& v) { return v.ProcessExpiredVacations(); });
  };
  SetPendingRequestServicesHook(pending);
}

// Without an open database the answer is False, the same as for a message judged deliverable.
bool IsUndeliverableMessage(const QString& Subject, const QString& ReportText, const TSmtpAddress& Sender,
                            const TReportStructure& Structure) {
  return WithBounces("IsUndeliverableMessage", [&](TBounceProcessing& b) {
    return b.IsUndeliverableMessage(Subject, ReportText, Sender, Structure);
  });
}

bool ProcessUndeliverableMessage(const TUndeliverableMessage& Message) {
  return WithBounces("ProcessUndeliverableMessage",
                     [&](TBounceProcessing& b) { return b.ProcessUndeliverableMessage(Message); });
}

bool ProcessManualBounce(quint8 Kind, const TSmtpAddress& Address, TDateTime Date) {
  return WithBounces("ProcessManualBounce",
                     [&](TBounceProcessing& b) { return b.ProcessManualBounce(Kind, Address, Date); });
}

bool ProcessBounceWithDetails(const TSmtpAddress& Address, const QString& Diagnostic, TDateTime Date) {
  return WithBounces("ProcessBounceWithDetails",
                     [&](TBounceProcessing& b) { return b.ProcessBounceWithDetails(Address, Diagnostic, Date); });
}

bool ProcessBounceForAddressText(const QString& AddressText, const QString& Diagnostic, TDateTime Date) {
  return WithBounces("ProcessBounceForAddressText", [&](TBounceProcessing& b) {
    return b.ProcessBounceForAddressText(AddressText, Diagnostic, Date);
  });
}

bool ProcessConfirmationReponse(const QString& Subject, const QString& SavedMessageFile, const TSmtpAddress& Sender) {
  return WithDoubleOptIn("ProcessConfirmationReponse", [&](TDoubleOptIn& o) {
    return o.ProcessConfirmationReponse(Subject, SavedMessageFile, Sender);
  });
}

bool RequestConfirmationFromAddress(const TDoubleOptRequest& Request) {
  // The true is Forced, the one difference from the request made through the subscribe hook.
  return WithDoubleOptIn("RequestConfirmationFromAddress",
                         [&](TDoubleOptIn& o) { return o.RequestDoubleOptConfirmation(Request, true); });
}

bool RequestAddressChangeConfirmation(const TSmtpAddress& OldAddress, const TSmtpAddress& NewAddress, TDateTime Date) {
  return WithDoubleOptIn("RequestAddressChangeConfirmation", [&](TDoubleOptIn& o) {
    return o.RequestAddressChangeConfirmation(OldAddress, NewAddress, Date);
  });
}

bool ConfirmRequestByNumber(int RequestNumber, const QString& SavedMessageFile) {
  return WithDoubleOptIn("ConfirmRequestByNumber",
                         [&](TDoubleOptIn& o) { return o.ConfirmRequestByNumber(RequestNumber, SavedMessageFile); });
}

bool ResendPendingRequest(int RequestNumber) {
  return WithDoubleOptIn("ResendPendingRequest", [&](TDoubleOptIn& o) { return o.ResendPendingRequest(RequestNumber); });
}

TDateTime GetVacationExpiryDate(int MemberID) {
  return WithVacations("GetVacationExpiryDate",
                       [&](TVacationExpiry& v) { return v.GetVacationExpiryDate(MemberID); });
}

void SetConfirmedWebFormHook(TConfirmedWebFormHook Hook) { gConfirmedWebForm = std::move(Hook); }

bool CarryOutConfirmedWebForm(const QString& Email, const QString& Submission) {
  // Calling an empty std::function would throw std::bad_function_call, so a missing hook becomes a
  // logged False.
  if (!gConfirmedWebForm) {
    AddToDebugLog(QStringLiteral("CarryOutConfirmedWebForm"),
                  QStringLiteral("Error: the web-form processing is not available: nothing changed for ") + Email);
    return false;
  }
  return gConfirmedWebForm(Email, Submission);
}

bool RequestWebFormChangeConfirmation(const TSmtpAddress& Member, const QString& Action, const QString& Submission,
                                      TDateTime Date) {
  return WithDoubleOptIn("RequestWebFormChangeConfirmation", [&](TDoubleOptIn& o) {
    return o.RequestWebFormChangeConfirmation(Member, Action, Submission, Date);
  });
}

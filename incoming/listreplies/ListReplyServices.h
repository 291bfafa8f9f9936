#pragma once

#include <QString>

#include <functional>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "incoming/listreplies/BounceProcessing.h"
#include "incoming/listreplies/DoubleOptIn.h"

class TdmML;

// What the bounce, opt-in and vacation routines need of the running
// program, read at each call.
class TListReplyProgram {
public:
  virtual ~TListReplyProgram() = default;
  // The data module of the open database; nullptr while none is open.
  virtual TdmML* Database() = 0;
  virtual TBounceSettings BounceSettings() = 0;
  virtual TDoubleOptInProgram DoubleOptInProgram() = 0;
  virtual int MaximumVacationDays() = 0;  // [Database]
};

// Installs Program (not owned; nullptr uninstalls) behind the member
// database's hooks: the double opt-in request of the subscribe and
// unsubscribe commands, the manual undeliverable record of the
// administrator's deletions (kind 2), and the vacation expiry rows and daily
// clean-ups of the daily tasks.
void InstallListReplyServices(TListReplyProgram* Program);

// The entry points of list-mail classification and the main window, over
// the installed program's open database. Without one (or without an open
// database) each logs the missing service and answers False, 0 or nothing.
bool IsUndeliverableMessage(const QString& Subject, const QString& ReportText, const TSmtpAddress& Sender,
                            const TReportStructure& Structure = {});
bool ProcessUndeliverableMessage(const TUndeliverableMessage& Message);
bool ProcessManualBounce(quint8 Kind, const TSmtpAddress& Address, TDateTime Date);
bool ProcessBounceWithDetails(const TSmtpAddress& Address, const QString& Diagnostic, TDateTime Date);
bool ProcessBounceForAddressText(const QString& AddressText, const QString& Diagnostic, TDateTime Date);
bool ProcessConfirmationReponse(const QString& Subject, const QString& SavedMessageFile, const TSmtpAddress& Sender);
// A confirmation request to the request's address whatever the double
// opt-in settings say (a command that names another address than its sender's).
bool RequestConfirmationFromAddress(const TDoubleOptRequest& Request);
// Parks an address change until the old address confirms it.
bool RequestAddressChangeConfirmation(const TSmtpAddress& OldAddress, const TSmtpAddress& NewAddress, TDateTime Date);
// Parks a web form's change of an existing member until the member confirms it.
bool RequestWebFormChangeConfirmation(const TSmtpAddress& Member, const QString& Action, const QString& Submission,
                                      TDateTime Date);
bool ConfirmRequestByNumber(int RequestNumber, const QString& SavedMessageFile);
// Queues the request message of that number again (the pending list's resend).
bool ResendPendingRequest(int RequestNumber);
TDateTime GetVacationExpiryDate(int MemberID);

// The web-form processing that carries out a change a member confirmed
// (Email the member, Submission as the form's processing parked it); the
// list-mail services install it (an empty hook removes it).
using TConfirmedWebFormHook = std::function<bool(const QString& Email, const QString& Submission)>;
void SetConfirmedWebFormHook(TConfirmedWebFormHook Hook);
// Runs the installed processing; without one it logs that the service is
// missing and answers False, changing nothing.
bool CarryOutConfirmedWebForm(const QString& Email, const QString& Submission);

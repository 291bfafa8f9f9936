#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/ProgramSettings.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/SubscribeCommand.h"
#include "memberdb/SubscribeServices.h"

class TdmML;

// What the double opt-in routines need of the running program.
struct TDoubleOptInProgram {
  TDoubleOptInSettings OptIn;      // RemindOldOptIns, DeleteOldOptIns (days; 0 off)
  QString NeverSendDomains_List;   // [Sending]: addresses and "*@domain" items
  // The main window's subscribe (Subscribe true) or unsubscribe processing
  // of a confirmed request; its result.
  std::function<bool(bool Subscribe, const TSubscribeRequest& Request)> ProcessSubscribeOrUnsubscribe;
  // The main window's address change of a confirmed request; its result.
  std::function<bool(const TSmtpAddress& OldAddress, const TSmtpAddress& NewAddress, TDateTime Date)>
      ChangeEmailAddress;
};

// Pending actions of the pending-request table.
constexpr int paSubscribe = 1;
constexpr int paUnsubscribe = -1;
constexpr int paVacation = -3;
constexpr int paAddressChange = -4;  // the new address in Details
constexpr int paWebFormChange = -5;  // the form's action word, a line break and its submission in Details

// Request numbers start above this.
constexpr int kFirstRequestNumber = 15000;

// History code of a request that could not be made.
constexpr int ohRequestFailed = -111;

// Double opt-in over the pending-request table: a request parks the
// subscribe or unsubscribe and queues the confirmation request, whose
// subject tag carries the request number and its token; a verified reply
// carries the request out through the program's processing.
class TDoubleOptIn {
public:
  TDoubleOptIn(TdmML& DM, TDoubleOptInProgram Program);
  TDoubleOptIn(const TDoubleOptIn&) = delete;
  TDoubleOptIn& operator=(const TDoubleOptIn&) = delete;

  // Stores the request (one row per address and group, reused with its
  // number) and queues its message; a list of groups makes one request per
  // group and is True only when each was made. A repeat for the same address,
  // group and action within a day sends nothing and keeps the pending
  // request (True). False when the group sends no
  // confirmation, the address is in the never-send list, the group is
  // unknown or the message could not be queued (history -111).
  // With Forced a request goes out even while the kind's double opt-in
  // setting or the group sends none, with the default request message.
  bool RequestDoubleOptConfirmation(const TDoubleOptRequest& Request, bool Forced = false);
  // Parks the change of OldAddress to NewAddress and asks OldAddress to
  // confirm it; False when the request could not be queued (history -111).
  bool RequestAddressChangeConfirmation(const TSmtpAddress& OldAddress, const TSmtpAddress& NewAddress,
                                        TDateTime Date);
  // Parks a web form's change of the member at Member (Action: the form's
  // action word; Submission: what the program's web-form processing carries
  // out once confirmed) and asks Member to confirm it; False when the request
  // could not be queued (history -111). The same change again within a day
  // sends nothing, and an address gets at most 3 change requests a day
  // (both True: the request was dealt with). The same holds for address changes.
  bool RequestWebFormChangeConfirmation(const TSmtpAddress& Member, const QString& Action, const QString& Submission,
                                        TDateTime Date);
  // Queues the request message of the current pending row again, with the
  // same number and token. Raises EError when confirmation is no longer
  // enabled or the message could not be queued.
  void ResendCurrentPendingRequest(bool Reminder);
  // The same for the request of that number; False (logged) when there is
  // none or it could not be queued.
  bool ResendPendingRequest(int RequestNumber);
  // The reply to a request: carried out when its tag's token verifies (a
  // tag without token: only for a request imported from the older format,
  // marked by its LegacyIndex, and from the request's own address); a
  // verified reply to a request confirmed before changes nothing and is
  // True. False otherwise: the message was not processed.
  bool ProcessConfirmationReponse(const QString& Subject, const QString& SavedMessageFile, const TSmtpAddress& Sender);
  // The administrator confirms the request of that number by hand.
  bool ConfirmRequestByNumber(int RequestNumber, const QString& SavedMessageFile);
  // Daily: deletes requests older than DeleteOldOptIns days and sends one
  // reminder for requests older than RemindOldOptIns days. False on an error.
  bool ProcessOldDoubleOptRequests();

  // The token of the current pending row.
  QString CurrentRowToken();

private:
  struct TReply;
  bool Confirm(const TReply& Reply);
  bool CarryOut(const QString& SavedMessageFile);
  bool LocateRequest(const QString& Email, int GroupID);
  // The latest change request row of Action for Email asking Details.
  bool LocateChangeRequest(const QString& Email, int Action, const QString& Details);
  // The groups of a request: a known group's name as it stands, else the
  // names of a list separated by "," or ";".
  QStringList RequestGroups(const QString& Groups);
  bool RequestForGroup(const TDoubleOptRequest& Request, bool Forced);
  // The current pending row is of Action and its message to Email about
  // What (the group, or the change's digest) went out within the last day
  // (by the program's clock).
  bool SentToday(int Action, const QString& Email, const QString& What);
  void RecordSent(int Action, const QString& Email, const QString& What);
  bool VerifiesForSomeGroup(const TReply& Reply);
  // Appends a change request row of Action for Email (Group -1) and queues its message.
  bool RequestChange(const QString& Tag, int Action, const TSmtpAddress& Address, const QString& Details,
                     TDateTime Date);

  TdmML& fDM;
  TDoubleOptInProgram fProgram;
};

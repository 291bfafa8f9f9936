#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/SubscribeCommand.h"

class TdmML;

// The one unsubscribe routine that list mail, web forms, imports, the
// mail-client synchronization, the administrator's deletions and the history
// views go through: it resolves the group, finds the member (every member
// of the address while duplicates are allowed), removes the membership or
// the whole member, or asks for double opt-out, and writes the outcome's
// history, processing error, removed-list entry and acknowledgement. A
// request for "*@domain" is spread over every member of that domain.

// One unsubscribe request.
struct TUnsubscribeRequest {
  QString Group;  // a name, several names separated by ",", an all-groups name, or empty
  TSmtpAddress Address;  // the e-mail, or "*@domain" for every member of a domain
  TQVTAddress Details;
  QString Language;
  QString SourceTag;  // handed to the double opt-out request and to the member deletion
  TDateTime Date = 0;  // 0: now
  bool SkipChecks = false;  // no ignored-domain test
  bool SendAcknowledgement = false;
  bool DoubleOptIn = false;  // a confirmation request instead of the removal
  bool DirectEntry = false;  // an import or the user's own entry: failures not added to the removed list
  int HistoryMode = 2;  // 0 no outcome history, 1 only for a success, 2 for every outcome
  int MemberID = 0;  // above 0: the first round removes this member
  bool ByAdministrator = false;  // recorded as the administrator's removal (history 1001, kind -9)
};

// The settings the list commands read, handed in by the program.
struct TListCommandSettings {
  TSubscribeSettings Subscribe;  // also the group actions, duplicates and repair of the unsubscribe
  bool AddFailedUnsubscribesToRemovedList = false;  // [Database] AddFailedUnsubscribesToRemovedList
  bool AckManualEntries = false;  // the remembered choices of the user's own removals
  bool DoubleOptInManualEntries = false;
};

// Outcome (history) codes of the command.
constexpr int ucRemovedFromGroup = 11008;
constexpr int ucRemovedFromAll = 11002;
constexpr int ucRemovedByAdmin = 1001;
constexpr int ucOptOutSent = 7001;
constexpr int ucInvalidGroup = 11007;
constexpr int ucNoGroup = 11009;
constexpr int ucNotInGroup = 11003;
constexpr int ucNotMember = 11004;
constexpr int ucDomainRemoved = 11005;
constexpr int ucDomainWithoutMembers = 11006;
constexpr int ucUnexpected = -113;

// The most rounds one request runs while duplicates are allowed.
constexpr int kMaxUnsubscribeRounds = 1000;

class TUnsubscribeCommand {
public:
  TUnsubscribeCommand(TdmML& DM, TListCommandSettings Settings);
  TUnsubscribeCommand(const TUnsubscribeCommand&) = delete;
  TUnsubscribeCommand& operator=(const TUnsubscribeCommand&) = delete;

  // Carries out the request; True when a member was removed from the group
  // (from one of several named) or a double opt-out request was sent.
  // Refusals are outcomes, not exceptions.
  bool ProcessUnsubscribe(const TUnsubscribeRequest& Request);
  // Removes the address from every group as the administrator: direct
  // entry, no confirmation, no acknowledgement, dated now.
  bool RemoveFromAllGroups(const TSmtpAddress& Address, const TQVTAddress& Details, const QString& SourceTag,
                           bool SkipChecks, int HistoryMode);

  // The text of the last outcome (with the removal date of a former member).
  const QString& LastProcessingResult() const { return fLastProcessingResult; }
  void SetLastProcessingResult(const QString& Text) { fLastProcessingResult = Text; }
  // The outcome and failure code of the last round.
  int LastOutcome() const { return fLastOutcome; }
  int LastFailureCode() const { return fLastFailureCode; }
  // The rounds the last single-group request ran.
  int LastRounds() const { return fLastRounds; }
  const TListCommandSettings& Settings() const { return fSettings; }

private:
  struct TGroupChoice;
  struct TRound;
  bool ProcessDomain(const TUnsubscribeRequest& Request, const QString& Email);
  bool ProcessOneGroup(const TUnsubscribeRequest& Request);
  bool ResolveGroup(const TUnsubscribeRequest& Request, TGroupChoice& Choice);
  bool RunRound(const TUnsubscribeRequest& Request, const TGroupChoice& Choice, bool FollowUpRound,
                bool& OptOutSent);
  void FindMember(TRound& Round, bool FollowUpRound);
  void Remove(TRound& Round);
  void NotInGroup(TRound& Round);
  void WriteErrorLog(const TRound& Round, int Failure, const QString& Text);
  void Acknowledge(const TRound& Round);
  void Close(TRound& Round);
  int GroupIDOfText(const QString& Group);

  TdmML& fDM;
  TListCommandSettings fSettings;
  TAddressValidation fValidation;
  QString fLastProcessingResult;
  int fLastOutcome = 0;
  int fLastFailureCode = 0;
  int fLastRounds = 0;
};

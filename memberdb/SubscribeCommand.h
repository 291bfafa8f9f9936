#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/ProgramSettings.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/AddressValidation.h"

class TdmML;

// The one subscribe routine that list mail, web forms, imports, the
// mail-client synchronization and the user's own entries go through: it
// decides the group, checks the address, finds or appends the member, joins
// it to the group (or asks for double opt-in) and writes the outcome's
// history, processing error and acknowledgement.

// One subscribe request.
struct TSubscribeRequest {
  QString Group;  // a name, several names separated by ",", or empty
  TSmtpAddress Address;
  TQVTAddress Details;
  QString Language;  // a language name or two-letter code
  QStringList CustomFields;  // "name=value" lines
  QString InsertionInfo;  // the membership's source tag
  TDateTime Date = 0;  // 0: now
  bool SkipChecks = false;  // no ignored-domain test, invalid or blocked addresses not refused
  bool SendAcknowledgement = false;  // welcome message and acknowledgement
  bool DoubleOptIn = false;  // a confirmation request instead of the membership
  bool DirectEntry = false;  // an import or the user's own entry
  int HistoryMode = 2;  // 0 no outcome history, 1 only for a success, 2 for every outcome
  QString SubscribeMessageFile;  // stored with the membership when set
  bool AllowLockedGroup = false;
  int WrongGroupAction = -1;  // -1: [Settings] WrongGroupWhenSubscribe
  int NoGroupAction = -1;  // -1: [Settings] NoGroupWhenSubscribe
  QString Notes;  // of a new member
  int InitialBounceCount = 0;
  bool ByAdministrator = false;  // the membership is recorded as added by the administrator
  bool FollowUpGroup = false;  // the second or a later group of a list
};

// The settings the command reads, handed in by the program.
struct TSubscribeSettings {
  TDatabaseSettings Database;  // group actions, approval, duplicates, repair, multiple groups
  TAddressValidationSettings Validation;
  bool UpdateFieldsOfOldEntry = true;  // [Database] UpdateFieldsOfOldEntry
  TMessageTrackingSettings Tracking;  // response method and groups
  bool DefaultNoMemberSending = true;  // [Member_Sending] DefaultNoMemberSending
  bool AllowGroupsContainingSpaces = false;  // [Database] AllowGroupsContainingSpaces
  bool ReAddingRemovedEntries = false;  // the run re-adds entries of the removed-members view
  // Someone can answer the approval question and the group chooser; when
  // not, a request that needs them is refused.
  bool UserCanBeAsked = true;
};

// History and outcome codes of the command.
constexpr int scAdded = 9013;
constexpr int scOptInSent = 7000;
constexpr int scAlreadyInGroup = 9007;
constexpr int scAlreadyMember = 9017;
constexpr int scResubscribe = 9006;
constexpr int scUnexpectedError = -112;

class TSubscribeCommand {
public:
  TSubscribeCommand(TdmML& DM, TSubscribeSettings Settings);
  TSubscribeCommand(const TSubscribeCommand&) = delete;
  TSubscribeCommand& operator=(const TSubscribeCommand&) = delete;

  // Carries out the request; True when the member joined a group (one of
  // several named) or a double opt-in request was sent. Refusals are
  // outcomes, not exceptions.
  bool ProcessSubscribe(const TSubscribeRequest& Request);

  // The text of the last outcome: '' after an ignored address, else the
  // failure text of the last refusal.
  const QString& LastProcessingResult() const { return fLastProcessingResult; }
  // The text is shared with the other list commands, which hand it on.
  void SetLastProcessingResult(const QString& Text) { fLastProcessingResult = Text; }
  // The outcome (history) code and failure code of the last single-group request.
  int LastOutcome() const { return fLastOutcome; }
  int LastFailureCode() const { return fLastFailureCode; }
  const TAddressValidation& Validation() const { return fValidation; }

private:
  struct TRun;
  bool ProcessOneGroup(const TSubscribeRequest& Request);
  int ApplyGroupAction(TRun& Run, int Action, bool Named);
  bool AskGroup(TRun& Run);
  void DecideOutcome(TRun& Run);
  void RefuseInvalidAddress(TRun& Run, int Code);
  void TrackResponse(TRun& Run);
  void KeepExistingMember(TRun& Run);
  void AddMember(TRun& Run);
  void AppendNewMember(TRun& Run);
  void UpdateOldEntry(TRun& Run);
  void WriteErrorLog(TRun& Run);
  void Acknowledge(const TRun& Run);
  void Close(TRun& Run);

  TdmML& fDM;
  TSubscribeSettings fSettings;
  TAddressValidation fValidation;
  QString fLastProcessingResult;
  int fLastOutcome = 0;
  int fLastFailureCode = 0;
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/DateRoutines.h"
#include "foundation/ListOptions.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/AddressValidation.h"
#include "memberdb/MemberGroupChanges.h"
#include "memberdb/UnsubscribeCommand.h"

class TdmML;

// The batch member operation: one numbered action (dialogs/MemberBatchActions.h)
// over a set of members of tblMain, each made current in turn, with the
// main window's progress display and its cancel button, a question on every
// failure, transactions over long runs and a clean-up on every way out.
//
// Invariants of a run:
// - Progress shows for several members only (the collecting actions 11, 16
//   and 20 from 500); a cancel stops after the current member, and what was
//   done stays done.
// - Runs over more than 10 members are one transaction, committed after
//   4,999 members, then every 5,000, and at the end however the run ends.
// - A member's failure asks "... Do you want to continue processing?"; No
//   ends the run with false, Yes goes on with the next member.
// - Members are visited by member ID; a member removed by its action is not
//   visited again, and no other member is skipped.

// The parameters of one run.
struct TMemberBatchParams {
  int Action = 0;
  int IntParam = 0;    // the removal mode, the vacation days, the history code, ...
  QString TextParam;   // the history detail, the welcome group, the message file
  TDateTime DateParam = 0;
  int ReplaceType = 0;           // action 12: the field dialog's type (its words)
  QStringList* Items = nullptr;  // receives the lines of the collecting actions
};

// What the actions need besides the member database. A service left empty
// is missing: the action logs that and fails for the member (so the user is
// asked), changing nothing.
struct TMemberBatchServices {
  TListCommandSettings ListCommands;          // action 8 (removal by mode)
  // Action 10: group IDs to add and to remove, and the welcome choice.
  QStringList AddGroups, RemoveGroups;
  bool SendWelcome = false;
  TGroupChangeOptions GroupChanges;
  TAddressValidationSettings AddressSettings;  // action 11 (maker addresses)
  const TBlockingOptions* Blocking = nullptr;  // action 25 (the blocked texts)
  int BounceDays = 0;                          // action 30
  // Actions 12 and 24: the caller's step for the current member.
  std::function<void(TdmML& DM)> MemberStep;
  // Actions 9 and 19: Item (an address or "*@domain") added to the blocked
  // list as a new entry, quietly; false when it was not added.
  std::function<bool(TdmML& DM, const QString& Item)> AddToBlockedList;
  // Action 20.
  std::function<bool(const QString& Number)> IsValidPhoneNumber;
  // Action 29: a manual undeliverable record of the address, no date.
  std::function<bool(const TSmtpAddress& Address)> ProcessManualBounce;
  // Actions 33 to 35: the automated senders (32 goes through the member
  // database's welcome sender).
  std::function<void(int MemberID, int GroupID)> SendReminderMessage;
  std::function<bool(const TSmtpAddress& Address, const TQVTAddress& Details, const QString& Language,
                     TDateTime Date)>
      SendBirthdayGreeting;
  std::function<bool(const QString& FileName, const TSmtpAddress& Address, const QString& Description,
                     TDateTime SendDate, const TQVTAddress& Details, const QString& Language)>
      SendMessageFromFile;
  // Stops (true) and restarts (false) the main grid's repainting for runs
  // over several members.
  std::function<void(bool Freeze)> FreezeGrid;
};

class TMemberBatchEngine {
public:
  TMemberBatchEngine(TdmML& DM, TMemberBatchServices Services);
  TMemberBatchEngine(const TMemberBatchEngine&) = delete;
  TMemberBatchEngine& operator=(const TMemberBatchEngine&) = delete;

  // BatchProcessMembers over the members of MemberIDs, in that order. False
  // only when the user answered No to a failure question. A failure outside
  // the member loop is raised after the clean-up.
  bool ProcessMembers(const TMemberBatchParams& Params, const QList<int>& MemberIDs);
  // BatchProcessAllMembers: every member by member ID, the filter off for
  // the run; filter and order restored however it ends.
  bool ProcessAllMembers(const TMemberBatchParams& Params);
  // BatchProcessDisplayedMembers: the members of the current filter by
  // member ID; the order restored however it ends.
  bool ProcessDisplayedMembers(const TMemberBatchParams& Params);
  // Action 28 over all members, then the check marks hold the duplicate search.
  bool MarkDuplicateMembers();

  // The number of members the last run visited (done, failed or skipped).
  int Visited() const { return fVisited; }

private:
  bool ProcessWalk(const TMemberBatchParams& Params, bool ClearFilter);
  // The action for the current member; false ends the run (action 10 refused).
  bool CarryOut(const TMemberBatchParams& Params);
  void CheckMemberAgainstBlockedList();
  void RemoveBlockedMember();

  TdmML& fDM;
  TMemberBatchServices fServices;
  int fVisited = 0;
  bool fBulkGroups = false;  // membership changes leave the group recount to the run's end
};

// Another member than MemberID has exactly the e-mail (as stored); false for
// an empty e-mail. The values are bound as parameters of the count.
bool IsDuplicateAddress(TdmML& DM, const QString& Email, int MemberID);

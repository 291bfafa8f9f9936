#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/DateRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/SubscribeCommand.h"

class TdmML;

// The reprocessing of one processing-error row: what the "Reprocess
// Failure" dialog proposes for it and how the corrected request goes to the
// list processing. The dialog and the batch of the errors page share it.

// The actions the dialog offers, as numbers.
enum TReprocessAction : int { raNone = -9, raAdd = 1, raRemove = -1, raUpdate = 5 };

// The error row under the dialog.
struct TReprocessEntry {
  int Key = 0;  // the row's Index, which it is found by again before it is deleted
  TDateTime Date = 0;
  int Action = 0;
  QString Email, FullName, Group;  // for an update error Group is the new address
  TQVTAddress Address;
  QStringList CustomFields;
  QString Language;
  int FailureCode = 0;
  QString Details;
};

// What the dialog's controls hold.
struct TReprocessForm {
  int Action = raNone;
  QString Email;
  QString NewEmail;
  QString Group;
  bool IgnoreRules = false;
  bool SendAcknowledgement = false;
  bool DoubleOptIn = false;
};

// What reprocessing needs of the main window; an empty service refuses.
struct TReprocessHost {
  // The main window's address check: false with the reason when refused.
  std::function<bool(const QString& Email, bool ApplyRules, const QString& Country, const QString& Groups,
                     QString& Reason)>
      CheckAddress;
  std::function<bool(bool Subscribe, const TSubscribeRequest& Request)> ProcessSubscribeOrUnsubscribe;
  std::function<bool(const QString& OldEmail, const QString& NewEmail, bool Force, int RequestKind, bool SendAck,
                     bool Interactive)>
      ChangeEmailAddress;
  // Checks the groups text (AllowAll for a removal); false refuses.
  std::function<bool(QString& Groups, bool AllowAll)> CheckGroups;
  bool FixNameCasing = true;  // [Database] FixNameCasing
};

// The source tag reprocessed errors give their memberships.
inline constexpr int kReprocessErrorTag = 103;

// Reads tblErrors' current row; false when it has neither e-mail nor group.
bool LoadReprocessEntry(TdmML& DM, TReprocessEntry& Entry);
// The dialog's proposal for an entry (steps of loading): the action by the
// entry's action group (Previous kept for other codes), the address, the
// group (the default group, then the entry's text by action).
TReprocessForm ProposeReprocessForm(const TReprocessEntry& Entry, const QString& DefaultGroup, int PreviousAction);
// The proposals of the e-mail combo (Update false) or the new e-mail combo:
// corrected addresses and, where the rules ask, the "*@domain" wildcard.
QStringList ReprocessEmailProposals(const TReprocessEntry& Entry, bool ForNewEmail);
// "ALL", "ALL_GROUPS" or "ALL GROUPS" in any case.
bool IsAllGroupsText(const QString& Text);

// Carries out the form for the entry; tblErrors must stand on the entry's
// row, which is deleted once the checks passed. Interactive asks about
// invalid addresses; without it nothing is asked (a removal of a group text
// that names no group only beeps). True when the request was handed on.
bool ReprocessEntry(TdmML& DM, const TReprocessEntry& Entry, const TReprocessForm& Form, bool Interactive,
                    const TReprocessHost& Host);

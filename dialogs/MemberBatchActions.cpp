/*
 * Turns the number of a batch action into its progress texts and the decision whether the record
 * is opened for editing, and settles when progress and a panel refresh are wanted. Actions with
 * fixed words come from one table, while removal and field update are handled ahead of it because
 * their words depend on a parameter. The batch engine asks for this information once at the start
 * of a run, refuses a number that is not known, and uses the message again in its failure
 * question.
 */
#include "dialogs/MemberBatchActions.h"

namespace {

// Edits must agree with the engine's CarryOut: true belongs to actions whose case there sets
// fields of the current record directly, because the engine then supplies the Edit and the Post.
// An action that sets fields under false would write to a record that is not in edit state.
struct TActionRow {
  int Action;
  const char* Caption;
  const char* Message;
  bool Edits;
};

// Action 8 and 12 choose their words by parameter (below).
constexpr TActionRow kActions[] = {
    {mbaResetBounces, "Resetting Undeliverable Count", "Resetting Undeliverable Count for member: %1", true},
    {mbaEnableSending, "Enabling Sending Rights", "Enabling sending for member: %1", true},
    {mbaDisableSending, "Disabling Sending Rights", "Disabling sending for member: %1", true},
    {mbaMarkMailed, "Clearing New Member Status", "Clearing New Member field for %1", true},
    {mbaCheckMembers, "Checking Members", "Setting member as checked: %1", true},
    {mbaUncheckMembers, "Unchecking Members", "Setting member as unchecked: %1", true},
    {mbaBlockAddress, "Blocking Address", "Moving member to the Blocked List: %1", false},
    {mbaUpdateGroups, "Updating Membership", "Updating group membership for %1", false},
    {mbaCopyToClipboard, "Copying to Clipboard", "Copying member to the Clipboard: %1", false},
    {mbaFixCapitalisation, "Capitalizing Names", "Fixing the name capitalization for member: %1", true},
    {mbaCheckKeepingDuplicates, "Processing Selection", "Changing checked status for member: %1", true},
    {mbaCollectAddresses, "Processing Selection", "Retrieving address of member: %1", false},
    {mbaEnableVacation, "Enabling Vacation", "Enabling vacation mode for member: %1", false},
    {mbaDisableVacation, "Disabling Vacation", "Disabling vacation mode for member: %1", false},
    {mbaBlockDomain, "Blocking Domain", "Adding domain of member to the Blocked List: %1", false},
    {mbaCollectMobiles, "Processing Selection", "Retrieving mobile number of member: %1", false},
    {mbaAddHistory, "Adding History", "Adding History to member: %1", false},
    {mbaCollectMemberIDs, "Processing Selection", "Retrieving selected addresses: %1", false},
    {mbaReadCheckboxFields, "Reading Status", "Reading checked status for member: %1", false},
    {mbaFindBlocked, "Finding Blocked Addresses", "Checking if address is blocked: %1", false},
    {mbaCollectDuplicates, "Checking for Duplicates", "Checking for duplicates of %1", false},
    {mbaMarkDuplicates, "Checking for Duplicates", "Checking for duplicates of %1", true},
    {mbaSetUndeliverable, "Recording Undeliverable", "Recording Undeliverable for member: %1", false},
    {mbaSetReadMessage, "Recording Read Receipt", "Recording Read Receipt for member: %1", false},
    {mbaSetResponseReceived, "Recording Response", "Recording Response for member: %1", false},
    {mbaSendWelcome, "Sending Welcome Messages", "Sending Welcome Message to member: %1", false},
    {mbaSendReminder, "Sending Reminder Messages", "Sending Reminder Message to member: %1", false},
    {mbaSendBirthday, "Sending Birthday Messages", "Sending Birthday Message to member: %1", false},
    {mbaSendMessageFile, "Sending Messages", "Sending Message to member: %1", false},
};

}  // namespace

TMemberBatchActionInfo MemberBatchActionInfo(int Action, int IntParam, int ReplaceType) {
  // IntParam -1 speaks of unsubscribing, 9 of undeliverable members, and any other value,
  // including the default 0, of deleting. Edits is false because the record itself goes away and
  // there would be nothing left to post.
  if (Action == mbaRemove) {
    if (IntParam == -1)
      return {true, QStringLiteral("Unsubscribing Members"),
              QStringLiteral("Unsubscribing member from the mailing list: %1"), false};
    if (IntParam == 9)
      return {true, QStringLiteral("Removing Undeliverable Members"),
              QStringLiteral("Removing member from the mailing list: %1"), false};
    return {true, QStringLiteral("Deleting Members"), QStringLiteral("Deleting member from the mailing list: %1"),
            false};
  }
  // The engine opens no edit for this action; the step it calls for each member handles the record
  // itself.
  if (Action == mbaUpdateField)
    return {true, QStringLiteral("Updating Member Field"),
            ReplaceType == 1 ? QStringLiteral("Updating field for member: %1")
                             : QStringLiteral("Setting field for member: %1"),
            false};
  for (const TActionRow& row : kActions)
    if (row.Action == Action)
      return {true, QString::fromLatin1(row.Caption), QString::fromLatin1(row.Message), row.Edits};
  // The default result has Known false. The unused numbers 7, 15, 22 and 26 end here, as does
  // anything outside the list.
  return {};
}

bool BatchShowsProgress(int Action, int Count) {
  // With 499 members these three run without progress, with 500 they show it; the other actions
  // show it from 2.
  if (Action == mbaCopyToClipboard || Action == mbaCollectAddresses || Action == mbaCollectMobiles)
    return Count >= 500;
  return Count > 1;
}

bool BatchRefreshesProperties(int Action) {
  switch (Action) {
    case mbaResetBounces:
    case mbaEnableSending:
    case mbaDisableSending:
    case mbaMarkMailed:
    case mbaUpdateField:
    case mbaFixCapitalisation:
    case mbaCollectAddresses:
    case mbaEnableVacation:
    case mbaDisableVacation:
    case mbaSetUndeliverable:
    case mbaSetReadMessage:
    case mbaSetResponseReceived:
      return true;
    // Ticking, group changes and removal are among the actions that answer false, as does an
    // unknown number.
    default:
      return false;
  }
}

QString BatchFailureQuestion(const QString& Message, const QString& Caption, const QString& Error) {
  // Only Message has its "%1" filled in; Error is appended afterwards, so a "%1" inside the error
  // text stays as it is. For action 2 and the caption "Ann" the first line reads "Error
  // Encountered Enabling sending for member: Ann". The caption is empty when the member could not
  // be located.
  return QStringLiteral("Error Encountered ") + Message.arg(Caption) + QStringLiteral("\n\n") + Error +
         QStringLiteral("\n\nDo you want to continue processing?");
}

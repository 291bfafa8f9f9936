/*
 * Holds the wording and the decisions of the removal confirmation as functions without state.
 * Actions are the kRemoval codes and the reason list uses the indexes 0 to 2, so the two mapping
 * functions must stay each other's inverse for the three real actions.
 */
#include "dialogs/RemovalConfirmation.h"

#include "foundation/NumberRoutines.h"

int RemovalReasonIndex(int Action) {
  if (Action == kRemovalUnsubscribed) return 1;
  if (Action == kRemovalUndeliverable) return 2;
  // Any other code shows as the first item, and index 0 maps back to kRemovalAdminDelete, so an
  // unknown action does not survive the round trip.
  return 0;
}

int RemovalActionOfIndex(int Index) {
  if (Index == 1) return kRemovalUnsubscribed;
  if (Index == 2) return kRemovalUndeliverable;
  return kRemovalAdminDelete;
}

QString RemovalReasonText(int Index) {
  if (Index == 1) return QStringLiteral("Member Unsubscribed");
  if (Index == 2) return QStringLiteral("Undeliverable Address");
  return QStringLiteral("Admin Delete");
}

bool RemovalSkipsWindow(const TRemovalSettings& Settings, int Count) {
  // All three conditions must hold. Two or more members bring up the window even when single
  // confirmations are off, and so does a default action other than admin deletion.
  return !Settings.ConfirmSingleUserDeletion && Settings.DefaultAdminRemoveAction == kRemovalAdminDelete &&
         Count == 1;
}

QString RemovalHeading(int Count, bool Subscriptions, const QString& MemberName) {
  if (Subscriptions)
    return Count == 1 ? QStringLiteral("Remove the selected subscription?")
                      : QStringLiteral("Remove %1 selected subscriptions?").arg(IntToStrSep(Count));
  // An empty name falls through to the wording with a count.
  if (Count == 1 && !MemberName.isEmpty()) return QStringLiteral("Remove %1?").arg(MemberName);
  return QStringLiteral("Remove %1 selected members?").arg(IntToStrSep(Count));
}

QString RemovalNote(int Action, int Count, int UnsubscriberBlocking) {
  // Any action other than the two tested counts as a deletion, matching RemovalReasonIndex.
  const QString list = Action == kRemovalUnsubscribed    ? QStringLiteral("Unsubscribed Members")
                       : Action == kRemovalUndeliverable ? QStringLiteral("Undeliverable Addresses")
                                                         : QStringLiteral("Deleted Addresses");
  QString note = (Count == 1 ? QStringLiteral("Note: The member will be removed from the mailing list and added to "
                                              "the %1 list")
                             : QStringLiteral("Note: The selected members will be removed from the mailing list and "
                                              "added to the %1 list"))
                     .arg(list);
  // The hint about the main window's mode is for the other two lists; for unsubscribers the note
  // speaks of blocking instead, with wording that depends on whether it is switched on.
  if (Action != kRemovalUnsubscribed)
    note += QStringLiteral(" (\"Removed Members\" mode in the main window)");
  else if (UnsubscriberBlocking != 0)
    note += QStringLiteral(".  Unsubscribed members are blocked from being re-joining your list");
  else
    note += QStringLiteral(".  You can block unsubscribers from re-joining under File > Options, Blocking");
  return note;
}

// The same count and action that RemovalSkipsWindow requires, so the box is offered only where
// ticking it can have an effect.
bool RemovalNeverShowEnabled(int Count, int Action) { return Count == 1 && Action == kRemovalAdminDelete; }

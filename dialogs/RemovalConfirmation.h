#pragma once

#include <QString>

// The rules of "Confirm Removal", apart from its window: the reasons, the
// heading, the note per reason and when the window is skipped.

// The removal actions and the answer of a cancelled confirmation.
constexpr int kRemovalAdminDelete = -9;
constexpr int kRemovalUnsubscribed = -1;
constexpr int kRemovalUndeliverable = 9;
constexpr int kRemovalNo = -999;

// The settings the confirmation reads and writes.
struct TRemovalSettings {
  bool ConfirmSingleUserDeletion = true;            // [Settings] ConfirmSingleUserDeletion
  int DefaultAdminRemoveAction = kRemovalAdminDelete;  // [Defaults] DefaultAdminRemoveAction
  int UnsubscriberBlocking = 0;                     // [Settings] UnsubscriberBlocking
};

// The item of "Reason:" for an action (-1 the second, 9 the third, any
// other the first) and the action of an item.
int RemovalReasonIndex(int Action);
int RemovalActionOfIndex(int Index);
// The items' texts: "Admin Delete", "Member Unsubscribed", "Undeliverable Address".
QString RemovalReasonText(int Index);

// One admin deletion needs no window while single deletions are not confirmed.
bool RemovalSkipsWindow(const TRemovalSettings& Settings, int Count);
// "Remove %s?" / "Remove %s selected members?" (subscriptions: "Remove the
// selected subscription?" / "Remove %s selected subscriptions?"), the count
// with thousands separators.
QString RemovalHeading(int Count, bool Subscriptions, const QString& MemberName);
// "Note: ..." for the action, one member or several.
QString RemovalNote(int Action, int Count, int UnsubscriberBlocking);
// "Never show this confirmation" is offered for one admin deletion only.
bool RemovalNeverShowEnabled(int Count, int Action);

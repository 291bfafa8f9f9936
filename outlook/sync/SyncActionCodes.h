#pragma once

#include <QString>

// The classification of a member or contact in a synchronization run, and
// the action carried out for it.

enum TSyncStatus : int {
  ssQvtOnly = 1,          // member only in the list
  ssOutlookOnly = 2,      // contact only in the mail client
  ssChangedInQvt = 3,     // member changed since its last synchronization
  ssChangedInOutlook = 4, // contact changed since the member's last synchronization
  ssChangedInBoth = 5,
  ssBlocked = 7,          // the contact's address is in the blocked-address list
  ssUnchanged = 9,
};

enum TSyncAction : int {
  saSkip = 0,
  saAddMember = 1,
  saAddContact = 2,
  saUpdateMember = 5,
  saUpdateContact = 6,
  saDeleteMember = 9,
  saDeleteContact = 10,
};

// The caption of an action: the long form names the product ("Add to
// Quorvant"), the short one says "QVT"; "???" for an unknown code.
// ImageIndex is the action's image of the small toolbar images.
void GetSyncActionCaption(int Action, bool LongForm, int& ImageIndex, QString& Caption);
// The short caption, for the log and the grid.
QString SyncActionName(int Action);
// The long caption, for the lists and menus.
QString SyncActionLongName(int Action);

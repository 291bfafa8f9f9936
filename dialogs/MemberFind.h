#pragma once

#include <QList>
#include <QString>

#include "dialogs/MemberFindQuery.h"

class TdmML;

// The member search of "Find Member" and of quick find: tblMain ends on the
// first matching member. A key lookup runs first, then (for partial
// matches) the OCCURS search; a miss is explained from the removed-members
// list when asked.

struct TMemberFindOptions {
  bool Exact = false;          // whole values only
  bool SearchRemoved = false;  // explain a miss from the removed members
  bool AnyField = false;       // any row may match (two rows or more)
};

// True when tblMain stands on a matching member; otherwise the reason was
// shown (no rows, nothing found, the removed-members record, an error).
bool FindMember(TdmML& DM, const QList<TMemberFindPair>& Pairs, const TMemberFindOptions& Options);
// Quick find: a text with "@" on Email alone (removed members searched),
// any other on Email, FullName and LastName with AnyField. False for ''.
bool FindMemberByText(TdmML& DM, const QString& Text);

// The removed-members check of a missed search (Mode 0: the address must
// be an undeliverable entry and its history match exactly; 2: any history
// containing it). True with Message set when the address was found.
bool FindRemovedMember(TdmML& DM, const QString& Email, int Mode, QString& Message);

// The search dialog's remembered settings ([Defaults] FindDlgAllowPartialMatches
// and FindDlgDefaultField).
struct TFindDialogSettings {
  bool AllowPartialMatches = true;
  int DefaultField = -1;
};

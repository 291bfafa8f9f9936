#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

// The statements of the classification: each inserts into the sync table
// the rows of one status that are not yet listed there (by the upper-cased
// address), so the order of the statements decides the class of a pair
// that fits several.

// The three tables by their full paths, quoted (SqlTablePath).
struct TSyncTableNames {
  QString Sync;
  QString Contacts;
  QString Members;
};

// Query kinds; each gives the status of the same number.
enum TSyncQueryKind : int {
  sqQvtOnly = 1,
  sqOutlookOnly = 2,
  sqChangedInQvt = 3,
  sqChangedInOutlook = 4,
  sqChangedInBoth = 5,
  sqUnchanged = 9,
};

// The INSERT ... SELECT of one kind with Status and Action as constants.
// Raises EError "Unknown Query" for another kind.
QString ClassificationStatement(int Kind, int Status, int Action, const TSyncTableNames& Tables);

// Sets LastSyncDate to When for every member whose upper-cased address is
// that of a sync row with an action other than 0.
QString LastSyncDateStatement(const TSyncTableNames& Tables, TDateTime When);

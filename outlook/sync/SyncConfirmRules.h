#pragma once

#include <QList>
#include <QString>

#include "outlook/sync/SyncStatements.h"

// The confirmation window's rules apart from its widgets.

// One line of the top panel: a status group.
struct TSyncGroupLine {
  int Status;
  QString Caption;
  QString Hint;
};
// The six groups in order; blocked contacts have none.
const QList<TSyncGroupLine>& SyncGroupLines();
// The codes offered for a row or group of Status; raises "Unknown Status".
QList<int> SyncStatusChoices(int Status);
// The grid's text of a status ('' for another).
QString SyncStatusText(int Status);
// The heading by run kind.
QString SyncConfirmHeading(int Kind);
// One row of the counts of the six groups, "Count1" .. "Count6".
QString SyncCountStatement(const TSyncTableNames& Tables);
class TdmOutlookSyncData;
// The counts of the six groups by one summing query over the sync table
// (the last one 0 without ShowUnchanged); all 0 when the query fails. The
// step message "Counting Contacts..." is shown while it runs.
QList<int> CountSyncGroups(TdmOutlookSyncData& Data, bool ShowUnchanged);
// The top panel's height: the last visible group caption's bottom plus 16.
int SyncPanelHeight(int LastCaptionBottom);

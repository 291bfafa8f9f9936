#pragma once

#include "foundation/DateRoutines.h"

class TdmML;

// The data module's maintenance routines behind the optimise dialog. Each
// shows its own error box and returns false when it failed or the user
// cancelled its progress; a cancel leaves the rows already deleted gone and
// the current row untouched. The walks delete row by row, without a
// transaction. Months 0 means every row.

// Now - Months x 30 days.
TDateTime MaintenanceCutoff(TDateTime Now, int Months);

// Repairs and/or repacks every table with the tables closed; the tables
// are opened again however it ends. True when nothing failed or was cancelled.
bool OptimizeDatabase(TdmML& DM, bool Repair, bool Optimize);
// Deletes the sending-history rows older than the cut-off, in Index order
// up to the first newer row, each after its log files (inside the
// database's "SendLogs" folder only) were deleted.
bool DeleteOldSendingLogs(TdmML& DM, int Months);
// The statistics rows in Date order, up to the first newer row.
bool DeleteOldStatistics(TdmML& DM, int Months);
// The processing-error rows in Index order, up to the first newer row.
bool DeleteOldErrors(TdmML& DM, int Months);
// Moves the history rows older than the cut-off, oldest first, into the
// month files of "Archive/" (CSV or text); a row is deleted only after its
// line was written. Then deletes the processing-error rows older than the
// same cut-off (now for Months 0).
bool ArchiveHistory(TdmML& DM, int Months, bool AsCSV);
// Recounts every group's members and, with UpdateUserGroupCounts, every
// member's cached membership fields.
bool UpdateTableCounts(TdmML& DM, bool UpdateUserGroupCounts);

#pragma once

#include <QString>

#include "messages/LogMessageRules.h"

class TDataSet;

// The viewer's entries on the member database's tables: reading the current
// row of the sending log or the processing errors, the log file it names,
// and deleting it with the files of the program's own folders.

// The current row; false when the dataset has none.
bool ReadSendLogEntry(TDataSet& Table, TSendLogEntry& Entry);
bool ReadUnknownMessageEntry(TDataSet& Table, TUnknownMessageEntry& Entry);
// The Action of the current processing-error row (0 without one).
int CurrentEntryAction(TDataSet& Table);

// The database's "SendLogs" folder, with trailing "/".
QString SendLogsFolderOf(const QString& DatabaseFolder);
// The full path of the sending log SendLogFile names (LocateSendLogFile),
// '' when no such file exists.
QString ResolveViewerLogFile(const QString& DatabaseFolder, const QString& SendLogFile);

// Deletes the current entry: for the sending log its log file and companions
// inside the database's send-log folder, for an unknown message the files of
// its list that are saved parts under PartsRoot; then the row. Any other
// path named is left and written to the debug log. Raises on a failure to
// delete the row or a file that should go.
void DeleteLogMessageEntry(TDataSet& Table, int Kind, const QString& DatabaseFolder, const QString& PartsRoot);

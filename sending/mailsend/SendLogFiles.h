#pragma once

#include <QString>

// Deletes a sending log and its companions (".csv", "_Message.html",
// "_Message.txt", ".pdf"), only when the log lies inside SendLogsFolder
// (the database's "SendLogs" folder); nothing for an empty name. False when
// a file could not be deleted or the log lies elsewhere.
bool DeleteSendLogFiles(const QString& LogFile, const QString& SendLogsFolder);

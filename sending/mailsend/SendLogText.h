#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The text forms of the sending logs, apart from any file.

// Line with its secrets masked: the data of an AUTH command, the argument of
// a POP "PASS" command, and whatever follows "PW:" or "PASSWORD:" (any case).
QString MaskSendLogLine(const QString& Line);

// The header line of the per-recipient CSV.
QString SendLogCsvHeader();
// One per-recipient CSV line: date and time, address, status and the error
// with its line breaks made ", " ("-" for an empty error). A field is
// quoted as RFC 4180 says (inner quotes doubled) when it holds a comma, a
// quote or a line break.
QString SendLogCsvLine(const QDateTime& When, const QString& Email, const QString& Status, const QString& Error);

// The companions of a sending log: the same name with ".csv",
// "_Message.html", "_Message.txt" and ".pdf" in place of its extension.
QString SendLogCompanion(const QString& LogFile, const QString& Suffix);
QStringList SendLogCompanions(const QString& LogFile);

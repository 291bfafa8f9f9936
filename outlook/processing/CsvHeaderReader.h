#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The largest record ReadCSVHeader takes (its raw text in characters); a
// longer one ends the reading.
constexpr qsizetype kMaxCsvHeaderRecordChars = 1024 * 1024;

// Reads the first record that gives fields into Header and, when FirstRow
// is given, the next such record into it. A quoted field may span lines.
// With DetectSeparator the separator becomes tab when the record's text
// holds one, else "," when it holds a comma. True when a header was read;
// any failure (no file, an unfinished quote at the end: "Corrupt CSV File")
// ends the reading quietly.
bool ReadCSVHeader(const QString& FileName, QStringList& Header, QStringList* FirstRow, bool DetectSeparator,
                   QChar& Separator);

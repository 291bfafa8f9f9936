#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The wizard's guesses about a text file from its first lines: the field
// separator, whether the first line is a header, whether a line holds
// several addresses. Plain text in, answers out.

// The separator named by a line: "Tab" for a tab, else "|", "#" or "," in
// that order of precedence; Default when the line holds none of them
// (";" is never guessed).
QString GuessDelimiter(const QString& Line, const QString& Default);

// The separator character a separator text stands for: '' means "#", "T"
// or "TAB" (any case) the tab, anything else its first character.
QChar SeparatorOfText(const QString& Text);

// The separator text as the combo keeps it: its first character only.
QString CutSeparatorText(const QString& Text);

// The example line shown beside the separator combo.
QString SeparatorExampleText(QChar Separator);

// The first line names its columns: upper-cased with the separator appended
// it holds "MAIL" followed by the separator (or by a double quote and the
// separator), and it holds no "@".
bool GuessHeaderRow(const QString& FirstLine, QChar Separator);

// The first line's pieces as the mapping grid lists them: cut at the
// separator (double-quoted pieces may hold it), trimmed, empty pieces kept,
// so piece n is the file's column n as the import reads it.
QStringList MappingGridPieces(const QString& Line, QChar Separator);

// A line of a single-column file with more than one "@", or of a
// multi-column file with more than two, holds several addresses.
bool HoldsMultipleAddresses(const QString& Line, bool MultipleColumns);
// The warning shown for such a file.
QString MultipleAddressesWarning();

#pragma once

#include <QString>
#include <QStringList>

// Splitting one text into a list and joining a list into one text.

// Splits S at the one-character Delimiter into List (cleared first). With
// HonourQuotes an item that begins with a double quote may hold the delimiter,
// and a doubled double quote inside it gives one. TrimItems strips characters
// of code 32 or less from each item; empty items are kept only with KeepEmpty.
void SplitToList(QStringList& List, const QString& S, QChar Delimiter, bool KeepEmpty,
                 bool HonourQuotes, bool TrimItems);
// SplitToList with "," and without empty items.
void CommaTextToList(QStringList& List, const QString& S, bool HonourQuotes, bool TrimItems);
// Splits S at a Delimiter of any length into List (cleared first); items are
// trimmed. StripQuotes removes a leading and a trailing double quote of each
// item; with DelimitersInQuotes as well, an item that begins with a double
// quote runs to the delimiter after its next double quote.
void SplitByDelimiter(QStringList& List, const QString& S, const QString& Delimiter,
                      bool KeepEmpty, bool StripQuotes, bool DelimitersInQuotes);
// The items joined with Separator; with SkipEmpty an empty item adds neither
// text nor separator.
QString JoinStringList(const QStringList& List, const QString& Separator, bool SkipEmpty);
// A + Separator + B when both are non-empty, else A + B.
QString JoinWithSeparator(const QString& A, const QString& B, const QString& Separator);
// Item is one of the comma-separated items of List (ASCII case ignored); with
// AllowBlankAfterComma an item may also follow ", ". False when either is empty.
bool IsInCommaText(const QString& Item, const QString& List, bool AllowBlankAfterComma);

// The items of a string list's comma text: separated by commas, and by
// characters of code 32 or less outside double quotes; a quoted item has its
// inner quotes doubled.
QStringList CommaTextToItems(const QString& S);
// The comma text of Items: an item holding a character of code 32 or less, a
// comma or a double quote is quoted with inner quotes doubled.
QString ItemsToCommaText(const QStringList& Items);
// Comma text to line text: each item followed by CR LF.
QString CommaTextToLines(const QString& S);
// Line text (lines ended by CR LF, LF or CR) to comma text.
QString LinesToCommaText(const QString& S);

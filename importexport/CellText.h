#pragma once

#include <QString>

// How spreadsheet cell values become the texts an import reads: numbers
// without exponent or thousands separators where they are whole, dates and
// times in ISO form (which the member import reads in every locale),
// booleans as "True" and "False".

enum class TCellDateKind { None, Date, Time, DateTime };

// A number as text: whole numbers below 10^15 without decimals, others with
// up to 15 significant digits ("." as decimal separator).
QString NumberCellText(double Value);
// A day number (days since 1899-12-30, the fraction the time) as
// "yyyy-MM-dd", "hh:mm:ss" or "yyyy-MM-dd hh:mm:ss"; the number's text
// when it lies outside the years 1 to 9999.
QString SerialDateCellText(double Days, TCellDateKind Kind);
// "True" or "False".
QString BooleanCellText(bool Value);
// What a number format code shows of a date (None for plain numbers):
// quoted texts, escapes and bracketed colours and conditions are ignored.
TCellDateKind DateKindOfFormatCode(const QString& Code);
// An ISO date or date-time text ("2024-03-01", "2024-03-01T10:30:00.5") as
// a cell text; the text itself when it is not one.
QString IsoDateCellText(const QString& Iso);
// An ISO duration ("PT10H30M00S") as "hh:mm:ss"; the text itself when it is
// not one.
QString IsoDurationCellText(const QString& Duration);

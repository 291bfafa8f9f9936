#pragma once

#include <QModelIndex>
#include <QString>

class TXDataGrid;
struct TGridColumn;

// Switches the grid between loading all records and loading pages of the
// database cache size, by LoadAll or else by the usage settings for the
// open database's member count; whether the grid's options changed.
bool ApplyGridCacheSettings(TXDataGrid* Grid, bool LoadAll);
bool ApplyGridCache(TXDataGrid* Grid, bool LoadAll);

// Display-text handlers of date and count columns.
// '' stays ''; a date-time of 0 becomes ''; another one its date in the
// short date form (with OnlyWhenNarrow only when the column is narrower than
// the text plus 3 pixels); any other text stays.
void FormatGridDateCell(TGridColumn& Column, const QModelIndex& Node, QString& Text, bool OnlyWhenNarrow);
// An integer text with thousands separators; any other text ''.
void FormatGridIntCell(TGridColumn& Column, const QModelIndex& Node, QString& Text);
// As FormatGridIntCell while DateColumn is visible; otherwise the count
// with ", last " and the row's DateColumn date (when the count is above 0
// and there is a date).
void FormatGridCountCell(TGridColumn& Column, const QModelIndex& Node, QString& Text, TGridColumn* DateColumn);
// The count (negative as 0), and when it is above 0 and a date is given,
// Separator and the date in the short date form.
QString FormatCountAndDate(int Count, const QString& Separator, double Date);

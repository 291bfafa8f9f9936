#pragma once

#include <QString>

#include <functional>

class TdmML;
class TXStringGrid;

// The two-column grid (field names in column 0, values in column 1, line
// breaks shown as "|") through which the member views show and edit a
// member's custom fields.

// The editors a cell edit opens; each answers false when cancelled.
struct TCustomFieldCellEditors {
  // Caption, prompt, the value in and out (a short-date text).
  std::function<bool(const QString& Caption, const QString& Prompt, QString& Value)> EditDate;
  std::function<bool(const QString& Caption, const QString& Prompt, QString& Value)> EditText;
  // Called after a value was set, as the grid's own edit would be.
  std::function<void(int Column, int Row, const QString& Text)> OnSetEditText;
};

// One row per live definition in name order with the current member's
// value. Without Merge the grid is first cut to one empty row; with Merge a
// row of that name keeps a value it has and an empty one is filled in place.
void FillCustomFieldGrid(TdmML& DM, TXStringGrid& Grid, bool Merge);
// Edits the selected row's value by FieldType: a date dialog for a Date
// field, a flip of "True"/"False" for a Checkbox, else a text dialog. True
// when the value was set; without a selected cell the machine beeps.
bool EditCustomFieldGridCell(TXStringGrid& Grid, const QString& Caption, int FieldType,
                             const TCustomFieldCellEditors& Editors);
// EditCustomFieldGridCell with the type of the field named in the row.
bool EditSelectedCustomFieldCell(TdmML& DM, TXStringGrid& Grid, const QString& Caption,
                                 const TCustomFieldCellEditors& Editors);

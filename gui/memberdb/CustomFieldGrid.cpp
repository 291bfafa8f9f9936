/*
 * Moves a member's custom field values from the database into a two-column grid and lets a
 * selected value be edited there. Filling loads the field names, resolves each to an ID and writes
 * name and value to a row; editing takes the value from the current row, hands it to an editor
 * callback and writes the answer back to the grid, not to the database. Cells hold bars in place
 * of line breaks, and the real line breaks return while an editor has the value.
 */
#include "gui/memberdb/CustomFieldGrid.h"

#include <exception>

#include "foundation/ControlBeep.h"
#include "foundation/QVTAddress.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XStringGrid.h"
#include "memberdb/CustomFields.h"
#include "memberdb/dmML.h"

void FillCustomFieldGrid(TdmML& DM, TXStringGrid& Grid, bool Merge) {
  try {
    if (!Merge) {
      Grid.SetRowCount(1);
      Grid.SetCells(0, 0, QString());
      Grid.SetCells(1, 0, QString());
    }
    const QStringList names = LoadCustomFieldNames(DM);
    for (const QString& name : names) {
      const int id = GetCustomFieldID(DM, name, false, true, false);
      if (id <= 0) continue;
      QString value;
      GetCurrentMemberCustomFieldByID(DM, id, value, false);
      const QString shown = LineBreaksToBars(value);
      // Stays -1 unless merging finds a row whose name matches exactly, case included.
      int row = -1;
      if (Merge)
        for (int r = 0; r < Grid.RowCount(); ++r)
          if (Grid.Cells(0, r) == name) {
            row = r;
            break;
          }
      if (row >= 0) {
        // A value already in the grid wins over the stored one, so text entered by the user
        // survives a merge.
        if (Grid.Cells(1, row).isEmpty()) Grid.SetCells(1, row, shown);
        continue;
      }
      // A single row without a name counts as a blank grid and is reused, so three fields fill
      // rows 0, 1 and 2 with no gap at the top.
      if (Grid.RowCount() == 1 && Grid.Cells(0, 0).isEmpty()) row = 0;
      else {
        row = Grid.RowCount();
        Grid.SetRowCount(row + 1);
      }
      Grid.SetCells(0, row, name);
      Grid.SetCells(1, row, shown);
    }
  } catch (const std::exception&) {
    ShowUserMessage(TMessageKind::Warning, QStringLiteral("An error was encountered retrieving your custom fields"));
  }
}

bool EditCustomFieldGridCell(TXStringGrid& Grid, const QString& Caption, int FieldType,
                             const TCustomFieldCellEditors& Editors) {
  const int row = Grid.currentRow();
  if (row < 0 || Grid.currentColumn() < 0) {
    ControlBeep();
    return false;
  }
  bool result = false;
  try {
    const QString name = Grid.Cells(0, row);
    if (name.isEmpty()) return false;
    QString value = BarsToLineBreaks(Grid.Cells(1, row), false);
    bool ok = false;
    if (FieldType == cftDate) {
      // An editor that was not supplied counts as cancelled and leaves the cell unchanged.
      ok = Editors.EditDate &&
           Editors.EditDate(Caption, QStringLiteral("Select date for \"%1\"").arg(name), value);
    } else if (FieldType == cftCheckbox) {
      // " TRUE " flips to "False"; other text, an empty cell included, flips to "True".
      value = value.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ? QStringLiteral("False")
                                                                                          : QStringLiteral("True");
      ok = true;
    } else {
      ok = Editors.EditText &&
           Editors.EditText(Caption, QStringLiteral("Specify a value for \"%1\"").arg(name), value);
    }
    if (ok) {
      const QString text = LineBreaksToBars(value);
      Grid.SetCells(1, row, text);
      if (Editors.OnSetEditText) Editors.OnSetEditText(Grid.currentColumn(), row, text);
      result = true;
    }
  } catch (const std::exception&) {
    ShowUserMessage(TMessageKind::Warning, QStringLiteral("An error was encountered editing the selected field."));
  }
  return result;
}

bool EditSelectedCustomFieldCell(TdmML& DM, TXStringGrid& Grid, const QString& Caption,
                                 const TCustomFieldCellEditors& Editors) {
  const int row = Grid.currentRow();
  // Without a selected row the 0 is never acted on, because EditCustomFieldGridCell beeps and
  // returns before it looks at the type.
  const int type = row >= 0 ? GetCustomFieldType(DM, Grid.Cells(0, row)) : 0;
  return EditCustomFieldGridCell(Grid, Caption, type < 0 ? cftText : type, Editors);
}

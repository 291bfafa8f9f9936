/*
 * Decides how many records a grid loads and turns raw cell texts into display texts. The loading
 * part asks the service hooks for usage settings and member count, and changes the grid only where
 * its state differs. The cell formatters rewrite Text in place and recognise unparsable input by a
 * sentinel default. The count formatter hands over to the integer one while its date column is on
 * screen.
 */
#include "gui/controls/GridCaching.h"

#include <QFontMetrics>
#include <QLocale>

#include "foundation/BoolRoutines.h"
#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/NumberRoutines.h"
#include "foundation/SettingsRoutines.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridRoutines.h"
#include "gui/controls/GridServices.h"

namespace {

// A text that does not parse as an integer reads as this.
constexpr int kNoNumber = -87654321;

}  // namespace

bool ApplyGridCacheSettings(TXDataGrid* Grid, bool LoadAll) {
  if (!Grid) return false;
  const TGridServices& services = GridServices();
  // A hook that is not set gives default settings, and below a member count of 0, so a choice can
  // still be made.
  const TDatabaseUsageSettings usage = services.UsageSettings ? services.UsageSettings() : TDatabaseUsageSettings();
  const int members = services.MemberCount ? services.MemberCount() : 0;
  const bool all = LoadAll || ShouldLoadAllRecords(usage, members);
  bool changed = false;
  if (!all) {
    const int page = GetDBCacheSize(usage);
    if (Grid->LoadAllRecords() || Grid->PageSize() != page) {
      Grid->SetPageSize(page);
      Grid->SetLoadAllRecords(false);
      changed = true;
    }
  } else if (!Grid->LoadAllRecords()) {
    Grid->SetLoadAllRecords(true);
    changed = true;
  }
  AddToDebugLog("ApplyGridCacheSettings", QString("Load All Records: %1 (%2/%3)")
                                              .arg(BoolToText(all))
                                              .arg(int(usage.DBUsageProfile))
                                              .arg(members));
  return changed;
}

bool ApplyGridCache(TXDataGrid* Grid, bool LoadAll) { return ApplyGridCacheSettings(Grid, LoadAll); }

void FormatGridDateCell(TGridColumn& Column, const QModelIndex&, QString& Text, bool OnlyWhenNarrow) {
  if (Text.isEmpty()) return;
  constexpr TDateTime kNoDate = -1e9;
  const TDateTime value = StrToDateTimeDefault(Text, kNoDate);
  if (value == kNoDate) return;
  if (value == 0) {
    Text.clear();
    return;
  }
  if (OnlyWhenNarrow && Column.Grid) {
    // The 3 extra pixels count as part of the text: one 60 pixels wide stays as it is in a column
    // of 63 and is shortened in one of 62.
    const int width = QFontMetrics(Column.Grid->font()).horizontalAdvance(Text) + 3;
    if (Column.Width() >= width) return;
  }
  Text = DateToShortText(value);
}

void FormatGridIntCell(TGridColumn&, const QModelIndex&, QString& Text) {
  const int n = StrToIntDefault(Text, kNoNumber);
  Text = n == kNoNumber ? QString() : IntToStrSep(n);
}

QString FormatCountAndDate(int Count, const QString& Separator, double Date) {
  if (Count < 0) Count = 0;
  QString s = QString::number(Count);
  // A count of 3 with the separator ", last " gives "3, last " and the date; a count of 0 or -2
  // gives just "0".
  if (Count > 0 && Date != 0) s += Separator + DateToShortText(Date);
  return s;
}

void FormatGridCountCell(TGridColumn& Column, const QModelIndex& Node, QString& Text, TGridColumn* DateColumn) {
  // Without a date column there is nothing to append, so the count stands alone as it does beside
  // a visible one.
  if (!DateColumn || DateColumn->Visible()) {
    FormatGridIntCell(Column, Node, Text);
    return;
  }
  const int n = StrToIntDefault(Text, kNoNumber);
  if (n == kNoNumber) {
    Text.clear();
    return;
  }
  Text = FormatCountAndDate(n, ", last ", GetNodeDateTime(Node, DateColumn->ModelColumn, 0));
}

#include "gui/controls/GridLayouts.h"

#include <algorithm>

#include "foundation/BoolRoutines.h"
#include "foundation/GridDataSet.h"
#include "foundation/IniFile.h"
#include "foundation/NumberRoutines.h"
#include "foundation/SettingsFolder.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridRoutines.h"
#include "gui/controls/GridServices.h"

namespace {

bool gLoaded = false;

QString SectionOf(const TXDataGrid* Grid, const QString& LayoutName, const TGridColumn* Column) {
  return Grid->objectName() + LayoutName + "_" + Column->Name;
}

std::vector<TGridColumn*> ColumnsOf(TXDataGrid* Grid, const std::vector<TGridColumn*>* Columns) {
  if (Columns) return *Columns;
  std::vector<TGridColumn*> all;
  for (int i = 0; i < Grid->ColumnCount(); ++i) all.push_back(Grid->Column(i));
  return all;
}

int ReadInt(TCustomIniFile& Ini, const QString& Section, const QString& Key, int Default) {
  return StrToIntDefault(Ini.ReadString(Section, Key, QString()), Default);
}

}  // namespace

QString GridLayoutsFileName() { return SettingsFolderPath("GridLayouts.ddt"); }

bool GridLayoutsLoaded() { return gLoaded; }

void SaveGridLayout(TXDataGrid* Grid, const std::vector<TGridColumn*>* Columns, const QString& LayoutName) {
  if (!Grid || !GridLayoutsActive()) return;
  TMemIniFile ini(GridLayoutsFileName());
  for (TGridColumn* c : ColumnsOf(Grid, Columns)) {
    const QString section = SectionOf(Grid, LayoutName, c);
    ini.WriteString(section, "Visible", BoolToIniText(c->Visible()));
    ini.WriteString(section, "Index", QString::number(c->Index()));
    ini.WriteString(section, "GroupIndex", QString::number(c->GroupIndex));
    ini.WriteString(section, "Width", QString::number(c->Width()));
    ini.WriteString(section, "Sorted", QString::number(int(c->Sorted)));
  }
  ini.UpdateFile();
}

void LoadGridLayout(TXDataGrid* Grid, const std::vector<TGridColumn*>* Columns, const QString& LayoutName) {
  if (!Grid || !GridLayoutsActive()) return;
  gLoaded = true;
  TMemIniFile ini(GridLayoutsFileName());
  const TGridServices& services = GridServices();
  Grid->BeginUpdate();
  struct TEndUpdate {
    TXDataGrid* Grid;
    ~TEndUpdate() { Grid->EndUpdate(); }
  } endUpdate{Grid};

  std::vector<std::pair<int, TGridColumn*>> order;
  for (TGridColumn* c : ColumnsOf(Grid, Columns))
    order.emplace_back(ReadInt(ini, SectionOf(Grid, LayoutName, c), "Index", c->Index()), c);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  const bool mainPaged = Grid->IsMainGrid() && !Grid->LoadAllRecords();
  for (const auto& [index, c] : order) {
    const QString section = SectionOf(Grid, LayoutName, c);
    bool visible = StrToBoolean(ini.ReadString(section, "Visible", QString()), c->Visible());
    if (services.IsCustomFieldsFieldName && !c->FieldName.isEmpty() && services.IsCustomFieldsFieldName(c->FieldName))
      visible = false;
    c->SetVisible(visible);
    c->SetIndex(index);
    if (Grid->IsMainGrid() && Grid->LoadAllRecords()) c->GroupIndex = ReadInt(ini, section, "GroupIndex", c->GroupIndex);
    c->SetWidth(ReadInt(ini, section, "Width", c->Width()));
    const int sorted = std::clamp(ReadInt(ini, section, "Sorted", int(c->Sorted)), 0, 2);
    if (mainPaged) {
      c->Sorted = csNone;
      if (sorted != csNone && SortGridByColumn(Grid, c) && Grid->DataSet()) Grid->DataSet()->First();
    } else {
      c->Sorted = TGridSortState(sorted);
    }
  }
  if (Grid->IsMainGrid() && services.UpdateCustomFieldColumns) services.UpdateCustomFieldColumns();
}

bool IsGridLayoutStored(const QString& FileName, const TXDataGrid* Grid, const QString& LayoutName) {
  try {
    if (!Grid || Grid->ColumnCount() == 0) return false;
    TMemIniFile ini(FileName);
    return ini.ValueExists(SectionOf(Grid, LayoutName, Grid->Column(0)), "Visible");
  } catch (...) {
    return false;
  }
}

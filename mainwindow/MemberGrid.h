#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "mainwindow/MemberGridRules.h"

class QKeyEvent;
class QMenu;
class TGridColumnSelector;
class TLORNEXGridDataSet;
class TMemberGridModel;
class TXDataGrid;
class TdmML;
struct TGridColumn;

// The member grid dxgMain of the main window over the member table tblMain:
// its columns and their display rules, the status icon, the row hint,
// click-to-toggle check cells, sorting by a header through the table's
// indexes, the header pop-up menu, the six custom-field columns and the
// column layout in "GridLayouts.ddt". Rows are read through the table's
// grid data set a page at a time as they are drawn.
class TMemberGrid : public QObject {
  Q_OBJECT
public:
  // Settings gives the star and inactivity thresholds at each use.
  TMemberGrid(QWidget* Parent, std::function<const TDisplaySettings&()> Settings);
  ~TMemberGrid() override;

  TXDataGrid* Grid() const { return dxgMain; }
  // The grid follows DM's tblMain (none: no rows); a new table makes a new
  // data set and model.
  void Bind(TdmML* DM);
  TdmML* DataModule() const { return fDM; }
  TLORNEXGridDataSet* DataSet() const { return fDataSet.get(); }
  // The grid shows the table (true) or no rows while its data source is
  // removed (views that do not show members).
  void SetDataSourceAttached(bool Attached);
  bool DataSourceAttached() const;
  // Reads the table's rows and count again.
  void Refresh();
  // The loading rule of the grid cache for the open database's member
  // count; whether it changed anything (then sorts again through the first
  // sorted column).
  bool SetLoadAllRecords();

  TGridColumn* ColumnByField(const QString& FieldName) const;
  // Sorting by a header: through the index on the column's field; a beep
  // when there is none.
  void dxgMainColumnClick(TGridColumn* Column);
  // A left click on a check cell: the field toggled in tblMain (Vacation
  // through the member's vacation mode); a beep when the edit fails.
  // Whether the cell was a check cell.
  bool ToggleCheckCell(int Row, TGridColumn* Column);
  // A key pressed in the grid: Ctrl+C is left to the window's copy command
  // (as Ctrl+K), letters and digits type ahead in the e-mail field. Whether
  // the key was taken.
  bool dxgMainKeyDown(QKeyEvent* Event);
  // The row's hint lines (see the member status for WithStatus).
  QString GetMemberHint(int Row, bool WithStatus);
  // The member status of a row; false when its fields cannot be read.
  bool RowStatus(int Row, TMemberStatus& Status);
  // Moves tblMain to the member of the grid row ("Index" located);
  // EError "Invalid Node" / "Cannot locate node %d".
  void PositionDBAtNode(int Row);
  int RowKey(int Row) const;

  // Custom-field columns.
  TCustomFieldColumns& CustomFieldColumns() { return fCustomFields; }
  void UpdateCustomFieldColumns();
  bool IsCustomFieldColumnShown(const QString& Name) const { return fCustomFields.IsShown(Name); }
  void HideCustomFieldColumn(const QString& Name);
  void ToggleCustomFieldColumn(const QString& Name);

  // The check-box column "dxgMainTagged".
  bool IsTaggedColumnShown() const;
  void SetTaggedColumnShown(bool Show);
  // Shows or hides the column at Index (a Columns-menu item's tag); false
  // when there is none. A read-receipt column toggled while read receipts
  // are not processed first says it will stay empty.
  bool ToggleMemberColumn(int Index, bool ReadReceiptsProcessed);
  // All columns fitted into the grid's width, or sized one by one.
  bool AutoFitColumns() const;
  void SetAutoFitColumns(bool Fit);

  // The column layout in "GridLayouts.ddt" (the SaveGridPositions and
  // ReadGridColumnData work of the main window).
  void SaveGridPositions();
  void ReadGridColumnData();

  // The header pop-up and the column it was opened on.
  QMenu* HeaderMenu() const { return popHeader; }
  TGridColumn* HeaderColumn() const { return fHeaderColumn; }
  void ShowHeaderMenu(TGridColumn* Column, const QPoint& GlobalPos);
  // "Column Selector...": shows the column selector, or closes it when it
  // is open. Custom-field columns without a field of their own are not
  // offered.
  void pukColumnSelectorClick();
  // The selector once it was first shown, else nullptr.
  TGridColumnSelector* ColumnSelector() const { return fColumnSelector; }

signals:
  // A click or selection change on the grid (the window updates its status).
  void GridClicked();
  // The focused row changed (also by keyboard and by code).
  void FocusedRowChanged();
  // "Allow Column Grouping" of the header menu.
  void ShowGroupPanelClicked();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void CreateColumns();
  void ConnectSelection();
  QStringList Captions() const;
  QVariant RowValue(int Row, const QString& Field) const;
  QVariant RoleData(const QModelIndex& Index, int Role);
  void MouseMoveHint(const QPoint& Pos);
  void FillColumnSelector();
  QString GroupName(int GroupID) const;

  TXDataGrid* dxgMain;
  QMenu* popHeader;
  TGridColumnSelector* fColumnSelector = nullptr;  // made on first use, owned by dxgMain
  std::function<const TDisplaySettings&()> fSettings;
  TdmML* fDM = nullptr;
  std::unique_ptr<TLORNEXGridDataSet> fDataSet;
  std::unique_ptr<TMemberGridModel> fModel;
  TCustomFieldColumns fCustomFields;
  TGridColumn* fHeaderColumn = nullptr;
  int fLastHintKey = 0;
  bool fAttached = true;
};

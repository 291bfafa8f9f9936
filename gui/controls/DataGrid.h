#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

class TGridDataSet;
class TGridGroupPanel;
class TGroupedRowsModel;
class TRecordSourceModel;
class TXDataGrid;

// Sort state of a grid column, numbered as the layouts store it.
enum TGridSortState : int { csNone = 0, csDown = 1, csUp = 2 };
// What a column shows: plain or masked text, a memo, anything else.
enum class TGridColumnKind { Text, Memo, Other };

// One column of a data grid: a named view of one model column.
struct TGridColumn {
  TXDataGrid* Grid = nullptr;
  QString Name;         // the component name used in stored layouts
  QString Caption;      // header text; a column without one is not exported
  QString FieldName;    // the data set field it shows, '' when none
  int ModelColumn = 0;  // the model column it shows
  TGridColumnKind Kind = TGridColumnKind::Text;
  int GroupIndex = -1;  // place in the grouping, -1 when not grouped
  TGridSortState Sorted = csNone;
  // Changes the text a cell of this column shows (and exports).
  std::function<void(TGridColumn& Column, const QModelIndex& Node, QString& Text)> OnGetDisplayText;

  bool Visible() const;
  void SetVisible(bool Value);
  // Position among the grid's columns (from 0).
  int Index() const;
  void SetIndex(int Value);
  int Width() const;
  void SetWidth(int Value);
  // The display text of this column in Node's row, after OnGetDisplayText
  // (which sees the source model's index); '' for a grouping row.
  QString DisplayText(const QModelIndex& Node);
};

// A data grid: a tree view over an item model with named columns, grouping
// and sort states, and (over a TRecordSourceModel) load-all or paged
// records. Nodes are the model indexes of column 0. While columns are
// grouped and all records are loaded, the view shows a TGroupedRowsModel
// over the model given to setModel: nodes are then that model's indexes,
// and SourceIndex/SourceRow give the rows of the model underneath.
class TXDataGrid : public QTreeView {
  Q_OBJECT
public:
  explicit TXDataGrid(QWidget* Parent = nullptr);
  ~TXDataGrid() override;

  void setModel(QAbstractItemModel* Model) override;
  // The model given to setModel (the view's model unless grouped).
  QAbstractItemModel* SourceModel() const { return fSource; }
  // The source model's index for a node of the view; invalid for a
  // grouping row.
  QModelIndex SourceIndex(const QModelIndex& Node) const;
  // The source row of a node, -1 for a grouping row or none.
  int SourceRow(const QModelIndex& Node) const;
  int FocusedSourceRow() const;
  // The source rows of the selected data rows, ascending.
  QList<int> SelectedSourceRows() const;
  // Whether Node is a grouping row.
  bool IsGroupRow(const QModelIndex& Node) const;

  // Adds a column over ModelColumn; the grid owns it.
  TGridColumn* AddColumn(const QString& Name, const QString& Caption, int ModelColumn,
                         const QString& FieldName = QString());
  int ColumnCount() const { return int(fColumns.size()); }
  TGridColumn* Column(int Index) const { return fColumns.at(Index).get(); }
  TGridColumn* ColumnByName(const QString& Name) const;
  // The columns in their present order.
  std::vector<TGridColumn*> ColumnsInOrder() const;
  // The focused column, nullptr when none.
  TGridColumn* FocusedColumn() const;

  // The model column of the key field ("Index") of each row.
  int KeyColumn() const { return fKeyColumn; }
  void SetKeyColumn(int Value) { fKeyColumn = Value; }
  // The main member grid: grouping and stored sorts follow its own rules.
  bool IsMainGrid() const { return fMainGrid; }
  void SetMainGrid(bool Value) { fMainGrid = Value; }

  // The record source model and its data set, when the grid shows one.
  TRecordSourceModel* RecordModel() const;
  TGridDataSet* DataSet() const;
  // Load-all and page size of the record source model; a grid over any
  // other model loads all.
  bool LoadAllRecords() const;
  void SetLoadAllRecords(bool Value);
  int PageSize() const;
  void SetPageSize(int Value);

  // Grouped when any column has a group index.
  bool IsGrouped() const;
  // The grouping columns by group index.
  std::vector<TGridColumn*> GroupColumns() const;
  // Grouping can be offered: all records are loaded.
  bool OffersGrouping() const { return LoadAllRecords(); }
  // Groups by Column after the present groupings (Place -1) or at Place;
  // nothing when grouping is not offered.
  void GroupByColumn(TGridColumn* Column, int Place = -1);
  // Removes Column from the grouping.
  void UngroupColumn(TGridColumn* Column);
  // Shows the rows as the group indexes say (grouped only while grouping is
  // offered). Runs by itself at the end of an update and after the calls
  // above; call it after changing GroupIndex directly outside an update.
  void ApplyGrouping();
  // The grouping panel: the owner places it (above the grid); hidden until
  // SetGroupPanelShown. Dropping a column header on it groups by that column.
  TGridGroupPanel* GroupPanel();
  bool GroupPanelShown() const;
  void SetGroupPanelShown(bool Shown);
  // The grouping panel shows and hides with the grid.
  void setVisible(bool Visible) override;

  // Suspends repaints; calls nest.
  void BeginUpdate();
  void EndUpdate();

  // Nodes in view order: the first, the last (deepest) and their neighbours.
  QModelIndex FirstNode() const;
  QModelIndex LastNode() const;
  QModelIndex FocusedNode() const;
  // The node whose key column equals Key; invalid when none is loaded.
  QModelIndex FindNodeByKey(int Key) const;
  // Index of the top visible row, -1 on an empty grid.
  int TopRowIndex() const;
  void SetTopRowIndex(int Row);

signals:
  // The view's model (and with it the selection model) was replaced.
  void ViewModelChanged();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void GroupRowsReset();
  void StartColumnDrag(int Section);

  QPointer<QAbstractItemModel> fSource;
  std::unique_ptr<TGroupedRowsModel> fGrouped;
  QPointer<TGridGroupPanel> fGroupPanel;
  int fPressedSection = -1;
  bool fGroupPanelWanted = false;
  std::vector<std::unique_ptr<TGridColumn>> fColumns;
  int fKeyColumn = 0;
  bool fMainGrid = false;
  int fUpdates = 0;
};

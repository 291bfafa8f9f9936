#pragma once

#include <QString>
#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

class TGridDataSet;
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
  // The display text of this column in Node's row, after OnGetDisplayText.
  QString DisplayText(const QModelIndex& Node);
};

// A data grid: a tree view over an item model with named columns, grouping
// and sort states, and (over a TRecordSourceModel) load-all or paged
// records. Nodes are the model indexes of column 0.
class TXDataGrid : public QTreeView {
  Q_OBJECT
public:
  explicit TXDataGrid(QWidget* Parent = nullptr);
  ~TXDataGrid() override;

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

private:
  std::vector<std::unique_ptr<TGridColumn>> fColumns;
  int fKeyColumn = 0;
  bool fMainGrid = false;
  int fUpdates = 0;
};

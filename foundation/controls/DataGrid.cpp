#include "foundation/controls/DataGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "foundation/controls/GridDataSet.h"
#include "foundation/controls/RecordSourceModel.h"

namespace {

// Paints each cell with its column's display text.
class TGridDelegate : public QStyledItemDelegate {
public:
  explicit TGridDelegate(TXDataGrid* Grid) : QStyledItemDelegate(Grid), fGrid(Grid) {}

protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
    QStyledItemDelegate::initStyleOption(Option, Index);
    for (int i = 0; i < fGrid->ColumnCount(); ++i) {
      TGridColumn* c = fGrid->Column(i);
      if (c->ModelColumn == Index.column() && c->OnGetDisplayText) {
        Option->text = c->DisplayText(Index.siblingAtColumn(0));
        break;
      }
    }
  }

private:
  TXDataGrid* fGrid;
};

}  // namespace

bool TGridColumn::Visible() const { return !Grid->header()->isSectionHidden(ModelColumn); }
void TGridColumn::SetVisible(bool Value) { Grid->header()->setSectionHidden(ModelColumn, !Value); }
int TGridColumn::Index() const { return Grid->header()->visualIndex(ModelColumn); }

void TGridColumn::SetIndex(int Value) {
  const int count = Grid->header()->count();
  if (count == 0) return;
  Grid->header()->moveSection(Index(), std::clamp(Value, 0, count - 1));
}

int TGridColumn::Width() const { return Grid->header()->sectionSize(ModelColumn); }
void TGridColumn::SetWidth(int Value) { Grid->header()->resizeSection(ModelColumn, std::max(0, Value)); }

QString TGridColumn::DisplayText(const QModelIndex& Node) {
  QString text = Node.isValid() ? Node.siblingAtColumn(ModelColumn).data(Qt::DisplayRole).toString() : QString();
  if (OnGetDisplayText) OnGetDisplayText(*this, Node, text);
  return text;
}

TXDataGrid::TXDataGrid(QWidget* Parent) : QTreeView(Parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(true);
  setItemDelegate(new TGridDelegate(this));
}

TXDataGrid::~TXDataGrid() = default;

TGridColumn* TXDataGrid::AddColumn(const QString& Name, const QString& Caption, int ModelColumn,
                                   const QString& FieldName) {
  auto column = std::make_unique<TGridColumn>();
  column->Grid = this;
  column->Name = Name;
  column->Caption = Caption;
  column->ModelColumn = ModelColumn;
  column->FieldName = FieldName;
  if (model()) model()->setHeaderData(ModelColumn, Qt::Horizontal, Caption);
  fColumns.push_back(std::move(column));
  return fColumns.back().get();
}

TGridColumn* TXDataGrid::ColumnByName(const QString& Name) const {
  for (const auto& c : fColumns)
    if (c->Name.compare(Name, Qt::CaseInsensitive) == 0) return c.get();
  return nullptr;
}

std::vector<TGridColumn*> TXDataGrid::ColumnsInOrder() const {
  std::vector<TGridColumn*> result;
  for (const auto& c : fColumns) result.push_back(c.get());
  std::stable_sort(result.begin(), result.end(), [](TGridColumn* a, TGridColumn* b) { return a->Index() < b->Index(); });
  return result;
}

TGridColumn* TXDataGrid::FocusedColumn() const {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return nullptr;
  for (const auto& c : fColumns)
    if (c->ModelColumn == current.column()) return c.get();
  return nullptr;
}

TRecordSourceModel* TXDataGrid::RecordModel() const { return qobject_cast<TRecordSourceModel*>(model()); }

TGridDataSet* TXDataGrid::DataSet() const { return RecordModel() ? RecordModel()->DataSet() : nullptr; }

bool TXDataGrid::LoadAllRecords() const { return !RecordModel() || RecordModel()->LoadAllRecords(); }

void TXDataGrid::SetLoadAllRecords(bool Value) {
  if (RecordModel()) RecordModel()->SetLoadAllRecords(Value);
}

int TXDataGrid::PageSize() const { return RecordModel() ? RecordModel()->PageSize() : 0; }

void TXDataGrid::SetPageSize(int Value) {
  if (RecordModel()) RecordModel()->SetPageSize(Value);
}

bool TXDataGrid::IsGrouped() const {
  return std::any_of(fColumns.begin(), fColumns.end(), [](const auto& c) { return c->GroupIndex >= 0; });
}

std::vector<TGridColumn*> TXDataGrid::GroupColumns() const {
  std::vector<TGridColumn*> result;
  for (const auto& c : fColumns)
    if (c->GroupIndex >= 0) result.push_back(c.get());
  std::stable_sort(result.begin(), result.end(),
                   [](TGridColumn* a, TGridColumn* b) { return a->GroupIndex < b->GroupIndex; });
  return result;
}

void TXDataGrid::BeginUpdate() {
  if (fUpdates++ == 0) setUpdatesEnabled(false);
}

void TXDataGrid::EndUpdate() {
  if (fUpdates > 0 && --fUpdates == 0) setUpdatesEnabled(true);
}

QModelIndex TXDataGrid::FirstNode() const {
  return model() && model()->rowCount() > 0 ? model()->index(0, 0) : QModelIndex();
}

QModelIndex TXDataGrid::LastNode() const {
  if (!model() || model()->rowCount() == 0) return QModelIndex();
  QModelIndex node = model()->index(model()->rowCount() - 1, 0);
  while (model()->rowCount(node) > 0) node = model()->index(model()->rowCount(node) - 1, 0, node);
  return node;
}

QModelIndex TXDataGrid::FocusedNode() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.siblingAtColumn(0) : QModelIndex();
}

QModelIndex TXDataGrid::FindNodeByKey(int Key) const {
  if (!model()) return QModelIndex();
  const QModelIndexList found =
      model()->match(model()->index(0, fKeyColumn), Qt::DisplayRole, Key, 1, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? QModelIndex() : found.first().siblingAtColumn(0);
}

int TXDataGrid::TopRowIndex() const {
  const QModelIndex top = indexAt(QPoint(0, 0));
  return top.isValid() ? top.row() : -1;
}

void TXDataGrid::SetTopRowIndex(int Row) {
  if (!model() || Row < 0 || Row >= model()->rowCount()) return;
  scrollTo(model()->index(Row, 0), QAbstractItemView::PositionAtTop);
}

/*
 * Shows a model in a tree view with named columns, optionally grouped by column values. The view
 * runs either on the source model itself or on a grouped model wrapped around it, and
 * ApplyGrouping swaps the two. A node can thus belong to either model, and SourceIndex maps it
 * back. Each column's GroupIndex holds the grouping; methods that change it renumber the groups
 * and then call ApplyGrouping. Order, width and visibility live in the header, not in the columns.
 * Indexes do not survive a swap, so keep keys or source rows instead.
 */
#include "gui/controls/DataGrid.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "foundation/GridDataSet.h"
#include "gui/controls/GridGroupPanel.h"
#include "gui/controls/GroupedRowsModel.h"
#include "gui/controls/RecordSourceModel.h"

namespace {

// Paints each cell with its column's display text.
class TGridDelegate : public QStyledItemDelegate {
public:
  explicit TGridDelegate(TXDataGrid* Grid) : QStyledItemDelegate(Grid), fGrid(Grid) {}

protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
    QStyledItemDelegate::initStyleOption(Option, Index);
    // A group row stands for no single record, so it keeps the text its own model gives.
    if (fGrid->IsGroupRow(Index)) return;
    for (int i = 0; i < fGrid->ColumnCount(); ++i) {
      TGridColumn* c = fGrid->Column(i);
      // Columns without a handler keep the text the base call has already taken from the model.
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

// Header sections are addressed by model column, which stays the same when the user drags columns
// about; only the visual index changes.
bool TGridColumn::Visible() const { return !Grid->header()->isSectionHidden(ModelColumn); }
void TGridColumn::SetVisible(bool Value) { Grid->header()->setSectionHidden(ModelColumn, !Value); }
int TGridColumn::Index() const { return Grid->header()->visualIndex(ModelColumn); }

void TGridColumn::SetIndex(int Value) {
  const int count = Grid->header()->count();
  // With no sections the upper bound below would be -1, under the lower one, which std::clamp does
  // not allow. With 5 sections, a Value of 99 moves the column to place 4.
  if (count == 0) return;
  Grid->header()->moveSection(Index(), std::clamp(Value, 0, count - 1));
}

int TGridColumn::Width() const { return Grid->header()->sectionSize(ModelColumn); }
void TGridColumn::SetWidth(int Value) { Grid->header()->resizeSection(ModelColumn, std::max(0, Value)); }

QString TGridColumn::DisplayText(const QModelIndex& Node) {
  const QModelIndex source = Grid ? Grid->SourceIndex(Node) : Node;
  // A valid node without a source is a group row and gives an empty text without asking the
  // handler. An invalid node goes on, so the handler is called with an invalid index and an empty
  // text.
  if (Node.isValid() && !source.isValid()) return QString();
  QString text = source.isValid() ? source.siblingAtColumn(ModelColumn).data(Qt::DisplayRole).toString() : QString();
  if (OnGetDisplayText) OnGetDisplayText(*this, source, text);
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
  // A header receives its mouse events through its viewport, so the filter has to sit there and
  // not on the header.
  header()->viewport()->installEventFilter(this);
}

TXDataGrid::~TXDataGrid() {
  // A panel that was given a parent is deleted by that parent; one without is the grid's to
  // delete.
  if (fGroupPanel && !fGroupPanel->parent()) delete fGroupPanel;
  // The members, fGrouped among them, are destroyed before the base view, so the view must let go
  // of the model first.
  QTreeView::setModel(nullptr);
}

void TXDataGrid::setModel(QAbstractItemModel* Model) {
  // Setting the same model again must not reset the view, which would lose selection and
  // expansion. While grouped, the view's own model is the wrapper, hence the two comparisons.
  if (Model == fSource && (fGrouped ? model() == fGrouped.get() : model() == Model)) return;
  // Straight from the old model to the new one: the header keeps its sections.
  fSource = Model;
  QTreeView::setModel(Model);
  // Freed only after the view has moved to the new model. ApplyGrouping then finds no wrapper and
  // builds one over the new source if groups are wanted.
  fGrouped.reset();
  ApplyGrouping();
  emit ViewModelChanged();
}

QModelIndex TXDataGrid::SourceIndex(const QModelIndex& Node) const {
  if (fGrouped && Node.model() == fGrouped.get()) return fGrouped->MapToSource(Node);
  return Node;
}

int TXDataGrid::SourceRow(const QModelIndex& Node) const {
  const QModelIndex source = SourceIndex(Node);
  return source.isValid() ? source.row() : -1;
}

int TXDataGrid::FocusedSourceRow() const { return SourceRow(currentIndex()); }

QList<int> TXDataGrid::SelectedSourceRows() const {
  QList<int> rows;
  if (!selectionModel()) return rows;
  // Nodes without a source row, such as group rows, yield -1 and drop out. The result is ascending
  // without duplicates: nodes for rows 7, none and 2 give 2, 7.
  for (const QModelIndex& node : selectionModel()->selectedRows())
    if (const int row = SourceRow(node); row >= 0) rows << row;
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

bool TXDataGrid::IsGroupRow(const QModelIndex& Node) const {
  return fGrouped && Node.model() == fGrouped.get() && fGrouped->IsGroupRow(Node);
}

TGridColumn* TXDataGrid::AddColumn(const QString& Name, const QString& Caption, int ModelColumn,
                                   const QString& FieldName) {
  auto column = std::make_unique<TGridColumn>();
  column->Grid = this;
  column->Name = Name;
  column->Caption = Caption;
  column->ModelColumn = ModelColumn;
  column->FieldName = FieldName;
  // The caption reaches the header only if a model is already set; otherwise just the column holds
  // it.
  if (model()) model()->setHeaderData(ModelColumn, Qt::Horizontal, Caption);
  // Columns are held by pointer, so the address returned stays good as more are added.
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
  // Sorts by place on screen, hidden columns included. A column whose section does not exist has
  // index -1 and comes first.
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

// Null when the source is another kind of model; the methods below then report everything as
// loaded, a page size of 0 and no data set.
TRecordSourceModel* TXDataGrid::RecordModel() const { return qobject_cast<TRecordSourceModel*>(fSource.data()); }

TGridDataSet* TXDataGrid::DataSet() const { return RecordModel() ? RecordModel()->DataSet() : nullptr; }

bool TXDataGrid::LoadAllRecords() const { return !RecordModel() || RecordModel()->LoadAllRecords(); }

void TXDataGrid::SetLoadAllRecords(bool Value) {
  if (RecordModel()) RecordModel()->SetLoadAllRecords(Value);
  ApplyGrouping();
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

void TXDataGrid::GroupByColumn(TGridColumn* Column, int Place) {
  if (!Column || !OffersGrouping()) return;
  std::vector<TGridColumn*> groups = GroupColumns();
  // The column is taken out before Place is applied, so a grouped column can be moved. With groups
  // A, B, C, placing A at 1 works on B, C and gives B, A, C. A negative or too large Place
  // appends.
  groups.erase(std::remove(groups.begin(), groups.end(), Column), groups.end());
  const size_t at = Place < 0 ? groups.size() : std::min(size_t(Place), groups.size());
  groups.insert(groups.begin() + std::ptrdiff_t(at), Column);
  for (size_t i = 0; i < groups.size(); ++i) groups[i]->GroupIndex = int(i);
  ApplyGrouping();
}

void TXDataGrid::UngroupColumn(TGridColumn* Column) {
  if (!Column || Column->GroupIndex < 0) return;
  Column->GroupIndex = -1;
  int i = 0;
  // Closes the gap so that the indexes run from 0 again: with A 0, B 1, C 2, ungrouping B leaves A
  // 0 and C 1. GroupColumns returns its own list, so renumbering during the loop does not disturb
  // it.
  for (TGridColumn* c : GroupColumns()) c->GroupIndex = i++;
  ApplyGrouping();
}

// Brings the view's model in line with the GroupIndex of the columns. It compares the wanted
// grouping with the present one and leaves the view alone when they match, so it can be called
// after any change.
void TXDataGrid::ApplyGrouping() {
  std::vector<TGroupedRowsModel::TGrouping> wanted;
  // GroupIndex is left untouched when grouping is not offered, so the groups come back on a later
  // call once it is.
  if (fSource && OffersGrouping())
    for (TGridColumn* c : GroupColumns()) wanted.push_back({c->ModelColumn, c->Caption.isEmpty() ? c->Name : c->Caption});
  const auto same = [&] {
    if (!fGrouped || fGrouped->Groupings().size() != wanted.size()) return false;
    for (size_t i = 0; i < wanted.size(); ++i)
      if (fGrouped->Groupings()[i].Column != wanted[i].Column) return false;
    return true;
  };
  // Refilled before the early return, so the panel is brought up to date even when the model
  // stays.
  if (fGroupPanel) fGroupPanel->Refill();
  if (wanted.empty() ? !fGrouped : same()) return;

  // The header keeps its sections (order, widths, hidden) across the swap.
  const QByteArray headerState = header()->saveState();
  const std::unique_ptr<TGroupedRowsModel> old = std::move(fGrouped);  // goes once the view has left it
  if (wanted.empty()) {
    QTreeView::setModel(fSource);
    setRootIsDecorated(false);
  } else {
    // Groups are keyed by the text the user sees, handler included, not by the raw value. The
    // callback uses this grid, which owns the grouped model and so outlives it.
    TGroupedRowsModel::TKeyText keyText = [this](const QModelIndex& Source) {
      for (const auto& c : fColumns)
        if (c->ModelColumn == Source.column()) return c->DisplayText(Source);
      return Source.data(Qt::DisplayRole).toString();
    };
    fGrouped = std::make_unique<TGroupedRowsModel>(fSource, std::move(wanted), std::move(keyText));
    QTreeView::setModel(fGrouped.get());
    // After the view's own reset, which forgets what was expanded.
    connect(fGrouped.get(), &QAbstractItemModel::modelReset, this, &TXDataGrid::GroupRowsReset);
    setRootIsDecorated(true);
    // Swapping models sends no modelReset from the new one, so the first run is made by hand; the
    // connection covers later resets.
    GroupRowsReset();
  }
  header()->restoreState(headerState);
  emit ViewModelChanged();
}

void TXDataGrid::GroupRowsReset() {
  if (!fGrouped) return;
  // Walks down the group levels and stretches each group row over all columns. It relies on the
  // rows under one parent being all groups or all records, so the first record ends that level.
  const std::function<void(const QModelIndex&)> span = [&](const QModelIndex& Parent) {
    for (int r = 0, n = fGrouped->rowCount(Parent); r < n; ++r) {
      const QModelIndex node = fGrouped->index(r, 0, Parent);
      if (!fGrouped->IsGroupRow(node)) return;
      setFirstColumnSpanned(r, Parent, true);
      span(node);
    }
  };
  span(QModelIndex());
  // Every reset opens all groups again, including those the user had closed.
  expandAll();
}

TGridGroupPanel* TXDataGrid::GroupPanel() {
  if (!fGroupPanel) {
    fGroupPanel = new TGridGroupPanel(this);
    fGroupPanel->Refill();
  }
  return fGroupPanel;
}

bool TXDataGrid::GroupPanelShown() const { return fGroupPanelWanted; }

void TXDataGrid::SetGroupPanelShown(bool Shown) {
  fGroupPanelWanted = Shown;
  // Creates the panel even when Shown is false. isHidden asks about the grid itself and not its
  // window, so the panel can be switched on before the window is shown.
  GroupPanel()->setVisible(Shown && !isHidden());
}

void TXDataGrid::setVisible(bool Visible) {
  QTreeView::setVisible(Visible);
  // The wish in fGroupPanelWanted outlasts hiding: the panel goes with the grid and returns with
  // it.
  if (fGroupPanel) fGroupPanel->setVisible(Visible && fGroupPanelWanted);
}

bool TXDataGrid::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == header()->viewport()) {
    if (Event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(Event);
      // Remembers the section under a left press as a possible drag; -1 means none.
      fPressedSection = mouse->button() == Qt::LeftButton ? header()->logicalIndexAt(mouse->position().toPoint()) : -1;
    } else if (Event->type() == QEvent::MouseButtonRelease) {
      fPressedSection = -1;
    } else if (Event->type() == QEvent::MouseMove && fPressedSection >= 0 && GroupPanelShown() && OffersGrouping()) {
      // A header section dragged up out of the header goes to the grouping panel.
      auto* mouse = static_cast<QMouseEvent*>(Event);
      // Positions above the header are negative. With a drag distance of 10, y = -11 starts the
      // drag and -10 does not.
      if ((mouse->buttons() & Qt::LeftButton) && mouse->position().y() < -QApplication::startDragDistance()) {
        const int section = fPressedSection;
        // Cleared first, because the drag runs its own event loop and a further mouse move must
        // not start a second one.
        fPressedSection = -1;
        StartColumnDrag(section);
        return true;
      }
    }
  }
  return QTreeView::eventFilter(Watched, Event);
}

void TXDataGrid::StartColumnDrag(int Section) {
  // End the header's own section move before the drag takes the mouse.
  const QPointF at(header()->sectionViewportPosition(Section) + 2, 2);
  QMouseEvent release(QEvent::MouseButtonRelease, at, header()->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  // This release also passes through eventFilter before the header sees it.
  QApplication::sendEvent(header()->viewport(), &release);
  auto* data = new QMimeData;
  // The drag carries the section's model column as decimal text, not its place on screen.
  data->setData(TGridGroupPanel::ColumnMimeType(), QByteArray::number(Section));
  // No delete is needed: the drag owns the data, and Qt disposes of the drag after exec.
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  drag->exec(Qt::MoveAction);
}

void TXDataGrid::BeginUpdate() {
  if (fUpdates++ == 0) setUpdatesEnabled(false);
}

void TXDataGrid::EndUpdate() {
  // Calls nest, so two BeginUpdate calls need two EndUpdate calls, and a surplus EndUpdate does
  // nothing. Grouping is applied before painting resumes, so a model swap is not seen halfway.
  if (fUpdates > 0 && --fUpdates == 0) {
    ApplyGrouping();
    setUpdatesEnabled(true);
  }
}

QModelIndex TXDataGrid::FirstNode() const {
  return model() && model()->rowCount() > 0 ? model()->index(0, 0) : QModelIndex();
}

QModelIndex TXDataGrid::LastNode() const {
  if (!model() || model()->rowCount() == 0) return QModelIndex();
  // Goes down through the last child of each level, so in a grouped view this ends at the last
  // record of the last group, while FirstNode gives the first top-level row.
  QModelIndex node = model()->index(model()->rowCount() - 1, 0);
  while (model()->rowCount(node) > 0) node = model()->index(model()->rowCount(node) - 1, 0, node);
  return node;
}

QModelIndex TXDataGrid::FocusedNode() const {
  const QModelIndex current = currentIndex();
  // Moved to column 0, so the node is the same whichever cell of the row has the focus.
  return current.isValid() ? current.siblingAtColumn(0) : QModelIndex();
}

QModelIndex TXDataGrid::FindNodeByKey(int Key) const {
  if (!model()) return QModelIndex();
  // The search is recursive because grouped records lie below group rows, and it stops at the
  // first hit. It compares display data, so the key column must show the key itself.
  const QModelIndexList found =
      model()->match(model()->index(0, fKeyColumn), Qt::DisplayRole, Key, 1, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? QModelIndex() : found.first().siblingAtColumn(0);
}

int TXDataGrid::TopRowIndex() const {
  const QModelIndex top = indexAt(QPoint(0, 0));
  // The row is counted under the node's own parent; -1 means no row is at the top.
  return top.isValid() ? top.row() : -1;
}

void TXDataGrid::SetTopRowIndex(int Row) {
  // A row out of range is ignored, so passing back the -1 of an empty view does nothing.
  if (!model() || Row < 0 || Row >= model()->rowCount()) return;
  scrollTo(model()->index(Row, 0), QAbstractItemView::PositionAtTop);
}

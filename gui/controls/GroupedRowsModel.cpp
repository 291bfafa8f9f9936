#include "gui/controls/GroupedRowsModel.h"

#include <QFont>
#include <QPartialOrdering>

#include <algorithm>
#include <map>

struct TGroupedRowsModel::TNode {
  TNode* Parent = nullptr;
  int Row = 0;         // place under its parent
  int SourceRow = -1;  // -1 for a grouping row
  QString Text;        // grouping row: the shown text
  std::vector<std::unique_ptr<TNode>> Children;
};

namespace {

// Orders grouping values: by their data where the two compare, else by
// their text, without regard to case.
bool ValueLess(const QVariant& A, const QString& TextA, const QVariant& B, const QString& TextB) {
  const QPartialOrdering order = QVariant::compare(A, B);
  if (order == QPartialOrdering::Less) return true;
  if (order == QPartialOrdering::Greater || order == QPartialOrdering::Equivalent) return false;
  return TextA.compare(TextB, Qt::CaseInsensitive) < 0;
}

}  // namespace

TGroupedRowsModel::TGroupedRowsModel(QAbstractItemModel* Source, std::vector<TGrouping> Groupings, TKeyText KeyText,
                                     QObject* Parent)
    : QAbstractItemModel(Parent), fSource(Source), fGroupings(std::move(Groupings)), fKeyText(std::move(KeyText)) {
  if (!fKeyText) fKeyText = [](const QModelIndex& I) { return I.data(Qt::DisplayRole).toString(); };
  Rebuild();
  if (!fSource) return;
  connect(fSource, &QAbstractItemModel::modelReset, this, &TGroupedRowsModel::Regroup);
  connect(fSource, &QAbstractItemModel::layoutChanged, this, &TGroupedRowsModel::Regroup);
  connect(fSource, &QAbstractItemModel::rowsInserted, this, &TGroupedRowsModel::Regroup);
  connect(fSource, &QAbstractItemModel::rowsRemoved, this, &TGroupedRowsModel::Regroup);
  connect(fSource, &QAbstractItemModel::rowsMoved, this, &TGroupedRowsModel::Regroup);
  connect(fSource, &QAbstractItemModel::columnsInserted, this, &TGroupedRowsModel::Regroup);
  connect(fSource, &QAbstractItemModel::columnsRemoved, this, &TGroupedRowsModel::Regroup);
  connect(fSource, &QAbstractItemModel::dataChanged, this, &TGroupedRowsModel::SourceDataChanged);
  connect(fSource, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

TGroupedRowsModel::~TGroupedRowsModel() = default;

void TGroupedRowsModel::Regroup() {
  beginResetModel();
  Rebuild();
  endResetModel();
}

void TGroupedRowsModel::Rebuild() {
  fRoot = std::make_unique<TNode>();
  fLeafOfRow.clear();
  if (!fSource) return;
  const int rows = fSource->rowCount();
  fLeafOfRow.assign(size_t(std::max(0, rows)), nullptr);
  std::vector<int> all(size_t(std::max(0, rows)));
  for (int r = 0; r < rows; ++r) all[size_t(r)] = r;

  // Splits Rows of Parent by grouping Level, recursively; the rows keep
  // their source order inside each group.
  std::function<void(TNode*, const std::vector<int>&, size_t)> split = [&](TNode* Parent,
                                                                           const std::vector<int>& Rows,
                                                                           size_t Level) {
    if (Level >= fGroupings.size()) {
      for (int r : Rows) {
        auto leaf = std::make_unique<TNode>();
        leaf->Parent = Parent;
        leaf->Row = int(Parent->Children.size());
        leaf->SourceRow = r;
        fLeafOfRow[size_t(r)] = leaf.get();
        Parent->Children.push_back(std::move(leaf));
      }
      return;
    }
    const int column = fGroupings[Level].Column;
    struct TGroup {
      QVariant Value;
      QString Text;
      std::vector<int> Rows;
    };
    std::vector<TGroup> groups;
    std::map<QString, size_t> byText;
    for (int r : Rows) {
      const QModelIndex source = fSource->index(r, column);
      const QString text = fKeyText(source);
      auto [it, added] = byText.emplace(text, groups.size());
      if (added) groups.push_back({source.data(Qt::EditRole), text, {}});
      groups[it->second].Rows.push_back(r);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const TGroup& A, const TGroup& B) {
      return ValueLess(A.Value, A.Text, B.Value, B.Text);
    });
    for (TGroup& g : groups) {
      auto node = std::make_unique<TNode>();
      node->Parent = Parent;
      node->Row = int(Parent->Children.size());
      node->Text = QStringLiteral("%1: %2 (%3)")
                       .arg(fGroupings[Level].Caption, g.Text.isEmpty() ? QStringLiteral("(empty)") : g.Text)
                       .arg(g.Rows.size());
      TNode* raw = node.get();
      Parent->Children.push_back(std::move(node));
      split(raw, g.Rows, Level + 1);
    }
  };
  split(fRoot.get(), all, 0);
}

void TGroupedRowsModel::SourceDataChanged(const QModelIndex& TopLeft, const QModelIndex& BottomRight,
                                          const QList<int>& Roles) {
  for (const TGrouping& g : fGroupings)
    if (g.Column >= TopLeft.column() && g.Column <= BottomRight.column()) {
      Regroup();
      return;
    }
  for (int r = TopLeft.row(); r <= BottomRight.row(); ++r) {
    const QModelIndex left = MapFromSource(fSource->index(r, TopLeft.column()));
    if (left.isValid()) emit dataChanged(left, left.siblingAtColumn(BottomRight.column()), Roles);
  }
}

TGroupedRowsModel::TNode* TGroupedRowsModel::NodeOf(const QModelIndex& Index) const {
  return Index.isValid() ? static_cast<TNode*>(Index.internalPointer()) : fRoot.get();
}

QModelIndex TGroupedRowsModel::MapToSource(const QModelIndex& Index) const {
  if (!Index.isValid() || Index.model() != this || !fSource) return QModelIndex();
  const TNode* node = NodeOf(Index);
  return node->SourceRow < 0 ? QModelIndex() : fSource->index(node->SourceRow, Index.column());
}

QModelIndex TGroupedRowsModel::MapFromSource(const QModelIndex& SourceIndex) const {
  if (!SourceIndex.isValid() || SourceIndex.model() != fSource) return QModelIndex();
  const int row = SourceIndex.row();
  if (row < 0 || size_t(row) >= fLeafOfRow.size() || !fLeafOfRow[size_t(row)]) return QModelIndex();
  TNode* leaf = fLeafOfRow[size_t(row)];
  return createIndex(leaf->Row, SourceIndex.column(), leaf);
}

bool TGroupedRowsModel::IsGroupRow(const QModelIndex& Index) const {
  return Index.isValid() && Index.model() == this && NodeOf(Index)->SourceRow < 0;
}

QModelIndex TGroupedRowsModel::index(int Row, int Column, const QModelIndex& Parent) const {
  const TNode* parent = NodeOf(Parent);
  if (Row < 0 || Column < 0 || Column >= columnCount() || size_t(Row) >= parent->Children.size())
    return QModelIndex();
  return createIndex(Row, Column, parent->Children[size_t(Row)].get());
}

QModelIndex TGroupedRowsModel::parent(const QModelIndex& Child) const {
  if (!Child.isValid()) return QModelIndex();
  TNode* parent = NodeOf(Child)->Parent;
  if (!parent || parent == fRoot.get()) return QModelIndex();
  return createIndex(parent->Row, 0, parent);
}

int TGroupedRowsModel::rowCount(const QModelIndex& Parent) const {
  if (Parent.isValid() && Parent.column() != 0) return 0;
  return int(NodeOf(Parent)->Children.size());
}

int TGroupedRowsModel::columnCount(const QModelIndex&) const { return fSource ? fSource->columnCount() : 0; }

bool TGroupedRowsModel::hasChildren(const QModelIndex& Parent) const { return rowCount(Parent) > 0; }

QVariant TGroupedRowsModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid()) return QVariant();
  const TNode* node = NodeOf(Index);
  if (node->SourceRow >= 0) return fSource ? fSource->index(node->SourceRow, Index.column()).data(Role) : QVariant();
  if (Index.column() != 0) return QVariant();
  if (Role == Qt::DisplayRole) return node->Text;
  if (Role == Qt::FontRole) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  return QVariant();
}

bool TGroupedRowsModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
  const QModelIndex source = MapToSource(Index);
  return source.isValid() && fSource->setData(source, Value, Role);
}

Qt::ItemFlags TGroupedRowsModel::flags(const QModelIndex& Index) const {
  if (!Index.isValid()) return Qt::NoItemFlags;
  const QModelIndex source = MapToSource(Index);
  return source.isValid() ? fSource->flags(source) : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant TGroupedRowsModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  return fSource ? fSource->headerData(Section, Orientation, Role) : QVariant();
}

bool TGroupedRowsModel::setHeaderData(int Section, Qt::Orientation Orientation, const QVariant& Value, int Role) {
  return fSource && fSource->setHeaderData(Section, Orientation, Value, Role);
}

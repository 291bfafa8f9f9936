#pragma once

#include <QAbstractItemModel>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

// A tree over the rows of a flat model: one level of grouping rows per
// grouping column, the source rows (in source order) under the innermost
// groups. Groups are ordered by their value. Grouping rows show
// "<caption>: <text> (<count>)" in column 0 and nothing elsewhere.
class TGroupedRowsModel : public QAbstractItemModel {
  Q_OBJECT
public:
  struct TGrouping {
    int Column = 0;   // source column grouped by
    QString Caption;  // shown before the value in the grouping row
  };
  // The text a source row shows in a grouping column; the display text
  // when not given.
  using TKeyText = std::function<QString(const QModelIndex& SourceIndex)>;

  TGroupedRowsModel(QAbstractItemModel* Source, std::vector<TGrouping> Groupings, TKeyText KeyText,
                    QObject* Parent = nullptr);
  ~TGroupedRowsModel() override;

  QAbstractItemModel* SourceModel() const { return fSource; }
  const std::vector<TGrouping>& Groupings() const { return fGroupings; }
  // The source index of a data row; invalid for a grouping row.
  QModelIndex MapToSource(const QModelIndex& Index) const;
  QModelIndex MapFromSource(const QModelIndex& SourceIndex) const;
  bool IsGroupRow(const QModelIndex& Index) const;

  QModelIndex index(int Row, int Column, const QModelIndex& Parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& Child) const override;
  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
  bool setHeaderData(int Section, Qt::Orientation Orientation, const QVariant& Value,
                     int Role = Qt::EditRole) override;

private:
  struct TNode;
  void Rebuild();
  void Regroup();
  void SourceDataChanged(const QModelIndex& TopLeft, const QModelIndex& BottomRight, const QList<int>& Roles);
  TNode* NodeOf(const QModelIndex& Index) const;

  QPointer<QAbstractItemModel> fSource;
  std::vector<TGrouping> fGroupings;
  TKeyText fKeyText;
  std::unique_ptr<TNode> fRoot;
  std::vector<TNode*> fLeafOfRow;  // source row -> its data node
};

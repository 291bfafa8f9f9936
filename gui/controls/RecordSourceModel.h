#pragma once

#include <QAbstractTableModel>

class TGridDataSet;

// A table model over a grid data set: one column per field, one row per
// record in the data set's order. It loads every record at once, or (when
// LoadAllRecords is off) pages of PageSize records as the view scrolls.
class TRecordSourceModel : public QAbstractTableModel {
  Q_OBJECT
public:
  // DataSet is not owned and must outlive the model.
  explicit TRecordSourceModel(TGridDataSet* DataSet, QObject* Parent = nullptr);

  TGridDataSet* DataSet() const { return fDataSet; }
  bool LoadAllRecords() const { return fLoadAll; }
  void SetLoadAllRecords(bool Value);
  int PageSize() const { return fPageSize; }
  // At least 1.
  void SetPageSize(int Value);
  // The rows loaded so far.
  int LoadedRows() const { return fLoaded; }
  // Loads rows until the record at Position is among them.
  void EnsureLoaded(int Position);
  // Starts again from the data set (after its order or records changed).
  void Refresh();

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& Parent) const override;
  void fetchMore(const QModelIndex& Parent) override;

private:
  int InitialRows() const;

  TGridDataSet* fDataSet;
  bool fLoadAll = true;
  int fPageSize = 500;
  int fLoaded = 0;
};

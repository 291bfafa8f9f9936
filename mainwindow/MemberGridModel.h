#pragma once

#include <QStringList>

#include <functional>
#include <vector>

#include "gui/controls/RecordSourceModel.h"

// The member grid's model: one model column per grid column (two columns
// may show one field, a column may show none), rows paged from the grid
// data set as the view asks for them. Date values are given as the
// program's date-time text, which the grid's date rule reads.
class TMemberGridModel : public TRecordSourceModel {
  Q_OBJECT
public:
  // ColumnFields: the field each column shows ('' for none). DataSet is not
  // owned and must outlive the model.
  TMemberGridModel(TGridDataSet* DataSet, const QStringList& ColumnFields, QObject* Parent = nullptr);

  // The field of a column and its index in the data set (-1 when none).
  QString ColumnField(int Column) const { return fColumnFields.value(Column); }
  int FieldOf(int Column) const;
  // Detached, the model shows no rows (the view keeps its columns); the
  // grid is detached in views that do not show members.
  bool Attached() const { return fAttached; }
  void SetAttached(bool Value);
  // Column captions for the header.
  void SetCaptions(const QStringList& Captions);
  // Answers the roles other than the display text (check states, icons,
  // fonts); empty: none.
  std::function<QVariant(const QModelIndex& Index, int Role)> OnRoleData;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& Parent) const override;

private:
  void ResolveFields() const;

  QStringList fColumnFields;
  QStringList fCaptions;
  mutable std::vector<int> fFieldIndexes;  // resolved on first use after a change of the fields
  mutable int fResolvedFieldCount = -1;
  bool fAttached = true;
};

#pragma once

#include <QIcon>

#include "gui/controls/RecordSourceModel.h"

// The blocked-address editor's grid model over the table's grid data set:
// the entry's kind as an icon, the address, the hits and the last hit, and
// the hidden key. Dates are given as the program's date-time text, which
// the grid's date rules read.
class TBlockedListModel : public TRecordSourceModel {
public:
  enum TColumn { colType, colEmail, colHitCount, colHitDate, colIndex, colCount };

  // DataSet is not owned and must outlive the model.
  TBlockedListModel(TGridDataSet* DataSet, QIcon DomainIcon, QIcon AddressIcon, QObject* Parent = nullptr);

  // The field a column shows.
  static QString FieldOf(int Column);
  static QString CaptionOf(int Column);
  // The value of the column's field in Row; invalid when there is none.
  QVariant Value(int Row, int Column) const;

  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

private:
  QIcon fDomainIcon, fAddressIcon;
};

#pragma once

#include <QColor>

#include <QAbstractTableModel>

#include <memory>

class TLORNEXGridDataSet;
class TRecipientStatus;

// The recipient grid of a task window: the status image, "Recipient",
// "Full Name", "Status" and "Date" of the rows its list shows, the status
// read by the view (short in the Overview, long with the date otherwise)
// and by what the window knows of the result lists.
class TRecipientListModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum TColumn { colImage = 0, colRecipient, colFullName, colStatus, colDate, colCount };

  // Status is not owned and must outlive the model; its list must be open.
  explicit TRecipientListModel(TRecipientStatus& Status, QObject* Parent = nullptr);
  ~TRecipientListModel() override;

  // With the Full Name column hidden the recipient reads "Name <address>".
  void SetFullNameHidden(bool Hidden);
  // Starts again from the list (after a filter, order or status change).
  void Refresh();
  // The status reading of a row's code: its text and its category (the image).
  QString StatusText(int Status, double Date) const;
  int StatusCategory(int Status) const;
  // The colour of the status's image; invalid for a status without one.
  QColor StatusColour(int Status) const;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

private:
  bool ShowResults(int Status) const;

  TRecipientStatus& fStatus;
  std::unique_ptr<TLORNEXGridDataSet> fRows;
  bool fFullNameHidden = false;
};

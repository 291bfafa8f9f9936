#pragma once

#include <QFrame>
#include <QPointer>

class QHBoxLayout;
class QLabel;
class QMimeData;
struct TGridColumn;
class TXDataGrid;

// The grouping panel of a data grid: a button per grouping column in
// grouping order (a click removes that grouping) and, with none, the hint
// to drag a column header here. Accepts the drag of a header section.
class TGridGroupPanel : public QFrame {
  Q_OBJECT
public:
  // The MIME type of a dragged column: its model column as decimal text.
  static QString ColumnMimeType();

  explicit TGridGroupPanel(TXDataGrid* Grid, QWidget* Parent = nullptr);
  // Shows the grid's present grouping.
  void Refill();

protected:
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

private:
  // The grid column a drag carries; null when it carries none.
  TGridColumn* DroppedColumn(const QMimeData* Data) const;

  QPointer<TXDataGrid> fGrid;
  QHBoxLayout* fLayout;
  QLabel* lblGroupHint;
};

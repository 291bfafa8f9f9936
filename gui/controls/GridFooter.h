#pragma once

#include <QHeaderView>
#include <QPointer>
#include <QString>

class QStandardItemModel;
class TXDataGrid;

// A footer line under a grid: one text per column, kept under its column
// while the grid's columns are resized, moved, hidden and scrolled. The
// caller places it below the grid.
class TGridFooter : public QHeaderView {
  Q_OBJECT
public:
  // REQUIRES: Grid has its model.
  explicit TGridFooter(TXDataGrid* Grid, QWidget* Parent = nullptr);

  // The text under the grid's model column ModelColumn ('' clears it).
  void SetText(int ModelColumn, const QString& Text);
  QString Text(int ModelColumn) const;
  // Follows the grid's column widths, order, visibility and scroll offset.
  void Follow();
  // One line high, as the grid's header (a scroll area would ask for room
  // for its scroll bars).
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QPointer<TXDataGrid> fGrid;
  QObject* fHeaderViewport;  // compared only: the grid's header repaints there
  QStandardItemModel* fTexts;
};

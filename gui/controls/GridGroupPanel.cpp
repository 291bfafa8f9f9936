/*
 * Shows the columns a grid is grouped by as a strip of buttons and accepts column headers dropped
 * on it. A drop is checked by DroppedColumn and passed to the grid's GroupByColumn, and a click on
 * a button asks the grid to ungroup that column. The panel itself never calls Refill, so it has to
 * be called after the grouping changes for the buttons to match.
 */
#include "gui/controls/GridGroupPanel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>

#include "gui/controls/DataGrid.h"

QString TGridGroupPanel::ColumnMimeType() { return QStringLiteral("application/x-qvt-grid-column"); }

TGridGroupPanel::TGridGroupPanel(TXDataGrid* Grid, QWidget* Parent) : QFrame(Parent), fGrid(Grid) {
  setObjectName(QStringLiteral("pnlGroupBy"));
  setFrameShape(QFrame::StyledPanel);
  setAcceptDrops(true);
  fLayout = new QHBoxLayout(this);
  fLayout->setContentsMargins(6, 4, 6, 4);
  lblGroupHint = new QLabel(QStringLiteral("Drag a column header here to group by that column"), this);
  lblGroupHint->setObjectName(QStringLiteral("lblGroupHint"));
  lblGroupHint->setEnabled(false);
  fLayout->addWidget(lblGroupHint);
  fLayout->addStretch(1);
  setMinimumHeight(32);
  // The panel starts hidden, so its owner has to show it.
  hide();
}

void TGridGroupPanel::Refill() {
  for (QToolButton* b : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    fLayout->removeWidget(b);
    // Deferred deletion keeps a button alive until control returns to the event loop, which
    // matters if Refill runs from within that button's own click.
    b->deleteLater();
  }
  const std::vector<TGridColumn*> groups = fGrid ? fGrid->GroupColumns() : std::vector<TGridColumn*>();
  lblGroupHint->setVisible(groups.empty());
  int at = 0;
  for (TGridColumn* c : groups) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("btnGroupBy_") + c->Name);
    button->setText(c->Caption.isEmpty() ? c->Name : c->Caption);
    button->setToolTip(QStringLiteral("Click to remove this grouping"));
    button->setAutoRaise(false);
    // The click handler keeps a guarded grid pointer and the column's name, not the column
    // pointer, so it does nothing once the grid is gone and looks the column up afresh.
    QPointer<TXDataGrid> grid = fGrid;
    const QString name = c->Name;
    connect(button, &QToolButton::clicked, this, [grid, name] {
      if (grid) grid->UngroupColumn(grid->ColumnByName(name));
    });
    // Buttons go in from position 0, ahead of the hint and the stretch, so they stand in grouping
    // order.
    fLayout->insertWidget(at++, button);
  }
}

// The payload is a model column number in decimal text: "3" finds the column whose ModelColumn is
// 3, wherever it stands in the grid. Null means the drop is refused, and a result other than null
// implies that fGrid is alive.
TGridColumn* TGridGroupPanel::DroppedColumn(const QMimeData* Data) const {
  if (!fGrid || !Data || !Data->hasFormat(ColumnMimeType()) || !fGrid->OffersGrouping()) return nullptr;
  bool ok = false;
  const int modelColumn = QString::fromLatin1(Data->data(ColumnMimeType())).toInt(&ok);
  if (!ok) return nullptr;
  for (int i = 0; i < fGrid->ColumnCount(); ++i)
    if (fGrid->Column(i)->ModelColumn == modelColumn) return fGrid->Column(i);
  return nullptr;
}

void TGridGroupPanel::dragEnterEvent(QDragEnterEvent* Event) {
  if (DroppedColumn(Event->mimeData())) Event->acceptProposedAction();
}

void TGridGroupPanel::dragMoveEvent(QDragMoveEvent* Event) {
  if (DroppedColumn(Event->mimeData())) Event->acceptProposedAction();
}

void TGridGroupPanel::dropEvent(QDropEvent* Event) {
  if (TGridColumn* column = DroppedColumn(Event->mimeData())) {
    fGrid->GroupByColumn(column);
    Event->acceptProposedAction();
  }
}

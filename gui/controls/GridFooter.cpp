/*
 * Shows a row of texts under a grid by using a second header view as the footer. The texts are the
 * horizontal header data of a private model without rows, addressed by the grid's model columns.
 * Signals from the grid's header and scroll bar, and repaints of that header, all lead to Follow,
 * which copies the header's layout and changes only what differs.
 */
#include "gui/controls/GridFooter.h"

#include <QEvent>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>

#include "gui/controls/DataGrid.h"

TGridFooter::TGridFooter(TXDataGrid* Grid, QWidget* Parent)
    : QHeaderView(Qt::Horizontal, Parent), fGrid(Grid),
      fTexts(new QStandardItemModel(0, Grid->model() ? Grid->model()->columnCount() : 0, this)) {
  setObjectName(Grid->objectName() + QStringLiteral("Footer"));
  setModel(fTexts);
  setSectionsClickable(false);
  setSectionsMovable(false);
  // Fixed and unmovable sections only stop the user from dragging; Follow can still resize and
  // move them from code.
  setSectionResizeMode(QHeaderView::Fixed);
  setStretchLastSection(false);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  QHeaderView* header = Grid->header();
  connect(header, &QHeaderView::sectionResized, this, [this] { Follow(); });
  connect(header, &QHeaderView::sectionMoved, this, [this] { Follow(); });
  connect(header, &QHeaderView::geometriesChanged, this, [this] { Follow(); });
  connect(header, &QHeaderView::sectionCountChanged, this, [this] { Follow(); });
  connect(Grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Follow(); });
  // Hiding a stretched section signals nothing; the header's repaint follows it.
  fHeaderViewport = header->viewport();
  fHeaderViewport->installEventFilter(this);
  // QStandardItemModel shows column numbers where no header text is set, so without these empty
  // texts the footer would start out as 1, 2, 3.
  for (int i = 0; i < fTexts->columnCount(); ++i) fTexts->setHeaderData(i, Qt::Horizontal, QString());
  Follow();
}

// Only watches: the event goes on to the base class, so the grid's header still paints as usual.
bool TGridFooter::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == fHeaderViewport && Event->type() == QEvent::Paint && fGrid) Follow();
  return QHeaderView::eventFilter(Watched, Event);
}

// A column outside the model's range is ignored. The range is the grid's column count at
// construction.
void TGridFooter::SetText(int ModelColumn, const QString& Text) {
  if (ModelColumn >= 0 && ModelColumn < fTexts->columnCount())
    fTexts->setHeaderData(ModelColumn, Qt::Horizontal, Text);
}

QString TGridFooter::Text(int ModelColumn) const {
  return fTexts->headerData(ModelColumn, Qt::Horizontal).toString();
}

void TGridFooter::Follow() {
  if (!fGrid) return;
  QHeaderView* header = fGrid->header();
  const int count = std::min(QHeaderView::count(), header->count());
  for (int i = 0; i < count; ++i) {
    if (isSectionHidden(i) != header->isSectionHidden(i)) setSectionHidden(i, header->isSectionHidden(i));
    // A hidden section reports size 0, so its width is left alone until it is shown again.
    if (!header->isSectionHidden(i) && sectionSize(i) != header->sectionSize(i)) resizeSection(i, header->sectionSize(i));
  }
  // Works from left to right, so positions before v are final. With the header at 2, 0, 1 and the
  // footer at 0, 1, 2, the first step moves section 2 to the front and the rest already fits.
  for (int v = 0; v < count; ++v) {
    const int logical = header->logicalIndex(v);
    if (logical >= 0 && visualIndex(logical) != v) moveSection(visualIndex(logical), v);
  }
  // The grid's header sits inside the grid's frame; the footer lines up with it.
  const QMargins margins(fGrid->viewport()->geometry().left(), 0,
                        fGrid->width() - fGrid->viewport()->geometry().right() - 1, 0);
  // QRect::right() is the last pixel inside, hence the extra 1: a grid 200 wide whose viewport
  // runs from 1 to 198 gives margins of 1 on both sides.
  if (viewportMargins() != margins) setViewportMargins(margins);
  if (offset() != header->offset()) setOffset(header->offset());
}

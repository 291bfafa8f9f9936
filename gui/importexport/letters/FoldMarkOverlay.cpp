/*
 * Lays a see-through widget over the editor's viewport, keeps it at the viewport's size through an
 * event filter and draws one mark line per document page at the scrolled position.
 */
#include "gui/importexport/letters/FoldMarkOverlay.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>

#include "importexport/letters/FoldMark.h"

TFoldMarkOverlay::TFoldMarkOverlay(QTextEdit* Editor) : QWidget(Editor->viewport()), fEditor(Editor) {
  setObjectName(QStringLiteral("pnlFoldMark"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  Editor->viewport()->installEventFilter(this);
  connect(Editor->verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
  setGeometry(Editor->viewport()->rect());
}

bool TFoldMarkOverlay::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == fEditor->viewport() && Event->type() == QEvent::Resize) setGeometry(fEditor->viewport()->rect());
  return QWidget::eventFilter(Watched, Event);
}

void TFoldMarkOverlay::paintEvent(QPaintEvent*) {
  const QTextDocument* d = fEditor->document();
  const double pageHeight = d->pageSize().height();
  // A document without a page size has no pages to mark.
  if (pageHeight <= 0) return;
  const TFoldMark mark = FoldMarkOnPage(pageHeight, d->documentMargin(), logicalDpiY());
  QPainter p(this);
  p.setPen(QPen(Qt::gray, mark.PenWidth, Qt::SolidLine));
  const int dx = fEditor->horizontalScrollBar()->value();
  const int dy = fEditor->verticalScrollBar()->value();
  for (int page = 0; page < d->pageCount(); ++page) {
    // Turns a document position into a viewport one: with a page height of 1000, Top 300 and a
    // scroll of 1200, page 0 gives -900 and is skipped, while page 1 gives 100 and is drawn.
    const double y = page * pageHeight + mark.Top - dy;
    if (y < 0 || y > height()) continue;
    p.drawLine(QPointF(-dx, y), QPointF(mark.Right - dx, y));
  }
}

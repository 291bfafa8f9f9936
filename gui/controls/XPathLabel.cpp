#include "gui/controls/XPathLabel.h"

#include <QFontMetrics>
#include <QPainter>

#include "foundation/TextFitting.h"

TXPathLabel::TXPathLabel(QWidget* Parent) : QLabel(Parent) {
  setWordWrap(false);
  setTextFormat(Qt::PlainText);
}

void TXPathLabel::SetTruncateOnly(bool Value) {
  fTruncateOnly = Value;
  update();
}

QString TXPathLabel::ShownText() const {
  const QFontMetrics fm(font());
  const int width = contentsRect().width();
  const QString s = text();
  if (fm.horizontalAdvance(s) <= width) return s;
  const auto measure = [&fm](const QString& t) { return fm.horizontalAdvance(t); };
  if (fTruncateOnly) {
    QString cut = s;
    while (!cut.isEmpty() && fm.horizontalAdvance(cut + "...") > width) cut.chop(1);
    return cut + "...";
  }
  return MinimizePathText(measure, s, 0, QString(), width);
}

void TXPathLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (autoFillBackground()) p.fillRect(rect(), palette().color(backgroundRole()));
  p.setFont(font());
  p.setPen(palette().color(foregroundRole()));
  p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, ShownText());
}

#include "gui/messages/XUrlRichEdit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include "foundation/DesktopOpener.h"
#include "messages/UrlDetection.h"

// Underlines the addresses of each block in the link colour.
class TUrlHighlighter : public QSyntaxHighlighter {
public:
  explicit TUrlHighlighter(QTextDocument* Document) : QSyntaxHighlighter(Document) {}
  bool Enabled = true;

protected:
  void highlightBlock(const QString& Text) override {
    if (!Enabled) return;
    QTextCharFormat link;
    link.setFontUnderline(true);
    link.setForeground(QApplication::palette().color(QPalette::Link));
    for (const TUrlRange& r : FindUrls(Text)) setFormat(r.Start, r.Length, link);
  }
};

TXUrlRichEdit::TXUrlRichEdit(QWidget* Parent) : QTextEdit(Parent) {
  setAcceptRichText(false);
  setMouseTracking(true);
  fBasePointSize = font().pointSizeF();
  fHighlighter = new TUrlHighlighter(document());
}

TXUrlRichEdit::~TXUrlRichEdit() = default;

void TXUrlRichEdit::SetUrlDetect(bool Value) {
  if (Value == fUrlDetect) return;
  fUrlDetect = Value;
  fHighlighter->Enabled = Value;
  fHighlighter->rehighlight();
}

void TXUrlRichEdit::SetZoom(int Value) {
  if (Value == fZoom || Value <= 0) return;
  fZoom = Value;
  QFont f = font();
  f.setPointSizeF(fBasePointSize * Value / 100.0);
  setFont(f);
  ++fZoomChanges;
}

QString TXUrlRichEdit::UrlAt(const QPoint& At) const {
  if (!fUrlDetect) return QString();
  const QTextCursor cursor = cursorForPosition(At);
  const QTextBlock block = cursor.block();
  // The cursor stands between characters: the character under the point is
  // the one whose box holds it.
  const int inBlock = cursor.position() - block.position();
  const QRect box = cursorRect(cursor);
  const int index = At.x() < box.left() ? inBlock - 1 : inBlock;
  return UrlAtPosition(block.text(), index);
}

void TXUrlRichEdit::mousePressEvent(QMouseEvent* Event) {
  const QString url = Event->button() == Qt::LeftButton ? UrlAt(Event->position().toPoint()) : QString();
  QTextEdit::mousePressEvent(Event);
  if (!url.isEmpty()) UrlClick(url);
}

void TXUrlRichEdit::mouseMoveEvent(QMouseEvent* Event) {
  viewport()->setCursor(UrlAt(Event->position().toPoint()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
  QTextEdit::mouseMoveEvent(Event);
}

void TXUrlRichEdit::UrlClick(const QString& Url) {
  if (OnUrlClick) {
    OnUrlClick(this, Url);
    return;
  }
  if (!isReadOnly()) return;
  const QUrl url = OpenableUrl(Url);
  if (!url.isValid()) {
    ShowStatus(QStringLiteral("Only web and mail addresses are opened: %1").arg(Url));
    return;
  }
  if (!OpenWithDesktop(url)) ShowStatus(QStringLiteral("The address could not be opened: %1").arg(Url));
}

void TXUrlRichEdit::ShowStatus(const QString& Text) {
  emit StatusMessage(Text);
  // A main window above shows it in its status bar.
  QStatusTipEvent tip(Text);
  QApplication::sendEvent(this, &tip);
}

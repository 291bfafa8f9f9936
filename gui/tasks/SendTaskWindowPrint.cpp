/*
 * Prints whichever page of the task window is current: the chart through a preview, the message
 * through its editor, the recipients and the log as HTML documents. The two HTML paths first
 * settle the printer in SetUp and then render in PrintDocument. The chart is drawn by a callback
 * that either the supplied preview service or Qt's preview dialog runs.
 */
#include <QAbstractItemModel>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>

#include "gui/messages/fraEditor.h"
#include "gui/tasks/dlgSendTaskProperties.h"
#include "tasks/SendTaskPrintRules.h"
#include "tasks/SendTaskWindowRules.h"

namespace {

// The printer chosen by the window's setup, else by the print dialog.
bool SetUp(const TSendTaskWindowServices& Services, QPrinter& Printer, QWidget* Owner) {
  if (Services.SetUpPrinter) return Services.SetUpPrinter(Printer, Owner);
  QPrintDialog dialog(&Printer, Owner);
  return dialog.exec() == QDialog::Accepted;
}

// Prints Html as a document titled Title.
bool PrintDocument(QPrinter& Printer, const QString& Title, const QString& Html) {
  QTextDocument document;
  // Title is plain text and gets escaped here, while Html goes in as markup, so callers must
  // escape their own data.
  document.setHtml(QStringLiteral("<h3>") + Title.toHtmlEscaped() + QStringLiteral("</h3>") + Html);
  Printer.setDocName(Title);
  document.print(&Printer);
  return Printer.printerState() != QPrinter::Error;
}

}  // namespace

bool TdlgSendTaskProperties::PrintCurrentPage() {
  switch (CurrentPage()) {
    case stpGeneral: return PrintChart();
    case stpMessage:
      if (!fraEditor || !fMessageLoaded) return false;
      // The editor reports nothing back, so true means only that printing was handed over.
      fraEditor->PrintWithSetup(true);
      return true;
    case stpRecipients: return PrintRecipients();
    case stpLog: return PrintLog();
    default: return false;
  }
}

bool TdlgSendTaskProperties::PrintChart() {
  // The bar chart is printed only while it is visible; otherwise the pie chart stands in.
  QChartView* chart = chtProgressBar && chtProgressBar->isVisible() ? chtProgressBar : chtProgressPie;
  if (!chart) return false;
  const QString title = SendingStatusPrintTitle(SendTaskDisplayName(edtName->text(), edtSubject->text()));
  QPrinter printer;
  printer.setDocName(title);
  // The chart under its title, half a page high.
  const auto paint = [chart, title](QPrinter* Target) {
    // The preview can ask for painting several times, for instance after a change of page
    // settings, so each run starts a new painter and puts the chart back as it was.
    QPainter painter;
    if (!painter.begin(Target)) return;
    const QRect page = painter.viewport();
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    const int titleHeight = painter.fontMetrics().height() * 2;
    painter.drawText(QRect(page.left(), page.top(), page.width(), titleHeight), Qt::AlignCenter, title);
    // The chart is laid out in the page's proportions while it is drawn, so
    // a wide, low chart of the window still fills its half page.
    const QRectF target(page.left(), page.top() + titleHeight, page.width(), page.height() / 2.0);
    QChart* shown = chart->chart();
    const QRectF kept = shown->geometry();
    // The width is fixed and the height follows the target: a 4800 by 6600 page gives a 4800 by
    // 3300 target and so a 640 by 440 chart.
    shown->setGeometry(QRectF(QPointF(0, 0), QSizeF(640, 640 * target.height() / target.width())));
    // Activated by hand, since rendering follows at once and would not wait for a posted layout
    // request.
    if (shown->layout()) shown->layout()->activate();
    chart->scene()->render(&painter, target, shown->geometry());
    // This is the same chart the window shows, so its geometry must go back.
    shown->setGeometry(kept);
    if (shown->layout()) shown->layout()->activate();
    painter.end();
  };
  if (fServices.PreviewPrint) return fServices.PreviewPrint(printer, title, paint, this);
  QPrintPreviewDialog preview(&printer, this);
  preview.setObjectName(QStringLiteral("dlgPrintPreview"));
  preview.setWindowTitle(title);
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, paint);
  return preview.exec() == QDialog::Accepted;
}

bool TdlgSendTaskProperties::PrintRecipients() {
  QAbstractItemModel* model = grdRecipients ? grdRecipients->model() : nullptr;
  if (!model) return false;
  QStringList headers;
  // Hidden columns are left out here and in the rows below by the same test, which keeps cells
  // under their headers.
  for (int c = 0; c < model->columnCount(); ++c)
    if (!grdRecipients->isColumnHidden(c)) headers << model->headerData(c, Qt::Horizontal).toString();
  QList<QStringList> rows;
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < model->columnCount(); ++c)
      if (!grdRecipients->isColumnHidden(c)) row << model->index(r, c).data().toString();
    rows << row;
  }
  QPrinter printer;
  if (!SetUp(fServices, printer, this)) return false;
  return PrintDocument(printer, SendTaskDisplayName(edtName->text(), edtSubject->text()),
                       RecipientsHtmlTable(headers, rows));
}

bool TdlgSendTaskProperties::PrintLog() {
  if (!redLogFile) return false;
  QPrinter printer;
  if (!SetUp(fServices, printer, this)) return false;
  // The pre tag keeps the log's line breaks and spacing, and escaping keeps a "<" in it from being
  // read as markup.
  return PrintDocument(printer, SendingLogPrintTitle(SendTaskDisplayName(edtName->text(), edtSubject->text())),
                       QStringLiteral("<pre>") + redLogFile->toPlainText().toHtmlEscaped() + QStringLiteral("</pre>"));
}

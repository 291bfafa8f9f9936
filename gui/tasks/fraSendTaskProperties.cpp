#include "gui/tasks/fraSendTaskProperties.h"

#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLabel>
#include <QPieSeries>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "gui/controls/XStringGrid.h"
#include "gui/memberdb/StatsCharts.h"
#include "gui/tasks/SendTaskProgressCharts.h"

namespace {

constexpr int kPanelRows = 25;
constexpr int kMaxCaptionWidth = 115;  // pixels at 96 dots per inch

const QString kNote = QStringLiteral(
    "\r\n\r\nNOTE: Counts are not up-to-date. Display the properties of the sending task to refresh\r\nClick to change "
    "style");
const QString kPieHint = QStringLiteral(
    "CHART DETAILS:\r\n\r\nPending: Recipients awaiting delivery\r\nDelivered: Recipients that have been sent "
    "to\r\nResponded: Recipients that have responded to your message\r\nReturned: Addresses that were "
    "undeliverable\r\nUnsubscribed: Recipients that unsubscribed after your message");
const QString kBarHint = QStringLiteral(
    "CHART DETAILS:\r\n\r\nRecipients: Total number of recipients in the sending task\r\nSent: Recipients that have "
    "been sent to\r\nDelivered: Recipients that were reached (sending did not fail and message did not bounce "
    "back)\r\nResponded: Recipients that have responded to your message");

QChartView* MakeChartView(QWidget* Parent, const QString& Name, QAbstractSeries* Series) {
  auto* chart = new QChart;
  chart->addSeries(Series);
  chart->legend()->setAlignment(Qt::AlignBottom);  // the panel is narrow
  chart->setMargins(QMargins(2, 2, 2, 2));
  auto* view = new QChartView(chart, Parent);
  view->setObjectName(Name);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumHeight(60);
  return view;
}

}  // namespace

TfraSendTaskProperties::TfraSendTaskProperties(QWidget* Parent, TSendTaskPanelServices Services)
    : QWidget(Parent), fServices(std::move(Services)) {
  setObjectName(QStringLiteral("fraSendTaskProperties"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  lblProperties = new QLabel(QStringLiteral("Sending Task Properties"), this);
  lblProperties->setObjectName(QStringLiteral("lblProperties"));
  QFont bold = lblProperties->font();
  bold.setBold(true);
  lblProperties->setFont(bold);
  sgdSendingTask = new TXStringGrid(this);
  sgdSendingTask->setObjectName(QStringLiteral("sgdSendingTask"));
  sgdSendingTask->SetColCount(2);
  sgdSendingTask->SetRowCount(kPanelRows);
  for (int r = 0; r < kPanelRows; ++r) sgdSendingTask->SetCells(0, r, SendTaskPropertyCaption(r));
  fPie = new QPieSeries(this);
  fBars = new QBarSeries(this);
  chtProgressPie = MakeChartView(this, QStringLiteral("chtProgressPie"), fPie);
  chtProgressBar = MakeChartView(this, QStringLiteral("chtProgressBar"), fBars);
  chtProgressPie->setToolTip(kPieHint + kNote);
  chtProgressBar->setToolTip(kBarHint + kNote);
  chtProgressPie->viewport()->installEventFilter(this);
  chtProgressBar->viewport()->installEventFilter(this);
  auto* charts = new QWidget(this);
  fCharts = new QStackedLayout(charts);
  fCharts->addWidget(chtProgressPie);
  fCharts->addWidget(chtProgressBar);
  layout->addWidget(lblProperties);
  layout->addWidget(sgdSendingTask, 1);
  layout->addWidget(charts);
  ShowChosenChart();
}

void TfraSendTaskProperties::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  const int maxWidth = kMaxCaptionWidth * logicalDpiX() / 96;
  const QFontMetrics metrics(sgdSendingTask->font());
  int widest = 0;
  for (int r = 0; r < kPanelRows; ++r) widest = std::max(widest, metrics.horizontalAdvance(SendTaskPropertyCaption(r)) + 8);
  sgdSendingTask->SetDefaultColWidth(maxWidth);
  sgdSendingTask->SetColWidths(0, std::min(widest, maxWidth));
}

void TfraSendTaskProperties::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  const int height = std::min(int(chtProgressPie->width() * 0.8), contentsRect().height() / 2);
  fCharts->parentWidget()->setFixedHeight(std::max(60, height));
}

bool TfraSendTaskProperties::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseButtonRelease &&
      (Watched == chtProgressPie->viewport() || Watched == chtProgressBar->viewport())) {
    ChartClick();
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TfraSendTaskProperties::ClearValues() {
  for (int r = 0; r < sgdSendingTask->RowCount(); ++r) sgdSendingTask->SetCells(1, r, QString());
}

void TfraSendTaskProperties::SetActive(bool Enabled) {
  if (Enabled == fActive) return;
  fActive = Enabled;
  sgdSendingTask->setEnabled(Enabled);
  QPalette palette = lblProperties->palette();
  palette.setColor(QPalette::WindowText, Enabled ? QWidget::palette().color(QPalette::WindowText) : QColor(Qt::gray));
  lblProperties->setPalette(palette);
  if (!Enabled) {
    ClearValues();
    if (sgdSendingTask->RowCount() < 2) {
      sgdSendingTask->SetRowCount(kPanelRows);
      for (int r = 0; r < kPanelRows; ++r) sgdSendingTask->SetCells(0, r, SendTaskPropertyCaption(r));
    }
    fPie->clear();
  }
  sgdSendingTask->viewport()->update();
}

void TfraSendTaskProperties::ShowTask(int TaskID) {
  ClearValues();
  TdmML* db = fServices.Database ? fServices.Database() : nullptr;
  if (!db) return;
  try {
    const TSendTaskPropertySettings settings = fServices.Settings ? fServices.Settings() : TSendTaskPropertySettings{};
    const TSendTaskPropertyValues values = ReadSendTaskPropertyValues(*db, TaskID, settings);
    for (const TSendTaskPropertyRow& r : SendTaskPropertyRows(values, TSendTaskPropertyForm{}))
      if (r.Number < kPanelRows) sgdSendingTask->SetCells(1, r.Number, r.Text);
    FillProgressPie(*fPie, ProgressPieSlices(values, {}));
    FillProgressBar(*fBars, ProgressBarSlices(values, {}));
    ApplyPieChartStyle(*chtProgressPie->chart(), *fPie, fServices.PieChartStyle ? fServices.PieChartStyle() : 0);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("TfraSendTaskProperties"), QStringLiteral("Error: ") + ExceptionMessage(e));
  }
  ShowChosenChart();
}

void TfraSendTaskProperties::ChartClick() {
  const bool pie = fServices.ShowProgressAsPie ? fServices.ShowProgressAsPie() : true;
  if (fServices.SetShowProgressAsPie) fServices.SetShowProgressAsPie(!pie);
  ShowChosenChart();
}

void TfraSendTaskProperties::ShowChosenChart() {
  const bool pie = fServices.ShowProgressAsPie ? fServices.ShowProgressAsPie() : true;
  fCharts->setCurrentWidget(pie ? chtProgressPie : chtProgressBar);
}

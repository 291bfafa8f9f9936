/*
 * Draws statistics charts with Qt Charts and puts them on paper or into picture files. The fill
 * functions put the series into its chart, empty it, have the data built and append the values.
 * The two charts with axes are styled before the data is built and get new axes last, since their
 * range usually comes from the largest value met on the way; the pie is styled last, because its
 * look is set slice by slice. The look settings are one shared object, read again at every
 * styling. Printing and saving render the live view, then put back what they changed on it.
 */
#include "gui/memberdb/StatsCharts.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "memberdb/StatsChartData.h"

namespace {

void StyleLegend(QChart& Chart) {
  QLegend* legend = Chart.legend();
  const int offset = ChartLookSettings().ShadowOffset;
  legend->setBackgroundVisible(true);
  legend->setBrush(offset == 0 ? QColor(0xF5, 0xF5, 0xF5) : QColor(Qt::white));
  legend->setPen(offset == 0 ? QPen(Qt::NoPen) : QPen(QColor(0xB0, 0xB0, 0xB0), offset));
}

// A tick step of 1, 2 or 5 times a power of ten giving about five ticks
// over Range; at least 1.
double WholeTickStep(double Range) {
  // The lower bound of 1 keeps log10 away from zero and the step from falling below 1. A Range of
  // 110 gives rough 22 and power 10; 10 and 20 are too small, so the step is 50.
  const double rough = std::max(Range / 5.0, 1.0);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double f : {1.0, 2.0, 5.0})
    if (f * power >= rough) return f * power;
  // Reached when rough lies above 5 times the power: a Range of 300 gives rough 60 and power 10,
  // so the step is 100.
  return 10.0 * power;
}

// Fresh category and value axes for the series of Chart.
void SetAxes(QChart& Chart, const QStringList& Labels, double MinY, double MaxY, bool VerticalLabels) {
  // removeAxis hands the axis back to the caller, so it has to be deleted here or old axes would
  // pile up with every refill.
  for (QAbstractAxis* axis : Chart.axes()) {
    Chart.removeAxis(axis);
    delete axis;
  }
  auto* x = new QBarCategoryAxis(&Chart);
  x->append(Labels);
  x->setLabelsAngle(VerticalLabels ? -90 : 0);
  auto* y = new QValueAxis(&Chart);
  // Whole-number ticks from MinY, so no two labels read the same.
  const double step = WholeTickStep(std::max(MaxY, MinY + 1) - MinY);
  // The top is rounded up to a whole number of steps: from 0 to 110 the step is 50 and the axis
  // ends at 150. A MaxY at or below MinY counts as MinY + 1, so the axis keeps a height.
  y->setRange(MinY, MinY + step * std::ceil((std::max(MaxY, MinY + 1) - MinY) / step));
  y->setTickType(QValueAxis::TicksDynamic);
  y->setTickAnchor(MinY);
  y->setTickInterval(step);
  y->setLabelFormat(QStringLiteral("%d"));
  Chart.addAxis(x, Qt::AlignBottom);
  Chart.addAxis(y, Qt::AlignLeft);
  // A series can be attached only to axes the chart already holds, so this follows both addAxis
  // calls.
  for (QAbstractSeries* s : Chart.series()) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
}

// Leaves a tenth of headroom above the highest value, so 100 gives 110. Without a positive value
// the axis still gets a height of 1.
double NiceMaximum(double Max) { return Max <= 0 ? 1 : Max * 1.1; }

// addSeries makes the chart the owner of the series; the test keeps a refill from adding it twice.
void EnsureInChart(QChart& Chart, QAbstractSeries& Series) {
  if (!Chart.series().contains(&Series)) Chart.addSeries(&Series);
}

}  // namespace

TChartLookSettings& ChartLookSettings() {
  static TChartLookSettings settings;
  return settings;
}

void ApplyChartStyle(QChart& Chart, int Style, bool VerticalLabels) {
  Chart.setDropShadowEnabled(Style != 0);
  Chart.setBackgroundRoundness(Style == 2 ? 8 : 0);
  StyleLegend(Chart);
  // Turns the labels of the axes present now. The fill functions replace those axes later, which
  // is why SetAxes takes the angle as well.
  for (QAbstractAxis* axis : Chart.axes(Qt::Horizontal)) axis->setLabelsAngle(VerticalLabels ? -90 : 0);
}

void ApplyPieChartStyle(QChart& Chart, QPieSeries& Pie, int Style) {
  Chart.setDropShadowEnabled(Style != 0);
  Pie.setPieSize(0.8);
  const bool outline = Style != 2 && ChartLookSettings().ShowBorder;
  // The border belongs to the slice, so slices appended after this call would miss it.
  for (QPieSlice* slice : Pie.slices()) slice->setBorderColor(outline ? QColor(Qt::black) : QColor(Qt::transparent));
  StyleLegend(Chart);
}

void FillGroupsPie(TdmML& DM, QChart& Chart, QPieSeries& Pie, bool GroupSmallGroups, int MaxGroups, int Style) {
  EnsureInChart(Chart, Pie);
  Pie.clear();
  const QCursor wait(Qt::WaitCursor);
  QApplication::setOverrideCursor(wait);
  for (const TPieSlice& s : BuildGroupsPieSlices(DM, GroupSmallGroups, MaxGroups)) {
    QPieSlice* slice = Pie.append(s.Name, s.Value);
    slice->setColor(s.Color);
    slice->setLabel(QStringLiteral("%1 (%2)").arg(s.Name).arg(s.Value));
  }
  QApplication::restoreOverrideCursor();
  ApplyPieChartStyle(Chart, Pie, Style);
}

void FillMembershipChart(TdmML& DM, int GroupID, QChart& Chart, QAbstractSeries& Series, int PeriodKind,
                         bool SumPerPeriod, TDateTime FromDate, TDateTime ToDate, bool UniqueOnly, int MinY, int Style,
                         bool VerticalLabels) {
  EnsureInChart(Chart, Series);
  // At most one of line and bars is set, as no series is of both kinds. With neither, no values
  // are drawn but the axes are still made.
  auto* line = qobject_cast<QXYSeries*>(&Series);
  auto* bars = qobject_cast<QAbstractBarSeries*>(&Series);
  QBarSet* set = nullptr;
  if (bars) {
    if (bars->barSets().isEmpty()) bars->append(new QBarSet(Series.name()));
    set = bars->barSets().first();
    // The set is emptied rather than replaced, so its colour and the pointers others hold to it
    // stay valid.
    set->remove(0, set->count());
  }
  if (line) line->clear();
  ApplyChartStyle(Chart, Style, VerticalLabels);
  const TMembershipChartData data =
      BuildMembershipChartData(DM, GroupID, PeriodKind, SumPerPeriod, FromDate, ToDate, UniqueOnly, CurrentDate());
  if (data.Failed) return;
  QStringList labels;
  double max = 0;
  for (size_t i = 0; i < data.Points.size(); ++i) {
    labels << data.Points[i].Label;
    max = std::max(max, data.Points[i].Value);
    // The category axis centres label i at x = i, so the index puts the point above its own label.
    if (line) line->append(double(i), data.Points[i].Value);
    if (set) set->append(data.Points[i].Value);
  }
  // A manual axis runs from 0 to 100 whatever the values and MinY are; the step comes out as 20.
  if (data.ManualAxis) SetAxes(Chart, labels, 0, 100, VerticalLabels);
  else SetAxes(Chart, labels, MinY, NiceMaximum(max), VerticalLabels);
}

void FillActivityChart(TdmML& DM, int GroupID, QChart& Chart, QAbstractBarSeries& Bars,
                       const std::vector<QBarSet*>& Sets, int PeriodKind, TDateTime FromDate, TDateTime ToDate,
                       int MinY, int Style, bool VerticalLabels) {
  EnsureInChart(Chart, Bars);
  for (QBarSet* set : Sets)
    if (set) set->remove(0, set->count());
  ApplyChartStyle(Chart, Style, VerticalLabels);
  const TActivityChartData data = BuildActivityChartData(DM, GroupID, PeriodKind, FromDate, ToDate, CurrentDate());
  if (data.Failed) return;
  double max = 0;
  for (const auto& values : data.Values)
    for (size_t i = 0; i < Sets.size() && i < 5; ++i)
      if (Sets[i]) {
        Sets[i]->append(values[i]);
        // A set that was not given does not count towards the maximum, so the axis fits the bars
        // that are drawn.
        max = std::max(max, values[i]);
      }
  SetAxes(Chart, data.Labels, MinY, NiceMaximum(max), VerticalLabels);
}

void ShowChartPrintPreview(QWidget* Owner, QChartView& View, bool ShowTitle, const QString& Title) {
  QChart* chart = View.chart();
  const QString oldTitle = chart->title();
  const bool wasVisible = !oldTitle.isEmpty();
  const QString text = Title.isEmpty() ? oldTitle : Title;
  chart->setTitle(ShowTitle || wasVisible || !Title.isEmpty() ? text : QString());
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintPreviewDialog preview(&printer, Owner);
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &View, [&View](QPrinter* Printer) {
    QPainter painter(Printer);
    View.render(&painter);
  });
  // The preview can ask for painting again and again while it is open, so the old title comes back
  // only after exec returns.
  preview.exec();
  chart->setTitle(oldTitle);
}

bool SaveChartAsImage(QChartView& View, bool ShowLegend, const QString& FileName) {
  QChart* chart = View.chart();
  const bool legendShown = chart->legend()->isVisible();
  chart->legend()->setVisible(ShowLegend || legendShown);
  bool saved = false;
  QString name = FileName;
  if (name.isEmpty())
    name = QFileDialog::getSaveFileName(View.window(), QStringLiteral("Save Chart"), QString(),
                                        QStringLiteral("PNG image (*.png);;JPEG image (*.jpg *.jpeg);;Bitmap (*.bmp)"));
  if (!name.isEmpty()) {
    QSize size(1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen()) size = screen->size();
    const QSize old = View.size();
    // Resizing the view makes the chart lay itself out for the picture size, instead of a small
    // image being scaled up.
    View.resize(size);
    QPixmap picture(size);
    picture.fill(Qt::white);
    {
      // The painter must be gone before the pixmap is read, hence the inner block.
      QPainter painter(&picture);
      View.render(&painter);
    }
    View.resize(old);
    saved = picture.toImage().convertToFormat(QImage::Format_RGB888).save(name);
  }
  chart->legend()->setVisible(legendShown);
  return saved;
}

void SaveChartPictureTo(QChartView& View, const QString& FileName) {
  QTemporaryDir work(GetTempFolder() + QStringLiteral("chart-XXXXXX"));
  // The target's extension is carried over because it decides the format: report.jpg is first made
  // as chart.jpg.
  const QString picture = work.filePath(QStringLiteral("chart.") + QFileInfo(FileName).suffix());
  QFile made(picture);
  // The order matters: the picture can be opened only once SaveChartAsImage has written it.
  if (!work.isValid() || !SaveChartAsImage(View, true, picture) || !made.open(QIODevice::ReadOnly))
    throw EError(QStringLiteral("Unable to save to ") + FileName);
  const QByteArray bytes = made.readAll();
  QSaveFile file(FileName);
  // The target is replaced only by commit; when an earlier step fails, an existing file keeps its
  // content.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw EError(QStringLiteral("Unable to save to ") + FileName);
}

/*
 * Renders a live QChart into an image for a report. DrawChartImage changes the chart's fonts and
 * size, renders its scene and then restores them, so the chart on screen keeps its look.
 * ChartViewImage only wraps a guarded view pointer; the drawing happens when the returned function
 * is called.
 */
#include "mainwindow/reports/ReportChartImage.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QPainter>
#include <QPointer>

#include <memory>

namespace {

// The chart is laid out this wide in its own units whatever the image size,
// so its texts keep their proportions on the page.
constexpr int kChartLogicalWidth = 800;

// A QFont is sized in points or in pixels and reports -1 for the other unit, so only the unit in
// use is scaled.
QFont ScaledChartFont(QFont Font, int Scale) {
  if (Font.pointSizeF() > 0) Font.setPointSizeF(Font.pointSizeF() * Scale);
  else if (Font.pixelSize() > 0) Font.setPixelSize(Font.pixelSize() * Scale);
  return Font;
}

}  // namespace

QImage DrawChartImage(QChart& Chart, const QSize& Size, int FontScale) {
  if (Size.isEmpty()) return QImage();
  QImage image(Size, QImage::Format_RGB888);
  image.fill(Qt::white);
  const QFont title = Chart.titleFont();
  std::vector<std::pair<QPointer<QAbstractAxis>, QFont>> axes;
  const int scale = std::max(1, FontScale);
  Chart.setTitleFont(ScaledChartFont(title, scale));
  for (QAbstractAxis* axis : Chart.axes()) {
    axes.emplace_back(axis, axis->labelsFont());
    axis->setLabelsFont(ScaledChartFont(axis->labelsFont(), scale));
  }
  const QSizeF oldSize = Chart.size();
  const qreal width = kChartLogicalWidth * scale;
  // The height follows the image's proportions: a 400 x 300 image at scale 1 gives a layout of 800
  // x 600.
  const QSizeF logical(width, width * Size.height() / Size.width());
  Chart.resize(logical);
  std::unique_ptr<QGraphicsScene> ownScene;
  QGraphicsScene* scene = Chart.scene();
  if (!scene) {
    ownScene = std::make_unique<QGraphicsScene>();
    ownScene->addItem(&Chart);
    scene = ownScene.get();
  }
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene->render(&painter, QRectF(QPointF(0, 0), QSizeF(Size)), QRectF(Chart.pos(), logical), Qt::IgnoreAspectRatio);
  }
  // A scene deletes the items it still holds, so the caller's chart must leave the temporary scene
  // first.
  if (ownScene) ownScene->removeItem(&Chart);
  Chart.resize(oldSize);
  Chart.setTitleFont(title);
  for (auto& [axis, font] : axes)
    if (axis) axis->setLabelsFont(font);
  return image;
}

TReportChart ChartViewImage(QChartView* View) {
  QPointer<QChartView> view(View);
  return [view](const QSize& Size, int FontScale) -> QImage {
    if (!view || !view->chart()) return QImage();
    return DrawChartImage(*view->chart(), Size, FontScale);
  };
}

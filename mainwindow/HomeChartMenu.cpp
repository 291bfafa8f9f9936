#include "mainwindow/HomeChartMenu.h"

#include <QChart>
#include <QChartView>
#include <QMenu>
#include <QPointer>

#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/memberdb/StatsCharts.h"
#include "mainwindow/HomePage.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/frmmain.h"

namespace {

QPointer<QChartView> gMenuChart;

QString ChartTitle(const QChartView& View) {
  const QString stored = View.chart()->property("titleText").toString();
  return stored.isEmpty() ? View.chart()->title() : stored;
}

}  // namespace

QChartView* HomeMenuChart() { return gMenuChart.data(); }

void InstallHomeChartMenu(Tfrmmain& Window) {
  THomePage* home = HomePageOf(Window);
  if (!home) return;
  for (QChartView* view : {home->chtGroupPie, home->chtMainActivity, home->chtMainSending}) {
    if (!view) continue;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [&Window, view](const QPoint& Pos) {
      QMenu* menu = Window.Ribbon().Menu(QStringLiteral("popMainGraph"));
      if (!menu) return;
      gMenuChart = view;
      Window.PreparePopupMenu(QStringLiteral("popMainGraph"));
      menu->popup(view->mapToGlobal(Pos));
    });
  }
  Window.Ribbon().SetItemHandler(QStringLiteral("Save Chart to File..."), [] {
    QChartView* view = HomeMenuChart();
    if (!view) return;
    const QString name = SelectFileToSave(QStringLiteral("Save Chart"),
                                          QStringLiteral("PNG image (*.png)|*.png|JPEG image (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp"),
                                          true, QString(), QString(), QString());
    if (name.isEmpty()) return;
    try {
      SaveChartPictureTo(*view, name);
    } catch (const EError& e) {
      ShowUserMessage(TMessageKind::Error, e.MessageText());
    }
  });
  Window.Ribbon().SetItemHandler(QStringLiteral("Print Chart..."), [&Window] {
    if (QChartView* view = HomeMenuChart()) ShowChartPrintPreview(&Window, *view, true, ChartTitle(*view));
  });
}

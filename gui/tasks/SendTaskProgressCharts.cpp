#include "gui/tasks/SendTaskProgressCharts.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QPieSeries>
#include <QPieSlice>

void FillProgressPie(QPieSeries& Pie, const QList<TProgressSlice>& Slices) {
  Pie.clear();
  for (const TProgressSlice& s : Slices) {
    QPieSlice* slice = Pie.append(s.Caption, double(s.Value));
    slice->setColor(s.Colour);
  }
}

void FillProgressBar(QAbstractBarSeries& Bars, const QList<TProgressSlice>& Slices) {
  Bars.clear();
  for (const TProgressSlice& s : Slices) {
    auto* set = new QBarSet(s.Caption);
    set->append(double(s.Value));
    set->setColor(s.Colour);
    Bars.append(set);
  }
}

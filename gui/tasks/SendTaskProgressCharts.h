#pragma once

#include <QList>

#include "tasks/SendTaskPropertyRows.h"

class QAbstractBarSeries;
class QPieSeries;

// The progress charts of a sending task on Qt Charts.

// Clears the pie and adds one slice per entry, in its colour.
void FillProgressPie(QPieSeries& Pie, const QList<TProgressSlice>& Slices);
// Clears the bars and adds one bar set per entry (its caption the set's
// label, its value the one bar), in its colour.
void FillProgressBar(QAbstractBarSeries& Bars, const QList<TProgressSlice>& Slices);

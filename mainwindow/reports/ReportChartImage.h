#pragma once

#include "importexport/reports/ReportCanvas.h"

class QChart;
class QChartView;

// The chart of View drawn into an image of the size asked, its title and
// axis label fonts enlarged by the font scale for the time of the drawing;
// a null image once the view is gone.
TReportChart ChartViewImage(QChartView* View);
// The same for a chart the caller keeps alive as long as the result.
QImage DrawChartImage(QChart& Chart, const QSize& Size, int FontScale);

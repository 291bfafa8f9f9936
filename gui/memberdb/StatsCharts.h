#pragma once

#include <QString>

#include <vector>

#include "foundation/DateRoutines.h"

class QAbstractBarSeries;
class QAbstractSeries;
class QBarSet;
class QChart;
class QChartView;
class QPieSeries;
class QWidget;
class TdmML;

// The statistics charts drawn with Qt Charts: the common looks, and the
// filling of series from the statistics table (StatsChartData.h computes
// what they show).

// [Charts] StatsChartsShadowOffset and StatsChartsShowBorder, set by the
// main window when it loads its settings.
struct TChartLookSettings {
  int ShadowOffset = 0;
  bool ShowBorder = false;
};
TChartLookSettings& ChartLookSettings();

// Style: 0 flat, 1 raised, 2 raised with perspective (drawn with a shadow).
void ApplyChartStyle(QChart& Chart, int Style, bool VerticalLabels);
void ApplyPieChartStyle(QChart& Chart, QPieSeries& Pie, int Style);

// One slice per group (BuildGroupsPieSlices), in the colours of the table.
void FillGroupsPie(TdmML& DM, QChart& Chart, QPieSeries& Pie, bool GroupSmallGroups, int MaxGroups, int Style);
// The membership line (or bars) of the list (-1), a group or the sending
// totals (-99). Series is a line series or a bar series (its first bar set
// is filled, made when missing); it is added to Chart when not in it. The
// left axis starts at MinY; a failed statement leaves the chart as it is.
void FillMembershipChart(TdmML& DM, int GroupID, QChart& Chart, QAbstractSeries& Series, int PeriodKind,
                         bool SumPerPeriod, TDateTime FromDate, TDateTime ToDate, bool UniqueOnly, int MinY,
                         int Style = 0, bool VerticalLabels = false);
// Subscribes, unsubscribes, bounces, deletions and movement per period into
// the given bar sets of Bars (the third to fifth only when given).
void FillActivityChart(TdmML& DM, int GroupID, QChart& Chart, QAbstractBarSeries& Bars,
                       const std::vector<QBarSet*>& Sets, int PeriodKind, TDateTime FromDate, TDateTime ToDate,
                       int MinY, int Style = 0, bool VerticalLabels = false);

// The print preview of the chart; the title shows with ShowTitle, when it
// was visible, or when Title is given, and its visibility is restored.
void ShowChartPrintPreview(QWidget* Owner, QChartView& View, bool ShowTitle, const QString& Title);
// A picture of the chart at the screen's size, the legend shown with
// ShowLegend or when it was shown (and restored after). With an empty
// FileName the user is asked for one. The format follows the name's
// extension (PNG, JPEG, BMP). False when nothing was written.
bool SaveChartAsImage(QChartView& View, bool ShowLegend, const QString& FileName = QString());
// SaveChartAsImage to FileName in one piece: the picture is made in a private
// folder, then written through a temporary file beside the target. Raises
// EError "Unable to save to ..." (leaving no part of a file) when it fails.
void SaveChartPictureTo(QChartView& View, const QString& FileName);

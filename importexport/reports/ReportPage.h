#pragma once

#include <QSize>

struct TReportSettings;

// The page model of the reports: positions in dots of the page canvas.
// Points become dots at the report resolution, or at 96 dots per inch when
// ScaleResolution is off.

constexpr int kScreenDpi = 96;

// How a report's pages are laid out.
struct TReportPageFormat {
  bool A4 = false;            // else Letter
  int Resolution = 300;       // dots per inch
  bool ScaleResolution = true;  // draw at Resolution, else at 96 dpi
};
TReportPageFormat ReportPageFormatOf(const TReportSettings& Settings);

// The dots per inch the canvas is drawn at.
int ReportCanvasDpi(const TReportPageFormat& Format);

// Points turned into dots: points x resolution / 72 (96 / 72 with
// ScaleResolution off), rounded, times Percent / 100.
int ReportScale(const TReportPageFormat& Format, int Points, int Percent = 100);

// The page in dots: Letter 612 x 792, A4 595 x 842 points, at the
// resolution; with ScaleResolution off scaled on to 96 dots per inch.
QSize GetReportPageSize(const TReportPageFormat& Format);

struct TReportPage {
  TReportPageFormat Format;
  int Width = 0, Height = 0;  // the page in dots
  int Left = 0;
  int Right = 0;
  int Bottom = 0;
  int Margin = 0;
  int Top = 0;         // the first row of every page
  int RowSpacing = 0;  // 2 points in body sections
  int TextSize = 9;    // points
  bool BoldLabels = false;
  // Points as dots of this page.
  int P(int Points, int Percent = 100) const { return ReportScale(Format, Points, Percent); }
};

// The page model at its start: margins 40 points, first row 20 points, text
// at TextSizeSmall. Writes the three "InitPDFPage" debug entries.
TReportPage InitPDFPage(const TReportPageFormat& Format, int TextSizeSmall, int ScreenDpi = kScreenDpi);

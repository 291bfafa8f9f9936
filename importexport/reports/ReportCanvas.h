#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

#include "importexport/reports/ReportPage.h"
#include "importexport/reports/ReportStyle.h"

class QFont;
class QPainter;
class QRect;
class QSize;

// A chart drawn into an image of Size, its title and axis fonts enlarged by
// FontScale; a null image when there is nothing to draw.
using TReportChart = std::function<QImage(const QSize& Size, int FontScale)>;

// Lines of a section hold a label, "///" and a value.
inline const QString kReportLineSeparator = QStringLiteral("///");
QString ReportLine(const QString& Label, const QString& Value);
// The label and value of a line (split at the first "///"; no separator:
// all label).
void SplitReportLine(const QString& Line, QString& Label, QString& Value);

// One row: a label and up to four value columns, read from the left as
// label, Columns[2], Columns[1], Columns[0], Value.
struct TReportRow {
  QString Label;
  QString Value;
  int ValueWidth = 0;  // below 1: half the right edge
  QString Columns[3];
  int ColumnWidths[3] = {0, 0, 0};
  QImage Image;
  bool Bold = false;
  bool Rule = false;        // a rule above the row
  bool RightAlign = false;  // the main value right-aligned in its column
  bool Wrap = false;        // a value too wide continues on the next lines
};

// The drawing rules of the reports on one canvas. The current row y moves
// down the page; a row that finds the page full starts the next page
// through NewPage (the PDF), or, without one (a window's canvas), the
// caller stops at PageFull(). Every text is drawn as plain text.
class TReportCanvas {
public:
  // NewPage ends the current page and begins the next; empty for a single
  // page on screen.
  TReportCanvas(QPainter& Painter, const TReportPage& Page, const TPDFReportStyle& Style,
                std::function<void()> NewPage);
  TReportCanvas(const TReportCanvas&) = delete;
  TReportCanvas& operator=(const TReportCanvas&) = delete;

  TReportPage& Page() { return fPage; }
  const TPDFReportStyle& Style() const { return fStyle; }
  QPainter& Painter() { return fPainter; }
  int Y() const { return fY; }
  void SetY(int Y) { fY = Y; }
  // Moves the row position down by Points.
  void Skip(int Points) { fY += fPage.P(Points); }
  bool PageFull() const { return fPageFull; }
  void SetPageFull() { fPageFull = true; }
  // The text size, spacing and bold labels of the body sections.
  void UseBodySectionFont();
  // Rows that find the page full go on to a next page.
  bool Paged() const { return bool(fNewPage); }
  // Pages begun so far.
  int Pages() const { return fPages; }

  // A page is begun (the first one is the canvas's own), y at its top.
  void StartReportPage();
  void EndReportPage();

  void DrawReportLine();
  void DrawReportHeading(const QString& Heading, const QString& SubHeading = QString(), bool Rule = false);
  void DrawReportRow(const TReportRow& Row);
  // Each line as a row made from Pattern (its label and value replaced), at
  // most Limit rows (0: all). The rows drawn.
  int DrawReportRows(const QStringList& Lines, const TReportRow& Pattern, int Limit = 0);
  // The count with thousands separators before the last quarter; with
  // Percent the percentage of Total as the main value and a rule above.
  void DrawReportCountRow(const QString& Label, qint64 Count, qint64 Total, bool Percent);
  // A heading with a rule and the lines ("*" labels as sub-heading rows);
  // beside: narrow pair rows with the image or chart in the right half,
  // else the image or chart fills the rest of the page.
  void DrawReportSection(const QString& Heading, const QString& SubHeading, const QStringList& Lines, bool Rule,
                         bool Beside, const QImage& Image = QImage(), const TReportChart& Chart = {});
  void DrawReportPairRow(const QString& Label, const QString& Value);
  void DrawChartImage(const TReportChart& Chart, const QRect& Rect, int FontScale);
  // Image fitted into Rect with its aspect kept, at its top left.
  void DrawFittedImage(const QImage& Image, const QRect& Rect);

private:
  QFont TextFont(bool Bold) const;
  int TextHeight(const QFont& Font) const;
  void NextPage();

  QPainter& fPainter;
  TReportPage fPage;
  TPDFReportStyle fStyle;
  std::function<void()> fNewPage;
  int fY = 0;
  bool fNewSection = false;
  bool fPageFull = false;
  int fPages = 0;
};

/*
 * Draws report text, rules, pictures and charts at a running position fY that each row moves down.
 * Two flags carry state between calls: fPageFull, set when another row would not fit, and
 * fNewSection, set by a heading so that the next row leaves a gap. DrawReportRow turns a full page
 * itself when fNewPage exists; without it, the row loops stop at the full page. DrawReportSection
 * combines heading, rows and a picture, and SplitReportLine feeds it and DrawReportRows with
 * labels and values.
 */
#include "importexport/reports/ReportCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <algorithm>

#include "foundation/NumberRoutines.h"
#include "foundation/TextFitting.h"

namespace {

// DrawReportRow chops this many characters from a shortened text before it looks for a place to
// wrap, so the length has to match the mark that FitTextToWidth leaves.
const QString kEllipsis = QStringLiteral("...");
// A wrapped value stops after this many lines: a value cannot fill pages.
constexpr int kMaxWrappedLines = 200;

}  // namespace

QString ReportLine(const QString& Label, const QString& Value) { return Label + kReportLineSeparator + Value; }

// Later separators stay in the value: "A///B///C" gives the label "A" and the value "B///C".
void SplitReportLine(const QString& Line, QString& Label, QString& Value) {
  const qsizetype at = Line.indexOf(kReportLineSeparator);
  if (at < 0) {
    Label = Line;
    Value.clear();
  } else {
    Label = Line.left(at);
    Value = Line.mid(at + kReportLineSeparator.size());
  }
}

// Page and style are copied, so changes made through Page() stay within this canvas; the painter
// is held by reference and must outlive it. No page is counted until StartReportPage or a page
// turn.
TReportCanvas::TReportCanvas(QPainter& Painter, const TReportPage& Page, const TPDFReportStyle& Style,
                             std::function<void()> NewPage)
    : fPainter(Painter), fPage(Page), fStyle(Style), fNewPage(std::move(NewPage)), fY(Page.Top) {}

// Stays in force for everything drawn afterwards, as nothing here restores the small text. At 300
// dpi the row spacing becomes 8 dots.
void TReportCanvas::UseBodySectionFont() {
  fPage.TextSize = fStyle.ReportTextFontSizeBig;
  fPage.RowSpacing = fPage.P(2);
  fPage.BoldLabels = true;
}

QFont TReportCanvas::TextFont(bool Bold) const {
  QFont font(fStyle.ReportTextFontName);
  font.setPointSize(fPage.TextSize);
  font.setBold(Bold);
  return font;
}

// Measured against the painter's device, so the height comes out in the same dots as the
// positions.
int TReportCanvas::TextHeight(const QFont& Font) const { return QFontMetrics(Font, fPainter.device()).height(); }

// Dropping fNewSection keeps the gap after a heading from being added at the top of a fresh page.
void TReportCanvas::NextPage() {
  if (fNewPage) fNewPage();
  ++fPages;
  fY = fPage.Top;
  fPageFull = false;
  fNewSection = false;
}

// The first page exists as soon as painting begins, so the first call just counts it; calling
// fNewPage there would leave an empty page in front.
void TReportCanvas::StartReportPage() {
  if (fPages == 0) {
    ++fPages;
    fY = fPage.Top;
    fPageFull = false;
    fNewSection = false;
  } else {
    NextPage();
  }
}

// The page is not turned here but by the next row or StartReportPage, so a report that ends after
// this call has no blank last page.
void TReportCanvas::EndReportPage() { fPageFull = true; }

void TReportCanvas::DrawReportLine() {
  QPen pen(ReportColor(fStyle.ReportLineColor));
  pen.setWidth(1);
  pen.setStyle(Qt::SolidLine);
  fPainter.setPen(pen);
  fPainter.drawLine(fPage.Left, fY, fPage.Right, fY);
  // Leaves room below the rule for the next text: 8 + 13 + 1 = 22 dots at 300 dpi.
  fY += fPage.P(2) + fPage.P(3) + 1;
}

void TReportCanvas::DrawReportHeading(const QString& Heading, const QString& SubHeading, bool Rule) {
  QFont font(fStyle.ReportHeadingFontName);
  font.setPointSize(fStyle.ReportHeadingFontSize);
  font.setBold(true);
  fPainter.setFont(font);
  fPainter.setPen(ReportColor(fStyle.ReportHeadingFontColor));
  fY += fPage.P(fStyle.ReportHeadingFontSize) / 2;
  // With a subheading the heading is cut to end at three quarters of the right edge, which keeps
  // space for the right-aligned text.
  const int edge = SubHeading.isEmpty() ? fPage.Right : fPage.Right * 3 / 4;
  const QString text = FitTextToWidth(&fPainter, Heading, edge - fPage.Left);
  const int height = TextHeight(font);
  fPainter.drawText(QRect(fPage.Left, fY, edge - fPage.Left, height), Qt::AlignLeft | Qt::AlignTop, text);
  if (!SubHeading.isEmpty()) {
    QFont sub(fStyle.ReportSubHeadingFontName);
    sub.setPointSize(fStyle.ReportSubHeadingFontSize);
    fPainter.setFont(sub);
    fPainter.setPen(ReportColor(fStyle.ReportSubHeadingFontColor));
    // Lowers the smaller text by the difference in point size, so that it sits near the foot of
    // the heading instead of level with its top.
    fY += fPage.P(fStyle.ReportHeadingFontSize - fStyle.ReportSubHeadingFontSize);
    const int right = fPage.Right - fPage.P(6);
    const int subHeight = TextHeight(sub);
    fPainter.drawText(QRect(fPage.Left, fY, right - fPage.Left, subHeight), Qt::AlignRight | Qt::AlignTop, SubHeading);
    fY += fPage.P(2) + subHeight;
  } else {
    fY += fPage.P(2) + height;
  }
  fNewSection = true;
  if (Rule) DrawReportLine();
}

// The page break is decided late: the previous row set fPageFull, and the page is turned when
// another row really arrives. On a canvas without fNewPage the row would still be drawn at the
// current position, so callers have to check PageFull() first.
void TReportCanvas::DrawReportRow(const TReportRow& Row) {
  if (!fPageFull) {
    if (Row.Rule) DrawReportLine();
    else fY += fPage.P(2) + fPage.P(2) + 1;
  } else if (fNewPage) {
    NextPage();
  }
  if (fNewSection) {
    fY += fPage.P(8);
    fNewSection = false;
  }
  fY += fPage.RowSpacing;

  const bool boldLabel = Row.Bold || fPage.BoldLabels;
  const QFont labelFont = TextFont(boldLabel);
  const QFont valueFont = TextFont(Row.Bold);
  const int height = std::max(TextHeight(labelFont), TextHeight(valueFont));
  const QColor labelColor = ReportColor(boldLabel ? fStyle.ReportFieldTextFontColor : fStyle.ReportTextFontColor);
  const QColor valueColor = ReportColor(Row.Bold ? fStyle.ReportFieldTextFontColor : fStyle.ReportTextFontColor);

  // Index 0 is the main value and 1 to 3 are Columns[0] to Columns[2]. With a right edge of 2383
  // dots, an unset main width becomes 1191, and a filled first column without a width gets half of
  // that, 595.
  int widths[4] = {Row.ValueWidth < 1 ? fPage.Right / 2 : Row.ValueWidth, Row.ColumnWidths[0], Row.ColumnWidths[1],
                   Row.ColumnWidths[2]};
  if (!Row.Columns[0].isEmpty() && widths[1] < 1) widths[1] = widths[0] / 2;
  int used = 0;
  for (int w : widths) used += std::max(0, w);

  fPainter.setFont(labelFont);
  fPainter.setPen(labelColor);
  // The label gets what the columns leave over, and never less than nothing when their widths
  // exceed the page.
  const int labelWidth = std::max(0, fPage.Right - used - fPage.Left);
  fPainter.drawText(QRect(fPage.Left, fY, labelWidth, height), Qt::AlignLeft | Qt::AlignTop,
                    FitTextToWidth(&fPainter, Row.Label, labelWidth));

  fPainter.setFont(valueFont);
  fPainter.setPen(valueColor);
  // Columns are placed from right to left; this edge starts 6 points inside the margin and moves
  // left by the width of each column.
  int columnRight = fPage.Right - fPage.P(6);
  int extraLines = 0;
  // The main value: right-aligned ending there, or left-aligned in its column.
  {
    const int width = std::max(1, widths[0]);
    const QRect cell(columnRight - width, fY, width, height);
    const Qt::Alignment align = (Row.RightAlign ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    const QString fitted = FitTextToWidth(&fPainter, Row.Value, width);
    // An unchanged result from the fitting means the value fits on one line and needs no wrapping.
    if (!Row.Wrap || fitted == Row.Value) {
      fPainter.drawText(cell, align, fitted);
    } else {
      QString rest = Row.Value;
      int lineY = fY;
      int lines = 0;
      while (!rest.isEmpty() && lines < kMaxWrappedLines) {
        QString part = FitTextToWidth(&fPainter, rest, width);
        if (part != rest) {
          part.chop(kEllipsis.size());
          // Cut at the last blank when there is one.
          const qsizetype blank = part.lastIndexOf(u' ');
          // The blank stays with the part taken, so the rest starts at the next word: if "red
          // green blue" is fitted as "red gre...", "red " is drawn and "green blue" remains.
          if (blank > 0) part = part.left(blank + 1);
          // Takes at least one character, so the loop moves on even where the column is too narrow
          // for any text.
          if (part.isEmpty()) part = rest.left(1);
        }
        fPainter.drawText(QRect(cell.left(), lineY, width, height), align, part.trimmed());
        rest = rest.mid(part.size()).trimmed();
        // Moves down only if text remains, so extraLines counts the lines after the first: three
        // lines add two steps.
        if (!rest.isEmpty()) lineY += fPage.P(2) + height;
        ++lines;
      }
      extraLines = lineY - fY;
    }
    columnRight -= width;
  }
  for (int c = 0; c < 3; ++c) {
    const int width = widths[c + 1];
    // A column without width takes no space, whereas one with a width but no text still keeps its
    // place, so columns line up from row to row.
    if (width < 1) continue;
    if (!Row.Columns[c].isEmpty())
      fPainter.drawText(QRect(columnRight - width, fY, width, height), Qt::AlignRight | Qt::AlignTop,
                        FitTextToWidth(&fPainter, Row.Columns[c], width));
    columnRight -= width;
  }
  int rowHeight = height;
  if (!Row.Image.isNull()) {
    // One image pixel counts as one point, reduced to 80 percent: 100 pixels at 300 dpi become 417
    // and then 334 dots.
    const int w = fPage.P(Row.Image.width(), 80);
    const int h = fPage.P(Row.Image.height(), 80);
    fPainter.drawImage(QRect(fPage.Right - fPage.P(6) - w, fY - fPage.P(1), w, h), Row.Image);
    rowHeight = std::max(rowHeight, h);
  }
  fY += extraLines + height + fPage.P(2);
  // fY is already below this row, so this asks whether another row of the same height would still
  // fit.
  if (fPage.Bottom < fY + rowHeight) fPageFull = true;
  fY += fPage.RowSpacing;
}

// On a canvas without fNewPage the loop ends at the full page, so the result can be smaller than
// both the limit and the number of lines.
int TReportCanvas::DrawReportRows(const QStringList& Lines, const TReportRow& Pattern, int Limit) {
  int drawn = 0;
  for (const QString& line : Lines) {
    if (Limit > 0 && drawn >= Limit) break;
    if (!fNewPage && fPageFull) break;
    TReportRow row = Pattern;
    SplitReportLine(line, row.Label, row.Value);
    DrawReportRow(row);
    ++drawn;
  }
  return drawn;
}

// The percentage column keeps its quarter even when it is empty, so counts with and without a
// percentage stand below each other.
void TReportCanvas::DrawReportCountRow(const QString& Label, qint64 Count, qint64 Total, bool Percent) {
  TReportRow row;
  row.Label = Label;
  row.ValueWidth = fPage.Right / 4;
  row.RightAlign = true;
  row.Columns[0] = IntToStrSep(Count);
  row.ColumnWidths[0] = fPage.Right / 4;
  if (Percent) {
    row.Value = QString::number(CalcPercent(Count, Total, true)) + u'%';
    row.Rule = true;
  }
  DrawReportRow(row);
}

// Keeps label and value left of the middle of the page, leaving the right half to a picture.
// Unlike DrawReportRow it never turns the page; it only marks it as full once the position has
// passed the bottom.
void TReportCanvas::DrawReportPairRow(const QString& Label, const QString& Value) {
  if (fNewSection) {
    fY += fPage.P(8);
    fNewSection = false;
  }
  const QFont labelFont = TextFont(fPage.BoldLabels);
  const QFont valueFont = TextFont(false);
  const int height = std::max(TextHeight(labelFont), TextHeight(valueFont));
  const int valueLeft = fPage.Left + fPage.P(120);
  const int middle = fPage.Width / 2;
  fPainter.setFont(labelFont);
  fPainter.setPen(ReportColor(fPage.BoldLabels ? fStyle.ReportFieldTextFontColor : fStyle.ReportTextFontColor));
  const int labelWidth = valueLeft - fPage.Left - fPage.P(4);
  fPainter.drawText(QRect(fPage.Left, fY, labelWidth, height), Qt::AlignLeft | Qt::AlignTop,
                    FitTextToWidth(&fPainter, Label, labelWidth));
  fPainter.setFont(valueFont);
  fPainter.setPen(ReportColor(fStyle.ReportTextFontColor));
  const int valueWidth = std::max(1, middle - valueLeft);
  fPainter.drawText(QRect(valueLeft, fY, valueWidth, height), Qt::AlignLeft | Qt::AlignTop,
                    FitTextToWidth(&fPainter, Value, valueWidth));
  fY += height + fPage.P(2) + fPage.P(3);
  if (fPage.Bottom < fY) fPageFull = true;
}

void TReportCanvas::DrawReportSection(const QString& Heading, const QString& SubHeading, const QStringList& Lines,
                                      bool Rule, bool Beside, const QImage& Image, const TReportChart& Chart) {
  DrawReportHeading(Heading, SubHeading, Rule);
  const int belowHeading = fY;
  TReportRow pattern;
  // The widest label plus four blanks sets the label column, and the values share what is left, so
  // they all start at the same position.
  if (!Beside) {
    fPainter.setFont(TextFont(fPage.BoldLabels));
    int widest = 0;
    for (const QString& line : Lines) {
      QString label, value;
      SplitReportLine(line, label, value);
      widest = std::max(widest, GetTextWidthDC(&fPainter, label + QStringLiteral("    ")));
    }
    pattern.ValueWidth = std::max(1, fPage.Right - fPage.Left - widest - fPage.P(10));
  }
  for (const QString& line : Lines) {
    TReportRow row = pattern;
    SplitReportLine(line, row.Label, row.Value);
    // The star is removed before drawing and the value is kept: "*Totals///12" becomes the row
    // "Totals" with 12, with a gap above and a rule below.
    if (row.Label.startsWith(u'*')) {
      row.Label.remove(0, 1);
      fY += fPage.P(8);
      DrawReportRow(row);
      DrawReportLine();
    } else if (Beside) {
      DrawReportPairRow(row.Label, row.Value);
    } else {
      DrawReportRow(row);
    }
    if (!fNewPage && fPageFull) break;
  }
  const int middle = fPage.Width / 2;
  if (!Beside) {
    // The picture takes whatever height the rows left over; if nothing is left it is skipped. The
    // page then counts as full either way, so later rows start on a new one.
    const QRect rest(fPage.Left, fY, fPage.Right - fPage.Left, fPage.Bottom - fY);
    if (rest.height() > 0) {
      if (Chart) DrawChartImage(Chart, rest, 2);
      else if (!Image.isNull()) DrawFittedImage(Image, rest);
    }
    fPageFull = true;
  } else if (!Image.isNull()) {
    DrawFittedImage(Image, QRect(middle, belowHeading + 14, fPage.Right - middle, std::max(1, fY - belowHeading - 14)));
  } else if (Chart) {
    // Below the heading, which a chart's own background would cover.
    DrawChartImage(Chart, QRect(middle, belowHeading, fPage.Right - middle, std::max(1, fY - belowHeading)), 1);
  }
}

void TReportCanvas::DrawChartImage(const TReportChart& Chart, const QRect& Rect, int FontScale) {
  if (!Chart || Rect.width() < 1 || Rect.height() < 1) return;
  // The chart is requested in exactly the size of its target, so it is drawn without being
  // stretched.
  const QImage image = Chart(Rect.size(), FontScale);
  if (image.isNull()) return;
  fPainter.drawImage(Rect, image);
}

void TReportCanvas::DrawFittedImage(const QImage& Image, const QRect& Rect) {
  if (Image.isNull() || Rect.width() < 1 || Rect.height() < 1) return;
  // Small pictures are enlarged as well as large ones reduced: 400 x 300 in a square of 200
  // becomes 200 x 150.
  const QSize size = Image.size().scaled(Rect.size(), Qt::KeepAspectRatio);
  fPainter.drawImage(QRect(Rect.topLeft(), size), Image);
}

/*
 * Turns paper sizes and point measures into whole dots for the report canvas. InitPDFPage stores
 * the format in the page first and then derives size, margins and first row from it, with page.P
 * and ReportScale doing the conversion. Resolutions are bounded before use, so the PDF writer and
 * the page model work with the same value.
 */
#include "importexport/reports/ReportPage.h"

#include <algorithm>

#include "foundation/DebugLogHook.h"
#include "foundation/ProgramSettings.h"

namespace {

// A x B / C rounded to the nearest, as the page arithmetic is defined.
int MulDiv(qint64 A, qint64 B, qint64 C) {
  if (C == 0) return 0;
  const qint64 p = A * B;
  // Half the divisor is added away from zero before dividing: 40 points at 300 dpi give (12000 +
  // 36) / 72 = 167. This form expects a positive C.
  const qint64 r = (p >= 0 ? p + C / 2 : p - C / 2) / C;
  return static_cast<int>(std::clamp<qint64>(r, -1000000000, 1000000000));
}

// Resolutions outside what the settings dialog offers are bounded, so a
// damaged setting cannot size a page of millions of dots.
constexpr int kMinDpi = 10;
constexpr int kMaxDpi = 10000;

int BoundedDpi(int Dpi) { return std::clamp(Dpi, kMinDpi, kMaxDpi); }

}  // namespace

TReportPageFormat ReportPageFormatOf(const TReportSettings& Settings) {
  return {Settings.ReportFormatIsA4, BoundedDpi(Settings.Resolution_DPI), Settings.ScaleResolution};
}

int ReportCanvasDpi(const TReportPageFormat& Format) {
  return Format.ScaleResolution ? BoundedDpi(Format.Resolution) : kScreenDpi;
}

int ReportScale(const TReportPageFormat& Format, int Points, int Percent) {
  // Rounded once for the resolution and again for the percentage, so results can differ slightly
  // from a single calculation.
  const int dots = MulDiv(Points, ReportCanvasDpi(Format), 72);
  return Percent == 100 ? dots : MulDiv(dots, Percent, 100);
}

QSize GetReportPageSize(const TReportPageFormat& Format) {
  const int dpi = BoundedDpi(Format.Resolution);
  int w = MulDiv(Format.A4 ? 595 : 612, dpi, 72);
  int h = MulDiv(Format.A4 ? 842 : 792, dpi, 72);
  // Scaled from the rounded size rather than from points: Letter at 300 dpi is 2550 dots wide and
  // becomes 816 at 96 dpi.
  if (!Format.ScaleResolution) {
    w = MulDiv(w, kScreenDpi, dpi);
    h = MulDiv(h, kScreenDpi, dpi);
  }
  return {w, h};
}

TReportPage InitPDFPage(const TReportPageFormat& Format, int TextSizeSmall, int ScreenDpi) {
  TReportPage page;
  page.Format = Format;
  // Needed before the first page.P call, which reads the format stored in the page.
  page.Format.Resolution = BoundedDpi(Format.Resolution);
  const QSize size = GetReportPageSize(page.Format);
  page.Width = size.width();
  page.Height = size.height();
  page.Margin = page.P(40);
  page.Left = page.Margin;
  page.Right = page.Width - page.Margin;
  page.Bottom = page.Height - page.Margin;
  page.Top = page.P(20);
  page.TextSize = TextSizeSmall;
  const QString tag = QStringLiteral("InitPDFPage");
  // ScreenDpi is used for this log entry alone and does not affect the layout.
  AddToDebugLog(tag, QStringLiteral("DPI: %1 (%2)").arg(page.Format.Resolution).arg(ScreenDpi));
  AddToDebugLog(tag, QStringLiteral("Page: %1 x %2")
                         .arg(MulDiv(page.Format.A4 ? 595 : 612, page.Format.Resolution, 72))
                         .arg(MulDiv(page.Format.A4 ? 842 : 792, page.Format.Resolution, 72)));
  AddToDebugLog(tag, QStringLiteral("Adj. Page: %1 x %2").arg(page.Width).arg(page.Height));
  return page;
}

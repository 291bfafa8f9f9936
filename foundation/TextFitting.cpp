#include "foundation/TextFitting.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include "foundation/FileNames.h"

namespace {

const QString kEllipsis = QStringLiteral("...");

// The folder part with its first folder replaced by "..." (after removing an
// earlier "..." folder); '' once nothing but "..." would be left.
QString ShortenFolders(const QString& folders) {
  const bool lead = !folders.isEmpty() && IsPathSeparator(folders[0]);
  QString rest = folders.mid(lead ? 1 : 0);
  if (rest.startsWith(kEllipsis) && rest.size() > 3 && IsPathSeparator(rest[3])) rest = rest.mid(4);
  qsizetype sep = 0;
  while (sep < rest.size() && !IsPathSeparator(rest[sep])) ++sep;
  if (sep >= rest.size()) return QString();
  return folders.left(lead ? 1 : 0) + kEllipsis + rest.mid(sep);
}

TTextMeasurer MeasurerFor(const QFontMetrics& metrics) {
  return [metrics](const QString& s) { return metrics.horizontalAdvance(s); };
}

}  // namespace

QString MinimizePathText(const TTextMeasurer& Measure, const QString& Path, int Margin, const QString& Reserved,
                         int MaxWidth) {
  const int available = MaxWidth - Margin - Measure(Reserved);
  QString drive, folders, name;
  qsizetype start = 0;
  if (Path.size() >= 2 && Path[1] == QLatin1Char(':')) {
    drive = Path.left(2);
    start = 2;
  }
  qsizetype lastSep = -1;
  for (qsizetype i = start; i < Path.size(); ++i)
    if (IsPathSeparator(Path[i])) lastSep = i;
  folders = lastSep >= 0 ? Path.mid(start, lastSep + 1 - start) : QString();
  name = Path.mid(lastSep >= 0 ? lastSep + 1 : start);

  while ((!folders.isEmpty() || !drive.isEmpty()) && Measure(drive + folders + name) > available) {
    if (folders.size() == 5 && IsPathSeparator(folders[0]) && folders.mid(1, 3) == kEllipsis && IsPathSeparator(folders[4])) {
      drive.clear();
      folders = folders.mid(1);
    } else if (!folders.isEmpty()) {
      folders = ShortenFolders(folders);
    } else {
      drive.clear();
    }
  }
  QString text = drive + folders + name;
  if (Measure(text) <= available) return text;
  while (!text.isEmpty() && Measure(text + kEllipsis) > available - 2) text.chop(1);
  return text + kEllipsis;
}

QString MinimizePathForCanvas(QPainter* Canvas, const QString& Path, int Margin, const QString& Reserved,
                              int MaxWidth) {
  if (!Canvas || !Canvas->device()) return Path;
  return MinimizePathText(MeasurerFor(Canvas->fontMetrics()), Path, Margin, Reserved,
                          MaxWidth == -1 ? Canvas->device()->width() : MaxWidth);
}

QString FitTextWithMeasurer(const TTextMeasurer& Measure, const QString& S, int MaxWidth, bool TrimPunctuation) {
  if (Measure(S) <= MaxWidth) return S;
  QString text = S;
  while (!text.isEmpty() && Measure(text + kEllipsis) > MaxWidth) text.chop(1);
  if (TrimPunctuation)
    while (!text.isEmpty() && (text.back() == QLatin1Char(' ') || text.back() == QLatin1Char(',') ||
                               text.back() == QLatin1Char('.')))
      text.chop(1);
  return text + kEllipsis;
}

QString FitTextToWidth(QPainter* Canvas, const QString& S, int MaxWidth) {
  if (!Canvas) return S;
  return FitTextWithMeasurer(MeasurerFor(Canvas->fontMetrics()), S, MaxWidth, true);
}

int GetTextWidthDC(QPainter* DC, const QString& S) { return DC ? DC->fontMetrics().horizontalAdvance(S) : 0; }

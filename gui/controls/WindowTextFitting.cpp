/*
 * Binds the general text-fitting functions to a widget's font by giving them a function that
 * measures widths.
 */
#include "gui/controls/WindowTextFitting.h"

#include <QFontMetrics>
#include <QWidget>

#include "foundation/TextFitting.h"

namespace {

TTextMeasurer WindowMeasurer(QWidget* Wnd) {
  const QFontMetrics metrics(Wnd->font());
  // The metrics are captured by copy, so the measurer outlives this call and keeps the font as it
  // was.
  return [metrics](const QString& s) { return metrics.horizontalAdvance(s); };
}

}  // namespace

QString MinimizePathForWindow(QWidget* Wnd, const QString& Path, int Margin, const QString& Reserved, int MaxWidth) {
  if (!Wnd) return Path;
  return MinimizePathText(WindowMeasurer(Wnd), Path, Margin, Reserved, MaxWidth == -1 ? Wnd->width() : MaxWidth);
}

QString FitTextToWindow(QWidget* Wnd, const QString& S, int MaxWidth) {
  if (!Wnd || S.isEmpty()) return S;
  return FitTextWithMeasurer(WindowMeasurer(Wnd), S, MaxWidth, false);
}

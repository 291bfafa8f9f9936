/*
 * Converts between times of day and date-time fractions, and disables controls whose window is not
 * available.
 */
#include "gui/dialogs/options/OptionsPageControls.h"

#include <QWidget>

#include <cmath>

namespace {
constexpr double kMsPerDay = 24.0 * 60 * 60 * 1000;
}

bool OfferWhenAvailable(QWidget* Control, bool Available, const QString& Window) {
  if (!Available) {
    Control->setEnabled(false);
    Control->setToolTip(QStringLiteral("Not available yet: needs the %1").arg(Window));
  }
  return Available;
}

QTime TimeOfFraction(TDateTime Value) {
  const double fraction = Value - std::floor(Value);
  // A fraction just short of 1 can round up to 86400000, one past the last valid millisecond; the
  // remainder turns it into 00:00. As an example, 0.75 gives 64800000, which is 18:00.
  return QTime::fromMSecsSinceStartOfDay(int(std::lround(fraction * kMsPerDay)) % int(kMsPerDay));
}

TDateTime FractionOfTime(const QTime& Time) { return Time.isValid() ? Time.msecsSinceStartOfDay() / kMsPerDay : 0; }

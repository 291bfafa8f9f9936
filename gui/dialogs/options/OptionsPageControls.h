#pragma once

#include <QString>
#include <QTime>

#include "foundation/DateRoutines.h"

class QWidget;

// Small helpers the Options window's pages share.

// A control whose window is not there yet: its tooltip names that window.
// Answers Available, for the enabling rules.
bool OfferWhenAvailable(QWidget* Control, bool Available, const QString& Window);
// A time of day and its date-time fraction.
QTime TimeOfFraction(TDateTime Value);
TDateTime FractionOfTime(const QTime& Time);

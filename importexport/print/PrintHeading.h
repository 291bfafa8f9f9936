#pragma once

#include <QDateTime>
#include <QString>

// The "%Date%" placeholder of a print heading.

// The date and time a heading shows: the short date, then the long time.
QString PrintDateText(const QDateTime& When);
// The stored heading as shown: every "%Date%" (any case) becomes DateText.
QString ShowHeadingDate(const QString& Stored, const QString& DateText);
// The shown heading as stored: the DateText put in at showing becomes
// "%Date%" again.
QString StoreHeadingDate(const QString& Shown, const QString& DateText);

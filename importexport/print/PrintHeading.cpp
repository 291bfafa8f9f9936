/*
 * Swaps the date placeholder of a heading for a date text and back.
 */
#include "importexport/print/PrintHeading.h"

#include <QLocale>

namespace {
const QString kPlaceholder = QStringLiteral("%Date%");
}

QString PrintDateText(const QDateTime& When) {
  const QLocale locale;
  return locale.toString(When.date(), QLocale::ShortFormat) + u' ' + locale.toString(When.time(), QLocale::LongFormat);
}

QString ShowHeadingDate(const QString& Stored, const QString& DateText) {
  QString shown = Stored;
  return shown.replace(kPlaceholder, DateText, Qt::CaseInsensitive);
}

QString StoreHeadingDate(const QString& Shown, const QString& DateText) {
  // Replacing an empty text would put the placeholder between all characters.
  if (DateText.isEmpty()) return Shown;
  QString stored = Shown;
  // Works only with the same DateText as at showing, in exact case.
  return stored.replace(DateText, kPlaceholder);
}

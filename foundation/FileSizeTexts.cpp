#include "foundation/FileSizeTexts.h"

#include <QCoreApplication>

#include <cstdlib>

#include "foundation/NumberRoutines.h"

namespace {

constexpr qint64 kMB = 1048576;
constexpr qint64 kGB = 1073741824;

QString Unit(const char* word) { return QCoreApplication::translate("FileSizeTexts", word); }

}  // namespace

QString FormatMB(int decimals, qint64 size) {
  const QString figure = FloatToStrFixed(decimals, true, double(size) / kMB);
  if (figure.isEmpty()) return QString::number(size) + " B";
  return figure + " MB";
}

QString FileSizeToStr(qint64 size) {
  if (size < 2 * kMB) return FormatMB(2, size);
  if (size < 10 * kMB) return FormatMB(1, size);
  if (size >= kGB) return FloatToStrFixed(1, true, double(size) / kGB) + " GB";
  return FormatMB(0, size);
}

QString FormatByteCount(qint64 size, int compact) {
  const QString digits = QString::number(std::llabs(size));
  const qsizetype d = digits.size();
  if (d > 6 * compact && size > 1048575) {
    const QString figure = size >= 10485248 && size <= 2147483135
                               ? QString::number((size + 512) / kMB)
                               : FloatToStrFixed(2, false, double(size + 512) / kMB);
    return figure + ' ' + Unit("MB");
  }
  if (d > 3 * compact) return QString::number((size + 512) / 1024) + ' ' + Unit("KB");
  QString text = QString::number(size);
  if (text.size() > 3) text.insert(text.size() - 3, ',');
  if (text.size() > 7) text.insert(text.size() - 7, ',');
  return text + ' ' + Unit("bytes");
}

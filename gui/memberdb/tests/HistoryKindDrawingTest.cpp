/*
 * Draws every entry of the history kind list into its own small image and judges the result by
 * pixel colour alone. An entry is a string split on '~'; the test works out from its parts whether
 * an icon is due and compares that with whether pure red turned up.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "gui/controls/ImageList.h"
#include "gui/memberdb/HistoryKindDrawing.h"
#include "memberdb/HistoryCriteria.h"

namespace qvt::test {
namespace {

TEST(HistoryKindDrawingTest, EveryHistoryKindDrawsIntoAnOffscreenImage) {
  QStringList kinds;
  FillHistoryKinds(kinds);
  QComboBox combo;
  combo.addItems(kinds);
  TImageList images;
  QPixmap red(16, 16);
  red.fill(Qt::red);
  // All 1000 images are the same red square, so an icon shows as red whichever index is drawn.
  for (int i = 0; i < 1000; ++i) images.Add(red);
  int withIcon = 0, headers = 0;
  for (int i = 0; i < combo.count(); ++i) {
    QImage image(240, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    {
      // The inner scope ends the painter before the pixels are read.
      QPainter painter(&image);
      DrawHistoryKindItem(&combo, i, QRect(0, 0, 240, 20), &painter, &images, false);
    }
    const QStringList parts = kinds[i].split('~');
    bool redSeen = false, changed = false;
    for (int x = 0; x < 240; ++x)
      for (int y = 0; y < 20; ++y) {
        redSeen = redSeen || image.pixel(x, y) == QColor(Qt::red).rgb();
        changed = changed || image.pixel(x, y) != QColor(Qt::green).rgb();
      }
    EXPECT_TRUE(changed) << i;
    const bool header = parts.value(2).contains('>');
    // toInt() gives 0 for text that is no number, so such an entry still passes the >= 0 test.
    const bool icon = !header && parts.value(0).toInt() >= 0 && !parts.value(1).isEmpty();
    EXPECT_EQ(redSeen, icon) << kinds[i].toStdString();
    withIcon += icon;
    headers += header;
  }
  EXPECT_EQ(headers, 14);
  EXPECT_GT(withIcon, 100);
  // Without an image list, or outside the list, nothing fails.
  QImage image(240, 20, QImage::Format_RGB32);
  QPainter painter(&image);
  DrawHistoryKindItem(&combo, 1, QRect(0, 0, 240, 20), &painter, nullptr, true);
  DrawHistoryKindItem(&combo, combo.count(), QRect(0, 0, 240, 20), &painter, &images, false);
}

}  // namespace
}  // namespace qvt::test

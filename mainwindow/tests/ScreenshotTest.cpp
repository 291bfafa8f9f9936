#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include "mainwindow/tests/MainWindowFixture.h"

namespace {

// The main window of a first start, saved for a look in the build folder.
TEST_F(MainWindowTest, ScreenshotOfTheFirstStart) {
  Start();
  // Over the default database, made with its tables by this first start.
  ASSERT_TRUE(dm->DatabaseOpen());
  ASSERT_TRUE(QFileInfo::exists(DatabaseFolder() + "qvt_main.dat"));
  window->resize(1024, 700);
  const QImage shot = window->grab().toImage();
  const QString file = QStringLiteral(QVT_BUILD_DIR "/QvtDesk-first-start.png");
  ASSERT_TRUE(shot.save(file, "PNG"));
  EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(1024, 700));
  // Not a blank picture: the mode tree's text is drawn.
  QSet<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 7)
    for (int x = 0; x < shot.width(); x += 7) colours.insert(shot.pixel(x, y));
  EXPECT_GT(colours.size(), 3);
}

}  // namespace

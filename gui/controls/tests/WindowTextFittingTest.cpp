#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include "gui/controls/WindowTextFitting.h"

TEST(TextFitting, WindowFormsMeasureWithTheirFont) {
  EXPECT_EQ(MinimizePathForWindow(nullptr, "/a/b/c.txt", 0, ""), "/a/b/c.txt");
  EXPECT_EQ(FitTextToWindow(nullptr, "abc", 1), "abc");

  QWidget window;
  window.resize(60, 20);
  const QString path = "/home/someone/a/long/folder/name/file.txt";
  const QString shown = MinimizePathForWindow(&window, path, 0, "");
  EXPECT_NE(shown, path);
  EXPECT_LE(QFontMetrics(window.font()).horizontalAdvance(shown), 60);
  EXPECT_EQ(MinimizePathForWindow(&window, path, 0, "", 10000), path);
  EXPECT_TRUE(FitTextToWindow(&window, "a rather long caption text", 60).endsWith("..."));
}

/*
 * Checks how paths and captions are shortened to a pixel width. Most tests pass in a measuring
 * function with a fixed width per character, so the limits can be worked out by hand and do not
 * depend on installed fonts. The last test uses a real painter and therefore checks widths, not
 * exact texts.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "foundation/TextFitting.h"

namespace {
// Ten pixels a character.
int FakeWidth(const QString& s) { return 10 * static_cast<int>(s.size()); }
}  // namespace

TEST(TextFitting, PathShortensStepByStep) {
  const QString path = "C:\\Program Files\\App\\Data\\file.txt";
  struct Step {
    int maxWidth;
    QString shown;
  };
  // The path has 34 characters, so it fits in 340 and loses its first folder at 339. That form has
  // 24 characters and fails at 239, and so on. At 20 the dots are shown although they need 30.
  const Step steps[] = {
      {340, path},
      {339, "C:\\...\\App\\Data\\file.txt"},
      {239, "C:\\...\\Data\\file.txt"},
      {199, "C:\\...\\file.txt"},
      {149, "...\\file.txt"},
      {119, "file.txt"},
      {79, "file..."},
      {20, "..."},
  };
  for (const auto& s : steps) EXPECT_EQ(MinimizePathText(FakeWidth, path, 0, "", s.maxWidth), s.shown) << s.maxWidth;
}

TEST(TextFitting, PathMarginReservedTextAndForwardSlashes) {
  const QString path = "/home/ann/docs/file.txt";
  EXPECT_EQ(MinimizePathText(FakeWidth, path, 0, "", 230), path);
  // The margin of 10 leaves 220, exactly the 22 characters shown.
  EXPECT_EQ(MinimizePathText(FakeWidth, path, 10, "", 230), "/.../ann/docs/file.txt");
  // The reserved text takes 40 and leaves 190, enough for 18 characters.
  EXPECT_EQ(MinimizePathText(FakeWidth, path, 0, "Size", 230), "/.../docs/file.txt");
  EXPECT_EQ(MinimizePathText(FakeWidth, path, 0, "", 170), "/.../file.txt");
  EXPECT_EQ(MinimizePathText(FakeWidth, path, 0, "", 120), ".../file.txt");
  EXPECT_EQ(MinimizePathText(FakeWidth, path, 0, "", 100), "file.txt");
  EXPECT_EQ(MinimizePathText(FakeWidth, "relative\\a\\b.txt", 0, "", 100), "...\\b.txt");
  EXPECT_EQ(MinimizePathText(FakeWidth, "/file.txt", 0, "", 80), "file.txt");
}

TEST(TextFitting, FitTextToWidth) {
  EXPECT_EQ(FitTextWithMeasurer(FakeWidth, "Hello, world", 120, true), "Hello, world");
  // The dots take 30 of the 90, which leaves "Hello,"; the flag decides whether the trailing comma
  // goes too.
  EXPECT_EQ(FitTextWithMeasurer(FakeWidth, "Hello, world", 90, true), "Hello...");
  EXPECT_EQ(FitTextWithMeasurer(FakeWidth, "Hello, world", 90, false), "Hello,...");
  EXPECT_EQ(FitTextWithMeasurer(FakeWidth, "Hello", 20, true), "...");
}

TEST(TextFitting, CanvasFormsMeasureWithTheirFont) {
  EXPECT_EQ(GetTextWidthDC(nullptr, "abc"), 0);
  const QString path = "/home/someone/a/long/folder/name/file.txt";

  QImage image(80, 20, QImage::Format_RGB32);
  QPainter painter(&image);
  EXPECT_EQ(GetTextWidthDC(&painter, "abc"), painter.fontMetrics().horizontalAdvance("abc"));
  // No width is passed, so the 80-pixel image sets the limit.
  EXPECT_LE(painter.fontMetrics().horizontalAdvance(MinimizePathForCanvas(&painter, path, 0, "")), 80);
  EXPECT_LE(painter.fontMetrics().horizontalAdvance(FitTextToWidth(&painter, "a rather long caption text", 50)), 50);
}

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "gui/controls/WindowRoutines.h"

TEST(WindowRoutines, FormsFitAndCentreOnTheWorkArea) {
  const QRect area = GetWorkArea();
  ASSERT_TRUE(area.isValid());
  QWidget form;
  form.resize(area.width() + 300, 100);
  CenterFormOnWorkArea(&form);
  EXPECT_EQ(form.frameGeometry().width(), area.width());
  EXPECT_EQ(form.frameGeometry().top(), area.top() + (area.height() - form.frameGeometry().height()) / 2);
  EXPECT_EQ(form.frameGeometry().left(), area.left());

  form.resize(200, 150);
  RestoreFormSize(&form, QSize(90, 400), 100, 100);  // the width is below its minimum
  EXPECT_EQ(form.size(), QSize(200, 400));
  EXPECT_EQ(form.frameGeometry().left(), area.left() + (area.width() - form.frameGeometry().width()) / 2);
  EXPECT_EQ(ScaleByDPI(96), static_cast<int>(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
  EXPECT_GT(GetScrollBarWidth(), 0);
}

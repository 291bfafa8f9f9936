#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include "gui/controls/ClipboardRoutines.h"

TEST(Clipboard, TextRoundTripHoldsNoTerminatingZero) {
  SetClipboardText("abc");
  EXPECT_EQ(QApplication::clipboard()->mimeData()->data(CF_TEXT), QByteArray("abc"));
  EXPECT_EQ(GetClipboardText(), "abc");
  EXPECT_EQ(QApplication::clipboard()->text(), "abc");
  SetClipboardText(QString::fromUtf8("Gr\u00fc\u00dfe"));
  EXPECT_EQ(GetClipboardText(), QString::fromUtf8("Gr\u00fc\u00dfe"));
  SetClipboardText("");
  EXPECT_EQ(GetClipboardText(), QString::fromUtf8("Gr\u00fc\u00dfe"));
}

TEST(Clipboard, OnlyAnImageGivesNoText) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  QApplication::clipboard()->setImage(image);
  EXPECT_FALSE(IsClipboardFormatReady(CF_TEXT));
  EXPECT_EQ(GetClipboardText(), "");
  EXPECT_EQ(GetClipboardHtml(), "");
}

TEST(Clipboard, TextEndsAtItsFirstZeroByte) {
  SetClipboardBuffer("text/x-raw", "ab\0cd", 5, true);
  QByteArray raw;
  ReadClipboardFormat("text/x-raw", raw);
  EXPECT_EQ(raw, QByteArray("ab\0cd", 5));
  SetClipboardBuffer(CF_TEXT, "one\0two", 7, false);
  EXPECT_EQ(GetClipboardText(), "one");
  EXPECT_TRUE(IsClipboardFormatReady("text/x-raw"));  // kept: not emptied first
  SetClipboardBuffer("text/x-empty", "xyz", -4, true);
  EXPECT_TRUE(IsClipboardFormatReady("text/x-empty"));
  EXPECT_FALSE(IsClipboardFormatReady("text/x-raw"));
  raw.clear();
  ReadClipboardFormat("text/x-empty", raw);
  EXPECT_TRUE(raw.isEmpty());
}

TEST(Clipboard, HtmlFormatIsReturnedAsStoredElseTheDesktopHtml) {
  const QByteArray described = "Version:0.9\r\nStartHTML:00000097\r\n<html><b>x</b></html>";
  SetClipboardBuffer(CF_HTML, described.constData(), described.size(), true);
  EXPECT_EQ(GetClipboardHtml(), QString::fromUtf8(described));
  auto* data = new QMimeData;
  data->setHtml("<p>plain</p>");
  QApplication::clipboard()->setMimeData(data);
  EXPECT_EQ(GetClipboardHtml(), "<p>plain</p>");
}

TEST(Clipboard, LineBuilderJoinsWithCrLfAndEndsWithTheLastLine) {
  SetClipboardText("before");
  BeginClipboardText();
  AddClipboardLine("l1", false);
  AddClipboardLine("l2", false);
  AddClipboardLine("l3", true);
  EndClipboardText(true);
  EXPECT_EQ(GetClipboardText(), "before");

  BeginClipboardText();
  AddClipboardLine("l1", false);
  AddClipboardLine("l2", false);
  AddClipboardLine("l3", true);
  EndClipboardText(false);
  EXPECT_EQ(QApplication::clipboard()->mimeData()->data(CF_TEXT), QByteArray("l1\r\nl2\r\nl3"));
  EXPECT_EQ(GetClipboardText(), "l1\r\nl2\r\nl3");
  // The stream is gone: ending again changes nothing.
  SetClipboardText("after");
  EndClipboardText(false);
  EXPECT_EQ(GetClipboardText(), "after");
}

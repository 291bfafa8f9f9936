#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "gui/controls/ImageList.h"
#include "gui/controls/sitBitBtn.h"

namespace {

QImage Strip(int Width, int Height) {
  QImage image(Width, Height, QImage::Format_ARGB32);
  image.fill(Qt::green);
  return image;
}

class BitBtn : public ::testing::Test {
protected:
  void SetUp() override {
    QPixmap red(16, 16);
    red.fill(Qt::red);
    for (int i = 0; i < 10; ++i) images.Add(red);
  }
  void TearDown() override { SetDisableAllButtonGlyphs(false); }
  TImageList images{QSize(16, 16)};
};

}  // namespace

TEST_F(BitBtn, StripWidthSetsTheNumberOfImages) {
  TButtonGlyph glyph;
  glyph.SetStrip(Strip(48, 16));
  EXPECT_EQ(glyph.NumGlyphs(), 3);
  glyph.SetStrip(Strip(80, 16));
  EXPECT_EQ(glyph.NumGlyphs(), 1);
  glyph.SetNumGlyphs(3);
  glyph.SetStrip(Strip(40, 16));
  EXPECT_EQ(glyph.NumGlyphs(), 3);
  glyph.SetNumGlyphs(9);
  EXPECT_EQ(glyph.NumGlyphs(), 4);
  QImage two = Strip(32, 16);
  two.setPixelColor(0, 15, Qt::blue);
  glyph.SetStrip(two);
  EXPECT_EQ(glyph.TransparentColor(), QColor(Qt::blue));
  EXPECT_EQ(glyph.StateImage(bsDown).size(), QSize(16, 16));  // the up image below 3 images
  EXPECT_EQ(glyph.StateImage(bsUp).toImage().pixelColor(0, 15).alpha(), 0);
  TButtonGlyph empty;
  EXPECT_TRUE(empty.StateImage(bsUp).isNull());
}

TEST_F(BitBtn, KindsSetCaptionResultAndPicture) {
  TsitBitBtn b;
  b.SetImages(&images);
  b.SetKind(bkOK);
  EXPECT_EQ(b.text(), "OK");
  EXPECT_EQ(b.ModalResult(), 1);
  EXPECT_TRUE(b.isDefault());
  EXPECT_EQ(b.ImageIndex(), 0);
  EXPECT_EQ(b.Kind(), bkOK);
  b.SetKind(bkClose);
  EXPECT_EQ(b.ModalResult(), 1);
  EXPECT_FALSE(b.isDefault());
  b.SetKind(bkNo);
  EXPECT_TRUE(b.Cancel());
  EXPECT_EQ(b.ModalResult(), 7);
  b.setText("Nope");
  EXPECT_EQ(b.Kind(), bkCustom);
  TsitBitBtn loaded;
  loaded.setText("Sure");
  loaded.SetLoading(true);
  loaded.SetKind(bkYes);
  EXPECT_EQ(loaded.text(), "Sure");
  EXPECT_EQ(loaded.ModalResult(), 6);
  loaded.SetLoading(false);
  loaded.SetKind(bkNo);
  loaded.SetKind(bkYes);
  EXPECT_EQ(loaded.text(), "Yes");
  EXPECT_EQ(loaded.Kind(), bkYes);
  loaded.SetGlyph(Strip(32, 16));
  EXPECT_EQ(loaded.Kind(), bkCustom);
}

TEST_F(BitBtn, PictureIsLeftOffSmallCaptionedButtonsWhenSwitchedOff) {
  TsitBitBtn b;
  b.SetImages(&images);
  b.SetImageIndex(2);
  b.setText("Save");
  b.resize(90, 25);
  EXPECT_TRUE(b.ShowsGlyph());
  SetDisableAllButtonGlyphs(true);
  EXPECT_FALSE(b.ShowsGlyph());
  const TButtonLayoutResult at = b.PaintLayout();
  EXPECT_EQ(at.Glyph.size(), QSize(0, 0));
  EXPECT_EQ(at.Caption.left(), (90 - at.Caption.width() + 1) / 2);  // the caption centred alone
  b.resize(90, 26);
  EXPECT_TRUE(b.ShowsGlyph());
  b.resize(90, 25);
  b.setText("");
  EXPECT_TRUE(b.ShowsGlyph());
  b.setText("Save");
  b.SetCanDisableGlyph(false);
  EXPECT_TRUE(b.ShowsGlyph());
}

TEST_F(BitBtn, ImageIndexOutOfTheListGivesNoPicture) {
  TsitBitBtn b;
  b.SetImages(&images);
  b.SetImageIndex(images.Count());
  EXPECT_TRUE(b.Glyph().Strip().isNull());
  b.SetImageIndex(images.Count() - 1);
  EXPECT_EQ(b.Glyph().Strip().size(), QSize(32, 16));
  EXPECT_EQ(b.NumGlyphs(), 2);
  b.SetMargin(3);
  b.SetMargin(-2);
  EXPECT_EQ(b.Margin(), 3);
}

TEST_F(BitBtn, LayoutOfPictureAndCaption) {
  const QRect client(0, 0, 100, 30);
  // Centred together: margin (100 - (16 + 4 + 40) + 1) / 2 = 20.
  TButtonLayoutResult at = CalcButtonLayout(client, QSize(16, 16), QSize(40, 14), blGlyphLeft, -1, 4);
  EXPECT_EQ(at.Glyph, QRect(20, 7, 16, 16));
  EXPECT_EQ(at.Caption, QRect(40, 8, 40, 14));
  at = CalcButtonLayout(client, QSize(16, 16), QSize(40, 14), blGlyphRight, 5, 4);
  EXPECT_EQ(at.Glyph.left(), 79);
  EXPECT_EQ(at.Caption.left(), 35);
  at = CalcButtonLayout(client, QSize(16, 16), QSize(40, 14), blGlyphLeft, -1, -1);
  EXPECT_EQ(at.Glyph.left(), 14);
  EXPECT_EQ(at.Caption.left(), 14 + 16 + 14);
  at = CalcButtonLayout(client, QSize(16, 16), QSize(40, 14), blGlyphLeft, 2, -1);
  EXPECT_EQ(at.Caption.left(), 2 + 16 + 21);
  at = CalcButtonLayout(QRect(0, 0, 60, 60), QSize(16, 16), QSize(30, 14), blGlyphTop, 4, 2);
  EXPECT_EQ(at.Glyph, QRect(22, 4, 16, 16));
  EXPECT_EQ(at.Caption, QRect(15, 22, 30, 14));
  at = CalcButtonLayout(client, QSize(0, 0), QSize(40, 14), blGlyphLeft, -1, 4);  // no spacing
  EXPECT_EQ(at.Caption.left(), 30);
}

TEST_F(BitBtn, HelpAndCloseKinds) {
  QWidget form;
  form.setProperty("helpContext", 42);
  auto* help = new TsitBitBtn(&form);
  help->SetKind(bkHelp);
  int shown = 0;
  TsitBitBtn::OnShowHelp = [&](int context) { shown = context; };
  help->click();
  EXPECT_EQ(shown, 42);
  TsitBitBtn::OnShowHelp = nullptr;
  auto* close = new TsitBitBtn(&form);
  close->SetKind(bkClose);
  form.show();
  close->click();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(BitBtn, OneImageStripGetsAnEmbossedDisabledImage) {
  QImage one(16, 16, QImage::Format_ARGB32);
  one.fill(Qt::white);
  for (int i = 4; i < 12; ++i) one.setPixelColor(i, 8, Qt::black);
  TButtonGlyph glyph;
  glyph.SetStrip(one);
  EXPECT_EQ(glyph.NumGlyphs(), 1);
  const QImage disabled = glyph.StateImage(bsDisabled).toImage();
  const QPalette pal;
  EXPECT_EQ(disabled.pixelColor(6, 8).rgb(), pal.color(QPalette::Dark).rgb());
  EXPECT_EQ(disabled.pixelColor(6, 9).rgb(), pal.color(QPalette::Light).rgb());
  EXPECT_EQ(disabled.pixelColor(1, 1).rgb(), pal.color(QPalette::Button).rgb());
}

/*
 * Checks the rules behind the picture tools: rotation and flip codes, crop selections, the colour
 * combo, background patterns and the choice of a background file. Many checks work on small
 * pictures built in memory with one marked pixel or a known fill, so a result can be read from
 * single pixels. Tests that touch the disk derive from TempFolderTest and reach their files
 * through Path and Write. The trigger test replaces the clock, so its timing does not depend on
 * real waiting.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include "foundation/tests/TempFolderTest.h"
#include "messages/BackgroundPatterns.h"
#include "messages/BoundedImage.h"
#include "messages/ColorComboColors.h"
#include "messages/CropSelection.h"
#include "messages/ImageTransform.h"
#include "messages/MessageBackgroundRules.h"
#include "testsupport/FixedClock.h"
#include "testsupport/ClaimedSizePng.h"

namespace {

// The largest difference of a colour channel between two pictures of one size.
int MaxDifference(const QImage& A, const QImage& B) {
  // The loops run over the size of A, so B must be at least as large. An empty A gives 0.
  int most = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) {
      const QColor a = A.pixelColor(x, y), b = B.pixelColor(x, y);
      most = qMax(most, qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue()))));
    }
  return most;
}

// A rotation is coded as 360 minus the clockwise degrees: 90 gives 270 and -90 gives 450. Flips
// have fixed negative codes and ignore the angle. A background colour is asked for at 30 and 45
// degrees, where the turned picture leaves empty corners, but not at quarter turns.
TEST(ImageTransform, Codes) {
  struct Case {
    TImageTransformKind Kind;
    double Degrees;
    int Code;
    bool AsksBackground;
  };
  const Case cases[] = {
      {TImageTransformKind::Rotate, 90, 270, false},   {TImageTransformKind::Rotate, 45, 315, true},
      {TImageTransformKind::Rotate, -90, 450, false},  {TImageTransformKind::Rotate, 0, 360, false},
      {TImageTransformKind::Rotate, 360, 0, false},    {TImageTransformKind::Rotate, -360, 720, false},
      {TImageTransformKind::Rotate, 30, 330, true},    {TImageTransformKind::FlipHorizontal, 45, -1007, false},
      {TImageTransformKind::FlipVertical, 90, -1008, false}, {TImageTransformKind::FlipVertical, 45, -1008, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Degrees);
    EXPECT_EQ(TransformationCode(c.Kind, c.Degrees), c.Code);
    EXPECT_EQ(TransformNeedsBackground(c.Kind, c.Degrees), c.AsksBackground);
  }
  // A full turn is coded 360 - 360 = 0, which is also the cancel code, so callers can't tell the
  // two apart. No turn at all gives 360 instead.
  EXPECT_EQ(kCancelledTransform, TransformationCode(TImageTransformKind::Rotate, 360));  // taken as Cancel
}

// The single red pixel at the top left shows where each code moves that corner. The picture is 40
// x 20, not square, so that swapped sides show up in the size as well.
TEST(ImageTransform, RotationsAndFlips) {
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixelColor(0, 0, Qt::red);  // top left
  const QImage quarter = ApplyTransformation(picture, 270, Qt::black);  // 90 clockwise
  ASSERT_EQ(quarter.size(), QSize(20, 40));
  EXPECT_EQ(quarter.pixelColor(19, 0), QColor(Qt::red));  // the top left went to the top right
  const QImage flipped = ApplyTransformation(picture, kFlipHorizontalCode, Qt::black);
  EXPECT_EQ(flipped.pixelColor(39, 0), QColor(Qt::red));
  EXPECT_EQ(ApplyTransformation(picture, kFlipVerticalCode, Qt::black).pixelColor(0, 19), QColor(Qt::red));
  // A turn of 30 degrees needs a larger canvas than the picture, and the corners outside the
  // turned picture take the given background colour.
  const QImage turned = ApplyTransformation(picture, 330, QColor(0, 0, 255));  // 30 clockwise
  EXPECT_GT(turned.width(), 40);
  for (const QPoint corner : {QPoint(0, 0), QPoint(turned.width() - 1, turned.height() - 1)})
    EXPECT_EQ(turned.pixelColor(corner), QColor(0, 0, 255));
  EXPECT_EQ(ApplyTransformation(picture, 360, Qt::black), picture);
}

class CropTest : public TempFolderTest {};

TEST_F(CropTest, TheFirstSelectionConfirmedAtOnceIsCutOutAndReadBack) {
  // The first selection leaves a fifth of each side free all round: 500 / 5 = 100 and 300 / 5 =
  // 60, so it runs from (100, 60) to (400, 240).
  TCropSelection s = TCropSelection::Initial(QSize(500, 300));
  EXPECT_EQ(s.First, QPoint(100, 60));
  EXPECT_EQ(s.Second, QPoint(400, 240));
  EXPECT_EQ(s.Caption(), "Crop Image (100, 60, 400, 240)");
  ASSERT_TRUE(s.IsValid());
  QImage picture(500, 300, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixelColor(100, 60, Qt::red);
  for (const char* name : {"shot.png", "shot.jpg"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(picture.save(Path(name)));
    QString error;
    ASSERT_TRUE(CropImageToFile(Path(name), Path(QStringLiteral("cut-") + name), s.Normalized(), 90, &error))
        << error.toStdString();
    const QImage cut(Path(QStringLiteral("cut-") + name));
    // The second corner is exclusive: 400 - 100 = 300 wide and 240 - 60 = 180 high.
    EXPECT_EQ(cut.size(), QSize(300, 180));
  }
  // The marked pixel is compared in the PNG alone, because JPEG is lossy and may change a single
  // red pixel.
  EXPECT_EQ(QImage(Path("cut-shot.png")).pixelColor(0, 0), QColor(Qt::red));
}

TEST(CropSelection, KeysMoveAndGrowAndInvalidSelectionsAreRefused) {
  TCropSelection s = TCropSelection::Initial(QSize(500, 300));
  // Shift with an arrow key moves one edge by a pixel and so resizes: three presses take the width
  // from 300 to 303. Without Shift both corners move and the size stays.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.KeyUp(Qt::Key_Right, Qt::ShiftModifier));
  EXPECT_EQ(s.Normalized(), QRect(100, 60, 303, 180));
  EXPECT_TRUE(s.KeyUp(Qt::Key_Right, Qt::NoModifier));
  EXPECT_EQ(s.Normalized(), QRect(101, 60, 303, 180));
  // Shift with Up moves the top edge from 60 to 59, so the selection grows in the direction of the
  // arrow.
  EXPECT_TRUE(s.KeyUp(Qt::Key_Up, Qt::ShiftModifier));
  EXPECT_EQ(s.First, QPoint(101, 59));
  // A key the selection does not handle returns false and leaves the corner where it was.
  EXPECT_FALSE(s.KeyUp(Qt::Key_Left, Qt::ControlModifier));
  EXPECT_FALSE(s.KeyUp(Qt::Key_A, Qt::NoModifier));
  EXPECT_EQ(s.First, QPoint(101, 59));

  // Drawn from the bottom right to the top left. Normalized sorts the corners, giving x 10 to 50
  // and y 20 to 80, hence 40 x 60.
  TCropSelection drawn;
  drawn.Exists = true;
  drawn.First = QPoint(50, 80);
  drawn.Second = QPoint(10, 20);
  EXPECT_EQ(drawn.Normalized(), QRect(10, 20, 40, 60));
  EXPECT_TRUE(drawn.IsValid());
  drawn.Second = QPoint(50, 20);  // zero width
  EXPECT_FALSE(drawn.IsValid());
  // A default selection does not exist yet: it is invalid and takes no keys.
  EXPECT_FALSE(TCropSelection().IsValid());
  EXPECT_FALSE(TCropSelection().KeyUp(Qt::Key_Right, Qt::NoModifier));
}

TEST_F(CropTest, AHugeOrBrokenPictureIsRefusedAndNothingIsWritten) {
  // The picture is refused because of its size of 20000 x 20000, and the error names that size.
  // Cropping must fail on the same file, give an error and leave no output behind.
  Write("huge.png", qvt::test::PngClaimingSize(20000, 20000));
  const TBoundedImage huge = ReadBoundedImage(Path("huge.png"));
  EXPECT_TRUE(huge.Image.isNull());
  EXPECT_EQ(huge.Error, "The picture is too large (20000 x 20000 pixels)");
  QString error;
  EXPECT_FALSE(CropImageToFile(Path("huge.png"), Path("out.png"), QRect(0, 0, 10, 10), 90, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(Path("out.png")));
  Write("broken.jpg", "not a picture");
  EXPECT_TRUE(ReadBoundedImage(Path("broken.jpg")).Image.isNull());
  EXPECT_FALSE(CropImageToFile(Path("broken.jpg"), Path("out.jpg"), QRect(0, 0, 10, 10), 90, &error));
  EXPECT_FALSE(QFile::exists(Path("out.jpg")));
  QImage small(4, 4, QImage::Format_RGB32);
  small.fill(Qt::white);
  ASSERT_TRUE(small.save(Path("small.png")));
  // Here the source is readable, but the target folder does not exist. A failed write has to be
  // reported like a failed read.
  EXPECT_FALSE(CropImageToFile(Path("small.png"), Path("/nonexistent/folder/out.png"), QRect(0, 0, 1, 1), 90, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(ColorComboColors, ValuesAndHtmlForms) {
  // An assertion, since the entries are read by index below and a shorter list would be read past
  // its end.
  ASSERT_EQ(ComboColors().size(), 16);
  EXPECT_EQ(QString(ComboColors()[7].Name), "Red");
  EXPECT_EQ(ColorToHtml(QColor(0x12, 0xAB, 0xEF)), "#12ABEF");
  EXPECT_EQ(HtmlToColor("#FF8000"), QColor(0xFF, 0x80, 0x00));
  // Text that is not "#" with six hex digits falls back to white; the three-digit short form is
  // refused too.
  EXPECT_EQ(HtmlToColor("#GG0000"), QColor(Qt::white));
  EXPECT_EQ(HtmlToColor("#FFF"), QColor(Qt::white));
  EXPECT_EQ(DefaultCustomColors().size(), 15);
  EXPECT_EQ(DefaultCustomColors().first(), "ColorB=808080");

  TColorComboState s;
  s.SetColorValue(QColor(0x12, 0x34, 0x56));  // not in the list
  EXPECT_EQ(s.ItemIndex, kCustomColorIndex);
  // The custom text holds the bytes as blue, green, red, the reverse of the HTML form: 12 34 56
  // becomes $00563412.
  EXPECT_EQ(s.CustomText, "$00563412");
  EXPECT_EQ(s.HTMLcolor, "#123456");
  s.SetColorValue(ComboColors()[7].Color);  // "Red"
  EXPECT_EQ(s.ItemIndex, 7);
  EXPECT_EQ(s.HTMLcolor, "#FF0000");
  // Empty text counts as black, the first entry, and not as white like other unreadable text.
  s.SetHTMLcolor("");
  EXPECT_EQ(s.ItemIndex, 0);
  EXPECT_EQ(s.ColorValue, QColor(0, 0, 0));
  EXPECT_EQ(s.HTMLcolor, "#000000");
  s.SetHTMLcolor("not a colour");  // kept as specified: white, the text kept upper-cased
  EXPECT_EQ(s.ColorValue, QColor(Qt::white));
  EXPECT_EQ(s.ItemIndex, 3);
  EXPECT_EQ(s.HTMLcolor, "NOT A COLOUR");
  // Lower-case digits are accepted, matched to a list entry and stored in upper case.
  s.SetHTMLcolor("#00ff00");
  EXPECT_EQ(s.ItemIndex, 11);
  EXPECT_EQ(s.HTMLcolor, "#00FF00");
}

TEST(BackgroundPatterns, EveryPatternTilesWithoutASeam) {
  const QColor main(0x34, 0x85, 0xDE), back(Qt::white);
  // Starts at 1 because pattern 0 is the plain background; it has nothing drawn on it and would
  // fail the last check in the loop.
  for (int i = 1; i < TBackgroundPatterns::kCount; ++i) {
    SCOPED_TRACE(i);
    const QImage tile = TBackgroundPatterns::Tile(i, main, back);
    ASSERT_FALSE(tile.isNull());
    // Tiles laid 2 x 2 are the pattern drawn over that area in one piece.
    const QSize two = tile.size() * 2;
    QImage laid(two, QImage::Format_RGB32);
    QPainter painter(&laid);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) painter.drawImage(x * tile.width(), y * tile.height(), tile);
    // Painting has to end before the picture is read for the comparison.
    painter.end();
    // Only the smoothing of edges may differ by a step; a seam would leave a
    // shape missing or doubled along the tiles' borders.
    EXPECT_LE(MaxDifference(laid, TBackgroundPatterns::Render(i, main, back, {}, two)), 2);
    // The pattern is drawn on the background.
    bool drawn = false, background = false;
    for (int y = 0; y < tile.height(); ++y)
      for (int x = 0; x < tile.width(); ++x) {
        drawn |= tile.pixelColor(x, y) != back;
        background |= tile.pixelColor(x, y) == back;
      }
    EXPECT_TRUE(drawn && background);
  }
  const QImage plain = TBackgroundPatterns::Tile(0, main, back);
  EXPECT_EQ(plain.pixelColor(3, 3), back);
  // An index outside the patterns gives a null image rather than a plain tile.
  EXPECT_TRUE(TBackgroundPatterns::Tile(40, main, back).isNull());
}

TEST(BackgroundPatterns, ThicknessSpacingAndSizeChangePattern12) {
  const QImage standard = TBackgroundPatterns::Tile(12, Qt::black, Qt::white);
  // A parameter of -1 stands for the pattern's standard value, so three of them must give the very
  // same tile as passing none.
  EXPECT_EQ(standard, TBackgroundPatterns::Tile(12, Qt::black, Qt::white, {-1, -1, -1}));
  for (const TBackgroundPatterns::TParameters changed :
       {TBackgroundPatterns::TParameters{5, -1, -1}, TBackgroundPatterns::TParameters{-1, 20, -1},
        TBackgroundPatterns::TParameters{-1, -1, 30}})
    EXPECT_NE(TBackgroundPatterns::Tile(12, Qt::black, Qt::white, changed), standard);
  EXPECT_EQ(TBackgroundPatterns::Period(12, {5000, 5000, 5000}), QSize(3000, 3000));  // bounded to 1000 each
}

}  // namespace

namespace {

class BackgroundRulesTest : public TempFolderTest {};

TEST_F(BackgroundRulesTest, ChoicesFilesAndTheEffectFileAtTheEnd) {
  struct Case {
    TBackgroundChoice Choice;
    bool Plain;
    QString File;
  };
  // The page decides which member counts and the rest are ignored: the first case carries two file
  // names and still gives none. On the Background page, pattern 0 is a plain colour without a
  // file, while pattern 12 uses the effect file.
  const Case cases[] = {
      {{TBackgroundPage::Background, 0, "t.png", "p.png"}, true, ""},
      {{TBackgroundPage::Background, 12, "", ""}, false, "effect.jpg"},
      {{TBackgroundPage::Texture, 0, "t.png", "p.png"}, false, "t.png"},
      {{TBackgroundPage::Texture, 3, "", ""}, false, ""},
      {{TBackgroundPage::Image, 0, "t.png", "p.png"}, false, "p.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPlainColour(c.Choice), c.Plain);
    EXPECT_EQ(BackgroundFileOf(c.Choice, "effect.jpg"), c.File);
  }
  // A plain colour switches off all three groups of controls, even with the second flag set.
  // Otherwise that flag decides about the boxes.
  const TBackgroundControls plain = BackgroundControlsOf(true, true);
  EXPECT_FALSE(plain.MainColour || plain.Advanced || plain.Boxes);
  EXPECT_FALSE(BackgroundControlsOf(false, false).Boxes);
  EXPECT_TRUE(BackgroundControlsOf(false, true).Boxes);

  const QString effect = Write("Effect.jpg", "x");
  Write("effect.jpg", "y");  // another file on a file system that tells case
  // An effect file written in this call is kept only if the second flag is true and the third
  // argument names that same file. Paths are compared after cleaning, so "./Effect.jpg" matches,
  // but case counts. An empty name matches nothing, so the file goes.
  EXPECT_FALSE(DeleteEffectFileAtEnd(true, true, effect, effect));
  EXPECT_FALSE(DeleteEffectFileAtEnd(true, true, Path("./Effect.jpg"), effect));
  EXPECT_TRUE(DeleteEffectFileAtEnd(true, true, Path("effect.jpg"), effect));
  EXPECT_TRUE(DeleteEffectFileAtEnd(true, false, effect, effect));
  EXPECT_TRUE(DeleteEffectFileAtEnd(true, true, "", effect));
  EXPECT_FALSE(DeleteEffectFileAtEnd(false, false, "", effect));  // not written in this call

  QString error;
  EXPECT_TRUE(WriteBackgroundFile(TBackgroundPatterns::Tile(5, Qt::blue, Qt::white), Path("p.png"), 90, &error));
  // A tile covers exactly one period of its pattern, so the saved picture has that size.
  EXPECT_EQ(QImage(Path("p.png")).size(), TBackgroundPatterns::Period(5));
  EXPECT_FALSE(WriteBackgroundFile(TBackgroundPatterns::Tile(5, Qt::blue, Qt::white), Path("no/such/p.png"), 90, &error));
  EXPECT_FALSE(error.isEmpty());
}

// Each Restart begins the wait anew. The last of the five comes at 80 ms, so the trigger is due at
// 80 + 125 = 205 ms; at 200 ms, 5 ms remain. TakeIfDue gives the turn once and then returns false
// until another Restart.
TEST(DelayedTrigger, ABurstGivesOneTurnAfterTheLastChange) {
  const QDateTime start(QDate(2031, 5, 6), QTime(10, 0));
  qvt::test::ScopedFixedClock clock(start);
  TDelayedTrigger delay(125);
  // Not due before the first Restart, so a new trigger does not fire by itself.
  EXPECT_FALSE(delay.TakeIfDue());
  for (int i = 0; i < 5; ++i) {
    clock.Set(start.addMSecs(20 * i));
    delay.Restart();
  }
  clock.Set(start.addMSecs(200));
  EXPECT_EQ(delay.RemainingMs(), 5);
  EXPECT_FALSE(delay.TakeIfDue());
  clock.Set(start.addMSecs(205));
  EXPECT_TRUE(delay.TakeIfDue());
  EXPECT_FALSE(delay.TakeIfDue());
}

}  // namespace

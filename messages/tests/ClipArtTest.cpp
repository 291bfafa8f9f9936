#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>

#include "foundation/tests/TempFolderTest.h"
#include "messages/ClipArtCollection.h"
#include "messages/ThumbnailCache.h"
#include "messages/ThumbnailGeometry.h"
#include "messages/WebImageRules.h"

namespace {

QImage Filled(int W, int H, QColor Color) {
  QImage image(W, H, QImage::Format_RGB32);
  image.fill(Color);
  return image;
}

TEST(ThumbnailCache, RoundRobinSlots) {
  TThumbnailCache cache(80);
  EXPECT_EQ(cache.Find("x"), -1) << "before the first store";
  EXPECT_EQ(cache.NextSlot(), -1);
  for (int i = 0; i < 80; ++i) cache.Store(Filled(2, 2, QColor(i, 0, 0)), ThumbnailKey(QString("/c/p%1.png").arg(i), "clWindow"));
  EXPECT_EQ(cache.Find("/c/p0.pngclWindow"), 0);
  cache.Store(Filled(2, 2, Qt::blue), "/c/p80.pngclWindow");
  EXPECT_EQ(cache.Find("/C/P80.PNGCLWINDOW"), 0) << "the 81st store overwrites slot 0";
  EXPECT_EQ(cache.Find("/c/p0.pngclWindow"), -1);
  QImage got;
  ASSERT_TRUE(cache.Lookup(got, "/c/p80.pngclwindow"));
  EXPECT_EQ(got.pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_FALSE(cache.Lookup(got, "/c/p0.pngclWindow"));
}

TEST(ThumbnailCache, KeysAreStoredOnceAndColoursDiffer) {
  TThumbnailCache cache(4);
  cache.Store(Filled(2, 2, Qt::red), ThumbnailKey("/c/a.png", "clWindow"));
  cache.Store(Filled(2, 2, Qt::green), ThumbnailKey("/c/A.PNG", "CLWINDOW"));
  EXPECT_EQ(cache.NextSlot(), 1) << "a key already stored is not stored again";
  cache.Store(Filled(2, 2, Qt::green), ThumbnailKey("/c/a.png", "clHighlight"));
  EXPECT_EQ(cache.Find(ThumbnailKey("/c/a.png", "clWindow")), 0);
  EXPECT_EQ(cache.Find(ThumbnailKey("/c/a.png", "clHighlight")), 1);
  TThumbnailCache none(0);
  none.Store(Filled(2, 2, Qt::red), "k");
  EXPECT_EQ(none.Find("k"), -1);
}

TEST(ThumbnailGeometry, WideCutEquallyNarrowCentred) {
  struct Case {
    QSize Source;
    QRect Expected;
  };
  const Case cases[] = {
      {{72, 30}, QRect(-18, 0, 72, 30)}, {{15, 30}, QRect(10, 0, 15, 30)},
      {{36, 30}, QRect(0, 0, 36, 30)},   {{10, 5}, QRect(-12, 0, 60, 30)},
      {{0, 30}, QRect()},
  };
  for (const Case& c : cases) EXPECT_EQ(ThumbnailPlacement(c.Source), c.Expected) << c.Source.width();
}

TEST(ThumbnailGeometry, ThumbnailShowsThePictureOnTheBackground) {
  const QImage thumb = MakeThumbnail(Filled(15, 30, Qt::red), Qt::white);
  EXPECT_EQ(thumb.size(), QSize(kThumbnailWidth, kThumbnailHeight));
  EXPECT_EQ(thumb.pixelColor(2, 15), QColor(Qt::white));
  EXPECT_EQ(thumb.pixelColor(17, 15), QColor(Qt::red));
  const QImage empty = MakeThumbnail(QImage(), Qt::yellow);
  EXPECT_EQ(empty.pixelColor(17, 15), QColor(Qt::yellow));
}

class ClipArtFolder : public TempFolderTest {
 protected:
  void Picture(const QString& Name) { ASSERT_TRUE(Filled(4, 4, Qt::red).save(Path(Name), "PNG")) << Name.toStdString(); }
};

TEST_F(ClipArtFolder, CollectsSubfoldersOnlySkippingDotFoldersAndLinks) {
  MakeDir("Animals/Birds");
  MakeDir("Food");
  MakeDir(".hidden");
  Picture("top.png");
  Picture("Animals/cat.png");
  Picture("Animals/Birds/owl.png");
  Picture("Food/apple_pie.png");
  Picture(".hidden/secret.png");
  Write("Food/notes.txt", "text");
  ASSERT_TRUE(QFile::link(Path("Animals"), Path("Animals/Birds/loop")));
  QStringList all;
  CollectClipArt(all, Path());
  all.sort();
  EXPECT_EQ(all, QStringList({Path("Animals/Birds/owl.png"), Path("Animals/cat.png"), Path("Food/apple_pie.png")}));
  EXPECT_EQ(ClipArtCategories(Path()), QStringList({"Animals", "Food"}));
  EXPECT_EQ(ClipArtFilesIn(Path("Food")), QStringList({Path("Food/apple_pie.png")}));
  EXPECT_EQ(ClipArtDisplayName(Path("Food/apple_pie.png")), "apple pie");
}

TEST_F(ClipArtFolder, DepthIsBounded) {
  QString folder = "d";
  for (int i = 0; i < kMaxClipArtDepth + 3; ++i) folder += "/d";
  MakeDir(folder);
  Picture(folder + "/deep.png");
  Picture("d/d/shallow.png");
  QStringList all;
  CollectClipArt(all, Path());
  EXPECT_EQ(all, QStringList({Path("d/d/shallow.png")}));
}

TEST_F(ClipArtFolder, NoSubfoldersNoClipArt) {
  Picture("alone.png");
  QStringList all;
  CollectClipArt(all, Path());
  EXPECT_TRUE(all.isEmpty());
  EXPECT_TRUE(ClipArtCategories(Path()).isEmpty());
}

}  // namespace

namespace {

TEST(WebImageRules, OnlyWebAddressesWithAHost) {
  struct Case {
    const char* Address;
    const char* Markup;
  };
  const Case cases[] = {
      {"https://example.org/a.png", "<img src=\"https://example.org/a.png\" alt=\"https://example.org/a.png\">"},
      {" HTTP://example.org/p?a=1&b=\"2\" ",
       "<img src=\"HTTP://example.org/p?a=1&amp;b=&quot;2&quot;\" alt=\"HTTP://example.org/p?a=1&amp;b=&quot;2&quot;\">"},
      {"ftp://example.org/a.png", ""}, {"file:///etc/passwd", ""}, {"javascript:alert(1)", ""},
      {"http://", ""}, {"example.org/a.png", ""}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WebImageMarkup(c.Address), QString(c.Markup)) << c.Address;
}

}  // namespace

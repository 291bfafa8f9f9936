#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include "foundation/ProgramSettings.h"
#include "foundation/tests/TempFolderTest.h"
#include "messages/EmbeddedImageFiles.h"
#include "messages/EmbeddedImageNames.h"
#include "messages/ImageReferences.h"
#include "messages/ImageResampler.h"
#include "messages/PasteKinds.h"
#include "messages/TrueAttachmentList.h"

namespace {

// Pictures written at test time, the images folder inside the test's folder.
class EmbeddedImagesTest : public TempFolderTest {
protected:
  void SetUp() override {
    MakeDir("Images");
    MakeDir("Pics");
    settings.TemporaryImagesFolder = Path("Images");
  }
  QString Picture(const QString& Name, int W = 40, int H = 30, const char* Format = nullptr) {
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    const QString path = Path(Name);
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(image.save(path, Format)) << Name.toStdString();
    return path;
  }
  QStringList Scan(const QString& Html, QString Base, const TUntrustedImagesHandler& Untrusted = {}) {
    QStringList list;
    ExtractImageSources(Html, Base, {}, Untrusted, true, list, settings);
    return list;
  }
  TImageSettings settings;
};

TEST(EmbeddedImageNames, TheSafeNameRule) {
  const struct {
    const char* name;
    const char* safe;
  } cases[] = {
      {"My Photo & Co", "My_Photo_and_Co"},
      {"#%", "image"},
      {"a  b", "a_b"},
      {"a+;<>b", "a_b"},
      {"&x", "and_x"},
      {"x&", "x_and"},
      {"_lead_", "lead"},
      {"plain", "plain"},
      {"", "image"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeSafeImageName(c.name, "image"), c.safe) << c.name;
}

TEST(EmbeddedImageNames, TheContentIdRule) {
  EXPECT_EQ(MakeImageId("/home/u/my photo.jpg"), "my_photo.jpg");
  EXPECT_EQ(MakeImageId("C:\\Pics\\a b.png"), "a_b.png");
  EXPECT_EQ(MakeImageId("logo.gif"), "logo.gif");
}

TEST_F(EmbeddedImagesTest, NamesFromOutsideStayPlainBaseNamesInTheImagesFolder) {
  const QString folder = Path("Images") + "/";
  EXPECT_EQ(MakeImageFileName("/somewhere/My Photo.png", false, settings), folder + "My_Photo.png");
  EXPECT_EQ(MakeImageFileName("../../etc/passwd.png", false, settings), folder + "passwd.png");
  EXPECT_EQ(MakeImageFileName("..\\..\\x.jpg", false, settings), folder + "x.jpg");
  EXPECT_EQ(MakeImageFileName("..", false, settings), folder + "image");
  EXPECT_EQ(MakeImageFileName("#%.gif", true, settings), folder + "Automated/image.gif");
  // A clash picks the next free name, and the file is made exclusively.
  const QString first = CreateImageFile("logo.png", false, settings);
  const QString second = CreateImageFile("logo.png", false, settings);
  EXPECT_EQ(first, folder + "logo.png");
  EXPECT_EQ(second, folder + "logo_2.png");
  EXPECT_TRUE(QFileInfo(second).isFile());
}

TEST(ImageReferenceForms, FileUrlsAndPaths) {
  EXPECT_EQ(FileURLToPath("file:///home/u/a.jpg"), "/home/u/a.jpg");
  EXPECT_EQ(FileURLToPath("FILE:////home/u/a.jpg"), "/home/u/a.jpg");
  EXPECT_EQ(FileURLToPath("images/a.jpg"), "images/a.jpg");
  EXPECT_EQ(PathToFileURL("/home/u/a b.jpg"), "file:///home/u/a%20b.jpg");
  EXPECT_EQ(PathToFileURL("file:///x.jpg"), "file:///x.jpg");
}

TEST_F(EmbeddedImagesTest, APercentEncodedFileUrlResolvesToTheExistingPath) {
  const QString file = Picture("Pics/a b.jpg");
  const QString url = PathToFileURL(file);
  EXPECT_TRUE(url.contains("a%20b.jpg"));
  EXPECT_EQ(ResolveImagePath(url, true), file);
  EXPECT_EQ(Scan(QStringLiteral("<img src=\"%1\">").arg(url), Path("Pics")), QStringList{file});
}

TEST_F(EmbeddedImagesTest, WhatTheScanNeverTakesForAFile) {
  Picture("Pics/a.png");
  Write("Pics/notes.jpg", "just some text, not a picture");
  Write("Pics/data.txt", "text");
  MakeDir("Pics/%Photo%");
  const QString html = QStringLiteral(
      "<img src=\"%Photo%\"><img src=\"notes.jpg\"><img src=\"data.txt\"><img src=\"http://example.com/a.png\">"
      "<img src=\"ab\"><img src=\"missing.png\"><img src=\"a.png\">");
  EXPECT_EQ(Scan(html, Path("Pics")), QStringList{Path("Pics/a.png")});
}

TEST_F(EmbeddedImagesTest, FilesOutsideTheTrustedFoldersAreEmbeddedOnlyAfterYes) {
  MakeDir("Elsewhere");
  const QString outside = Picture("Elsewhere/secret.png");
  const QString inImages = Picture("Images/ok.png");
  const QString html = QStringLiteral("<img src=\"%1\"><img src=\"%2\">").arg(outside, inImages);
  QStringList asked;
  const auto answer = [&asked](bool yes) {
    return [&asked, yes](const QStringList& files) {
      asked = files;
      return yes;
    };
  };
  EXPECT_EQ(Scan(html, Path("Pics"), answer(false)), QStringList{inImages});
  EXPECT_EQ(asked, QStringList{outside});
  EXPECT_EQ(Scan(html, Path("Pics")), QStringList{inImages});  // nobody to ask: left out
  EXPECT_EQ(Scan(html, Path("Pics"), answer(true)), QStringList({inImages, outside}));
  EXPECT_EQ(QDir(Path("Images")).entryList(QDir::Files), QStringList{"ok.png"});  // nothing copied
}

TEST_F(EmbeddedImagesTest, AMissingPictureCanBeBrowsedForOrCancelTheScan) {
  const QString chosen = Picture("Pics/found.png");
  QStringList list;
  QString base = Path("Images");
  const QString html = "<img src=\"lost.png\"><img src=\"lost2.png\">";
  ExtractImageSources(html, base, [&](const QString&, const QString&, QString& file) {
    file = chosen;
    return TMissingImageAnswer::Take;
  }, {}, true, list, settings);
  EXPECT_EQ(list, QStringList({chosen, chosen}));
  EXPECT_EQ(base, Path("Pics") + "/");
  int asked = 0;
  EXPECT_FALSE(ExtractImageSources(html, base, [&](const QString&, const QString&, QString&) {
    ++asked;
    return TMissingImageAnswer::CancelScan;
  }, {}, true, list, settings));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(list.isEmpty());
}

TEST(ImageResampler, TheResizeRuleAtAboveAndBelowTheShownSize) {
  EXPECT_TRUE(ShouldResampleImage(2000, 1500, 400, 300, true));
  EXPECT_FALSE(ShouldResampleImage(2000, 1500, 1500, 1200, true));
  EXPECT_FALSE(ShouldResampleImage(600, 450, 400, 300, true));  // exactly 1.5 times: left alone
  EXPECT_TRUE(ShouldResampleImage(601, 451, 400, 300, true));
  EXPECT_FALSE(ShouldResampleImage(2000, 300, 400, 300, true));  // only one side larger
  EXPECT_TRUE(ShouldResampleImage(100, 100, 400, 300, false));
}

TEST(ImageResampler, LanczosKeepsFlatColoursAndFollowsAnEdge) {
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
  const QImage small = ResampleLanczos3(image, 40, 20);
  ASSERT_EQ(small.size(), QSize(40, 20));
  EXPECT_EQ(small.pixel(2, 10), qRgb(0, 0, 255));
  EXPECT_EQ(small.pixel(37, 10), qRgb(255, 255, 255));
  EXPECT_TRUE(ResampleLanczos3(QImage(), 4, 4).isNull());
}

TEST_F(EmbeddedImagesTest, ALargePhotoIsResampledToTheShownSizeAsJpegAtTheQuality) {
  settings.JPEGQuality = 35;
  const QString photo = Picture("Pics/photo.png", 2000, 1500);
  const QString small = ResizeImageFile(photo, 400, 300, true, false, settings);
  ASSERT_NE(small, photo);
  EXPECT_TRUE(small.startsWith(Path("Images")));
  EXPECT_TRUE(small.endsWith(".jpg"));
  QImageReader reader(small);
  EXPECT_EQ(reader.format(), "jpeg");
  EXPECT_EQ(reader.size(), QSize(400, 300));
  // The same picture written at the quality set gives the same bytes.
  QBuffer expected;
  expected.open(QIODevice::WriteOnly);
  QImageWriter writer(&expected, "jpeg");
  writer.setQuality(35);
  QImage flat(2000, 1500, QImage::Format_RGB32);
  flat.fill(QColor(200, 40, 40));
  ASSERT_TRUE(writer.write(ResampleLanczos3(flat, 400, 300)));
  EXPECT_EQ(Read(small), expected.data());
  // Shown at 1500 x 1200 it is left alone.
  EXPECT_EQ(ResizeImageFile(photo, 1500, 1200, true, false, settings), photo);
}

TEST_F(EmbeddedImagesTest, CopyAllImagesKeepsTheExtensionAndNeverCopiesAnImageFolderFileAgain) {
  const QString photo = Picture("Pics/photo.png");
  const QString copy = ConvertImageIfNeeded(photo, false, settings);
  EXPECT_EQ(copy, Path("Images") + "/photo.png");
  EXPECT_EQ(Read(copy), Read(photo));
  const QString automated = Picture("Images/Automated/auto.png");
  EXPECT_EQ(ConvertImageIfNeeded(automated, true, settings), automated);
  EXPECT_TRUE(IsInImagesFolder(automated, settings));
  settings.CopyAllImages = false;
  EXPECT_EQ(ConvertImageIfNeeded(photo, false, settings), photo);
}

TEST_F(EmbeddedImagesTest, AnUnsupportedReadableTypeIsConvertedToJpegAndAFailureKeepsTheFile) {
  const QString bitmap = Picture("Pics/shot.bmp", 20, 10, "BMP");
  const QString converted = ConvertImageIfNeeded(bitmap, false, settings);
  EXPECT_EQ(converted, Path("Images") + "/shot.jpg");
  EXPECT_EQ(QImageReader(converted).format(), "jpeg");
  // A type no reader knows counts as unsupported: it is copied, never converted.
  Write("Pics/drawing.wmf", "not readable");
  EXPECT_FALSE(CanReadImageType(Path("Pics/drawing.wmf")));
  // A broken bitmap: no JPEG is left behind and the original stays in use.
  Write("Pics/broken.bmp", "BM broken");
  settings.CopyAllImages = false;
  EXPECT_EQ(ConvertImageIfNeeded(Path("Pics/broken.bmp"), false, settings), Path("Pics/broken.bmp"));
  EXPECT_FALSE(QFile::exists(Path("Images/broken.jpg")));
  // An images folder that refuses new files (even to root): the resample and the copy keep the original.
  const QString photo = Picture("Pics/big.png", 300, 300);
  settings.TemporaryImagesFolder = "/proc";
  EXPECT_EQ(ResizeImageFile(photo, 50, 50, true, false, settings), photo);
  settings.CopyAllImages = true;
  EXPECT_EQ(ConvertImageIfNeeded(photo, false, settings), photo);
}

TEST(ExistsInSource, NamesInTheirEscapedForms) {
  EXPECT_TRUE(ExistsInSource("/p/a.jpg", "<img src=\"a.jpg\">", ""));
  EXPECT_FALSE(ExistsInSource("/p/A.jpg", "<img src=\"a.jpg\">", ""));  // body: exact case
  EXPECT_TRUE(ExistsInSource("/p/A.jpg", "", "a.JPG"));                  // background: any case
  EXPECT_TRUE(ExistsInSource("/p/a b.jpg", "<img src=\"a%20b.jpg\">", ""));
  EXPECT_TRUE(ExistsInSource("/p/a&b.jpg", "<img src=\"a&amp;b.jpg\">", ""));
  EXPECT_FALSE(ExistsInSource("/p/c.jpg", "<img src=\"a.jpg\">", ""));
}

TEST_F(EmbeddedImagesTest, TheTrueListAfterPruningWithStatusAndSize) {
  const QString a = Write("Pics/a.png", QByteArray(100, 'a'));
  const QString b = Write("Pics/b b.png", QByteArray(30, 'b'));
  const QString gone = Write("Pics/gone.png", QByteArray(7, 'g'));
  const QString doc = Write("Pics/doc.pdf", QByteArray(1000, 'd'));
  const QStringList images = PruneEmbeddedImages({b, gone, a, a}, "<img src=\"a.png\"><img src=\"b%20b.png\">", "", "");
  EXPECT_EQ(images, QStringList({a, b}));
  const TTrueAttachments list = GetTrueAttachmentsList({doc, doc}, true, true, images);
  EXPECT_EQ(list.Files, QStringList({doc, "CID//a.png///" + a, "CID//b_b.png///" + b}));
  EXPECT_EQ(list.Status, "1 Attachment, 2 Embedded Images");
  EXPECT_EQ(list.TotalSize, 1130);
  EXPECT_EQ(GetTrueAttachmentsList({}, false, true, images).Status, "");
  EXPECT_EQ(GetTrueAttachmentsList({}, true, true, {a}).Status, "1 Embedded Image");
  EXPECT_EQ(AttachmentStatusText(2, 0), "2 Attachments");
  EXPECT_TRUE(InAttachmentList(list.Files, a));
  EXPECT_TRUE(InAttachmentList({"CID//" + a}, a));
}

TEST(ImageReferences, CidReferencesBackToFilesAndTheTextureBackground) {
  QString body = "<img src=\"CID:a.png\"><img src=\"cid:b.png\">";
  NormalizeEmbeddedCIDMessages(body, {"CID//a.png////p/a.png", "/p/plain.doc"});
  EXPECT_EQ(body, "<img src=\"/p/a.png\"><img src=\"cid:b.png\">");
  const QString html = "<html><body background=\"/p/my tex.jpg\"><p>x</p></body></html>";
  EXPECT_EQ(AddOutlookTextureBackground(html, false), html);
  const QString vml = AddOutlookTextureBackground(PrepareBodyForSending(html, true, false), true);
  EXPECT_TRUE(vml.contains("xmlns:v=\"urn:schemas-microsoft-com:vml\""));
  EXPECT_TRUE(vml.contains("<v:fill src=\"cid:my_tex.jpg\"")) << vml.toStdString();
  EXPECT_EQ(AddOutlookTextureBackground(vml, true), vml);  // once
}

TEST(PasteKinds, TheDecisionsFromTheClipboard) {
  EXPECT_TRUE(IsHtmlBodyText("  <!doctype x><html><body>x</body></html>"));
  EXPECT_TRUE(IsHtmlBodyText(QString(290, ' ') + "<html>"));
  EXPECT_FALSE(IsHtmlBodyText(QString(300, ' ') + "<html>"));
  EXPECT_FALSE(IsHtmlBodyText("plain words"));
  QString name;
  const QString masks = "*.jpg;*.jpeg;*.gif;*.png;";
  EXPECT_EQ(PastedImageKind("http://example.com/pic.gif", masks, name), TPastedImageKind::Link);
  EXPECT_EQ(name, "http://example.com/pic.gif");
  EXPECT_EQ(PastedImageKind("HTTPS://example.com/notes.txt", masks, name), TPastedImageKind::None);
  EXPECT_TRUE(IsBitmapPaste(true, true, false));
  EXPECT_FALSE(IsBitmapPaste(true, true, true));
  EXPECT_FALSE(IsBitmapPaste(false, true, false));
}

TEST_F(EmbeddedImagesTest, AClipboardTextAtTheLengthLimitIsNeverAFileName) {
  const QString masks = "*.jpg;*.png;";
  const int folder = Path().size() + 1;
  const auto named = [&](int length) { return QString(length - folder - 4, 'n') + ".png"; };
  const QString at254 = Picture(named(254));
  const QString at255 = Picture(named(255));
  ASSERT_EQ(at254.size(), 254);
  ASSERT_EQ(at255.size(), 255);
  QString name;
  EXPECT_EQ(PastedImageKind(at254, masks, name), TPastedImageKind::File);
  EXPECT_EQ(name, at254);
  EXPECT_EQ(PastedImageKind(at255, masks, name), TPastedImageKind::None);
  // Quotes and blanks count before they are trimmed.
  EXPECT_EQ(PastedImageKind(" \"" + at254 + "\" ", masks, name), TPastedImageKind::None);
  const QString short_ = Picture("s.png");
  EXPECT_EQ(PastedImageKind(" \"" + short_ + "\" ", masks, name), TPastedImageKind::File);
  EXPECT_EQ(name, short_);
  Write("notes.txt", "x");
  EXPECT_EQ(PastedImageKind(Path("notes.txt"), masks, name), TPastedImageKind::None);
}

}  // namespace

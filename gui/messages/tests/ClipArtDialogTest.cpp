/*
 * Drives the clip-art dialog over a small folder tree, both through SelectClipArt and as a dialog
 * built directly. SetUp draws three pictures, adds a file that holds no picture, and points the
 * settings at the tree. One settings object carries data both ways: it supplies the folder, the
 * start file and the size, and afterwards holds the choice, the category mode and the last window
 * size. Warnings collect in the messages list, which the tests compare with the expected texts.
 */
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "gui/messages/dlgClipArt.h"
#include "gui/messages/tests/MessageDialogTestSupport.h"
#include "messages/ThumbnailCache.h"
#include "messages/ThumbnailGeometry.h"

namespace {

// A clip-art folder with the categories Animals and Food.
class ClipArtDialogTest : public MessageDialogTest {
protected:
  void SetUp() override {
    MessageDialogTest::SetUp();
    MakeDir("Art/Animals");
    MakeDir("Art/Food");
    cat = Drawn("Art/Animals/Cat.png", Qt::darkYellow, 72, 30);
    owl = Drawn("Art/Animals/Night_Owl.png", Qt::darkGray, 15, 30);
    apple = Drawn("Art/Food/Apple.png", Qt::red, 30, 30);
    // The extension is a picture's but the content is not, so the file gets into the list by its
    // name and fails only when it is decoded.
    broken = Write("Art/Food/Broken.png", "not a picture");
    settings.ClipArtFolder = Path("Art");
  }
  QString Drawn(const QString& Name, QColor Color, int W, int H) {
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Color);
    EXPECT_TRUE(image.save(Path(Name), "PNG"));
    return Path(Name);
  }
  // Compares by the full path in the item's user data, because the caption is shortened:
  // Night_Owl.png is shown as "Night Owl".
  static QStringList Entries(const TdlgClipArt& d) {
    QStringList result;
    for (int i = 0; i < d.lbxClipArt->count(); ++i) result << d.lbxClipArt->item(i)->data(Qt::UserRole).toString();
    return result;
  }
  TClipArtSettings settings;
  QString cat, owl, apple, broken;
};

TEST_F(ClipArtDialogTest, OpensOnTheDefaultFilesCategoryWithItPreviewed) {
  settings.DefaultClipArtFilename = owl;
  QString chosen;
  // Registered first, because SelectClipArt runs the dialog to its end before it returns.
  OnNextDialog<TdlgClipArt>([&](TdlgClipArt& d) {
    EXPECT_EQ(d.cmbCategory->currentText(), "Animals");
    // Two category folders plus the "All Clip Art" entry in front of them.
    EXPECT_EQ(d.cmbCategory->count(), 3);
    EXPECT_EQ(d.cmbCategory->itemText(0), "All Clip Art");
    EXPECT_EQ(Entries(d), QStringList({cat, owl}));
    EXPECT_EQ(d.lbxClipArt->currentRow(), 1);
    EXPECT_EQ(d.lbxClipArt->currentItem()->text(), "Night Owl");
    EXPECT_FALSE(d.imgSample->pixmap().isNull());
    QTest::qWait(0);
    SaveScreenshot(d, "InsertClipArt.png");
    d.btnOK->click();
  });
  EXPECT_TRUE(TdlgClipArt::SelectClipArt(chosen, settings));
  EXPECT_EQ(chosen, owl);
  EXPECT_EQ(settings.DefaultClipArtFilename, owl);
  EXPECT_FALSE(settings.ClipArtDlgShowAll);
  EXPECT_GT(settings.ClipArtDlgWidth, 0);
  EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(ClipArtDialogTest, AllClipArtListsEveryCategorySortedAndIsRemembered) {
  settings.ClipArtDlgWidth = 700;
  settings.ClipArtDlgHeight = 500;
  QString chosen = "stale";
  OnNextDialog<TdlgClipArt>([&](TdlgClipArt& d) {
    EXPECT_EQ(d.size(), QSize(700, 500));
    d.cmbCategory->setCurrentIndex(0);
    EXPECT_EQ(Entries(d), QStringList({cat, owl, apple, broken}));
    d.resize(640, 420);
    d.btnCancel->click();
  });
  EXPECT_FALSE(TdlgClipArt::SelectClipArt(chosen, settings));
  // Cancel empties the caller's string instead of leaving "stale" in it, yet the category mode and
  // the new size of 640 by 420 are still stored.
  EXPECT_EQ(chosen, "");
  EXPECT_TRUE(settings.ClipArtDlgShowAll);
  EXPECT_EQ(settings.ClipArtDlgWidth, 640);
  EXPECT_EQ(settings.ClipArtDlgHeight, 420);
}

TEST_F(ClipArtDialogTest, AnUndecodableFileShowsAnEmptyThumbnailAndTheWarning) {
  TdlgClipArt d(settings);
  d.show();
  d.cmbCategory->setCurrentText("Food");
  ASSERT_EQ(Entries(d), QStringList({apple, broken}));
  // Drops what opening and the category change may have reported, so the count of 1 belongs to
  // selecting row 1 alone.
  messages.clear();
  d.lbxClipArt->setCurrentRow(1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("An error was encountered showing the preview for your clip art:\n\n" + broken))
      << messages[0].toStdString();
  (void)d.lbxClipArt->grab();  // draws the entries
  QImage thumbnail;
  // The background colour is part of the key: apple is drawn as an unselected row, broken as the
  // selected one.
  const QString base = ThumbnailKey(apple, "clWindow"), selected = ThumbnailKey(broken, "clHighlight");
  EXPECT_TRUE(d.Thumbnails().Lookup(thumbnail, base)) << "a decoded picture's thumbnail is kept";
  EXPECT_EQ(thumbnail.size(), QSize(kThumbnailWidth, kThumbnailHeight));
  EXPECT_EQ(d.Thumbnails().Find(selected), -1) << "an undecodable picture keeps no thumbnail";
}

TEST_F(ClipArtDialogTest, AMissingFolderIsReported) {
  settings.ClipArtFolder = Path("Art/none");
  TdlgClipArt d(settings);
  d.show();
  EXPECT_TRUE(messages.contains("Your Clip Art cannot be found.  Please reinstall Quorvant")) << messages.join('|').toStdString();
}

TEST_F(ClipArtDialogTest, OKWithoutAPictureIsRefused) {
  MakeDir("Empty");
  Drawn("Empty/top.png", Qt::blue, 4, 4);  // files beside the categories are not clip art
  settings.ClipArtFolder = Path("Empty");
  settings.DefaultClipArtFilename = "";
  TdlgClipArt d(settings);
  d.show();
  // With no category folder, "All Clip Art" is the sole entry, and top.png beside it is not
  // listed.
  EXPECT_EQ(d.cmbCategory->count(), 1);
  EXPECT_EQ(d.lbxClipArt->count(), 0);
  d.btnOK->click();
  EXPECT_EQ(messages, QStringList({"You have not selected an image"}));
  EXPECT_TRUE(d.isVisible());
}

}  // namespace

/*
 * Drives the editor frame's picture commands through their actions, menus and dialogs, then checks
 * the picture shown, the page source and the files on disk. ShowPicture puts a generated photo
 * into the page and selects it, and Trigger runs an action as a user would. Shown, Picture and
 * Source then tell what became of it. Commands that change pixels must write new files into the
 * Images folder and leave the user's own file alone, while size, alignment and border commands may
 * change only the markup. Undo covers one step, and reset goes back to the picture the edits began
 * with. A dialog handler has to be set with OnDialog before the action that opens the dialog is
 * triggered.
 */
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "foundation/ControlBeep.h"
#include "gui/messages/dlgCropImage.h"
#include "gui/messages/dlgPictureColors.h"
#include "gui/messages/dlgPictureEffects.h"
#include "gui/messages/dlgPictureProperties.h"
#include "gui/messages/dlgRotateImage.h"
#include "gui/messages/tests/EditorWorkFixture.h"
#include "messages/ImageReferences.h"

namespace {

// Compared in full with the text of the message box, so a change of wording in the tools has to be
// made here too.
const char* kModifyFailed = "An unexpected error was encountered modifying your image";

// A frame with one picture of its own in the message; the tools run on it.
class EditorPictureToolsTest : public EditorWorkTest {
protected:
  void SetUp() override {
    EditorWorkTest::SetUp();
    // The hook holds a pointer to this fixture, so it must not outlive it; TearDown empties it
    // before the base class takes its own parts down.
    SetControlBeepHook([this] { ++beeps; });
  }
  void TearDown() override {
    SetControlBeepHook({});
    EditorWorkTest::TearDown();
  }
  // A 40 x 30 picture: a dark left half and a graded light right half.
  QString Photo(const QString& Name) {
    // The dark half is (60, 40, 30) for x below 20. The light half starts at (140, 140, 90) and
    // ends at (159, 169, 90) in the bottom right corner. The pixel limits in the tests below are
    // worked out from these values, so changing them means checking every limit.
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) image.setPixel(x, y, x < 20 ? qRgb(60, 40, 30) : qRgb(120 + x, 140 + y, 90));
    const QString path = Path(Name);
    // QImage::save creates no folders, and the tests ask for names in subfolders such as Pics/ and
    // Images/.
    QDir().mkpath(QFileInfo(path).path());
    // The extension picks the format. All the tests use .png, which is lossless, so the file holds
    // exactly the colours set above.
    EXPECT_TRUE(image.save(path));
    return path;
  }
  // Shows File as the message's one picture (markup Attributes added) and selects it.
  void ShowPicture(const QString& File, const QString& Attributes = QString()) {
    // The letters on both sides give the caret places off the picture. Both markers are filled by
    // one arg call, so a percent escape inside the file URL cannot be taken for the second marker.
    Show(QStringLiteral("<html><body><p>x<img src=\"%1\"%2>y</p></body></html>").arg(PathToFileURL(File), Attributes));
    frame->CheckSourceForEmbeddedImages(false, QString(), false);
    Select();
  }
  // Needed after each new page, because the tools work on the selected picture. The buttons are
  // refreshed last, so that their state reflects the selection just made.
  void Select() {
    frame->HtmlControl()->ExecCommand(THtmlCommand::SelectFirstImage);
    Settle();
    frame->UpdateEditorButtons();
  }
  QAction* Action(const char* Name) { return frame->findChild<QAction*>(QLatin1String(Name)); }
  // Fails on a missing or disabled action before running it. QAction ignores trigger() while it is
  // disabled, and the test would then fail later with a less helpful message. The closing refresh
  // lets the tests read the enabled state of other actions straight afterwards.
  void Trigger(const char* Name) {
    QAction* action = Action(Name);
    ASSERT_TRUE(action) << Name;
    ASSERT_TRUE(action->isEnabled()) << Name;
    action->trigger();
    Settle();
    frame->UpdateEditorButtons();
  }
  // Empty when no picture is selected; the undo test below relies on that to prove the selection
  // is gone.
  QString Shown() { return frame->GetSelectedImageFile(); }
  // With nothing selected this gives a default picture instead of failing, so a test that compares
  // sizes sees the difference as a plain mismatch.
  THtmlPicture Picture() { return frame->HtmlControl()->SelectedPicture().value_or(THtmlPicture()); }
  QMenu* Menu(const char* Name) {
    auto* menu = frame->findChild<QMenu*>(QLatin1String(Name));
    EXPECT_TRUE(menu) << Name;
    // The menu is never popped up. Sending the signal by hand runs the handlers that set up its
    // items and check marks, so Menu must be called again to see the state after a change.
    emit menu->aboutToShow();
    return menu;
  }
  // Matches the whole caption and gives null when there is none, which the alignment test uses to
  // show that an item is absent.
  static QAction* Item(QMenu* Menu, const QString& Caption) {
    for (QAction* a : Menu->actions())
      if (a->text() == Caption) return a;
    return nullptr;
  }
  // Captions come in menu order. The tests compare the whole list, so a second checked item fails
  // them as well as a wrong one.
  static QStringList Checked(QMenu* Menu) {
    QStringList checked;
    for (QAction* a : Menu->actions())
      if (a->isChecked()) checked << a->text();
    return checked;
  }
  // A file that cannot be opened reads as empty.
  static QByteArray Bytes(const QString& File) {
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Counted from the start of the test; a test compares with the value before its own step, since
  // earlier steps may have beeped.
  int beeps = 0;
};

// Follows the files through two edits and one undo. The photo leads to first (30 x 40) and then to
// second (40 x 30); undo goes back to first and deletes second, and reset is still offered because
// first is not the photo.
TEST_F(EditorPictureToolsTest, RotatingTwiceAndUndoingOnceShowsTheFirstRotation) {
  const QString photo = Photo("Pics/photo.png");
  // Kept to prove at the end that the source file was not rewritten, byte for byte.
  const QByteArray original = Bytes(photo);
  ShowPicture(photo);
  EXPECT_FALSE(Action("actPictureUndoLast")->isEnabled());
  EXPECT_FALSE(Action("actPictureReset")->isEnabled());
  Trigger("actPictureRotateLeft");
  const QString first = Shown();
  ASSERT_TRUE(first.startsWith(Path("Images/"))) << first.toStdString();
  EXPECT_TRUE(first.endsWith(".jpg"));
  // A quarter turn swaps the sides, so 40 x 30 becomes 30 x 40. The second turn swaps them back.
  EXPECT_EQ(QImageReader(first).size(), QSize(30, 40));
  EXPECT_TRUE(frame->EmbeddedImages().contains(first)) << frame->EmbeddedImages().join(",").toStdString();
  // The new file takes the photo's place in the list of embedded images; it is not added beside
  // it.
  EXPECT_FALSE(frame->EmbeddedImages().contains(photo));
  EXPECT_TRUE(Action("actPictureUndoLast")->isEnabled());
  EXPECT_TRUE(Action("actPictureReset")->isEnabled());

  Trigger("actPictureRotateLeft");
  const QString second = Shown();
  EXPECT_NE(second, first);
  EXPECT_EQ(QImageReader(second).size(), QSize(40, 30));
  Trigger("actPictureUndoLast");
  EXPECT_EQ(Shown(), first);
  EXPECT_FALSE(QFile::exists(second)) << "the undone file is the tools' own";
  // The first rotation has to stay on disk while the second is shown, since undo has nothing else
  // to go back to.
  EXPECT_TRUE(QFile::exists(first));
  EXPECT_FALSE(Action("actPictureUndoLast")->isEnabled()) << "one step only";
  EXPECT_TRUE(Action("actPictureReset")->isEnabled());
  EXPECT_TRUE(frame->EmbeddedImages().contains(first));
  EXPECT_EQ(Bytes(photo), original) << "an edit never changes the picture's file";
}

// The page uses the edited file twice and neither use is selected, so undo has to work on the
// whole document. Both uses must return to the photo before the gray file can go, or one would
// point at a deleted file.
TEST_F(EditorPictureToolsTest, UndoWithoutTheEditedPictureSelectedRestoresEveryUseOfIt) {
  const QString photo = Photo("Pics/photo.png");
  ShowPicture(photo);
  Trigger("actPictureGray");
  const QString gray = Shown();
  const QString url = PathToFileURL(gray);
  // Moves the caret to the end of the text with nothing selected, so that the second image is
  // inserted there and does not replace the first.
  frame->HtmlControl()->SetCaretPosition(frame->HtmlControl()->PlainText().size(), 0);
  frame->HtmlControl()->InsertHtml(QStringLiteral("<img src=\"%1\">").arg(url));
  Settle();
  frame->UpdateEditorButtons();
  // Checks the starting point: with a picture still selected, the test would pass without covering
  // the case it is meant for.
  ASSERT_TRUE(Shown().isEmpty());
  ASSERT_EQ(Source().count(url), 2) << Source().toStdString();
  Trigger("actPictureUndoLast");
  EXPECT_EQ(Source().count(url), 0) << Source().toStdString();
  EXPECT_EQ(Source().count(PathToFileURL(photo)), 2);
  EXPECT_FALSE(QFile::exists(gray));
}

// Paths are compared after cleaning but with case kept: Pics/./Photo.png matches Pics/Photo.png,
// and Pics/photo.png does not. A failed replacement must leave the list as it was.
TEST_F(EditorPictureToolsTest, EmbeddedImagesAreReplacedByTheirExactPath) {
  const QString photo = Photo("Pics/Photo.png");
  const QString other = Photo("Pics/other.png");
  frame->SetEmbeddedImages({photo});
  EXPECT_FALSE(frame->ReplaceEmbeddedImage(Path("Pics/photo.png"), other, false)) << "names differ in case";
  EXPECT_EQ(frame->EmbeddedImages(), QStringList({photo}));
  EXPECT_TRUE(frame->ReplaceEmbeddedImage(Path("Pics/./Photo.png"), other, false));
  EXPECT_EQ(frame->EmbeddedImages(), QStringList({other}));
  // Replacing a file by itself counts as success and must not add a second entry, which the final
  // list confirms.
  EXPECT_TRUE(frame->ReplaceEmbeddedImage(other, other, false)) << "the same file";
  // The last argument decides what happens when the old file is not listed. With true the new one
  // is appended, so the list ends as other, photo; with false, as in the first call, the result is
  // false.
  EXPECT_TRUE(frame->ReplaceEmbeddedImage(Path("Pics/missing.png"), photo, true)) << "added when missing";
  EXPECT_EQ(frame->EmbeddedImages(), QStringList({other, photo}));
}

// Reset goes back past both edits at once, to the photo, and not only to the step before. It also
// removes the files both edits wrote and leaves nothing to undo or reset.
TEST_F(EditorPictureToolsTest, CropRotateAndResetGiveTheOriginalAndRemoveTheToolsFiles) {
  const QString photo = Photo("Pics/photo.png");
  ShowPicture(photo);
  // The dialog runs inside Trigger, which does not return until it closes, so the click has to be
  // arranged first. No area is chosen here; the crop the dialog starts with is already narrower
  // than 40 pixels.
  OnDialog<TdlgCropImage>([](TdlgCropImage* d) { d->btnok->click(); });
  Trigger("actPictureCrop");
  const QString cropped = Shown();
  ASSERT_NE(cropped, photo);
  EXPECT_TRUE(cropped.endsWith(".png")) << "a crop keeps a writable type";
  EXPECT_LT(QImageReader(cropped).size().width(), 40);
  Trigger("actPictureRotateRight");
  // The crop is still on disk beside its rotation, as the file undo would return to.
  ASSERT_EQ(ImagesFolderFiles().size(), 2) << ImagesFolderFiles().join(",").toStdString();
  Trigger("actPictureReset");
  EXPECT_EQ(Shown(), photo);
  EXPECT_EQ(ImagesFolderFiles(), QStringList()) << "the crop and the rotation are gone";
  EXPECT_TRUE(frame->EmbeddedImages().contains(photo));
  EXPECT_FALSE(Action("actPictureUndoLast")->isEnabled());
  EXPECT_FALSE(Action("actPictureReset")->isEnabled());
}

// Cancelling must leave no file behind and must not count as a step, so undo stays disabled.
TEST_F(EditorPictureToolsTest, ACancelledCropOrRotationWritesNothing) {
  ShowPicture(Photo("Pics/photo.png"));
  OnDialog<TdlgCropImage>([](TdlgCropImage* d) { d->btncancel->click(); });
  Trigger("actPictureCrop");
  OnDialog<TdlgRotateImage>([](TdlgRotateImage* d) { d->btnCancel->click(); });
  Trigger("actPictureRotateOther");
  EXPECT_EQ(ImagesFolderFiles(), QStringList());
  EXPECT_FALSE(Action("actPictureUndoLast")->isEnabled());
}

TEST_F(EditorPictureToolsTest, OtherRotationOptionsFlipThePicture) {
  const QString photo = Photo("Pics/photo.png");
  ShowPicture(photo);
  OnDialog<TdlgRotateImage>([](TdlgRotateImage* d) {
    d->rdbFlipHorz->setChecked(true);
    d->btnOK->click();
  });
  Trigger("actPictureRotateOther");
  // Mirrored left to right, column 39 holds the old column 0 (red 60) and column 0 the old column
  // 39 (red 159). The limits 90 and 130 leave room for JPEG loss.
  const QImage flipped(Shown());
  ASSERT_EQ(flipped.size(), QSize(40, 30));
  EXPECT_LT(qRed(flipped.pixel(39, 15)), 90) << "the dark half is on the right now";
  EXPECT_GT(qRed(flipped.pixel(0, 15)), 130);
}

// Deleting depends on who wrote a file and who still uses it, not on the folder it is in. The
// shared picture lies in Images but the tools did not write it, so it stays. The sepia file is
// theirs and unused after undo, so it goes. The gray one is theirs too, but the saved draft refers
// to it, so reset must leave it.
TEST_F(EditorPictureToolsTest, APictureASavedDraftUsesSurvivesUndoAndReset) {
  const QString shared = Photo("Images/shared.png");  // another draft uses it too
  ShowPicture(shared);
  Trigger("actPictureGray");
  const QString gray = Shown();
  ASSERT_TRUE(frame->SaveToFile(Path("draft.htm"), false, QString()));  // this message uses the gray one now
  Trigger("actPictureSepia");
  const QString sepia = Shown();
  EXPECT_TRUE(QFile::exists(shared)) << "the step before was not the tools' file";
  Trigger("actPictureUndoLast");
  EXPECT_EQ(Shown(), gray);
  EXPECT_FALSE(QFile::exists(sepia));
  Trigger("actPictureReset");
  EXPECT_EQ(Shown(), shared);
  EXPECT_TRUE(QFile::exists(gray)) << "the saved draft holds it";
  EXPECT_TRUE(QFile::exists(shared));
}

// Each case names an action and a check on the decoded result. The limits are loose because the
// result is a JPEG, whose colours are only close to the computed ones.
TEST_F(EditorPictureToolsTest, EachFilterWritesANewJpegWithItsEffect) {
  const QString photo = Photo("Pics/photo.png");
  const QImage before(photo);
  const struct {
    const char* Action;
    std::function<void(const QImage&)> Check;
  } cases[] = {
      {"actPictureAutoFix",
       [](const QImage& i) {
         // This pixel is in the dark half, with red 60 before the fix. The one below it is the
         // bottom right corner, whose green of 169 is the highest value in the picture.
         EXPECT_LT(qRed(i.pixel(5, 5)), 25) << "the darkest part stretched to black";
         EXPECT_GT(qGreen(i.pixel(39, 29)), 230) << "the lightest part stretched to white";
       }},
      {"actPictureGray",
       [](const QImage& i) {
         // A pixel in the light half, (150, 155, 90) before the filter. Gray has to bring the
         // three channels together, and sepia has to keep red above blue.
         const QRgb p = i.pixel(30, 15);
         EXPECT_LE(qAbs(qRed(p) - qBlue(p)), 6);
         EXPECT_LE(qAbs(qRed(p) - qGreen(p)), 6);
       }},
      {"actPictureSepia",
       [](const QImage& i) {
         const QRgb p = i.pixel(30, 15);
         EXPECT_GT(qRed(p), qBlue(p) + 10) << "tinted brown";
       }},
      {"actPictureSharpen",
       [&before](const QImage& i) {
         // Column 18 is two pixels from the edge at column 20. Sharpening overshoots there, so red
         // has to fall from 60 to below 50; in the flat part further left there would be no change
         // to measure.
         EXPECT_LT(qRed(i.pixel(18, 15)), qRed(before.pixel(18, 15)) - 10) << "the dark side of the edge darker";
       }},
      {"actPictureShadow",
       [](const QImage& i) {
         EXPECT_GT(i.width(), 40) << "room for the shadow";
         // The top right corner lies outside the picture and its shadow, so it shows the
         // background colour.
         EXPECT_GT(qRed(i.pixel(i.width() - 1, 0)), 240) << "on white";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Action);
    // Starts again from the photo for each case, so that the effects do not pile up.
    ShowPicture(photo);
    Trigger(c.Action);
    const QString written = Shown();
    ASSERT_TRUE(written.startsWith(Path("Images/"))) << written.toStdString();
    QImageReader reader(written);
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage after = reader.read();
    ASSERT_FALSE(after.isNull());
    c.Check(after);
  }
  // Five filters have run on the photo by now, and its file must still decode to the same pixels.
  EXPECT_EQ(QImage(photo), before);
}

// The file exists but holds no image data. Both a rotation and a filter must report that exactly
// once, then leave the page and the folder as they were.
TEST_F(EditorPictureToolsTest, AnUndecodablePictureGivesTheErrorBoxAndWritesNothing) {
  const QString broken = Write("Pics/broken.png", "not a picture");
  // The size is given in the markup because none can be read from the file.
  ShowPicture(broken, " width=\"20\" height=\"20\"");
  ASSERT_EQ(Shown(), broken);
  for (const char* action : {"actPictureRotateLeft", "actPictureGray"}) {
    asked.clear();
    Trigger(action);
    EXPECT_EQ(asked, QStringList({kModifyFailed})) << action;
  }
  EXPECT_EQ(ImagesFolderFiles(), QStringList());
  EXPECT_EQ(Shown(), broken);
}

// After two rotations the first file is kept only for undo and the second is the one shown.
// Leaving HTML mode or destroying the frame ends the undo step, so the first may go, but the
// second must stay because the document refers to it.
TEST_F(EditorPictureToolsTest, TheStepIsClearedByAFormatSwitchAndTheFramesEnd) {
  for (bool switchFormat : {true, false}) {
    SCOPED_TRACE(switchFormat ? "format switch" : "frame's end");
    if (!frame) {
      frame = new TfraEditor(&host);
      frame->InitializeEditor(1, subject, events, 3);
    }
    ShowPicture(Photo("Pics/photo.png"));
    Trigger("actPictureRotateLeft");
    const QString first = Shown();
    Trigger("actPictureRotateLeft");
    const QString second = Shown();
    if (switchFormat) {
      frame->SetHTMLMode(false, false);
      frame->UpdateEditorButtons();
      EXPECT_FALSE(Action("actPictureUndoLast")->isEnabled());
    } else {
      delete frame;
      // Lets the check at the end of the loop see that there is no frame left to switch back.
      frame = nullptr;
    }
    EXPECT_FALSE(QFile::exists(first)) << "the step's earlier file is no longer used";
    EXPECT_TRUE(QFile::exists(second)) << "the document still shows it";
    // Back to HTML, because the next round shows a picture again.
    if (frame) frame->SetHTMLMode(true, false);
  }
}

// Runs each command on the 40 x 30 photo shown at the given size and compares both the control's
// idea of the size and the width in the source. Enlarging adds a tenth: 40 x 30 gives 44 x 33.
// Reducing stops at 10, so 11 x 11 gives 10 x 10 and 10 x 10 stays. Fixing the aspect keeps the
// width and takes the height from the file: 80 * 30 / 40 = 60.
TEST_F(EditorPictureToolsTest, SizeCommands) {
  const QString photo = Photo("Pics/photo.png");  // 40 x 30
  const struct {
    const char* Name;
    const char* Attributes;
    std::function<void()> Run;
    QSize Expected;
  } cases[] = {
      {"reduce 10 x 10 does nothing", " width=\"10\" height=\"10\"", [this] { Trigger("actReducePicture"); },
       QSize(10, 10)},
      {"reduce 11 x 11", " width=\"11\" height=\"11\"", [this] { Trigger("actReducePicture"); }, QSize(10, 10)},
      {"enlarge", " width=\"40\" height=\"30\"", [this] { Trigger("actEnlargePicture"); }, QSize(44, 33)},
      {"reset size", " width=\"80\" height=\"20\"", [this] { Trigger("actResetPictureSize"); }, QSize(40, 30)},
      {"fix aspect", " width=\"80\" height=\"80\"", [this] { Trigger("actFixAspect"); }, QSize(80, 60)},
      {"Ctrl+Shift+keypad plus", " width=\"40\" height=\"30\"",
       [this] {
         // The key goes to the control's widget and not through an action, so this covers the
         // keyboard path. Plus doubles both sides and minus halves them: 40 x 30 becomes 80 x 60
         // or 20 x 15.
         QTest::keyClick(frame->HtmlControl()->Widget(), Qt::Key_Plus,
                         Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
         Settle();
       },
       QSize(80, 60)},
      {"Ctrl+Shift+keypad minus", " width=\"40\" height=\"30\"",
       [this] {
         QTest::keyClick(frame->HtmlControl()->Widget(), Qt::Key_Minus,
                         Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
         Settle();
       },
       QSize(20, 15)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ShowPicture(photo, QLatin1String(c.Attributes));
    c.Run();
    EXPECT_EQ(QSize(Picture().Width, Picture().Height), c.Expected);
    EXPECT_TRUE(Source().contains(QStringLiteral("width=\"%1\"").arg(c.Expected.width()))) << Source().toStdString();
  }
  EXPECT_EQ(ImagesFolderFiles(), QStringList()) << "sizes change no file";
}

// A width of zero gives nothing to work the height out from, so the command has to beep. FixAspect
// is called directly, without the enabled check in Trigger.
TEST_F(EditorPictureToolsTest, FixAspectOfAPictureShownWithoutASizeBeeps) {
  ShowPicture(Photo("Pics/photo.png"), " width=\"0\" height=\"0\"");
  const int before = beeps;
  frame->FixAspect();
  EXPECT_EQ(beeps, before + 1);
}

// The check mark must follow the align attribute, and None must remove the attribute altogether.
// Uppercase Text Bottom appears only for a picture that already has align="baseline".
TEST_F(EditorPictureToolsTest, AlignmentMenu) {
  ShowPicture(Photo("Pics/photo.png"));
  QMenu* menu = Menu("popPictureAlign");
  EXPECT_EQ(Checked(menu), QStringList({"None"}));
  EXPECT_FALSE(Item(menu, "Uppercase Text Bottom"));
  Item(menu, "Text Middle")->trigger();
  Settle();
  EXPECT_TRUE(Source().contains("align=\"absmiddle\"")) << Source().toStdString();
  EXPECT_EQ(Checked(Menu("popPictureAlign")), QStringList({"Text Middle"}));
  ShowPicture(Photo("Pics/photo.png"), " align=\"baseline\"");
  menu = Menu("popPictureAlign");
  ASSERT_TRUE(Item(menu, "Uppercase Text Bottom"));
  EXPECT_EQ(Checked(menu), QStringList({"Uppercase Text Bottom"}));
  Item(menu, "None")->trigger();
  Settle();
  EXPECT_FALSE(Source().contains("align=")) << Source().toStdString();
  // Selects the first letter of the text, so the menu has no picture to describe: nothing is
  // checked and the items are disabled.
  frame->HtmlControl()->SetCaretPosition(0, 1);  // text, no picture
  Settle();
  menu = Menu("popPictureAlign");
  EXPECT_EQ(Checked(menu), QStringList());
  EXPECT_FALSE(Item(menu, "Top")->isEnabled());
}

// Covers three ways the border changes: the properties form behind Custom..., a listed width, and
// a change made outside the menu. The check marks have to keep up with each.
TEST_F(EditorPictureToolsTest, BorderMenuAndTheLinksMenuRefreshingIt) {
  ShowPicture(Photo("Pics/photo.png"), " border=\"3\"");
  QMenu* menu = Menu("popPictureBorder");
  EXPECT_EQ(Checked(menu), QStringList()) << "a border of 3 is not listed";
  QAction* custom = Item(menu, "Custom...");
  ASSERT_TRUE(custom && custom->isEnabled());
  OnDialog<TdlgPictureProperties>([](TdlgPictureProperties* d) {
    EXPECT_EQ(d->findChild<QLineEdit*>("edtBorder")->text(), "3");
    d->findChild<QLineEdit*>("edtBorder")->setText("5");
    d->findChild<QPushButton*>("btnOK")->click();
  });
  custom->trigger();
  Settle();
  EXPECT_TRUE(Source().contains("border=\"5\"")) << "Custom... is the properties form: " << Source().toStdString();
  menu = Menu("popPictureBorder");
  Item(menu, "4")->trigger();
  Settle();
  EXPECT_TRUE(Source().contains("border=\"4\"")) << Source().toStdString();
  // Changes the border on the control itself, so the menu does not hear of it. Opening the links
  // menu must bring the border menu's marks up to date, which is why Menu is not called for it
  // here.
  THtmlPicture p = Picture();
  p.Border = 10;
  frame->HtmlControl()->SetSelectedPicture(p);
  emit frame->findChild<QMenu*>("popLinks")->aboutToShow();
  EXPECT_EQ(Checked(menu), QStringList({"10"}));
  Item(menu, "None")->trigger();
  Settle();
  EXPECT_FALSE(Source().contains("border=")) << Source().toStdString();
}

// Sizing and borders need only the markup, so they work for a picture on the web. Cropping and
// filters need to read the pixels, so they require a local file.
TEST_F(EditorPictureToolsTest, EnablingFollowsTheSelectedPicture) {
  Show("<html><body><p>text <img src=\"https://example.org/a.png\" width=\"20\" height=\"20\"></p></body></html>");
  frame->UpdateEditorButtons();
  for (const char* name : {"actPictureCrop", "actReducePicture", "actPictureAlignHeader"})
    EXPECT_FALSE(Action(name)->isEnabled()) << name << ": no picture selected";
  Select();
  EXPECT_TRUE(Action("actReducePicture")->isEnabled()) << "a web picture can be sized";
  EXPECT_TRUE(Action("actPictureBorderHeader")->isEnabled());
  EXPECT_FALSE(Action("actPictureCrop")->isEnabled()) << "its file is not local";
  EXPECT_FALSE(Action("actPictureGray")->isEnabled());
  ShowPicture(Photo("Pics/photo.png"));
  for (const char* name : {"actPictureCrop", "actPictureGray", "actPictureRotateLeft", "actFixAspect",
                           "actPictureEditColors", "actPictureAddEffects", "actPictureProperties"}) {
    EXPECT_TRUE(Action(name)->isEnabled()) << name;
    EXPECT_NE(Action(name)->toolTip(), "Not available yet") << name;
  }
}

// One command opens two different dialogs depending on the selection. The handler takes any
// QDialog, notes its object name and rejects it, so neither run changes the page.
TEST_F(EditorPictureToolsTest, PictureHeaderShowsThePropertiesOfASelectedPictureElseInsertsOne) {
  ShowPicture(Photo("Pics/photo.png"));
  QStringList opened;
  const auto record = [&opened](QDialog* d) {
    opened << d->objectName();
    d->reject();
  };
  OnDialog<QDialog>(record);
  Trigger("actPictureHeader");
  // Takes the selection off the picture; the handler is then set again for the second dialog.
  frame->HtmlControl()->SetCaretPosition(0, 0);
  Settle();
  OnDialog<QDialog>(record);
  Trigger("actPictureHeader");
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[0], "dlgPictureProperties");
  EXPECT_EQ(opened[1], "dlgIEOpenImages") << "the picture chooser";
}

// The width starts as 40 although the markup has none, so the form falls back on the picture's
// real size. OK must write all the fields as attributes, and Cancel must drop the 90 typed in the
// second round.
TEST_F(EditorPictureToolsTest, PicturePropertiesSetSizeAlternateTextBorderAndAlignment) {
  const QString photo = Photo("Pics/photo.png");
  ShowPicture(photo, " alt=\"old\"");
  OnDialog<TdlgPictureProperties>([](TdlgPictureProperties* d) {
    EXPECT_EQ(d->findChild<QLineEdit*>("edtWidth")->text(), "40");
    EXPECT_EQ(d->findChild<QLineEdit*>("edtAltText")->text(), "old");
    d->findChild<QLineEdit*>("edtWidth")->setText("60");
    d->findChild<QLineEdit*>("edtHeight")->setText("45");
    d->findChild<QLineEdit*>("edtAltText")->setText("A photo");
    d->findChild<QLineEdit*>("edtBorder")->setText("2");
    auto* align = d->findChild<QComboBox*>("cmbAlign");
    align->setCurrentIndex(align->findText("Right"));
    d->findChild<QPushButton*>("btnOK")->click();
  });
  Trigger("actPictureProperties");
  for (const char* attribute : {"width=\"60\"", "height=\"45\"", "alt=\"A photo\"", "border=\"2\"", "align=\"right\""})
    EXPECT_TRUE(Source().contains(QLatin1String(attribute))) << attribute << "\n" << Source().toStdString();
  OnDialog<TdlgPictureProperties>([](TdlgPictureProperties* d) {
    d->findChild<QLineEdit*>("edtWidth")->setText("90");
    d->findChild<QPushButton*>("btnCancel")->click();
  });
  Trigger("actPictureProperties");
  EXPECT_TRUE(Source().contains("width=\"60\"")) << "Cancel changes nothing";
  // Properties are markup alone, so even the accepted change writes no picture file.
  EXPECT_EQ(ImagesFolderFiles(), QStringList());
}

// Cancels both dialogs first, then accepts them one after the other. The effect has to be applied
// to the brightened picture and not to the photo, and undo then takes back the effect alone.
TEST_F(EditorPictureToolsTest, TheEffectDialogsWriteTheirPictureAndCancelWritesNothing) {
  const QString photo = Photo("Pics/photo.png");
  ShowPicture(photo);
  OnDialog<TdlgPictureColors>([](TdlgPictureColors* d) { d->btnCancel->click(); });
  Trigger("actPictureEditColors");
  OnDialog<TdlgPictureEffects>([](TdlgPictureEffects* d) { d->btnCancel->click(); });
  Trigger("actPictureAddEffects");
  EXPECT_EQ(ImagesFolderFiles(), QStringList());
  EXPECT_EQ(Shown(), photo);

  OnDialog<TdlgPictureColors>([](TdlgPictureColors* d) {
    d->Slider(TColorAdjustment::Brightness)->setValue(60);
    d->btnOK->click();
  });
  Trigger("actPictureEditColors");
  const QString brighter = Shown();
  ASSERT_TRUE(brighter.startsWith(Path("Images/"))) << brighter.toStdString();
  EXPECT_EQ(QImageReader(brighter).format(), "jpeg");
  // Red was 60 in the photo at this pixel, so it must end above 160.
  EXPECT_GT(qRed(QImage(brighter).pixel(5, 5)), 60 + 100);

  OnDialog<TdlgPictureEffects>([](TdlgPictureEffects* d) {
    const QList<QListWidgetItem*> invert = d->lbxEffects->findItems("Invert", Qt::MatchExactly);
    ASSERT_EQ(invert.size(), 1);
    d->lbxEffects->setCurrentItem(invert.first());
    d->btnOK->click();
  });
  Trigger("actPictureAddEffects");
  const QString inverted = Shown();
  ASSERT_NE(inverted, brighter);
  // Red above 160 inverts to below 95, and the limit of 105 leaves some room for JPEG loss.
  // Inverting the photo itself would give 255 - 60 = 195 and fail.
  EXPECT_LT(qRed(QImage(inverted).pixel(5, 5)), 255 - 150) << "the brighter picture inverted";
  Trigger("actPictureUndoLast");
  EXPECT_EQ(Shown(), brighter);
}

}  // namespace

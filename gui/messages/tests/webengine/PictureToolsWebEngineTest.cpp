/*
 * Drives the picture tools of the editor frame on the real browser engine, with one embedded PNG
 * as the message. ShowPhoto loads and selects the picture, Trigger runs a tool and waits for the
 * page, and the tests then compare the HTML source, the selected file and the contents of the
 * images folder. The page answers asynchronously, so every step that depends on it comes after a
 * wait. Message boxes are recorded, and an unexpected one fails the test when it is torn down.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "foundation/UserMessages.h"
#include "foundation/tests/TempFolderTest.h"
#include "gui/messages/dlgCropImage.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/EditorSettingsFile.h"
#include "gui/messages/tests/MessageDialogTestSupport.h"
#include "gui/messages/webengine/WebEngineHtmlEditor.h"
#include "messages/EditorSettings.h"
#include "messages/ImageReferences.h"

namespace {

// The shared graphics contexts the engine needs are set by the table dialog's tests of this program.

// An editor frame on the browser engine with a message of one embedded PNG.
class PictureToolsWebEngineTest : public TempFolderTest {
protected:
  void SetUp() override {
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      // The test's picture lies outside the images folder: it may go with the message.
      if (Text.startsWith("This message refers to files outside")) return TMessageAnswer::Yes;
      messages << Text;
      return CautiousAnswer(Buttons);
    });
    // The tools write into Images, while the original lies in Pics, so a file count in Images
    // covers only what the tools made.
    QDir().mkpath(Path("Images"));
    QDir().mkpath(Path("Pics"));
    settings = std::make_unique<TEditorSettingsFile>(Path("Settings.ini"));
    settings->Change([this](TEditorSettings& s) { s.Images.TemporaryImagesFolder = Path("Images"); });
    // Installed before the frame is built, so that its editor is the browser one.
    InstallWebEngineHtmlEditor();
    TfraEditor::IgnoreModifiesMs = 0;
    host.resize(640, 420);
    auto* layout = new QVBoxLayout(&host);
    subject = new QLineEdit(&host);
    layout->addWidget(subject);
    frame = new TfraEditor(&host);
    layout->addWidget(frame, 1);
    frame->InitializeEditor(1, subject, {}, 3);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The sides differ, so that a quarter turn shows in the size: 40 by 30 becomes 30 by 40.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 200));
    photo = Path("Pics/photo.png");
    ASSERT_TRUE(image.save(photo));
  }
  void TearDown() override {
    // The frame is deleted while the message hook is still set, so a box raised at that moment is
    // recorded too. The list is checked only after that.
    delete frame;
    SetHtmlEditorFactoryHook({});
    SetUserMessageHook({});
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    TfraEditor::IgnoreModifiesMs = 2700;
  }
  // Runs the event loop until the editor reports ready, and gives up after 30 seconds.
  bool WaitReady() { return QTest::qWaitFor([this] { return frame->IsEditorReady(); }, 30000); }
  // The message shows the picture with Attributes; true when it is selected.
  bool ShowPhoto(const QString& Attributes = QString()) {
    if (!WaitReady()) return false;
    // Attributes follows the closing quote of src directly, so a caller starts it with a blank, as
    // in " border=\"3\"".
    frame->SetHTMLBody(QStringLiteral("<html><body><p><img src=\"%1\"%2> text</p></body></html>")
                           .arg(PathToFileURL(photo), Attributes));
    if (!WaitReady()) return false;
    frame->CheckSourceForEmbeddedImages(false, QString(), false);
    frame->HtmlControl()->ExecCommand(THtmlCommand::SelectFirstImage);
    if (!WaitReady()) return false;
    // The buttons are brought up to date with the new selection, since Trigger refuses a disabled
    // action.
    frame->UpdateEditorButtons();
    return frame->HtmlControl()->SelectedPicture().has_value();
  }
  // Triggering a disabled QAction does nothing, so that case is reported here instead of showing
  // up later as a wrong picture. The buttons are updated at the end, so Enabled() can be asked
  // straight afterwards.
  void Trigger(const char* Name) {
    QAction* action = frame->findChild<QAction*>(QLatin1String(Name));
    ASSERT_TRUE(action && action->isEnabled()) << Name;
    action->trigger();
    ASSERT_TRUE(WaitReady()) << Name;
    frame->UpdateEditorButtons();
  }
  bool Enabled(const char* Name) { return frame->findChild<QAction*>(QLatin1String(Name))->isEnabled(); }
  QString Source() const { return frame->HtmlControl()->Source(false); }
  QStringList ImagesFolderFiles() const { return QDir(Path("Images")).entryList(QDir::Files); }
  QMenu* Menu(const char* Name) {
    auto* menu = frame->findChild<QMenu*>(QLatin1String(Name));
    // Emitting the signal by hand runs what is connected to it, as opening the menu would, without
    // a popup on the screen.
    emit menu->aboutToShow();
    return menu;
  }
  // The caption must match exactly; without a match the result is null, which the callers do not
  // expect.
  static QAction* Item(QMenu* Menu, const QString& Caption) {
    for (QAction* a : Menu->actions())
      if (a->text() == Caption) return a;
    return nullptr;
  }

  std::unique_ptr<TEditorSettingsFile> settings;
  QWidget host;
  QLineEdit* subject = nullptr;
  TfraEditor* frame = nullptr;
  QString photo;
  QStringList messages;
};

TEST_F(PictureToolsWebEngineTest, RotatingTwiceAndUndoingOnceShowsTheFirstRotation) {
  ASSERT_TRUE(ShowPhoto());
  EXPECT_EQ(frame->GetSelectedImageFile(), photo);
  Trigger("actPictureRotateLeft");
  const QString first = frame->GetSelectedImageFile();
  ASSERT_TRUE(first.startsWith(Path("Images/"))) << first.toStdString();
  // The first turn gives a new file in Images that is 30 wide and 40 high.
  EXPECT_EQ(QImageReader(first).size(), QSize(30, 40));
  Trigger("actPictureRotateLeft");
  const QString second = frame->GetSelectedImageFile();
  ASSERT_NE(second, first);
  // Undo goes back one step: the first rotation is shown again and the file of the second is
  // deleted. No further undo is offered, but Reset is, as the picture still differs from the
  // original.
  Trigger("actPictureUndoLast");
  EXPECT_EQ(frame->GetSelectedImageFile(), first);
  EXPECT_TRUE(Source().contains(QFileInfo(first).fileName())) << Source().toStdString();
  EXPECT_FALSE(Source().contains(QFileInfo(second).fileName()));
  EXPECT_FALSE(QFile::exists(second));
  EXPECT_FALSE(Enabled("actPictureUndoLast"));
  EXPECT_TRUE(Enabled("actPictureReset"));
}

TEST_F(PictureToolsWebEngineTest, CropRotateAndResetGiveTheOriginalAndRemoveTheToolsFiles) {
  ASSERT_TRUE(ShowPhoto());
  // Queued before the action, because the crop dialog opens while the action is being triggered.
  OnNextDialog<TdlgCropImage>([](TdlgCropImage& d) { d.btnok->click(); });
  Trigger("actPictureCrop");
  ASSERT_NE(frame->GetSelectedImageFile(), photo);
  Trigger("actPictureRotateRight");
  // Crop and rotation have left one file each.
  EXPECT_EQ(ImagesFolderFiles().size(), 2);
  Trigger("actPictureReset");
  EXPECT_EQ(frame->GetSelectedImageFile(), photo);
  EXPECT_TRUE(Source().contains(PathToFileURL(photo))) << Source().toStdString();
  // Reset deletes both files of the tools, and the source and the embedded pictures name the
  // original again.
  EXPECT_EQ(ImagesFolderFiles(), QStringList());
  EXPECT_TRUE(frame->EmbeddedImages().contains(photo)) << frame->EmbeddedImages().join(",").toStdString();
  EXPECT_FALSE(Enabled("actPictureReset"));
}

TEST_F(PictureToolsWebEngineTest, AFilterWritesANewJpegTheDocumentShows) {
  ASSERT_TRUE(ShowPhoto());
  Trigger("actPictureGray");
  const QString gray = frame->GetSelectedImageFile();
  QImageReader reader(gray);
  EXPECT_EQ(reader.format(), "jpeg");
  const QImage image = reader.read();
  ASSERT_FALSE(image.isNull());
  // The middle of the 40 by 30 picture. It was filled with red 30 and blue 200, so nearly equal
  // values mean the colour is gone; the 6 leaves room for JPEG's losses.
  const QRgb p = image.pixel(20, 15);
  EXPECT_LE(qAbs(qRed(p) - qBlue(p)), 6);
  EXPECT_TRUE(Source().contains(QFileInfo(gray).fileName())) << Source().toStdString();
}

TEST_F(PictureToolsWebEngineTest, AlignmentBorderAndSizeMenusSetTheAttributes) {
  ASSERT_TRUE(ShowPhoto(" border=\"3\""));
  QMenu* border = Menu("popPictureBorder");
  // No entry stands for the border of 3 given above, so none may be checked.
  for (QAction* a : border->actions()) EXPECT_FALSE(a->isChecked()) << a->text().toStdString();
  Item(border, "6")->trigger();
  ASSERT_TRUE(WaitReady());
  Item(Menu("popPictureAlign"), "Right")->trigger();
  ASSERT_TRUE(WaitReady());
  // Enlarging starts from the drawn width, which is known only once the picture has loaded. From
  // 40 it goes to 44, the width expected in the source.
  ASSERT_TRUE(QTest::qWaitFor([this] { return frame->HtmlControl()->SelectedPicture()->Width == 40; }, 10000))
      << "the loaded picture's drawn width";
  Trigger("actEnlargePicture");
  EXPECT_TRUE(Source().contains("border=\"6\"")) << Source().toStdString();
  EXPECT_TRUE(Source().contains("align=\"right\"")) << Source().toStdString();
  EXPECT_TRUE(Source().contains("width=\"44\"")) << Source().toStdString();
  // The menus are fetched again, so that their check marks follow the changed picture.
  EXPECT_TRUE(Item(Menu("popPictureAlign"), "Right")->isChecked());
  EXPECT_TRUE(Item(Menu("popPictureBorder"), "6")->isChecked());
}

TEST_F(PictureToolsWebEngineTest, AClickOnAPictureSelectsIt) {
  ASSERT_TRUE(ShowPhoto(" width=\"80\" height=\"60\""));
  // Moving the caret into the text drops the selection made by ShowPhoto, so the selection found
  // later can only come from the click.
  frame->HtmlControl()->SetCaretPosition(2, 0);
  ASSERT_TRUE(WaitReady());
  ASSERT_FALSE(frame->HtmlControl()->SelectedPicture().has_value());
  auto* view = qobject_cast<QWebEngineView*>(frame->HtmlControl()->Widget());
  ASSERT_TRUE(view && view->focusProxy());
  // The view's focus proxy is the widget that takes the mouse input. At 80 by 60 the picture is
  // large enough to cover the point 30, 30 near the page's corner.
  QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(30, 30));
  // The page reports the selection later, so it is polled for up to 10 seconds.
  EXPECT_TRUE(QTest::qWaitFor([this] { return frame->HtmlControl()->SelectedPicture().has_value(); }, 10000));
}

}  // namespace

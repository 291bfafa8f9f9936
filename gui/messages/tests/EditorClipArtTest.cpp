/*
 * Runs the editor's two picture commands from the action to the resulting HTML source. Clip art is
 * chosen in its own dialog and becomes an embedded image of the message, and the choice goes back
 * to the settings file. A web image is given by address in a text prompt; it appears in the source
 * but not among the embedded images. In both cases the dialog handler has to be registered before
 * the action is triggered.
 */
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QListWidget>
#include <QPushButton>

#include "gui/dialogs/dlgEditText.h"
#include "gui/messages/dlgClipArt.h"
#include "gui/messages/tests/EditorWorkFixture.h"

namespace {

using EditorClipArtTest = EditorWorkTest;

TEST_F(EditorClipArtTest, ChosenClipArtIsEmbeddedAtTheCaretAndTheChoiceStored) {
  const QString owl = Picture("Art/Animals/Owl.png", 24, 30);
  Picture("Art/Food/Pear.png");
  settingsFile->Change([this](TEditorSettings& s) { s.ClipArt.ClipArtFolder = Path("Art"); });
  Show("<html><body><p>x</p></body></html>");
  QAction* action = frame->findChild<QAction*>("actInsertClipArt");
  ASSERT_TRUE(action);
  frame->UpdateEditorButtons();
  EXPECT_TRUE(action->isEnabled());
  EXPECT_NE(action->toolTip(), "Not available yet");
  OnDialog<TdlgClipArt>([&](TdlgClipArt* d) {
    // No default picture is set, so the dialog opens on the pictures of both categories. Row 0 is
    // the owl, since Animals sorts before Food.
    EXPECT_EQ(d->lbxClipArt->count(), 2);
    d->lbxClipArt->setCurrentRow(0);
    d->btnOK->click();
  });
  action->trigger();
  EXPECT_TRUE(Source().contains("Owl.png")) << Source().toStdString();
  ASSERT_EQ(frame->EmbeddedImages().size(), 1);
  EXPECT_TRUE(frame->EmbeddedImages()[0].endsWith("Owl.png"));
  const TEditorSettings stored = settingsFile->Read();
  EXPECT_EQ(stored.ClipArt.DefaultClipArtFilename, owl);
  EXPECT_TRUE(stored.ClipArt.ClipArtDlgShowAll);
}

TEST_F(EditorClipArtTest, CancelInsertsNothing) {
  Picture("Art/Animals/Owl.png");
  settingsFile->Change([this](TEditorSettings& s) { s.ClipArt.ClipArtFolder = Path("Art"); });
  Show("<html><body><p>x</p></body></html>");
  OnDialog<TdlgClipArt>([](TdlgClipArt* d) { d->btnCancel->click(); });
  frame->findChild<QAction*>("actInsertClipArt")->trigger();
  EXPECT_FALSE(Source().contains("<img")) << Source().toStdString();
  EXPECT_TRUE(frame->EmbeddedImages().isEmpty());
}

// Answers the next "Insert Web Image" prompt with Address; the text it started from.
class EditorWebImageTest : public EditorWorkTest {
 protected:
  // The handler may fill the local start by reference, because trigger() returns after the prompt
  // has closed. The prompt's earlier text is read before SetText replaces it.
  QString Answer(const QString& Address) {
    QString start;
    OnDialog<TdlgEditText>([&, Address](TdlgEditText* d) {
      EXPECT_EQ(d->windowTitle(), "Insert Web Image");
      EXPECT_EQ(d->findChild<QLabel*>("lblMessage")->text(), "Specify the Internet URL of the image to display");
      start = d->Text();
      d->SetText(Address, false);
      QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    frame->findChild<QAction*>("actPictureFromWeb")->trigger();
    return start;
  }
};

TEST_F(EditorWebImageTest, AWebAddressIsShownNotEmbeddedAndFtpIsRefused) {
  Show("<html><body><p>x</p></body></html>");
  EXPECT_EQ(Answer("ftp://example.org/a.png"), "http://");
  EXPECT_TRUE(asked.contains("Only http and https addresses can be shown as web images.")) << asked.join("|").toStdString();
  EXPECT_FALSE(Source().contains("<img")) << Source().toStdString();
  EXPECT_EQ(Answer("https://example.org/logo.png"), "ftp://example.org/a.png") << "starts from the last address";
  EXPECT_TRUE(Source().contains("alt=\"https://example.org/logo.png\"")) << Source().toStdString();
  EXPECT_TRUE(frame->EmbeddedImages().isEmpty());
}

}  // namespace

/*
 * Drives the message background dialog through its own widgets and checks the colour, the
 * background path and the pattern file it leaves behind. Some tests go through Run, which queues a
 * callback and then opens the dialog modally with Execute; the others construct it, call Open and
 * show it, so they can still question it after OK. All share a temporary folder with two textures,
 * a settings file and the path of the effect file, and read the message texts collected by the
 * base class.
 */
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "gui/controls/XColorPanel.h"
#include "gui/messages/dlgMessageBackground.h"
#include "gui/messages/tests/MessageDialogTestSupport.h"
#include "foundation/ProgramDataFiles.h"
#include "messages/BackgroundPatterns.h"
#include "messages/EditorSettings.h"
#include "gui/messages/testsupport/EditorSettingsFile.h"
#include "testsupport/FixedClock.h"

namespace {

class MessageBackgroundDialogTest : public MessageDialogTest {
protected:
  void SetUp() override {
    MessageDialogTest::SetUp();
    settings = std::make_unique<TEditorSettingsFile>(Path("Settings.ini"));
    MakeDir("Textures");
    // Number order and name order differ for these two: '1' sorts before '3', so t17.png comes
    // before t3.png in the dialog's list.
    for (int i : {3, 17}) EXPECT_TRUE(TBackgroundPatterns::Tile(i, Qt::darkRed, Qt::white).save(Path(QStringLiteral("Textures/t%1.png").arg(i))));
    // Only the path is set and no file is made, so a test that finds a file here knows it came
    // from the dialog or from its own Write.
    effect = Path("effect.jpg");
  }
  // Runs Execute with the dialog made over the test's textures folder.
  bool Run(QColor& Color, QString& Background, std::function<void(TdlgMessageBackground&)> Work) {
    // Has to come before Execute, which blocks until the dialog closes; the queued timer then
    // fires inside the dialog's own event loop.
    OnNextDialog<TdlgMessageBackground>(Work);
    return TdlgMessageBackground::Execute(Color, Background, effect);
  }
  std::unique_ptr<TEditorSettingsFile> settings;
  QString effect;
};

// The dialogs Execute makes look for "Textures" among the program's data
// folders; the test program's is the build's program folder, so these
// tests make the dialog themselves where the textures matter.

TEST_F(MessageBackgroundDialogTest, AColourWithoutPictureReturnsTheColourAndNoFile) {
  QColor color(0x10, 0x20, 0x30);
  QString background;
  EXPECT_TRUE(Run(color, background, [](TdlgMessageBackground& d) {
    EXPECT_EQ(d.pgcBackground->currentWidget(), d.tabBackground);
    // Row 0 is the plain colour and the other rows are patterns, which is why the pattern controls
    // below are disabled at this point.
    EXPECT_EQ(d.lstEffects->currentRow(), 0);
    EXPECT_EQ(d.lstEffects->count(), 40);
    EXPECT_TRUE(d.IsPlainColour());
    EXPECT_FALSE(d.pnlColor1->isEnabled());
    EXPECT_FALSE(d.chkCustomizeBackground->isEnabled());
    d.btnOK->click();
  }));
  EXPECT_EQ(color, QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(background, "");
  EXPECT_FALSE(QFile::exists(effect));
}

TEST_F(MessageBackgroundDialogTest, Pattern12WithThickness5IsWrittenToTheEffectFileAndReturned) {
  QColor color(Qt::white);
  QString background;
  EXPECT_TRUE(Run(color, background, [](TdlgMessageBackground& d) {
    d.lstEffects->setCurrentRow(12);
    EXPECT_TRUE(d.pnlColor1->isEnabled());
    EXPECT_FALSE(d.edtThickness->isEnabled());
    d.chkCustomizeBackground->click();
    EXPECT_TRUE(d.edtThickness->isEnabled());
    d.edtThickness->setValue(5);
    d.btnOK->click();
  }));
  EXPECT_EQ(background, effect);
  // An unreadable or absent file gives a null image of size 0 x 0, so the size check also covers a
  // failed write.
  const QImage written(effect);
  // Only the thickness was changed, so the other two values are passed as -1. The second check
  // shows that 5 really alters the tile: had the thickness been ignored, the size would equal the
  // pattern's plain period.
  EXPECT_EQ(written.size(), TBackgroundPatterns::Period(12, {5, -1, -1}));
  EXPECT_NE(written.size(), TBackgroundPatterns::Period(12));
}

TEST_F(MessageBackgroundDialogTest, APictureIsReturnedUnchangedAndAnEffectFileNotWrittenHereIsKept) {
  const QString picture = Picture("paper.png");
  // The content is not an image, so any rewrite by the dialog would show when the file is read
  // back.
  Write("effect.jpg", "an earlier pattern");
  QColor color;  // none
  QString background = picture;
  EXPECT_TRUE(Run(color, background, [&picture](TdlgMessageBackground& d) {
    EXPECT_EQ(d.pgcBackground->currentWidget(), d.tabImage);
    EXPECT_EQ(d.edtImageFilename->text(), picture);
    d.UpdateBackgroundPreview(false);
    EXPECT_FALSE(d.PreviewTile().isNull());
    d.btnOK->click();
  }));
  EXPECT_EQ(background, picture);
  EXPECT_EQ(Read(effect), "an earlier pattern");
}

TEST_F(MessageBackgroundDialogTest, CancelLeavesColourAndBackgroundAndDeletesThePatternItWrote) {
  QColor color(Qt::yellow);
  QString background = "old.png";
  EXPECT_FALSE(Run(color, background, [this](TdlgMessageBackground& d) {
    d.lstEffects->setCurrentRow(5);
    d.UpdateBackgroundPreview(true);
    // Proves the file exists while the dialog is open; without this the check after Cancel would
    // also pass if nothing had ever been written.
    EXPECT_TRUE(QFile::exists(effect));
    d.btnCancel->click();
  }));
  EXPECT_EQ(color, QColor(Qt::yellow));
  EXPECT_EQ(background, "old.png");
  // Deletion is limited to a file this dialog wrote: the picture test above finds a foreign file
  // at the same path untouched.
  EXPECT_FALSE(QFile::exists(effect));
}

TEST_F(MessageBackgroundDialogTest, TexturesAndTheirMessages) {
  TdlgMessageBackground dialog(effect, nullptr, Path("Textures"));
  dialog.Open(QColor(Qt::white), QString());
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(dialog.lstTextures->count(), 2);
  // The dialog must be visible before OK is clicked, or the check that it stays open would say
  // nothing.
  dialog.show();
  dialog.pgcBackground->setCurrentWidget(dialog.tabTexture);
  // No texture row is selected yet, so OK reports that and leaves the dialog open.
  dialog.btnOK->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(messages, QStringList{"You have not selected a background."});
  dialog.lstTextures->setCurrentRow(1);  // by name: t17, t3
  // A texture is returned by its own path, whereas a pattern is returned as the effect file.
  EXPECT_EQ(dialog.ChosenBackground(), Path("Textures/t3.png"));
  dialog.UpdateBackgroundPreview(false);
  SaveScreenshot(dialog, "dlgMessageBackground_Texture.png");
  dialog.pgcBackground->setCurrentWidget(dialog.tabBackground);
  dialog.lstEffects->setCurrentRow(21);
  dialog.UpdateBackgroundPreview(false);
  SaveScreenshot(dialog, "dlgMessageBackground_Background.png");
  dialog.pgcBackground->setCurrentWidget(dialog.tabImage);
  dialog.edtImageFilename->setText(Picture("photo.png"));
  dialog.UpdateBackgroundPreview(false);
  SaveScreenshot(dialog, "dlgMessageBackground_Image.png");

  // Without a texture folder Open reports the problem, but the patterns stay usable and OK still
  // accepts one. The message list is shared with the first dialog, hence the look at its last
  // entry.
  TdlgMessageBackground missing(effect, nullptr, Path("NoTextures"));
  missing.Open(QColor(Qt::white), QString());
  EXPECT_EQ(messages.last(), "The texture folder could not be found. Please reinstall Quorvant.");
  EXPECT_EQ(missing.lstEffects->count(), 40);
  missing.show();
  missing.lstEffects->setCurrentRow(3);
  missing.btnOK->click();
  EXPECT_EQ(missing.result(), QDialog::Accepted);
  EXPECT_EQ(missing.ChosenBackground(), effect);
}

// The size changes at 0, 20, 40, 60 and 80 ms. At 100 ms the last change is only 20 ms old and
// nothing is drawn; at 205 ms it is 125 ms old and one preview is made. The second call at that
// same time adds none, as no change is waiting.
TEST_F(MessageBackgroundDialogTest, ABurstOfChangesGivesOnePreviewOnTheClock) {
  const QDateTime start(QDate(2031, 5, 6), QTime(10, 0));
  qvt::test::ScopedFixedClock clock(start);
  TdlgMessageBackground dialog(effect, nullptr, Path("Textures"));
  dialog.Open(QColor(Qt::white), QString());
  dialog.show();
  dialog.lstEffects->setCurrentRow(12);
  dialog.chkCustomizeBackground->click();
  EXPECT_EQ(dialog.edtSize->value(), 12);  // the pattern's own values to start from
  EXPECT_EQ(dialog.edtThickness->value(), 2);
  // Brings the preview up to date first, so that the row change and the click above don't count
  // towards the burst.
  dialog.UpdateBackgroundPreview(false);
  const int before = dialog.PreviewCount();
  for (int i = 0; i < 5; ++i) {
    clock.Set(start.addMSecs(20 * i));
    dialog.edtSize->setValue(20 + i);
  }
  clock.Set(start.addMSecs(100));
  // No event loop runs in this test, so the timer's handler is called by hand after the clock is
  // set.
  dialog.tmrDelayedUpdatePreviewTimer();
  EXPECT_EQ(dialog.PreviewCount(), before);
  clock.Set(start.addMSecs(80 + 125));
  dialog.tmrDelayedUpdatePreviewTimer();
  dialog.tmrDelayedUpdatePreviewTimer();
  EXPECT_EQ(dialog.PreviewCount(), before + 1);
  // 24 is the last size set (20 + 4) and 2 the untouched thickness, so the single preview shows
  // the end of the burst.
  EXPECT_EQ(dialog.PreviewTile().size(), TBackgroundPatterns::Period(12, {2, 6, 24}));
}

TEST_F(MessageBackgroundDialogTest, ANewMainColourRebuildsTheThumbnailsKeepsTheSelectionAndIsRemembered) {
  TdlgMessageBackground dialog(effect, nullptr, Path("Textures"));
  dialog.Open(QColor(Qt::white), QString());
  dialog.show();
  dialog.lstEffects->setCurrentRow(7);
  const QImage before = dialog.lstEffects->item(7)->icon().pixmap(80, 80).toImage();
  // Replaces the colour picker, which would otherwise wait for a user.
  dialog.ChooseColor = [](const QColor&) { return QColor(Qt::red); };
  QTest::mouseClick(dialog.pnlColor1, Qt::LeftButton);
  EXPECT_EQ(dialog.lstEffects->count(), 40);
  EXPECT_EQ(dialog.lstEffects->currentRow(), 7);
  EXPECT_NE(dialog.lstEffects->item(7)->icon().pixmap(80, 80).toImage(), before);
  EXPECT_EQ(dialog.pnlColor1->Color(), QColor(Qt::red));
  // OK was never clicked, so the colour is stored as soon as it is chosen.
  EXPECT_EQ(settings->Read().DefaultTextureColor, QColor(Qt::red));
}

TEST_F(MessageBackgroundDialogTest, APatternFileThatCannotBeWrittenIsReportedAndOkKeepsTheWindow) {
  // Neither folder in this path is created, so writing the pattern has to fail.
  TdlgMessageBackground dialog(Path("missing/folder/effect.jpg"), nullptr, Path("Textures"));
  dialog.Open(QColor(Qt::white), QString());
  dialog.show();
  dialog.lstEffects->setCurrentRow(4);
  dialog.btnOK->click();
  EXPECT_TRUE(dialog.isVisible());
  // Stops the test here if the list is empty, since first() needs an entry.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages.first().startsWith("The background could not be saved: ")) << messages.first().toStdString();
  EXPECT_FALSE(dialog.WroteEffect());
}

}  // namespace

namespace {

TEST_F(MessageBackgroundDialogTest, TheProgramsOwnTexturesAreFoundBesideIt) {
  // The build's program folder is the test program's data folder.
  const QByteArray before = qgetenv("QVT_DATA_DIR");
  qputenv("QVT_DATA_DIR", QVT_BUILD_DIR "/mainwindow");
  TdlgMessageBackground dialog(effect);
  // Restored straight after construction, yet Open still lists the textures: the dialog settles
  // its folder in the constructor.
  qputenv("QVT_DATA_DIR", before);
  dialog.Open(QColor(Qt::white), QString());
  EXPECT_TRUE(messages.isEmpty()) << ProgramDataFolders().join(", ").toStdString();
  EXPECT_EQ(dialog.lstTextures->count(), 12);
}

}  // namespace

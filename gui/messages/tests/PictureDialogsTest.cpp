/*
 * Tests the colour combo box directly, and the rotate and crop dialogs through their static
 * Execute functions on picture files written to the test's folder. As Execute waits for the dialog
 * to close, the handler that works it is queued beforehand. Rotation comes back as a number, with
 * 0 for Cancel and for an unreadable file, and the corner colour comes back through a reference
 * argument. Cropping writes a second file, and the tests check that it appears only after OK with
 * a valid selection.
 */
#include <QColorDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "gui/messages/ColorComboBox.h"
#include "gui/messages/CropView.h"
#include "gui/messages/dlgCropImage.h"
#include "gui/messages/dlgRotateImage.h"
#include "gui/messages/tests/MessageDialogTestSupport.h"
#include "testsupport/ClaimedSizePng.h"

namespace {

class ColorComboBoxTest : public MessageDialogTest {};

TEST_F(ColorComboBoxTest, EntriesCustomColoursAndTheColourDialog) {
  TColorComboBox combo;
  // Sixteen colours at indexes 0 to 15, then the custom entry at 16.
  ASSERT_EQ(combo.count(), 17);
  EXPECT_EQ(combo.itemText(0), "clBlack");
  EXPECT_EQ(combo.itemText(7), "clRed");
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.HTMLcolor(), "#000000");
  combo.SetColorValue(QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(combo.currentIndex(), 16);
  // The caption puts blue first and red last, so red 12, green 34, blue 56 reads 563412, while
  // HTMLcolor gives the usual red-first order.
  EXPECT_EQ(combo.itemText(16), "$00563412");
  EXPECT_EQ(combo.HTMLcolor(), "#123456");
  QList<QColor> changes;
  // Connected only now, so the SetColorValue above is not recorded. The list compared below also
  // shows that SetHTMLcolor sends no signal.
  QObject::connect(&combo, &TColorComboBox::ColorChanged, [&changes](const QColor& c) { changes << c; });
  // Emitted by hand because Qt sends activated only for a choice made by the user, not when the
  // index is set from code.
  emit combo.activated(7);
  EXPECT_EQ(combo.HTMLcolor(), "#FF0000");
  combo.SetHTMLcolor("");
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.ColorValue(), QColor(0, 0, 0));

  // The custom entry: the dialog starts from the defaults and saves its colours to ColorFile.
  combo.ColorFile = Path("Colors.txt");
  // Takes the place of running the dialog modally; the returned code decides whether the colour is
  // taken. ColorDlg points to the dialog only while this runs and is null again afterwards.
  combo.RunColorDialog = [&combo](QColorDialog& dialog) {
    EXPECT_EQ(combo.ColorDlg, &dialog);
    EXPECT_EQ(QColorDialog::customColor(0), QColor(0x80, 0x80, 0x80));
    QColorDialog::setCustomColor(1, QColor(0x11, 0x22, 0x33));
    dialog.setCurrentColor(QColor(0x0A, 0x0B, 0x0C));
    return int(QDialog::Accepted);
  };
  emit combo.activated(16);
  EXPECT_EQ(combo.ColorDlg, nullptr);
  EXPECT_EQ(combo.ColorValue(), QColor(0x0A, 0x0B, 0x0C));
  EXPECT_EQ(combo.currentIndex(), 16);
  EXPECT_EQ(changes, QList<QColor>({QColor(Qt::red), QColor(0x0A, 0x0B, 0x0C)}));
  // Slot 1 is stored under ColorB with red first: 11, 22, 33.
  EXPECT_TRUE(Read(Path("Colors.txt")).contains("ColorB=112233"));
  // Read back the next time.
  QColorDialog::setCustomColor(1, QColor(Qt::white));
  // Custom colours are shared by the whole application. Slot 1 was just set to white, so finding
  // 112233 in it proves that the file was read again.
  combo.RunColorDialog = [](QColorDialog&) {
    EXPECT_EQ(QColorDialog::customColor(1), QColor(0x11, 0x22, 0x33));
    return int(QDialog::Rejected);
  };
  emit combo.activated(16);
  EXPECT_EQ(combo.ColorValue(), QColor(0x0A, 0x0B, 0x0C));  // cancelled: unchanged
}

class RotateImageTest : public MessageDialogTest {};

TEST_F(RotateImageTest, ARotationBy30ShowsTheColourBoxAndFillsTheCorners) {
  for (const char* name : {"photo.png", "photo.jpg"}) {
    SCOPED_TRACE(name);
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(Path(name)));
    QColor back;
    OnNextDialog<TdlgRotateImage>([this, name](TdlgRotateImage& d) {
      EXPECT_TRUE(d.rdbrotate->isChecked());
      EXPECT_EQ(d.edtrotate->value(), 90);
      EXPECT_FALSE(d.cmbBGColor->isVisible());
      // At 90 degrees the picture still fills its rectangle and no colour is needed; at 30 the
      // corners are uncovered and the colour box appears.
      d.edtrotate->setValue(30);
      EXPECT_TRUE(d.Label3->isVisible());
      EXPECT_TRUE(d.cmbBGColor->isVisible());
      emit d.cmbBGColor->activated(7);  // Red
      const QImage preview = d.PreviewImage();
      // The turned picture sits inside a larger bounding rectangle, whose corners it does not
      // reach, so they show the chosen colour.
      EXPECT_EQ(preview.pixelColor(0, 0), QColor(Qt::red));
      EXPECT_EQ(preview.pixelColor(preview.width() - 1, preview.height() - 1), QColor(Qt::red));
      if (QString(name) == "photo.png") SaveScreenshot(d, "dlgRotateImage.png");
      d.btnOK->click();
    });
    // The result is 360 minus the clockwise degrees entered: 30 gives 330, and 90 gives 270 in the
    // next test.
    EXPECT_EQ(TdlgRotateImage::Execute(Path(name), back), 330);
    EXPECT_EQ(back, QColor(Qt::red));
  }
}

TEST_F(RotateImageTest, CodesFlipsAndCancel) {
  QImage picture(60, 40, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(Path("p.png")));
  QColor back;
  OnNextDialog<TdlgRotateImage>([](TdlgRotateImage& d) {
    d.rdbFlipVert->click();
    d.edtrotate->setValue(45);  // the degrees check "Rotate" again
    EXPECT_TRUE(d.rdbrotate->isChecked());
    // The last choice wins: 45 stays in the degrees box, but the flip is what gets returned, and
    // it uncovers no corners.
    d.rdbFlipVert->click();
    EXPECT_FALSE(d.cmbBGColor->isVisible());
    d.btnOK->click();
  });
  // A flip has a negative code, which keeps it apart from the degrees of a rotation.
  EXPECT_EQ(TdlgRotateImage::Execute(Path("p.png"), back), -1008);
  OnNextDialog<TdlgRotateImage>([](TdlgRotateImage& d) {
    d.rdbFlipHorz->click();
    QTest::mouseClick(d.Label2, Qt::LeftButton);  // "degrees clockwise" checks "Rotate"
    EXPECT_TRUE(d.rdbrotate->isChecked());
    // A new dialog starts at 90 degrees, so 60 x 40 becomes 40 x 60.
    EXPECT_EQ(d.PreviewImage().size(), QSize(40, 60));  // 90 clockwise
    d.btnOK->click();
  });
  EXPECT_EQ(TdlgRotateImage::Execute(Path("p.png"), back), 270);
  OnNextDialog<TdlgRotateImage>([](TdlgRotateImage& d) { d.btnCancel->click(); });
  EXPECT_EQ(TdlgRotateImage::Execute(Path("p.png"), back), 0);
  // No colour was picked in any run of this test, so the reference holds white.
  EXPECT_EQ(back, QColor(Qt::white));
  Write("broken.png", "no picture");
  // An unreadable file gives the same 0 as Cancel, but with a message. The count of 1 also shows
  // that the runs before it gave none.
  EXPECT_EQ(TdlgRotateImage::Execute(Path("broken.png"), back), 0);
  EXPECT_EQ(messages.size(), 1);
}

}  // namespace

namespace {

class CropImageTest : public MessageDialogTest {};

TEST_F(CropImageTest, TheFirstSelectionGrowsByKeysAndIsWrittenAsTheCutOut) {
  for (const char* name : {"shot.png", "shot.jpg"}) {
    SCOPED_TRACE(name);
    QImage picture(500, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(Path(name)));
    const QString cut = Path(QStringLiteral("cut-") + name);
    OnNextDialog<TdlgCropImage>([name](TdlgCropImage& d) {
      EXPECT_TRUE(d.CropView->GrayCrop());
      // The first selection leaves a fifth of the picture free on each side: 100 of 500 across and
      // 60 of 300 down.
      EXPECT_EQ(d.windowTitle(), "Crop Image (100, 60, 400, 240)");
      // With Shift an arrow key moves only the right edge, 400 to 403; without it, the Down key
      // moves the whole selection by one pixel.
      for (int i = 0; i < 3; ++i) QTest::keyClick(d.CropView, Qt::Key_Right, Qt::ShiftModifier);
      EXPECT_EQ(d.windowTitle(), "Crop Image (100, 60, 403, 240)");
      QTest::keyClick(d.CropView, Qt::Key_Down);
      EXPECT_EQ(d.windowTitle(), "Crop Image (100, 61, 403, 241)");
      if (QString(name) == "shot.png") SaveScreenshot(d, "dlgCropImage.png");
      d.btnok->click();
    });
    ASSERT_TRUE(TdlgCropImage::Execute(Path(name), cut));
    // Right and bottom are exclusive: 403 - 100 = 303 and 241 - 61 = 180.
    EXPECT_EQ(QImage(cut).size(), QSize(303, 180));
  }
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CropImageTest, AZeroWidthSelectionIsRefusedAndCancelWritesNothing) {
  QImage picture(200, 100, QImage::Format_RGB32);
  picture.fill(Qt::gray);
  ASSERT_TRUE(picture.save(Path("p.png")));
  OnNextDialog<TdlgCropImage>([this](TdlgCropImage& d) {
    const QPoint at = d.CropView->ToView(QPoint(10, 90)).toPoint();  // outside the first selection
    // Pressing and releasing at one point starts a new selection without any extent, which OK must
    // refuse while keeping the dialog open.
    QTest::mousePress(d.CropView, Qt::LeftButton, {}, at);
    QTest::mouseRelease(d.CropView, Qt::LeftButton, {}, at);
    EXPECT_FALSE(d.CropView->Selection().IsValid());
    d.btnok->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages, QStringList{"You have not made a valid selection"});
    // A drawn selection: its corners as drawn, in picture pixels.
    QTest::mousePress(d.CropView, Qt::LeftButton, {}, d.CropView->ToView(QPoint(150, 80)).toPoint());
    // ToView converts picture pixels to view coordinates, so the test holds whatever scale the
    // view uses.
    QTest::mouseMove(d.CropView, d.CropView->ToView(QPoint(20, 10)).toPoint());
    QTest::mouseRelease(d.CropView, Qt::LeftButton, {}, d.CropView->ToView(QPoint(20, 10)).toPoint());
    EXPECT_EQ(d.windowTitle(), "Crop Image (150, 80, 20, 10)");
    // Drawn from bottom right to top left, the selection keeps its corners in that order;
    // Normalized sorts them, giving 150 - 20 = 130 by 80 - 10 = 70.
    EXPECT_EQ(d.CropView->Selection().Normalized(), QRect(20, 10, 130, 70));
    d.btncancel->click();
  });
  EXPECT_FALSE(TdlgCropImage::Execute(Path("p.png"), Path("out.png")));
  EXPECT_FALSE(QFile::exists(Path("out.png")));
}

TEST_F(CropImageTest, AHugePictureIsRefusedWithTheMessageAndNothingIsWritten) {
  // At four bytes a pixel, 20000 x 20000 would need 1.6 GB. No handler is queued, as the refusal
  // has to come without a dialog to answer.
  Write("huge.png", qvt::test::PngClaimingSize(20000, 20000));
  EXPECT_FALSE(TdlgCropImage::Execute(Path("huge.png"), Path("out.png")));
  EXPECT_EQ(messages, QStringList{"An error was encountered cropping your image."});
  EXPECT_FALSE(QFile::exists(Path("out.png")));
}

}  // namespace

/*
 * Drives the picture colours, effects and properties dialogs through the prompt functions that
 * open them, and checks both what the dialog shows and what the prompt returns. A test hands
 * OnNextDialog a lambda first and then calls the prompt; the lambda works the open dialog and ends
 * by clicking OK or Cancel, which lets the prompt return. OK yields a filled optional, Cancel an
 * empty one. The colour and effect dialogs work on a shrunken preview, so their tests also compare
 * the result with the same operation applied to the full picture.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "gui/messages/dlgPictureColors.h"
#include "gui/messages/dlgPictureEffects.h"
#include "gui/messages/dlgPictureProperties.h"
#include "messages/editor/PictureMenus.h"
#include "gui/messages/tests/MessageDialogTestSupport.h"

namespace {

// A picture larger than the preview: a blue-grey field with an orange square.
QImage LargerThanPreview() {
  // Exactly twice the 280 x 165 preview, so coordinates halve: the square's left edge at x 200
  // lands at 100 in the preview, and preview pixel (5, 5) lies in the plain field.
  QImage image(560, 330, QImage::Format_RGB32);
  image.fill(QColor(70, 90, 140));
  QPainter painter(&image);
  painter.fillRect(200, 100, 160, 130, QColor(220, 140, 40));
  return image;
}

class PictureColorsDialogTest : public MessageDialogTest {};

TEST_F(PictureColorsDialogTest, TheSlidersChangeThePreviewAndOkGivesTheWholePictureAdjusted) {
  const QImage photo = LargerThanPreview();
  // Has to be queued before the prompt below, which does not return until the dialog is closed.
  OnNextDialog<TdlgPictureColors>([](TdlgPictureColors& d) {
    const QImage before = d.PreviewImage();
    EXPECT_EQ(before.size(), QSize(280, 165)) << "shrunk to the preview, aspect kept";
    EXPECT_EQ(before.pixelColor(5, 5), QColor(70, 90, 140)) << "neutral sliders show the picture as it is";
    QSlider* brightness = d.Slider(TColorAdjustment::Brightness);
    ASSERT_TRUE(brightness);
    // Two page steps from 0 must add up to 20, so this also pins the slider's page step at 10.
    QTest::keyClick(brightness, Qt::Key_PageUp);
    QTest::keyClick(brightness, Qt::Key_PageUp);
    EXPECT_EQ(d.Adjustments().Brightness, 20);
    EXPECT_EQ(d.findChild<QLabel*>("lblBrightnessValue")->text(), "+20");
    EXPECT_GT(d.PreviewImage().pixelColor(5, 5).blue(), 140) << "the preview follows the slider";
    QSlider* saturation = d.Slider(TColorAdjustment::Saturation);
    saturation->setValue(-100);
    // Brightness is still at 20 here, which does not matter: the check asks only for equal
    // channels, not for a certain grey.
    const QColor grey = d.PreviewImage().pixelColor(5, 5);
    EXPECT_TRUE(grey.red() == grey.green() && grey.green() == grey.blue()) << "no saturation is grey";
    // Put back to neutral, since the expected result at the end has only brightness and gamma
    // changed.
    saturation->setValue(0);
    // The slider counts gamma in hundredths: 150 is shown as 1.50 and reaches the result as 1.5.
    d.Slider(TColorAdjustment::Gamma)->setValue(150);
    EXPECT_EQ(d.findChild<QLabel*>("lblGammaValue")->text(), "1.50");
    SaveScreenshot(d, "dlgPictureColors.png");
    d.btnOK->click();
  });
  const std::optional<QImage> result = PromptToAdjustPictureColours(nullptr, photo);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->size(), photo.size()) << "the whole picture, not the preview";
  // Adjustments not named here keep their defaults, so the comparison also fails if the saturation
  // tried out above leaks into the result.
  EXPECT_EQ(*result, AdjustImageColors(photo, {.Brightness = 20, .Gamma = 1.5}));
}

TEST_F(PictureColorsDialogTest, CancelGivesNothingAndANullPictureOpensNoWindow) {
  OnNextDialog<TdlgPictureColors>([](TdlgPictureColors& d) {
    d.Slider(TColorAdjustment::Hue)->setValue(90);
    d.Slider(TColorAdjustment::Contrast)->setValue(50);
    EXPECT_NE(d.PreviewImage().pixelColor(5, 5), QColor(70, 90, 140));
    d.btnCancel->click();
  });
  EXPECT_FALSE(PromptToAdjustPictureColours(nullptr, LargerThanPreview()));
  // No handler is queued for this call: a null picture has to give an empty result without a
  // dialog to answer.
  EXPECT_FALSE(PromptToAdjustPictureColours(nullptr, QImage()));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // A picture smaller than the preview is shown at its own size.
  QImage small(40, 30, QImage::Format_RGB32);
  small.fill(Qt::darkRed);
  OnNextDialog<TdlgPictureColors>([](TdlgPictureColors& d) {
    EXPECT_EQ(d.PreviewImage().size(), QSize(40, 30));
    d.btnOK->click();
  });
  // An empty optional never equals a picture, so this one comparison covers both that OK gave a
  // result and that its pixels are unchanged.
  EXPECT_EQ(PromptToAdjustPictureColours(nullptr, small), small) << "OK without a change gives the picture";

  // Transparent parts are previewed on white, as the result has them.
  QImage clear(600, 300, QImage::Format_ARGB32);
  // Qt::transparent is black with alpha 0, so merely dropping the alpha channel would give black
  // here, not white.
  clear.fill(Qt::transparent);
  OnNextDialog<TdlgPictureColors>([](TdlgPictureColors& d) {
    EXPECT_EQ(d.PreviewImage().pixelColor(5, 5), QColor(Qt::white));
    d.btnOK->click();
  });
  const auto onWhite = PromptToAdjustPictureColours(nullptr, clear);
  ASSERT_TRUE(onWhite);
  EXPECT_EQ(onWhite->pixelColor(5, 5), QColor(Qt::white));
}

class PictureEffectsDialogTest : public MessageDialogTest {};

// Clicks the entry Caption of the effects list.
void ClickEffect(TdlgPictureEffects& d, const QString& Caption) {
  // The exact match keeps a caption from also finding longer ones that contain it. A failed ASSERT
  // leaves only this helper; the calling lambda runs on.
  const QList<QListWidgetItem*> items = d.lbxEffects->findItems(Caption, Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1) << Caption.toStdString();
  // visualItemRect is in viewport coordinates, so the click has to go to the viewport and not to
  // the list itself.
  QTest::mouseClick(d.lbxEffects->viewport(), Qt::LeftButton, {}, d.lbxEffects->visualItemRect(items[0]).center());
  ASSERT_EQ(d.lbxEffects->currentItem(), items[0]);
}

TEST_F(PictureEffectsDialogTest, EachEffectIsPreviewedWithItsStrengthAndOkGivesTheWholePicture) {
  const QImage photo = LargerThanPreview();
  OnNextDialog<TdlgPictureEffects>([](TdlgPictureEffects& d) {
    EXPECT_EQ(d.lbxEffects->count(), int(PictureEffectChoices().size()));
    // Blur is the choice on opening, before any entry has been clicked.
    EXPECT_EQ(d.Choice().Effect, TPictureEffect::Blur);
    EXPECT_TRUE(d.trkStrength->isVisible());
    const QImage blurred = d.PreviewImage();
    EXPECT_EQ(blurred.size(), QSize(280, 165));
    // The square's edge (x 100 in the preview) is soft.
    EXPECT_NE(blurred.pixelColor(100, 80), QColor(220, 140, 40));
    // Without blur, pixel 99 would be the last of the plain field and pixel 100 the first of the
    // square. Row 80 crosses the square, which spans rows 50 to 114 of the preview.
    EXPECT_NE(blurred.pixelColor(99, 80), QColor(70, 90, 140));

    ClickEffect(d, "Posterize");
    EXPECT_EQ(d.lblStrength->text(), "&Levels:");
    EXPECT_EQ(d.Strength(), 4);
    // Gathers the channel values of every seventh pixel in both directions. It fetches the preview
    // anew on each call, so it can be used again after the slider has moved.
    auto levels = [&d] {
      QSet<int> seen;
      const QImage p = d.PreviewImage();
      for (int y = 0; y < p.height(); y += 7)
        for (int x = 0; x < p.width(); x += 7) seen << qRed(p.pixel(x, y)) << qGreen(p.pixel(x, y)) << qBlue(p.pixel(x, y));
      return seen;
    };
    // Four levels are 255 / 3 = 85 apart. Subtracting the permitted values must leave nothing; the
    // check does not ask that each level occurs.
    EXPECT_TRUE(levels().subtract({0, 85, 170, 255}).isEmpty()) << "four levels a channel";
    // Home takes the slider to its minimum, 2 levels, which leaves only 0 and 255.
    QTest::keyClick(d.trkStrength, Qt::Key_Home);
    EXPECT_EQ(d.lblStrengthValue->text(), "2");
    EXPECT_TRUE(levels().subtract({0, 255}).isEmpty()) << "the preview follows the slider";
    SaveScreenshot(d, "dlgPictureEffects.png");

    ClickEffect(d, "Emboss");
    EXPECT_FALSE(d.trkStrength->isVisible()) << "emboss has no strength";
    const QColor flat = d.PreviewImage().pixelColor(5, 5);
    EXPECT_EQ(flat, QColor(128, 128, 128)) << "flat areas of an embossed picture are mid-grey";
    ClickEffect(d, "Blur");
    // Set after Blur is chosen, because choosing an effect can change the strength, as Posterize
    // did with its 4.
    d.trkStrength->setValue(8);
    d.btnOK->click();
  });
  const std::optional<QImage> result = PromptToApplyPictureEffect(nullptr, photo);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, ApplyPictureEffect(photo, TPictureEffect::Blur, 8))
      << "the whole picture with the strength as chosen, not as scaled for the preview";
}

TEST_F(PictureEffectsDialogTest, CancelGivesNothing) {
  OnNextDialog<TdlgPictureEffects>([](TdlgPictureEffects& d) {
    ClickEffect(d, "Invert");
    EXPECT_EQ(d.PreviewImage().pixelColor(5, 5), QColor(255 - 70, 255 - 90, 255 - 140));
    d.btnCancel->click();
  });
  EXPECT_FALSE(PromptToApplyPictureEffect(nullptr, LargerThanPreview()));
  // As with the colours, a null picture gives an empty result and no handler is queued for it.
  EXPECT_FALSE(PromptToApplyPictureEffect(nullptr, QImage()));
}

class PicturePropertiesDialogTest : public MessageDialogTest {
protected:
  template <class W>
  static W* Child(QWidget& Parent, const char* Name) {
    // findChild searches all descendants, so a widget is found however deeply it is nested; a name
    // that is not found is reported in the test output.
    W* w = Parent.findChild<W*>(QLatin1String(Name));
    EXPECT_NE(w, nullptr) << Name;
    return w;
  }
  // Replaces the text of the line edit Name as typed.
  static void Retype(QWidget& Dialog, const char* Name, const QString& Text) {
    // Clears the field with a key before typing, so an empty Text leaves it empty. Typed keys pass
    // through a validator, if the field has one, which setText would bypass.
    auto* edit = Child<QLineEdit>(Dialog, Name);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, Text);
  }
  static QStringList AlignCaptions(QComboBox* Combo) {
    QStringList captions;
    for (int i = 0; i < Combo->count(); ++i) captions << Combo->itemText(i);
    return captions;
  }
};

TEST_F(PicturePropertiesDialogTest, OpensOnThePictureRefusesBadInputAndGivesTheEditedProperties) {
  // Captures the fixture because the checks of the refused input read its messages list.
  OnNextDialog<TdlgPictureProperties>([this](TdlgPictureProperties& d) {
    EXPECT_EQ(d.windowTitle(), "Picture Properties");
    EXPECT_EQ(Child<QLineEdit>(d, "edtWidth")->text(), "640");
    EXPECT_EQ(Child<QLineEdit>(d, "edtHeight")->text(), "480");
    EXPECT_EQ(Child<QLineEdit>(d, "edtAltText")->text(), "A cat");
    EXPECT_EQ(Child<QLineEdit>(d, "edtBorder")->text(), "2");
    auto* align = Child<QComboBox>(d, "cmbAlign");
    EXPECT_EQ(align->currentText(), "Text Middle");
    // The entry for baseline is absent here; it is listed only when the picture has that
    // alignment, as the next test shows.
    EXPECT_EQ(AlignCaptions(align), QStringList({"Top", "Text Top", "Left", "Middle", "Text Middle", "Right",
                                                 "Bottom", "Text Bottom", "None"}));
    SaveScreenshot(d, "dlgPictureProperties.png");

    struct Bad {
      const char* Field;
      const char* Text;
      const char* Message;
    };
    // 0 and 10001 lie just outside the range of 1 to 10000. An empty height is refused, whereas an
    // empty border is accepted further down.
    const Bad bad[] = {
        {"edtWidth", "0", "Please enter a width from 1 to 10000 pixels."},
        {"edtWidth", "10001", "Please enter a width from 1 to 10000 pixels."},
        {"edtHeight", "", "Please enter a height from 1 to 10000 pixels."},
        {"edtBorder", "x", "Please enter a border width from 0 to 100 pixels."},
    };
    for (const Bad& b : bad) {
      SCOPED_TRACE(b.Field);
      // Each case starts again from valid values, so exactly one field is wrong and exactly one
      // message is due.
      d.SetProperties({640, 480, "A cat", 2, "absmiddle"});
      Retype(d, b.Field, b.Text);
      messages.clear();
      d.findChild<QPushButton*>("btnOK")->click();
      EXPECT_TRUE(d.isVisible()) << "refused";
      EXPECT_FALSE(d.Accepted());
      EXPECT_EQ(messages, QStringList{b.Message});
      EXPECT_EQ(d.focusWidget(), d.findChild<QWidget*>(b.Field)) << "the caret in the field refused";
    }
    // Clears away the "x" that the last refused case left in the border field.
    d.SetProperties({640, 480, "A cat", 2, "absmiddle"});
    Retype(d, "edtWidth", "320");
    Retype(d, "edtHeight", "240");
    Retype(d, "edtAltText", "A sleeping cat");
    // An empty border counts as 0, which the expected result below holds.
    Retype(d, "edtBorder", "");
    align->setCurrentIndex(align->findText("Right"));
    d.findChild<QPushButton*>("btnOK")->click();
  });
  const auto result = PromptToEditPictureProperties(nullptr, {640, 480, "A cat", 2, "absmiddle"});
  ASSERT_TRUE(result);
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(*result, (TPictureProperties{320, 240, "A sleeping cat", 0, "right"}));
}

TEST_F(PicturePropertiesDialogTest, BaselineListsItsItemUnknownSizesAreAskedForAndCancelGivesNothing) {
  OnNextDialog<TdlgPictureProperties>([](TdlgPictureProperties& d) {
    auto* align = Child<QComboBox>(d, "cmbAlign");
    EXPECT_EQ(align->currentText(), "Uppercase Text Bottom") << "listed for a picture aligned to baseline";
    // The entry's data carries the align tag, so code can identify it without relying on its
    // caption or its place in the list.
    EXPECT_EQ(align->currentData().toInt(), PictureAlignTag("baseline"));
    EXPECT_EQ(Child<QLineEdit>(d, "edtWidth")->text(), "") << "no size known: none shown";
    Retype(d, "edtAltText", "changed");
    d.findChild<QPushButton*>("btnCancel")->click();
  });
  // A width and height of 0 mean that the size is unknown; the fields then open empty instead of
  // showing 0.
  EXPECT_FALSE(PromptToEditPictureProperties(nullptr, {0, 0, "", 0, "baseline"}));

  OnNextDialog<TdlgPictureProperties>([](TdlgPictureProperties& d) {
    EXPECT_EQ(Child<QComboBox>(d, "cmbAlign")->currentText(), "None") << "an align value the menu lacks";
    d.findChild<QPushButton*>("btnOK")->click();
  });
  // "center" has no entry, so the dialog opens on None and OK turns the alignment into an empty
  // value, while size and border come back unchanged.
  const auto kept = PromptToEditPictureProperties(nullptr, {50, 60, "", 4, "center"});
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, (TPictureProperties{50, 60, "", 4, ""}));
  EXPECT_TRUE(messages.isEmpty());
}

}  // namespace

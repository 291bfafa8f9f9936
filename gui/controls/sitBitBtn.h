#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include <functional>

class TImageList;

// The program-wide switch that leaves pictures off small captioned buttons
// (set by the main window from its settings; off until set).
bool DisableAllButtonGlyphs();
void SetDisableAllButtonGlyphs(bool Value);

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

// The caption, modal result, Default and Cancel of a standard kind.
struct TBitBtnKindInfo {
  const char* Caption;
  int ModalResult;
  bool Default;
  bool Cancel;
};
const TBitBtnKindInfo& BitBtnKindInfo(TBitBtnKind Kind);

// A picture strip of up to four same-sized images (up, disabled, down,
// exclusive) and the state images built from it.
class TButtonGlyph {
public:
  const QImage& Strip() const { return fStrip; }
  // Takes the strip; its bottom-left pixel becomes the transparent colour
  // (drawn see-through when KeyTransparent; strips built from an image list
  // carry their own transparency), and a width that is a whole multiple of
  // the height sets NumGlyphs to width / height when below 5, else 1.
  void SetStrip(const QImage& Strip, bool KeyTransparent = true);
  void Clear() { SetStrip(QImage()); }
  int NumGlyphs() const { return fNumGlyphs; }
  // Values above 4 become 4.
  void SetNumGlyphs(int Value);
  QColor TransparentColor() const { return fTransparent; }
  QSize ImageSize() const;
  // The image of a state: its section of the strip (the first when the
  // strip is shorter; the down state uses the up image below 3 images); a
  // one-image strip gets a generated disabled image. Null for an empty strip.
  QPixmap StateImage(TButtonState State) const;

private:
  QImage fStrip;
  bool fKeyTransparent = true;
  int fNumGlyphs = 2;
  QColor fTransparent = QColor(128, 128, 0);
};

// Where a button's picture and caption go.
struct TButtonLayoutResult {
  QRect Glyph;
  QRect Caption;
};
// Places a Glyph-sized picture and a Text-sized caption in a Client
// rectangle by layout, margin (-1 centres) and spacing (-1 spreads).
TButtonLayoutResult CalcButtonLayout(const QRect& Client, QSize Glyph, QSize Text, TButtonLayout Layout, int Margin,
                                     int Spacing);

// The owner-drawn push button with a picture from an image list and the
// standard kinds (OK, Cancel ...).
class TsitBitBtn : public QPushButton {
  Q_OBJECT
public:
  explicit TsitBitBtn(QWidget* Parent = nullptr);

  const TImageList* Images() const { return fImages; }
  void SetImages(const TImageList* Value);
  int ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int Value);
  TButtonGlyph& Glyph() { return fGlyph; }
  // Takes Strip as the picture (the glyph counts as replaced).
  void SetGlyph(const QImage& Strip);
  // A standard kind reads bkCustom once the caption or the glyph changed.
  TBitBtnKind Kind() const;
  void SetKind(TBitBtnKind Value);
  TButtonLayout Layout() const { return fLayout; }
  void SetLayout(TButtonLayout Value);
  int Margin() const { return fMargin; }
  // Only -1 or more.
  void SetMargin(int Value);
  int Spacing() const { return fSpacing; }
  void SetSpacing(int Value);
  int NumGlyphs() const { return fGlyph.NumGlyphs(); }
  void SetNumGlyphs(int Value);
  TButtonStyle Style() const { return fStyle; }
  void SetStyle(TButtonStyle Value);
  bool CanDisableGlyph() const { return fCanDisableGlyph; }
  void SetCanDisableGlyph(bool Value);
  int ModalResult() const { return fModalResult; }
  void SetModalResult(int Value) { fModalResult = Value; }
  bool Cancel() const { return fCancel; }
  void SetCancel(bool Value) { fCancel = Value; }
  // While the form is being loaded a standard kind keeps a caption.
  void SetLoading(bool Value) { fLoading = Value; }

  // Whether the picture is drawn (see DisableAllButtonGlyphs).
  bool ShowsGlyph() const;
  // The picture and caption rectangles as the button paints them.
  TButtonLayoutResult PaintLayout() const;
  // Shows the help topic of a help context (installed by the main window).
  static std::function<void(int HelpContext)> OnShowHelp;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void nextCheckState() override {}

private:
  void RebuildFromImages();
  void HandleClick();

  const TImageList* fImages = nullptr;
  int fImageIndex = -1;
  TButtonGlyph fGlyph;
  TBitBtnKind fKind = bkCustom;
  TButtonLayout fLayout = blGlyphLeft;
  int fMargin = -1;
  int fSpacing = 4;
  TButtonStyle fStyle = bsAutoDetect;
  bool fCanDisableGlyph = true;
  int fModalResult = 0;
  bool fCancel = false;
  bool fLoading = false;
  bool fGlyphReplaced = false;
  bool fHot = false;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };

// A one-colour frame or divider line.
class TXBevel : public QWidget {
  Q_OBJECT
public:
  explicit TXBevel(QWidget* Parent = nullptr);
  TBevelShape Shape() const { return fShape; }
  void SetShape(TBevelShape Value);
  QColor Color() const { return fColor; }
  void SetColor(const QColor& Value);

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TBevelShape fShape = bsBox;
  QColor fColor;
};

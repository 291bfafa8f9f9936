#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

class QFont;
class QPainter;
class QPixmap;
class QWidget;
class TImageList;

// Text drawing with alignment, rotation, shadow or outline, the themed button
// face and check box, and the owner-drawing of combo-box and list items.

struct TTextDrawOptions {
  bool VCenter = false;
  bool AntiAlias = true;
  bool MeasureOnly = false;
  int Angle = 0;            // degrees
  QColor BackColor;         // invalid: clear background
  int ShadowDepth = -1;     // -1: from the font size
  QColor EffectColor;       // invalid: none
  int Effect = 0;           // 0 none, 1 shadow, 2 outline
  int HAlign = 0;           // 0 left, 1 right, 2 centre
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  int FontSize = 8;
  QColor FontColor = Qt::black;
  QString FontName;
  bool SetFont = false;
  bool Ellipsis = false;
  bool MultiLine = false;
};

// Shadow depth for a font size: 4 above 100, 3 above 60, 1 up to 20, else 2.
int GetShadowDepth(int FontSize);
// Angle modulo 360 as the font's escapement counts it: a negative remainder
// its absolute value, a positive one 360 minus it.
int NormalizeAngle(int Angle);
// Draws Text in Rect (see TTextDrawOptions); -1, or the text's height when
// it was measured (with MeasureOnly nothing is drawn).
int DrawTextEx(QPainter* Canvas, const QRect& Rect, const QString& Text, const TTextDrawOptions& Options);
// DrawTextEx with SetFont on and Ellipsis off.
int DrawStyledText(QPainter* Canvas, const QRect& Rect, const QString& Text, TTextDrawOptions Options);
// A push button face in its normal, pressed or disabled state with Caption
// centred on one line.
void DrawButtonFaceText(QWidget* Wnd, QPainter* Canvas, const QRect& Rect, const QString& Caption, bool Pressed,
                        bool Enabled);
// A check box in State (0 unchecked, 1 checked, 2 mixed); Flat frames it
// with a window-coloured and a shadow-coloured rectangle instead.
void DrawThemedCheckBox(QPainter* Canvas, const QRect& Rect, int State, bool Enabled, bool Flat);
// The desktop's check box size; 13 x 13 when it cannot be read.
QSize GetCheckBoxSize();
// Fills Rect with Color and draws a line through its middle, Indent pixels
// in from both ends.
void DrawSeparatorLine(QPainter* Canvas, const QRect& Rect, const QColor& Color, int Indent);

struct TListItemDrawOptions {
  const TImageList* Images = nullptr;
  int ImageIndex = -1;
  const QPixmap* Bitmap = nullptr;
  int ImageTop = -1, ImageLeft = -1, TextTop = -1, TextLeft = -1;  // -1: defaults
  QString Suffix;
  int SuffixX = -1;
  bool RightAlignSuffix = false;
  bool UnderlineSuffix = false;
  int SuffixImageIndex = -1;  // 9999: reserve room, draw nothing
  int EllipsisMode = 0;       // 0 none, 1 text, 2 path
  bool Selected = false;
  bool ItemDisabled = false;
};

// Where DrawListItemEx put the parts of an item (relative to the canvas).
struct TListItemLayout {
  QRect Image;
  QPoint TextAt;
  QString Text;  // the text as drawn
  int SuffixLeft = -1;
};

// Draws one item of a combo box or list box (QComboBox, QListWidget);
// raises EError "Unsupported Control Type" for any other control.
TListItemLayout DrawListItemEx(QWidget* Control, QPainter* Canvas, const QRect& Rect, const QString& Text,
                               const TListItemDrawOptions& Options);
TListItemLayout DrawListItem(QWidget* Control, QPainter* Canvas, const QRect& Rect, const QString& Text,
                             const TImageList* Images, int ImageIndex, bool Selected);
TListItemLayout DrawCheckListItem(QWidget* Control, QPainter* Canvas, const QRect& Rect, const QString& Text,
                                  bool Selected);

// A list-box item: -1 positions are the defaults (text 20 pixels from the
// left with an image, 1 without; image 1 pixel in; both centred); with
// Ellipsis a text and suffix that do not fit lose the suffix and the text
// is cut with "..."; an ImageIndex with bit 0x8000 draws no image. The
// text is in Font when one is given, else in the control's font.
TListItemLayout DrawListBoxItem(QWidget* Control, QPainter* Canvas, const QRect& Rect, const QString& Text,
                                int ImageTop, int ImageLeft, int TextTop, int TextLeft, bool Ellipsis,
                                int ImageIndex, const TImageList* Images, const QString& Suffix, bool Selected,
                                const QFont* Font = nullptr);

/*
 * Paints text, button faces, check boxes, separators and list items on a painter the caller
 * supplies. Styled text and button captions end in DrawTextEx, which picks the font, measures,
 * aligns and then draws. DrawListItem and DrawCheckListItem only fill an options record for
 * DrawListItemEx, while DrawListBoxItem does its own layout. The item routines compute positions
 * from the corner of Rect, add that corner when drawing, and return the positions without it. A
 * routine that saves the painter must restore it on each way out, or its font, pen and rotation
 * leak into the caller's drawing.
 */
#include "gui/controls/OwnerDrawRoutines.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

#include "foundation/Exceptions.h"
#include "foundation/TextFitting.h"
#include "gui/controls/ImageList.h"

// The tests run from large to small, so 61 gives 3, 60 and 21 give 2, and 20 gives 1.
int GetShadowDepth(int FontSize) {
  if (FontSize > 100) return 4;
  if (FontSize > 60) return 3;
  if (FontSize <= 20) return 1;
  return 2;
}

// The remainder keeps the sign of Angle and QPainter turns clockwise, so positive angles come out
// counter-clockwise: 30 becomes 330, 390 also 330, and -30 becomes 30. The result lies in 0 to
// 359.
int NormalizeAngle(int Angle) {
  const int r = Angle % 360;
  if (r < 0) return -r;
  if (r > 0) return 360 - r;
  return 0;
}

int DrawTextEx(QPainter* Canvas, const QRect& Rect, const QString& Text, const TTextDrawOptions& O) {
  if (!Canvas) return -1;
  int depth = 0;
  // Without the shadow effect depth stays 0, which skips the shadow copies and leaves the
  // rectangle at its full size.
  if (O.Effect == 1) depth = O.ShadowDepth == -1 ? GetShadowDepth(O.FontSize) : O.ShadowDepth;
  Canvas->save();
  if (O.SetFont) {
    QFont font = Canvas->font();
    if (!O.FontName.isEmpty()) font.setFamily(O.FontName);
    // Qt accepts only point sizes above zero, so smaller ones become 1.
    font.setPointSize(std::max(1, O.FontSize));
    font.setBold(O.Bold);
    font.setItalic(O.Italic);
    font.setUnderline(O.Underline);
    font.setStrikeOut(O.StrikeOut);
    Canvas->setFont(font);
  }
  if (!O.AntiAlias) {
    QFont font = Canvas->font();
    font.setStyleStrategy(QFont::NoAntialias);
    Canvas->setFont(font);
  }
  // A slanted last letter can lean past its own width; the added space gives it room.
  const QString text = Canvas->font().italic() ? Text + " " : Text;
  int flags = Qt::TextWordWrap;
  flags |= O.HAlign == 1 ? Qt::AlignRight : O.HAlign == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  // Single-line mode turns wrapping off and treats line breaks as spaces.
  if (!O.MultiLine) flags = (flags & ~Qt::TextWordWrap) | Qt::TextSingleLine;
  // The text gives up depth pixels at the right and bottom so that its farthest shadow still ends
  // inside Rect: 100 wide with depth 2 leaves 98 for the text.
  QRect r = Rect.adjusted(0, 0, -depth, -depth);
  const QFontMetrics fm(Canvas->font());
  QString shown = text;
  // Shortening comes before measuring, so the sizes below belong to the text as it is shown.
  if (O.Ellipsis && !O.MultiLine) shown = fm.elidedText(text, Qt::ElideRight, r.width());
  int result = -1;

  if (O.Angle != 0) {
    const int angle = NormalizeAngle(O.Angle);
    // The text is measured in a huge rectangle so that the width of Rect does not wrap it; only
    // the width and height of the result are used.
    const QRect bounds = fm.boundingRect(QRect(0, 0, 100000, 100000), flags, shown);
    // The origin moves to the centre before the turn, and the text is laid around that origin, so
    // it rotates about its own middle. In the opposite order the shift itself would be rotated.
    // Background, shadow and outline belong to the level text further down.
    Canvas->translate(r.center());
    Canvas->rotate(angle);
    const QRect at(-bounds.width() / 2, -bounds.height() / 2, bounds.width(), bounds.height());
    if (!O.MeasureOnly) {
      Canvas->setPen(O.FontColor);
      Canvas->drawText(at, flags, shown);
    }
    Canvas->restore();
    return r.height();
  }
  if (O.VCenter || O.MeasureOnly) {
    // The width matches the later drawing so that lines wrap alike, while the height is left open
    // to get the full text height even when it exceeds Rect.
    const QRect measured = fm.boundingRect(QRect(0, 0, r.width(), 100000), flags, shown);
    if (O.MeasureOnly) {
      Canvas->restore();
      // The depth cut from the rectangle is added back: a text 13 high with a shadow of 1 needs
      // 14.
      return depth + measured.height();
    }
    // This is the full height, even if the text is cut below. Without VCenter the result stays -1.
    result = measured.height();
    if (O.HAlign == 2) {
      const int w = std::min(measured.width(), r.width());
      r = QRect(std::max(0, r.left() + (r.width() - w) / 2), r.top(), w, r.height());
    }
    int h = measured.height();
    // Text that is too tall is cut to the rectangle or, with Ellipsis, to whole lines plus one
    // pixel, so that no half line shows: height 50 with a line spacing of 15 gives 3 * 15 + 1 =
    // 46, and the next line then moves it down by 2.
    if (h > r.height()) h = O.Ellipsis ? (r.height() / fm.lineSpacing()) * fm.lineSpacing() + 1 : r.height();
    r = QRect(r.left(), r.top() + std::max(0, (r.height() - h) / 2), r.width(), h);
  }
  // The fill covers Rect and not the reduced r, so the strip kept for the shadow gets the
  // background too. It must precede the text.
  if (O.BackColor.isValid()) Canvas->fillRect(Rect, O.BackColor);
  // An outline without a valid EffectColor falls through to plain drawing, where depth is 0.
  if (O.Effect == 2 && O.EffectColor.isValid()) {
    QPainterPath path;
    // A path knows no alignment flags, so the position comes from the measured rectangle. addText
    // expects the baseline, hence the ascent added to the top.
    const QRect placed = fm.boundingRect(r, flags, shown);
    path.addText(placed.left(), placed.top() + fm.ascent(), Canvas->font(), shown);
    Canvas->setRenderHint(QPainter::Antialiasing, O.AntiAlias);
    Canvas->fillPath(path, O.FontColor);
    Canvas->strokePath(path, QPen(O.EffectColor));
  } else {
    // Depth 2 draws copies at offsets 2 and 1; the text itself comes last so that it lies on top
    // of them.
    for (int d = depth; d >= 1; --d) {
      Canvas->setPen(O.EffectColor.isValid() ? O.EffectColor : QColor(Qt::gray));
      Canvas->drawText(r.translated(d, d), flags, shown);
    }
    Canvas->setPen(O.FontColor);
    Canvas->drawText(r, flags, shown);
  }
  Canvas->restore();
  return result;
}

// Options is a copy, so the two forced settings do not reach the caller's record.
int DrawStyledText(QPainter* Canvas, const QRect& Rect, const QString& Text, TTextDrawOptions Options) {
  Options.SetFont = true;
  Options.Ellipsis = false;
  return DrawTextEx(Canvas, Rect, Text, Options);
}

void DrawButtonFaceText(QWidget* Wnd, QPainter* Canvas, const QRect& Rect, const QString& Caption, bool Pressed,
                        bool Enabled) {
  if (!Canvas) return;
  QStyle* style = Wnd ? Wnd->style() : QApplication::style();
  QStyleOptionButton option;
  if (Wnd) option.initFrom(Wnd);
  // initFrom also fills in the widget's own rectangle and state, so it has to run before these are
  // replaced by the arguments.
  option.rect = Rect;
  option.state = QStyle::State_Raised;
  if (Enabled) option.state |= QStyle::State_Enabled;
  if (Pressed) option.state = (option.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
  style->drawControl(QStyle::CE_PushButtonBevel, &option, Canvas, Wnd);
  TTextDrawOptions text;
  text.VCenter = true;
  text.HAlign = 2;
  // DrawStyledText always sets a font, so the painter's present size and family are passed on;
  // otherwise the default size of 8 would apply.
  text.FontSize = Canvas->font().pointSize();
  text.FontName = Canvas->font().family();
  text.FontColor = option.palette.color(Enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
  DrawStyledText(Canvas, Rect, Caption, text);
}

void DrawThemedCheckBox(QPainter* Canvas, const QRect& Rect, int State, bool Enabled, bool Flat) {
  if (!Canvas) return;
  QStyleOptionButton option;
  option.rect = Rect;
  option.palette = QApplication::palette();
  // A State other than 1 or 2 is drawn unchecked.
  option.state = State == 1 ? QStyle::State_On : State == 2 ? QStyle::State_NoChange : QStyle::State_Off;
  if (Enabled) option.state |= QStyle::State_Enabled;
  QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, Canvas);
  if (Flat) {
    Canvas->save();
    Canvas->setBrush(Qt::NoBrush);
    Canvas->setPen(option.palette.color(QPalette::Base));
    // A one-pixel pen covers one pixel more than the rectangle's width and height, hence the -1: a
    // box 13 wide is framed on pixels 0 to 12. The second frame lies one pixel further in, on 1 to
    // 11. Both go over the indicator already drawn.
    Canvas->drawRect(Rect.adjusted(0, 0, -1, -1));
    Canvas->setPen(option.palette.color(QPalette::Dark));
    Canvas->drawRect(Rect.adjusted(1, 1, -2, -2));
    Canvas->restore();
  }
}

QSize GetCheckBoxSize() {
  // Widget styles need a QApplication; with no application object, or one without widgets, the
  // fixed size is returned before any style is asked for.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return QSize(13, 13);
  const QStyle* style = QApplication::style();
  const int w = style->pixelMetric(QStyle::PM_IndicatorWidth);
  const int h = style->pixelMetric(QStyle::PM_IndicatorHeight);
  return (w > 0 && h > 0) ? QSize(w, h) : QSize(13, 13);
}

void DrawSeparatorLine(QPainter* Canvas, const QRect& Rect, const QColor& Color, int Indent) {
  if (!Canvas) return;
  Canvas->save();
  // The area takes the painter's background brush; Color is used for the line alone.
  Canvas->fillRect(Rect, Canvas->background());
  Canvas->setPen(Color);
  const int y = Rect.top() + Rect.height() / 2;
  // The last pixel of a rectangle is left + width - 1, so a width of 100 with Indent 5 draws from
  // 5 to 94.
  Canvas->drawLine(Rect.left() + Indent, y, Rect.left() + Rect.width() - 1 - Indent, y);
  Canvas->restore();
}

TListItemLayout DrawListItemEx(QWidget* Control, QPainter* Canvas, const QRect& Rect, const QString& Text,
                               const TListItemDrawOptions& O) {
  auto* combo = qobject_cast<QComboBox*>(Control);
  auto* list = qobject_cast<QListWidget*>(Control);
  // The control type is checked before the painter, so a wrong control raises even when Canvas is
  // null; a null Canvas gives an empty layout.
  if (!combo && !list) throw EError("Unsupported Control Type");
  TListItemLayout out;
  if (!Canvas) return out;
  const QFontMetrics fm(Control->font());
  QSize image;
  // An image from the list takes precedence over Bitmap, and a bitmap at most one pixel wide
  // counts as none.
  const bool fromList = O.Images && O.ImageIndex >= 0;
  const bool fromBitmap = !fromList && O.Bitmap && O.Bitmap->width() > 1;
  if (fromList) image = QSize(O.Images->Width(), O.Images->Height());
  if (fromBitmap) image = O.Bitmap->size();
  const bool hasImage = fromList || fromBitmap;
  const int textTop = O.TextTop >= 0 ? O.TextTop : (Rect.height() - fm.height()) / 2;
  // By default the text starts 5 pixels after the image's width, at 21 for an image 16 wide, or at
  // 4 without one.
  int textLeft = O.TextLeft >= 0 ? O.TextLeft : (hasImage ? image.width() + 5 : 4);
  const int imageLeft = O.ImageLeft >= 0 ? O.ImageLeft : 2;
  const int imageTop = O.ImageTop >= 0 ? O.ImageTop : (Rect.height() - image.height()) / 2;

  const int suffixWidth = O.Suffix.isEmpty() ? 0 : fm.horizontalAdvance(O.Suffix) + 3;
  int suffixLeft = -1;
  if (!O.Suffix.isEmpty()) {
    // Right-aligned, SuffixX is the suffix's right end, by default 4 pixels before the edge: width
    // 200 and a suffix of 30 + 3 start at 163. Otherwise SuffixX is its left end, by default 100
    // pixels before the edge.
    if (O.RightAlignSuffix)
      suffixLeft = (O.SuffixX >= 0 ? O.SuffixX : Rect.width() - 4) - suffixWidth;
    else
      suffixLeft = O.SuffixX >= 0 ? O.SuffixX : Rect.width() - 100;
    // A suffix image moves the suffix left by its width, from 163 to 147 for 16 pixels. The value
    // 9999 passes this test but not the one at the drawing.
    if (O.SuffixImageIndex >= 0 && O.Images) suffixLeft -= O.Images->Width();
  }
  QString text = Text;
  // The text may run to 4 pixels before the suffix: 163 - 4 - 21 = 138. The limit matters only for
  // the two ellipsis modes; in mode 0 the text is drawn whole.
  const int room = (suffixLeft >= 0 ? suffixLeft - 4 : Rect.width()) - textLeft;
  if (O.EllipsisMode == 1)
    text = fm.elidedText(Text, Qt::ElideRight, std::max(0, room));
  else if (O.EllipsisMode == 2)
    text = MinimizePathText([&fm](const QString& s) { return fm.horizontalAdvance(s); }, Text, 0, QString(),
                            std::max(0, room));

  const bool disabled = O.ItemDisabled || !Control->isEnabled();
  const QPalette& pal = Control->palette();
  QColor back = O.Selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
  // A disabled list shows no highlight for its selected item, while a disabled combo box keeps it.
  if (list && !Control->isEnabled()) back = pal.color(QPalette::Base);
  Canvas->save();
  Canvas->fillRect(Rect, back);
  Canvas->setFont(Control->font());
  const QColor textColor = disabled ? pal.color(QPalette::Disabled, QPalette::Text)
                                    : O.Selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
  // The list image is told whether the item is disabled; a bitmap is drawn the same either way.
  const auto drawImage = [&] {
    if (fromList) O.Images->Draw(Canvas, Rect.left() + imageLeft, Rect.top() + imageTop, O.ImageIndex, !disabled);
    if (fromBitmap) Canvas->drawPixmap(Rect.left() + imageLeft, Rect.top() + imageTop, *O.Bitmap);
  };
  // A combo box gets its image under the text and a list gets it over the text, which shows where
  // given positions overlap.
  if (combo) drawImage();
  Canvas->setPen(textColor);
  // drawText takes a baseline here, so the ascent is added to the top of the text.
  Canvas->drawText(Rect.left() + textLeft, Rect.top() + textTop + fm.ascent(), text);
  if (list) drawImage();
  if (!O.Suffix.isEmpty()) {
    QFont font = Control->font();
    if (O.UnderlineSuffix) {
      font.setUnderline(true);
      Canvas->setPen(QColor(0, 0, 0xFF));
    }
    Canvas->setFont(font);
    Canvas->drawText(Rect.left() + suffixLeft, Rect.top() + textTop + fm.ascent(), O.Suffix);
    if (O.SuffixImageIndex >= 0 && O.SuffixImageIndex != 9999 && O.Images)
      O.Images->Draw(Canvas, Rect.left() + suffixLeft + suffixWidth, Rect.top() + imageTop, O.SuffixImageIndex);
  }
  Canvas->restore();
  // Without an image the rectangle stays empty.
  if (hasImage) out.Image = QRect(QPoint(imageLeft, imageTop), image);
  out.TextAt = QPoint(textLeft, textTop);
  out.Text = text;
  out.SuffixLeft = suffixLeft;
  return out;
}

TListItemLayout DrawListItem(QWidget* Control, QPainter* Canvas, const QRect& Rect, const QString& Text,
                             const TImageList* Images, int ImageIndex, bool Selected) {
  // The other options keep their defaults, so the text is not shortened.
  TListItemDrawOptions o;
  o.Images = Images;
  o.ImageIndex = ImageIndex;
  o.Selected = Selected;
  return DrawListItemEx(Control, Canvas, Rect, Text, o);
}

TListItemLayout DrawCheckListItem(QWidget* Control, QPainter* Canvas, const QRect& Rect, const QString& Text,
                                  bool Selected) {
  TListItemDrawOptions o;
  // Long text is cut at its right end; with no image set, it starts 4 pixels in.
  o.EllipsisMode = 1;
  o.Selected = Selected;
  return DrawListItemEx(Control, Canvas, Rect, Text, o);
}

TListItemLayout DrawListBoxItem(QWidget* Control, QPainter* Canvas, const QRect& Rect, const QString& Text,
                                int ImageTop, int ImageLeft, int TextTop, int TextLeft, bool Ellipsis,
                                int ImageIndex, const TImageList* Images, const QString& Suffix, bool Selected,
                                const QFont* Font) {
  if (!qobject_cast<QListWidget*>(Control)) throw EError("Unsupported Control Type");
  TListItemLayout out;
  if (!Canvas) return out;
  const QFont font = Font ? *Font : Control->font();
  const QFontMetrics fm(font);
  // Bit 0x8000 suppresses the image but keeps its indent: index 0x8003 draws nothing, yet the text
  // still starts at 20.
  const bool image = Images && ImageIndex >= 0 && !(ImageIndex & 0x8000);
  const bool withImage = Images && ImageIndex >= 0;
  const int textLeft = TextLeft >= 0 ? TextLeft : (withImage ? 20 : 1);
  const int textTop = TextTop >= 0 ? TextTop : (Rect.height() - fm.height()) / 2;
  const int imageLeft = ImageLeft >= 0 ? ImageLeft : 1;
  const int imageTop = ImageTop >= 0 ? ImageTop : (Images ? (Rect.height() - Images->Height()) / 2 : 0);
  QString text = Text + Suffix;
  const int room = Rect.width() - textLeft;
  // Text and suffix are measured together, but only Text is shortened. With room 100, a text of 80
  // and a suffix of 30, the text appears whole and the suffix is dropped.
  if (Ellipsis && fm.horizontalAdvance(text) > room) text = fm.elidedText(Text, Qt::ElideRight, room);
  const QPalette& pal = Control->palette();
  Canvas->save();
  Canvas->fillRect(Rect, Selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
  if (image)
    Images->Draw(Canvas, Rect.left() + imageLeft, Rect.top() + imageTop, ImageIndex & 0x7FFF, Control->isEnabled());
  Canvas->setFont(font);
  Canvas->setPen(!Control->isEnabled() ? pal.color(QPalette::Disabled, QPalette::Text)
                 : Selected            ? pal.color(QPalette::HighlightedText)
                                       : pal.color(QPalette::Text));
  Canvas->drawText(Rect.left() + textLeft, Rect.top() + textTop + fm.ascent(), text);
  Canvas->restore();
  if (image) out.Image = QRect(QPoint(imageLeft, imageTop), QSize(Images->Width(), Images->Height()));
  out.TextAt = QPoint(textLeft, textTop);
  out.Text = text;
  return out;
}

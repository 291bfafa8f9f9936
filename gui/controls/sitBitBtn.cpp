#include "gui/controls/sitBitBtn.h"

#include <QDialog>
#include <QIcon>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "gui/controls/ImageList.h"

namespace {

bool gDisableAllButtonGlyphs = false;

constexpr TBitBtnKindInfo kKinds[] = {
    {"", 0, false, false},        {"OK", 1, true, false},      {"Cancel", 2, false, true},
    {"Help", 0, false, false},    {"Yes", 6, true, false},     {"No", 7, false, true},
    {"Close", 1, false, false},   {"Abort", 3, false, false},  {"Retry", 4, false, false},
    {"Ignore", 5, false, false},  {"All", 8, false, false},
};

// A one-image strip's disabled image: the image's opaque pixels embossed in
// the highlight colour one pixel down and right and the shadow colour in
// place, on the button face.
QPixmap EmbossedImage(const QImage& Image, const QColor& Transparent, const QPalette& Pal) {
  QImage mask(Image.size(), QImage::Format_ARGB32);
  mask.fill(Qt::transparent);
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) {
      const QColor c = Image.pixelColor(x, y);
      if (c.alpha() > 0 && c.rgb() != Transparent.rgb()) mask.setPixelColor(x, y, Qt::black);
    }
  QImage out(Image.size(), QImage::Format_ARGB32);
  out.fill(Pal.color(QPalette::Button));
  QPainter p(&out);
  const auto tinted = [&](const QColor& c) {
    QImage t = mask;
    QPainter q(&t);
    q.setCompositionMode(QPainter::CompositionMode_SourceIn);
    q.fillRect(t.rect(), c);
    return t;
  };
  p.drawImage(1, 1, tinted(Pal.color(QPalette::Light)));
  p.drawImage(0, 0, tinted(Pal.color(QPalette::Dark)));
  return QPixmap::fromImage(out);
}

}  // namespace

bool DisableAllButtonGlyphs() { return gDisableAllButtonGlyphs; }
void SetDisableAllButtonGlyphs(bool Value) { gDisableAllButtonGlyphs = Value; }

const TBitBtnKindInfo& BitBtnKindInfo(TBitBtnKind Kind) { return kKinds[int(Kind)]; }

void TButtonGlyph::SetStrip(const QImage& Strip, bool KeyTransparent) {
  fStrip = Strip.convertToFormat(QImage::Format_ARGB32);
  fKeyTransparent = KeyTransparent;
  if (fStrip.isNull() || fStrip.height() == 0) return;
  fTransparent = fStrip.pixelColor(0, fStrip.height() - 1);
  if (fStrip.width() % fStrip.height() == 0) {
    const int n = fStrip.width() / fStrip.height();
    fNumGlyphs = n < 5 ? n : 1;
  }
}

void TButtonGlyph::SetNumGlyphs(int Value) { fNumGlyphs = std::clamp(Value, 1, 4); }

QSize TButtonGlyph::ImageSize() const {
  if (fStrip.isNull()) return QSize();
  return QSize(fStrip.width() / std::max(1, fNumGlyphs), fStrip.height());
}

QPixmap TButtonGlyph::StateImage(TButtonState State) const {
  if (fStrip.isNull()) return QPixmap();
  const QSize size = ImageSize();
  if (State == bsDown && fNumGlyphs < 3) State = bsUp;
  int section = int(State);
  if (section >= fNumGlyphs) section = 0;
  QImage image = fStrip.copy(section * size.width(), 0, size.width(), size.height());
  if (State == bsDisabled && fNumGlyphs == 1) return EmbossedImage(image, fTransparent, QPalette());
  // The transparent colour becomes see-through.
  for (int y = 0; fKeyTransparent && y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).rgb() == fTransparent.rgb()) image.setPixelColor(x, y, Qt::transparent);
  return QPixmap::fromImage(image);
}

TButtonLayoutResult CalcButtonLayout(const QRect& Client, QSize Glyph, QSize Text, TButtonLayout Layout, int Margin,
                                     int Spacing) {
  const int W = Client.width(), H = Client.height();
  const bool horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
  QPoint g, t;
  if (horizontal) {
    g.setY((H - Glyph.height() + 1) / 2);
    t.setY((H - Text.height() + 1) / 2);
  } else {
    g.setX((W - Glyph.width() + 1) / 2);
    t.setX((W - Text.width() + 1) / 2);
  }
  if (Text.width() == 0 || Glyph.width() == 0) Spacing = 0;
  const int client = horizontal ? W : H;
  const int gl = horizontal ? Glyph.width() : Glyph.height();
  const int tl = horizontal ? Text.width() : Text.height();
  if (Margin == -1 && Spacing == -1) {
    Margin = Spacing = (client - (gl + tl)) / 3;
  } else if (Margin == -1) {
    Margin = (client - (gl + Spacing + tl) + 1) / 2;
  } else if (Spacing == -1) {
    Spacing = (client - Margin - gl - tl) / 2;
  }
  int glyphAt = 0, textAt = 0;
  if (Layout == blGlyphLeft || Layout == blGlyphTop) {
    glyphAt = Margin;
    textAt = Margin + gl + Spacing;
  } else {
    glyphAt = client - Margin - gl;
    textAt = glyphAt - Spacing - tl;
  }
  if (horizontal) {
    g.setX(glyphAt);
    t.setX(textAt);
  } else {
    g.setY(glyphAt);
    t.setY(textAt);
  }
  return {QRect(g + Client.topLeft(), Glyph), QRect(t + Client.topLeft(), Text)};
}

std::function<void(int)> TsitBitBtn::OnShowHelp;

TsitBitBtn::TsitBitBtn(QWidget* Parent) : QPushButton(Parent) {
  setAttribute(Qt::WA_Hover);
  connect(this, &QPushButton::clicked, this, [this] { HandleClick(); });
}

void TsitBitBtn::SetImages(const TImageList* Value) {
  if (fImages == Value) return;
  fImages = Value;
  RebuildFromImages();
}

void TsitBitBtn::SetImageIndex(int Value) {
  if (fImageIndex == Value) return;
  fImageIndex = Value;
  RebuildFromImages();
}

void TsitBitBtn::RebuildFromImages() {
  fGlyph.Clear();
  fGlyphReplaced = true;
  if (fImages && fImageIndex >= 0 && fImageIndex < fImages->Count()) {
    const QPixmap normal = fImages->Image(fImageIndex);
    const QPixmap disabled = QIcon(normal).pixmap(normal.size(), QIcon::Disabled);
    QImage strip(normal.width() * 2, normal.height(), QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.drawPixmap(0, 0, normal);
    p.drawPixmap(normal.width(), 0, disabled);
    p.end();
    fGlyph.SetStrip(strip, false);
    fGlyph.SetNumGlyphs(2);
  }
  update();
}

void TsitBitBtn::SetGlyph(const QImage& Strip) {
  fGlyph.SetStrip(Strip);
  fGlyphReplaced = true;
  update();
}

TBitBtnKind TsitBitBtn::Kind() const {
  if (fKind == bkCustom) return bkCustom;
  if (fGlyphReplaced || text() != BitBtnKindInfo(fKind).Caption) return bkCustom;
  return fKind;
}

void TsitBitBtn::SetKind(TBitBtnKind Value) {
  if (Value == fKind && Kind() == Value) return;
  fKind = Value;
  if (Value != bkCustom) {
    const TBitBtnKindInfo& info = BitBtnKindInfo(Value);
    setDefault(info.Default);
    fCancel = info.Cancel;
    if (!fLoading || text().isEmpty()) setText(info.Caption);
    fModalResult = info.ModalResult;
    fImageIndex = -2;  // forces the rebuild below
    SetImageIndex(int(Value) - 1);
    fGlyph.SetNumGlyphs(2);
    fGlyphReplaced = false;
  }
  update();
}

void TsitBitBtn::SetLayout(TButtonLayout Value) {
  fLayout = Value;
  update();
}

void TsitBitBtn::SetMargin(int Value) {
  if (Value < -1) return;
  fMargin = Value;
  update();
}

void TsitBitBtn::SetSpacing(int Value) {
  fSpacing = Value;
  update();
}

void TsitBitBtn::SetNumGlyphs(int Value) {
  fGlyph.SetNumGlyphs(Value);
  update();
}

void TsitBitBtn::SetStyle(TButtonStyle Value) {
  fStyle = Value;
  update();
}

void TsitBitBtn::SetCanDisableGlyph(bool Value) {
  fCanDisableGlyph = Value;
  update();
}

bool TsitBitBtn::ShowsGlyph() const {
  if (fGlyph.Strip().isNull()) return false;
  return !(DisableAllButtonGlyphs() && fCanDisableGlyph && !text().isEmpty() && height() <= 25);
}

TButtonLayoutResult TsitBitBtn::PaintLayout() const {
  const QSize glyph = ShowsGlyph() ? fGlyph.ImageSize() : QSize(0, 0);
  const QSize caption = text().isEmpty() ? QSize(0, 0) : fontMetrics().size(Qt::TextShowMnemonic, text());
  TButtonLayout layout = fLayout;
  if (layoutDirection() == Qt::RightToLeft) {
    if (layout == blGlyphLeft)
      layout = blGlyphRight;
    else if (layout == blGlyphRight)
      layout = blGlyphLeft;
  }
  return CalcButtonLayout(rect(), glyph, caption, layout, fMargin, fSpacing);
}

void TsitBitBtn::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  if (fHot) option.state |= QStyle::State_MouseOver;
  p.drawControl(QStyle::CE_PushButtonBevel, option);
  const bool down = isDown();
  const TButtonState state = !isEnabled() ? bsDisabled : down ? bsDown : bsUp;
  TButtonLayoutResult at = PaintLayout();
  if (down) {
    at.Glyph.translate(1, 1);
    at.Caption.translate(1, 1);
  }
  if (ShowsGlyph()) p.drawPixmap(at.Glyph.topLeft(), fGlyph.StateImage(state));
  p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Dark));
  p.drawText(at.Caption, Qt::AlignCenter | Qt::TextShowMnemonic, text());
  if (hasFocus() && isDefault()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(4, 4, -4, -4);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

void TsitBitBtn::enterEvent(QEnterEvent* Event) {
  fHot = true;
  update();
  QPushButton::enterEvent(Event);
}

void TsitBitBtn::leaveEvent(QEvent* Event) {
  fHot = false;
  update();
  QPushButton::leaveEvent(Event);
}

void TsitBitBtn::HandleClick() {
  if (Kind() == bkHelp || fKind == bkHelp) {
    for (QWidget* w = this; w; w = w->parentWidget()) {
      const int context = w->property("helpContext").toInt();
      if (context > 0) {
        if (OnShowHelp) OnShowHelp(context);
        return;
      }
    }
  }
  if (fKind == bkClose) {
    if (QWidget* form = window(); form && form != this) {
      form->close();
      return;
    }
  }
  if (fModalResult != 0)
    if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->done(fModalResult);
}

TXBevel::TXBevel(QWidget* Parent) : QWidget(Parent), fColor(palette().color(QPalette::Dark)) { resize(50, 50); }

void TXBevel::SetShape(TBevelShape Value) {
  fShape = Value;
  update();
}

void TXBevel::SetColor(const QColor& Value) {
  fColor = Value;
  update();
}

void TXBevel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(fColor, 1));
  const int w = width(), h = height();
  switch (fShape) {
    case bsBox:
    case bsFrame: {
      const QPoint a[] = {{0, h - 1}, {0, 0}, {w - 1, 0}};
      const QPoint b[] = {{w - 1, 0}, {w - 1, h - 1}, {0, h - 1}};
      p.drawPolyline(a, 3);
      p.drawPolyline(b, 3);
      break;
    }
    case bsTopLine: p.drawLine(0, 0, w - 1, 0); break;
    case bsBottomLine: p.drawLine(0, h - 2, w - 1, h - 2); break;
    case bsLeftLine: p.drawLine(0, 0, 0, h - 1); break;
    case bsRightLine: p.drawLine(w - 2, 0, w - 2, h - 1); break;
    case bsSpacer: break;
  }
}

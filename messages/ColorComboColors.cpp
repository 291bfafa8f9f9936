/*
 * Converts colours between QColor, HTML text and platform identifiers, and keeps the combo box's
 * values in step. SetHTMLcolor parses its text and passes a changed colour to SetColorValue, which
 * picks the entry and rewrites the other values.
 */
#include "messages/ColorComboColors.h"

#include "foundation/ColorRoutines.h"
#include "foundation/HtmlRoutines.h"

const QList<TComboColor>& ComboColors() {
  static const QList<TComboColor> colors = {
      {"Black", QColor(0x00, 0x00, 0x00)},   {"Gray", QColor(0x80, 0x80, 0x80)},
      {"Silver", QColor(0xC0, 0xC0, 0xC0)},  {"White", QColor(0xFF, 0xFF, 0xFF)},
      {"Navy", QColor(0x00, 0x00, 0x80)},    {"Blue", QColor(0x00, 0x00, 0xFF)},
      {"Purple", QColor(0x80, 0x00, 0x80)},  {"Red", QColor(0xFF, 0x00, 0x00)},
      {"Maroon", QColor(0x80, 0x00, 0x00)},  {"Yellow", QColor(0xFF, 0xFF, 0x00)},
      {"Green", QColor(0x00, 0x80, 0x00)},   {"Lime", QColor(0x00, 0xFF, 0x00)},
      {"Aqua", QColor(0x00, 0xFF, 0xFF)},    {"Fuchsia", QColor(0xFF, 0x00, 0xFF)},
      {"Olive", QColor(0x80, 0x80, 0x00)},   {"Teal", QColor(0x00, 0x80, 0x80)},
  };
  return colors;
}

QString ColorToHtml(const QColor& Color) { return ColorToHtmlColor(Color.isValid() ? Color : QColor(0, 0, 0)); }

QColor HtmlToColor(const QString& Value) {
  // Only the length and the three hex pairs are checked, not the first character; "#FF8000" reads
  // as 255, 128, 0. Text after the seventh character is ignored.
  if (Value.size() < 7) return QColor(Qt::white);
  bool r = false, g = false, b = false;
  const int red = Value.mid(1, 2).toInt(&r, 16), green = Value.mid(3, 2).toInt(&g, 16),
            blue = Value.mid(5, 2).toInt(&b, 16);
  return r && g && b ? QColor(red, green, blue) : QColor(Qt::white);
}

QString ColorIdentifier(const QColor& Color) { return ColorToText(QColorToTColor(Color)); }

QStringList DefaultCustomColors() {
  return {"ColorB=808080", "ColorC=C0C0C0", "ColorD=FFFFFF", "ColorE=800000", "ColorF=FF0000",
          "ColorG=800080", "ColorH=FF00FF", "ColorI=000080", "ColorJ=0000FF", "ColorK=008080",
          "ColorL=00FFFF", "ColorM=008000", "ColorN=00FF00", "ColorO=808000", "ColorP=FFFF00"};
}

void TColorComboState::SetColorValue(const QColor& Color) {
  if (!Color.isValid()) return;  // the old value stays
  // QColor's comparison also looks at the colour model, so a red given as HSV would match no entry
  // without this conversion.
  const QColor rgb = Color.toRgb();
  ItemIndex = kCustomColorIndex;
  const QList<TComboColor>& colors = ComboColors();
  for (int i = 0; i < colors.size(); ++i)
    if (colors[i].Color == rgb) {
      ItemIndex = i;
      break;
    }
  // Choosing a named colour leaves CustomText alone, so the custom entry keeps its last colour's
  // identifier.
  if (ItemIndex == kCustomColorIndex) CustomText = ColorIdentifier(rgb);
  ColorValue = rgb;
  HTMLcolor = ColorToHtml(rgb);
}

void TColorComboState::SetHTMLcolor(const QString& Value) {
  QString value = Value.left(255).toUpper();
  if (value.isEmpty()) value = QStringLiteral("#000000");
  const QColor color = HtmlToColor(value);
  // An equal colour skips the call and leaves ItemIndex as it is.
  if (color != ColorValue) SetColorValue(color);
  // Has to come last, because SetColorValue writes its own HTMLcolor. "red" ends as the colour
  // white with HTMLcolor "RED".
  HTMLcolor = value;
}

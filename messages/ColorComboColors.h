#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// The colours of the colour combo box and its state without the widget.

struct TComboColor {
  const char* Name;  // the name drawn
  QColor Color;
};
// The sixteen named entries, in list order; entry 16 is the custom one.
const QList<TComboColor>& ComboColors();
constexpr int kCustomColorIndex = 16;

// "#RRGGBB" in capitals.
QString ColorToHtml(const QColor& Color);
// Characters 2-3, 4-5 and 6-7 of Value as red, green and blue in hex;
// white when they are not readable.
QColor HtmlToColor(const QString& Value);
// The platform's identifier of a colour: "clRed", or "$00BBGGRR".
QString ColorIdentifier(const QColor& Color);
// The colour dialog's custom colours when none are stored ("ColorB=808080" ...).
QStringList DefaultCustomColors();

// The combo box's values: the current item, the custom entry's text, the
// colour and its HTML form.
class TColorComboState {
public:
  int ItemIndex = 0;
  QString CustomText;  // the custom entry's identifier ('' until it holds a colour)
  QColor ColorValue = QColor(0, 0, 0);
  QString HTMLcolor = QStringLiteral("#000000");

  // The first entry of Color becomes current, else the custom entry takes it.
  void SetColorValue(const QColor& Color);
  // Value upper-cased (at most 255 characters; '' is "#000000") is read by
  // HtmlToColor; HTMLcolor keeps the upper-cased value as given.
  void SetHTMLcolor(const QString& Value);
};

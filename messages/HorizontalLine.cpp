/*
 * Writes a line's settings as an hr element: dashed and dotted lines are the top border of an
 * element of height 0, a solid one is a filled bar.
 */
#include "messages/HorizontalLine.h"

#include "foundation/HtmlRoutines.h"

QString HorizontalLineHtml(const THorizontalLine& Line) {
  if (Line.Size <= 0) return QString();
  const QString color = ColorToHtmlColor(Line.Color.isValid() ? Line.Color : QColor(0, 0, 0));
  switch (static_cast<TLineStyle>(Line.Style)) {
    case TLineStyle::Dashed:
      // Size 2 and Width 50 in black give "width:50%", "dashed #000000" and "border-width:2px 0
      // 0".
      return QStringLiteral("<hr style=\"width:%1%;border:dashed %2; border-width:%3px 0 0; height:0\">")
          .arg(Line.Width).arg(color).arg(Line.Size);
    case TLineStyle::Dotted:
      return QStringLiteral("<hr style=\"width:%1%;border:dotted %2; border-width:%3px 0 0; height:0\">")
          .arg(Line.Width).arg(color).arg(Line.Size);
    default:
      return QStringLiteral("<hr style=\"width:%1%;color:%2;background-color:%2;height:%3px;border:none;\">")
          .arg(Line.Width).arg(color).arg(Line.Size);
  }
}

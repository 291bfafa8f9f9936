/*
 * Reads and writes the letter editor's text styles, one style a line. Loading takes the user's
 * file or else the default one, parses it leniently, dropping lines it can't use, and makes sure a
 * "Normal" style heads the list. Saving strips characters from names that would break the line
 * form on the next read.
 */
#include "importexport/letters/TextStyles.h"

#include <QFileInfo>
#include <QStringList>

#include "foundation/TextFiles.h"

namespace {

// Longer lines are cut here, so a style whose closing brace lies beyond the cut is dropped as a
// whole.
constexpr int kMaxLineLength = 4096;

void ApplyProperty(TTextStyle& Style, const QString& Name, const QString& Value) {
  const QString name = Name.trimmed().toLower();
  const QString value = Value.trimmed();
  if (name == u"font-family") {
    Style.FontName = value;
  } else if (name == u"font-size") {
    QString v = value;
    if (v.endsWith(QStringLiteral("pt"), Qt::CaseInsensitive)) v.chop(2);
    bool ok = false;
    const double size = v.trimmed().toDouble(&ok);
    // The "pt" is optional. A size that is no number, not above 0 or over 1638 leaves the style's
    // size as it was.
    if (ok && size > 0 && size <= 1638) Style.FontSize = size;
  } else if (name == u"font-weight") {
    Style.Bold = value.compare(QStringLiteral("bold"), Qt::CaseInsensitive) == 0;
  } else if (name == u"font-style") {
    Style.Italic = value.compare(QStringLiteral("italic"), Qt::CaseInsensitive) == 0;
  } else if (name == u"text-decoration") {
    Style.Underline = value.contains(QStringLiteral("underline"), Qt::CaseInsensitive);
  }
}

}  // namespace

QList<TTextStyle> ParseTextStyles(const QString& Text) {
  QList<TTextStyle> styles;
  const QStringList lines = Text.split(u'\n');
  // The limit counts lines, blank and unusable ones included, not the styles they give.
  for (int i = 0; i < lines.size() && i < kMaxTextStyles; ++i) {
    const QString line = lines[i].left(kMaxLineLength).trimmed();
    const qsizetype open = line.indexOf(u'{');
    const qsizetype close = line.lastIndexOf(u'}');
    // Skips a line without braces, with nothing before the first one, or with the last '}' ahead
    // of it.
    if (open <= 0 || close < open) continue;
    TTextStyle style;
    style.Name = line.left(open).trimmed();
    if (style.Name.isEmpty()) continue;
    // "font-size: 16pt; font-weight: bold" gives two properties, each split at its first colon. A
    // part without a colon, or with no name before it, is ignored.
    for (const QString& property : line.mid(open + 1, close - open - 1).split(u';', Qt::SkipEmptyParts)) {
      const qsizetype colon = property.indexOf(u':');
      if (colon > 0) ApplyProperty(style, property.left(colon), property.mid(colon + 1));
    }
    styles.append(style);
  }
  return styles;
}

QString TextStylesToText(const QList<TTextStyle>& Styles) {
  QString out;
  for (const TTextStyle& s : Styles) {
    QStringList properties;
    // A ';' inside the font name would split the property in two when read back.
    if (!s.FontName.isEmpty()) properties << QStringLiteral("font-family: ") + QString(s.FontName).remove(u';').remove(u'}');
    if (s.FontSize > 0) properties << QStringLiteral("font-size: %1pt").arg(s.FontSize);
    if (s.Bold) properties << QStringLiteral("font-weight: bold");
    if (s.Italic) properties << QStringLiteral("font-style: italic");
    if (s.Underline) properties << QStringLiteral("text-decoration: underline");
    QString name = s.Name;
    // The parser ends the name at the first '{' and the style at the line break, so neither may
    // stay in it.
    name.remove(u'{').remove(u'\n');
    out += name + QStringLiteral(" {") + properties.join(QStringLiteral("; ")) + QStringLiteral("}\n");
  }
  return out;
}

QList<TTextStyle> LoadTextStyles(const QString& UserFile, const QString& DefaultFile) {
  // The files are not merged: a user file that exists replaces the default one entirely, even when
  // it holds no usable style.
  const QString file = QFileInfo::exists(UserFile) ? UserFile : DefaultFile;
  QList<TTextStyle> styles;
  if (!file.isEmpty() && QFileInfo::exists(file)) styles = ParseTextStyles(ReadTextFile(file));
  for (int i = 0; i < styles.size(); ++i)
    if (styles[i].Name.compare(QStringLiteral("Normal"), Qt::CaseInsensitive) == 0) {
      // Moving keeps the order of the other styles, and the name stays spelled as in the file.
      styles.move(i, 0);
      return styles;
    }
  TTextStyle normal;
  normal.Name = QStringLiteral("Normal");
  normal.FontName = QStringLiteral("Arial");
  normal.FontSize = 10;
  styles.prepend(normal);
  return styles;
}

bool SaveTextStyles(const QString& FileName, const QList<TTextStyle>& Styles) {
  return WriteTextFile(FileName, TextStylesToText(Styles));
}

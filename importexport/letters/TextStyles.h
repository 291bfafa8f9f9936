#pragma once

#include <QList>
#include <QString>

// The letter editor's named text styles and their plain text form, one
// style a line: the name, then its properties in braces,
//   Normal {font-family: Arial; font-size: 10pt; font-weight: bold}
// (font-family, font-size in points, font-weight bold, font-style italic,
// text-decoration underline). Unknown properties are skipped.
struct TTextStyle {
  QString Name;
  QString FontName;
  double FontSize = 0;  // points; 0 leaves the size as it is
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool operator==(const TTextStyle&) const = default;
};

constexpr int kMaxTextStyles = 1000;  // lines read at most

QList<TTextStyle> ParseTextStyles(const QString& Text);
QString TextStylesToText(const QList<TTextStyle>& Styles);

// The styles of UserFile, else of DefaultFile; a style "Normal" (Arial 10)
// is added when none is named so (ignoring case), and comes first.
QList<TTextStyle> LoadTextStyles(const QString& UserFile, const QString& DefaultFile);
// Writes the styles to FileName in one step; false on failure.
bool SaveTextStyles(const QString& FileName, const QList<TTextStyle>& Styles);

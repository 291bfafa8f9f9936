#pragma once

#include <QComboBox>
#include <QList>
#include <QPixmap>

#include <functional>

// One installed font family and its kind: 4 a scalable (TrueType-like)
// font, 0x100 a symbol font, 0x200 a scalable font for neither Latin nor
// symbols.
struct TFontFamily {
  QString Name;
  int Flags = 0;
};

// The families the desktop has installed.
QList<TFontFamily> SystemFontFamilies();
// The fonts that are safe for web pages, by their exact names.
const QStringList& WebSafeFontNames();

// A drop-down list of the installed font families, each drawn in its own
// typeface with a "TT" mark for scalable fonts; it can list only those or
// only the web-safe fonts.
class TExFontComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TExFontComboBox(QWidget* Parent = nullptr);

  bool TTonly() const { return fTTonly; }
  void SetTTonly(bool Value);
  bool WebSafeOnly() const { return fWebSafeOnly; }
  void SetWebSafeOnly(bool Value);
  bool UseItemFont() const { return fUseItemFont; }
  void SetUseItemFont(bool Value);
  int DropDownWidth() const { return fDropDownWidth; }
  void SetDropDownWidth(int Value);
  bool DrawTTGlyph = true;

  // The selected family, '' when none.
  QString GetFontName() const;
  void SetFontName(const QString& Value);
  // Where the families come from (the desktop's by default).
  void SetFamilySource(std::function<QList<TFontFamily>()> Source);
  // The flags of item Index.
  int ItemFlags(int Index) const;
  // Refills the list, selecting Wanted (the first item when empty).
  void Fill(const QString& Wanted);
  // The 12 x 12 "TT" mark on a background colour.
  static QPixmap TrueTypeMark(const QColor& Background);

protected:
  void changeEvent(QEvent* Event) override;

private:
  bool Accepted(const TFontFamily& Family) const;

  bool fTTonly = false;
  bool fWebSafeOnly = false;
  bool fUseItemFont = true;
  int fDropDownWidth = 0;
  std::function<QList<TFontFamily>()> fSource;
};

/*
 * Keeps the five looks in three tables that share one index, the style number 0 to 4, and turns a
 * row into a name, a styler number, a set of colours or a style sheet. A number outside that range
 * gives an empty name and, elsewhere, row 1, so no table is read past its end. The functions keep
 * no state and can be called in any order.
 */
#include "mainwindow/UIStyles.h"

namespace {

const char* const kNames[kUIStyleCount] = {"Windows White", "Windows Blue", "Office Blue", "Office Silver",
                                           "Office Black"};
// Entry i belongs to entry i of kNames and kColors, so a change of order has to be made in all
// three tables.
const int kStylerStyles[kUIStyleCount] = {17, 12, 14, 15, 16};

const TUIStyleColors kColors[kUIStyleCount] = {
    {QColor(0xff, 0xff, 0xff), QColor(0xf5, 0xf6, 0xf7), QColor(0x20, 0x20, 0x20), QColor(0xfc, 0xfc, 0xfc),
     QColor(0xc5, 0xc5, 0xc5), QColor(0xf0, 0xf0, 0xf0)},
    {QColor(0xdf, 0xe9, 0xf5), QColor(0xf5, 0xf9, 0xff), QColor(0x1e, 0x39, 0x5b), QColor(0xfa, 0xfc, 0xff),
     QColor(0x9b, 0xb6, 0xd9), QColor(0xcc, 0xd9, 0xea)},
    {QColor(0xcf, 0xdd, 0xee), QColor(0xe6, 0xee, 0xf8), QColor(0x15, 0x42, 0x8b), QColor(0xf6, 0xf9, 0xfd),
     QColor(0x8d, 0xb2, 0xe3), QColor(0xc5, 0xd8, 0xf0)},
    {QColor(0xe1, 0xe4, 0xe8), QColor(0xf4, 0xf5, 0xf7), QColor(0x3b, 0x3b, 0x3b), QColor(0xfb, 0xfb, 0xfb),
     QColor(0xa5, 0xac, 0xb5), QColor(0xdc, 0xdf, 0xe3)},
    {QColor(0x44, 0x44, 0x44), QColor(0x68, 0x68, 0x68), QColor(0xf2, 0xf2, 0xf2), QColor(0x5a, 0x5a, 0x5a),
     QColor(0x2b, 0x2b, 0x2b), QColor(0x3a, 0x3a, 0x3a)},
};

bool ValidStyle(int Style) { return Style >= 0 && Style < kUIStyleCount; }

QString Rgb(const QColor& C) { return C.name(QColor::HexRgb); }

}  // namespace

QString GetUIStyleName(int Style) { return ValidStyle(Style) ? QString::fromLatin1(kNames[Style]) : QString(); }

int StylerStyleOfUIStyle(int Style) { return kStylerStyles[ValidStyle(Style) ? Style : 1]; }

int UIStyleOfStylerStyle(int StylerStyle) {
  for (int i = 0; i < kUIStyleCount; ++i)
    if (kStylerStyles[i] == StylerStyle) return i;
  return 1;
}

TUIStyleColors UIStyleColors(int Style) { return kColors[ValidStyle(Style) ? Style : 1]; }

TRibbonMetrics RibbonMetrics(int Dpi) {
  TRibbonMetrics m;
  m.FileButtonWidth = m.TabLeft - kRibbonTabSpacing + 1;
  if (Dpi != 96 && Dpi > 0) {
    // At 120 dpi the button is 24 * 120 / 96 = 30 high and the tabs 32; the multiplication comes
    // first because 120 / 96 alone would give 1.
    m.FileButtonHeight = 24 * Dpi / 96;
    m.TabHeight = m.FileButtonHeight + 2;
  }
  return m;
}

// %1 to %5 take the colours in the order of the arg call. The ribbon's selectors match on object
// names, so renaming tmsToolbar or tmsQuickToolBar drops their styling.
QString RibbonStyleSheet(int Style) {
  const TUIStyleColors c = UIStyleColors(Style);
  return QStringLiteral(
             "QTabWidget#tmsToolbar::pane { background: %2; border: 1px solid %5; }"
             "QTabWidget#tmsToolbar > QTabBar::tab { background: %1; color: %3; padding: 4px 12px; }"
             "QTabWidget#tmsToolbar > QTabBar::tab:selected { background: %2; border: 1px solid %5;"
             " border-bottom: none; }"
             "QTabWidget#tmsToolbar QToolBar { background: %2; border: none; }"
             "QTabWidget#tmsToolbar QToolButton { color: %3; }"
             "QTabWidget#tmsToolbar QLabel { color: %3; }"
             "QToolBar#tmsQuickToolBar { background: %1; border: none; }"
             "QMenu { background: %4; border: 1px solid %5; }")
      .arg(Rgb(c.Pager), Rgb(c.Page), Rgb(c.Text), Rgb(c.PopupBack), Rgb(c.PopupBorder));
}

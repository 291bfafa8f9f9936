#pragma once

#include <QColor>
#include <QString>

// The main window's five interface styles and the metrics of the shared
// ribbon set-up, as plain values.

inline constexpr int kUIStyleCount = 5;

// The menu caption of a style 0 to 4; '' for another number.
QString GetUIStyleName(int Style);
// The ribbon styler's toolbar style of a style (17, 12, 14, 15, 16), and back:
// a styler style that is none of those gives 1.
int StylerStyleOfUIStyle(int Style);
int UIStyleOfStylerStyle(int StylerStyle);

// The colours of one look.
struct TUIStyleColors {
  QColor Pager;        // the ribbon's background
  QColor Page;         // the active page
  QColor Text;
  QColor PopupBack;    // popup background of the glow buttons
  QColor PopupBorder;
  QColor StatusBar;
};
TUIStyleColors UIStyleColors(int Style);

// The File button's colours (platform values $B06700, $D48A2A, $808080).
inline const QColor kFileButtonColor = QColor(0, 103, 176);
inline const QColor kFileButtonHotColor = QColor(42, 138, 212);
inline const QColor kFileButtonDisabledColor = QColor(128, 128, 128);

// The placement of the File button and the page tabs at a screen's dots per
// inch: the tabs start 68 pixels from the left, the button as wide as that
// less the tab spacing plus 1; away from 96 dpi the button is
// ScaleByDPI(24) high and the tabs 2 pixels higher (0: the style's own).
struct TRibbonMetrics {
  int TabLeft = 68;
  int FileButtonWidth = 0;
  int FileButtonHeight = 0;
  int TabHeight = 0;
};
inline constexpr int kRibbonTabSpacing = 4;
TRibbonMetrics RibbonMetrics(int Dpi);

// The style sheet of the ribbon, its File button and menus for a style.
QString RibbonStyleSheet(int Style);

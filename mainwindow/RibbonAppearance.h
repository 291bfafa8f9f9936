#pragma once

#include <QList>

class QTabWidget;
class QToolButton;
class QWidget;

// The shared set-up of a ribbon window's pager and File button, following
// the main window's style (SetMainWindowUIStyle): the File button's text,
// width and colours, the tabs' margin, the glow buttons' popup colours, the
// DPI sizing and, unless KeepToolbars, the toolbars' default layout. Dpi 0
// takes the screen's.
void SetupRibbonAppearance(QTabWidget* Pager, QToolButton* FileButton, const QList<QWidget*>& GlowButtons,
                           bool KeepToolbars, int Dpi = 0);
// The main window's style 0 to 4, which the set-up follows.
void SetMainWindowUIStyle(int Style);
int MainWindowUIStyle();

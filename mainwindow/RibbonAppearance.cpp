#include "mainwindow/RibbonAppearance.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "mainwindow/UIStyles.h"

#include <algorithm>

namespace {

int gMainStyle = 0;

QString Rgb(const QColor& C) { return C.name(QColor::HexRgb); }

int ScreenDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? int(screen->logicalDotsPerInch() + 0.5) : 96;
}

}  // namespace

void SetMainWindowUIStyle(int Style) { gMainStyle = Style; }
int MainWindowUIStyle() { return gMainStyle; }

void SetupRibbonAppearance(QTabWidget* Pager, QToolButton* FileButton, const QList<QWidget*>& GlowButtons,
                           bool KeepToolbars, int Dpi) {
  if (!Pager || !FileButton) return;
  const int style = gMainStyle;
  const TUIStyleColors colors = UIStyleColors(style);
  // The Windows looks draw the pages flat, the Office looks with a frame.
  Pager->setDocumentMode(style <= 1);
  Pager->tabBar()->setDrawBase(style > 1);
  Pager->setUsesScrollButtons(true);

  FileButton->setText(QStringLiteral("File"));
  FileButton->setPopupMode(QToolButton::InstantPopup);
  FileButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const TRibbonMetrics m = RibbonMetrics(Dpi > 0 ? Dpi : ScreenDpi());
  FileButton->setFixedWidth(m.FileButtonWidth);
  for (QWidget* glow : GlowButtons)
    if (glow)
      glow->setStyleSheet(QStringLiteral("QMenu { background: %1; border: 1px solid %2; }")
                              .arg(Rgb(colors.PopupBack), Rgb(colors.PopupBorder)));
  FileButton->setStyleSheet(
      QStringLiteral("QToolButton { color: white; background: %1; border: 1px solid %1; font-weight: bold; }"
                     "QToolButton:hover { background: %2; border-color: %2; }"
                     "QToolButton:disabled { background: %3; border-color: %3; }"
                     "QToolButton::menu-indicator { image: none; }")
          .arg(Rgb(kFileButtonColor), Rgb(kFileButtonHotColor), Rgb(kFileButtonDisabledColor)));
  // The tabs leave the File button its margin at the pager's left edge.
  Pager->setStyleSheet(QStringLiteral("QTabWidget::tab-bar { left: %1px; }").arg(m.TabLeft));
  int height = Pager->tabBar()->sizeHint().height();
  if (m.FileButtonHeight > 0) {
    QFont tabFont = Pager->tabBar()->font();
    tabFont.setPixelSize(QFontInfo(Pager->window()->font()).pixelSize());
    Pager->tabBar()->setFont(tabFont);
    FileButton->setFixedHeight(m.FileButtonHeight);
    Pager->tabBar()->setMinimumHeight(m.TabHeight);
    Pager->tabBar()->setMaximumHeight(m.TabHeight);
    height = m.FileButtonHeight;
    Pager->resize(Pager->width() + 1, Pager->height());
    Pager->update();
  }
  const int tabs = m.TabHeight > 0 ? m.TabHeight : Pager->tabBar()->sizeHint().height();
  FileButton->setGeometry(0, std::max(0, tabs - height), m.FileButtonWidth, height);
  FileButton->raise();
  if (QMenu* menu = FileButton->menu())
    menu->setStyleSheet(QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; }"
                                       "QMenu::item:selected { background: %4; color: white; }")
                            .arg(Rgb(colors.PopupBack), Rgb(style == 4 ? QColor(0x20, 0x20, 0x20) : colors.Text),
                                 Rgb(colors.PopupBorder), Rgb(kFileButtonHotColor)));
  if (!KeepToolbars)
    for (QToolBar* bar : Pager->findChildren<QToolBar*>()) {
      bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      bar->setIconSize(QSize(32, 32));
    }
}

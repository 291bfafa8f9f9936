#pragma once

#include <QTabBar>
#include <QTabWidget>

// The tabs of the Options window: on the left, 142 by 35 pixels, their
// captions written across.
class TOptionsTabBar : public QTabBar {
  Q_OBJECT
public:
  explicit TOptionsTabBar(QWidget* Parent = nullptr) : QTabBar(Parent) {}

protected:
  QSize tabSizeHint(int Index) const override;
  void paintEvent(QPaintEvent* Event) override;
};


// The page control of the Options window, with those tabs.
class TOptionsPageControl : public QTabWidget {
  Q_OBJECT
public:
  explicit TOptionsPageControl(QWidget* Parent = nullptr) : QTabWidget(Parent) {
    setTabBar(new TOptionsTabBar(this));
    setTabPosition(QTabWidget::West);
  }
};

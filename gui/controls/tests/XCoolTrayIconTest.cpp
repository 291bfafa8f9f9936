#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include "gui/controls/XCoolTrayIcon.h"
#include "testsupport/FixedClock.h"

namespace {

class TrayIcon : public ::testing::Test {
protected:
  void SetUp() override {
    tray.DoubleClickTime = 400;
    tray.OnClick = [this](QObject*) { events << "click"; };
    tray.OnMouseDown = [this](QObject*, Qt::MouseButton b, QPoint) { events << (b == Qt::LeftButton ? "down" : "rdown"); };
    tray.OnMouseUp = [this](QObject*, Qt::MouseButton b, QPoint) { events << (b == Qt::LeftButton ? "up" : "rup"); };
  }
  void At(int Ms) { clock.Set(t0.addMSecs(Ms)); }

  const QDateTime t0{QDate(2026, 5, 1), QTime(9, 0)};
  qvt::test::ScopedFixedClock clock{t0};
  TXCoolTrayIcon tray;
  QStringList events;
};

}  // namespace

TEST_F(TrayIcon, WithoutDoubleClickHandlerAClickIsAtOnce) {
  tray.HandleTrayMessage(tmLButtonDown);
  EXPECT_FALSE(tray.ClickTimerRunning());
  tray.HandleTrayMessage(tmLButtonUp);
  EXPECT_EQ(events, QStringList({"down", "click", "up"}));
}

TEST_F(TrayIcon, DoubleClickFiresNoClick) {
  tray.OnDblClick = [this](QObject*) { events << "dblclick"; };
  tray.HandleTrayMessage(tmLButtonDown);
  At(100);
  tray.HandleTrayMessage(tmLButtonUp);
  At(200);
  tray.HandleTrayMessage(tmLButtonDblClk);
  tray.HandleTrayMessage(tmLButtonUp);
  At(399);
  tray.CheckTimers();
  EXPECT_TRUE(tray.ClickTimerRunning());
  At(400);
  tray.CheckTimers();
  EXPECT_FALSE(tray.ClickTimerRunning());
  EXPECT_EQ(events, QStringList({"down", "up", "dblclick", "up"}));
}

TEST_F(TrayIcon, SingleClickComesAfterTheDoubleClickTime) {
  tray.OnDblClick = [this](QObject*) { events << "dblclick"; };
  tray.HandleTrayMessage(tmLButtonDown);
  At(50);
  tray.HandleTrayMessage(tmLButtonUp);
  At(399);
  tray.CheckTimers();
  EXPECT_EQ(events, QStringList({"down", "up"}));
  At(401);
  tray.CheckTimers();
  EXPECT_EQ(events, QStringList({"down", "up", "click"}));
}

TEST_F(TrayIcon, DisabledIconIgnoresTheMouseButNotBalloons) {
  int balloons = 0;
  tray.OnBalloonHintClick = [&](QObject*) { ++balloons; };
  tray.OnBalloonHintTimeout = [&](QObject*) { ++balloons; };
  tray.Enabled = false;
  for (TTrayMessage m : {tmLButtonDown, tmLButtonUp, tmRButtonDown, tmRButtonUp, tmMouseMove})
    tray.HandleTrayMessage(m);
  tray.HandleTrayMessage(tmBalloonClick);
  tray.HandleTrayMessage(tmBalloonTimeout);
  EXPECT_TRUE(events.isEmpty());
  EXPECT_EQ(balloons, 2);
}

TEST_F(TrayIcon, IconSlotsAndTip) {
  QPixmap a(16, 16), b(16, 16);
  a.fill(Qt::red);
  b.fill(Qt::blue);
  tray.Icon = QIcon(a);
  tray.SetIconIndex(5);
  EXPECT_EQ(tray.IconIndex(), 1);
  EXPECT_EQ(tray.CurrentIcon().cacheKey(), tray.Icon.cacheKey());  // slot 1 has no picture
  tray.Icon2 = QIcon(b);
  tray.IconsChanged();
  EXPECT_EQ(tray.CurrentIcon().cacheKey(), tray.Icon2.cacheKey());
  tray.SetIconIndex(-3);
  EXPECT_EQ(tray.IconIndex(), 0);
  QList<int> cycled;
  tray.OnCycle = [&](QObject*, int next) { cycled << next; };
  tray.CycleTick();
  tray.CycleTick();
  EXPECT_EQ(cycled, QList<int>({1, 0}));
  tray.SetHint(QString(200, 'h'));
  EXPECT_EQ(tray.Tip(), QString(127, 'h'));
  tray.SetShowHint(false);
  EXPECT_EQ(tray.Tip(), "");
}

TEST_F(TrayIcon, EnterFiresOnceUntilTheMouseLeaves) {
  int enters = 0;
  tray.WantEnterExitEvents = true;
  tray.OnMouseEnter = [&](QObject*) { ++enters; };
  tray.HandleTrayMessage(tmMouseMove, QPoint(5, 5));
  tray.HandleTrayMessage(tmMouseMove, QPoint(6, 5));
  EXPECT_EQ(enters, 1);
}

TEST_F(TrayIcon, MinimisingTheMainFormHidesItAndShowsTheIcon) {
  QWidget form;
  TXCoolTrayIcon icon(&form);
  icon.MinimizeToTray = true;
  int told = 0;
  icon.OnMinimizeToTray = [&](QObject*) { ++told; };
  form.show();
  form.showMinimized();
  QApplication::processEvents();
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(icon.IconVisible());
  icon.ShowMainForm();
  EXPECT_TRUE(form.isVisible());
}

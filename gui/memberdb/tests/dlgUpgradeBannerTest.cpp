#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "foundation/UserMessages.h"
#include "gui/memberdb/DatabaseUpgradeServices.h"
#include "gui/memberdb/dlgUpgradeBanner.h"
#include "memberdb/DatabaseUpgradeHooks.h"
#include "memberdb/dmML.h"

namespace {

int Dots(const QString& text) { return int(text.size() - text.indexOf('.')); }

TEST(UpgradeBannerTest, TheMessageGrowsToEightDotsAndShrinksBackToThreeOnItsTimer) {
  TdlgUpgradeBanner banner;
  EXPECT_EQ(banner.windowTitle(), "Quorvant");
  EXPECT_EQ(banner.lblMessage->objectName(), "lblMessage");
  EXPECT_EQ(banner.Timer1->objectName(), "Timer1");
  EXPECT_EQ(banner.Timer1->interval(), 333);
  EXPECT_TRUE(banner.Timer1->isActive());
  EXPECT_EQ(banner.lblMessage->text(), "Upgrading your Database...");
  banner.Timer1->stop();
  QList<int> dots;
  for (int tick = 0; tick < 12; ++tick) {
    banner.Timer1Timer();
    dots << Dots(banner.lblMessage->text());
  }
  EXPECT_EQ(dots, QList<int>({4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 4, 5}));
  EXPECT_TRUE(banner.lblMessage->text().startsWith("Upgrading your Database"));

  // The running timer ticks by itself.
  banner.Timer1->start();
  const QString before = banner.lblMessage->text();
  EXPECT_TRUE(QTest::qWaitFor([&] { return banner.lblMessage->text() != before; }, 2000));
}

TEST(UpgradeBannerTest, ItIsShownOnceAndNeverWhileTheMainWindowIsVisible) {
  ShowUpgradeBannerWindow([] { return true; });
  EXPECT_EQ(UpgradeBannerWindow(), nullptr);
  ShowUpgradeBannerWindow([] { return false; });
  TdlgUpgradeBanner* shown = UpgradeBannerWindow();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  ShowUpgradeBannerWindow([] { return false; });
  EXPECT_EQ(UpgradeBannerWindow(), shown);
  HideUpgradeBannerWindow();
  EXPECT_EQ(UpgradeBannerWindow(), nullptr);
  HideUpgradeBannerWindow();  // none left: nothing happens
}

TEST(UpgradeBannerTest, TheInstalledUpgradeShowsItWhileItAsksAndHidesItHoweverItEnds) {
  for (const bool windowVisible : {false, true}) {
    InstallDatabaseUpgradeServices({}, [windowVisible] { return windowVisible; });
    QList<bool> shownWhileAsked;
    // Cancel at the question, and No after the backup into a folder that
    // cannot be made.
    for (const TMessageAnswer answer : {TMessageAnswer::Cancel, TMessageAnswer::OK}) {
      SetUserMessageHook([&](TMessageKind, const QString&, TMessageButtons buttons, QWidget*) {
        shownWhileAsked << (UpgradeBannerWindow() != nullptr);
        return buttons == TMessageButtons::OKCancel ? answer : TMessageAnswer::No;
      });
      TdmML dm;
      EXPECT_FALSE(RunUpgradeDatabase(dm, "/nonexistent/quorvant/list/", 1700, false));
      EXPECT_EQ(UpgradeBannerWindow(), nullptr);
    }
    EXPECT_EQ(shownWhileAsked, QList<bool>(3, !windowVisible));
  }
  SetUserMessageHook({});
  UninstallDatabaseUpgradeServices();
}

}  // namespace

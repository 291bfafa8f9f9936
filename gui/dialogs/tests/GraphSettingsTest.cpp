/*
 * Checks the rules behind the graph settings first as plain functions and then through the real
 * window. The window test gives WhenShown a callback that plays the user, then calls
 * ShowGraphSettings, which returns true after accept and false after Esc. The settings object
 * carries values in both directions, so the second half starts from what the first half stored.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>

#include "dialogs/GraphSettings.h"
#include "testsupport/DialogTestSupport.h"
#include "gui/dialogs/ColorChoiceButton.h"
#include "gui/dialogs/dlgGraphSettings.h"

namespace {

using qvt::test::WhenShown;

TEST(GraphSettingsRules, RecentActivityItemsAndEnabling) {
  struct Case {
    int Days, Index, Stored;
  };
  // The round trip ends on one of the offered day counts. 10 and 0 match none of them, so both go
  // to index 1 and come back as 7.
  for (const Case& c : {Case{1, 0, 1}, Case{7, 1, 7}, Case{14, 2, 14}, Case{30, 3, 30}, Case{10, 1, 7}, Case{0, 1, 7}})
    EXPECT_EQ(RecentActivityDays(RecentActivityIndex(c.Days)), c.Stored) << c.Days;
  EXPECT_EQ(RecentActivityIndex(14), 2);
  // A true first argument switches off everything for activity and sending although the other
  // flags are set, but leaves the groups controls enabled.
  const TGraphEnabling off = GraphEnablingOf(true, true, true, true);
  EXPECT_FALSE(off.ActivityBox || off.ActivityControls || off.SendingBox || off.SendingControls);
  EXPECT_TRUE(off.GroupsControls);
  const TGraphEnabling on = GraphEnablingOf(false, true, false, false);
  EXPECT_TRUE(on.ActivityBox && on.ActivityControls && on.SendingBox);
  EXPECT_FALSE(on.SendingControls || on.GroupsControls);
}

TEST(GraphSettingsDialog, StatisticsOffDisablesTheTimeGraphsAndOKStoresEveryValue) {
  TGraphSettings settings;
  settings.RecentActivityDays = 10;
  settings.ActivityBar1 = 0x00FF4848;
  WhenShown<TdlgGraphSettings>([](TdlgGraphSettings& d) {
    for (const char* name : {"chkSubscriptionGraph", "cmbActivityBarColor1", "cmbActivityBarColor2",
                             "spnMinActivityY", "chkSendingGraph", "cmbSendingBarColor1", "spnMinSendingY"})
      EXPECT_FALSE(d.findChild<QWidget*>(name)->isEnabled()) << name;
    EXPECT_TRUE(d.findChild<QCheckBox*>("chkSubscriptionGraph")->isChecked());
    EXPECT_TRUE(d.findChild<QWidget*>("spnMaxGroups")->isEnabled());
    EXPECT_EQ(d.findChild<QComboBox*>("cmbRecentActivity")->currentText(), "Last 7 days");
    const QColor bar = d.findChild<TColorChoiceButton*>("cmbActivityBarColor1")->Color();
    // Red sits in the low byte of the stored number: 0x00FF4848 gives red 0x48 = 72, green 72 and
    // blue 0xFF = 255.
    EXPECT_EQ(bar, QColor(72, 72, 255));
    d.findChild<QCheckBox*>("chkMembershipGraph")->setChecked(false);
    EXPECT_FALSE(d.findChild<QWidget*>("spnMaxGroups")->isEnabled());
    d.findChild<TColorChoiceButton*>("cmbSendingBarColor2")->SetColor(QColor(1, 2, 3));
    d.findChild<QComboBox*>("cmbTimeScale")->setCurrentIndex(3);
    qvt::test::SaveScreenshot(d, "dlgGraphSettings.png");
    d.accept();
  });
  EXPECT_TRUE(ShowGraphSettings(settings, true, nullptr));
  EXPECT_EQ(settings.RecentActivityDays, 7);
  EXPECT_FALSE(settings.ShowGroups);
  EXPECT_EQ(settings.SendingBar2, 1 + 256 * 2 + 65536 * 3);
  // A colour that was not touched must come back from its button unchanged.
  EXPECT_EQ(settings.ActivityBar1, 0x00FF4848);
  EXPECT_EQ(settings.TimeScale, 3);
  EXPECT_EQ(settings.WeekCount, 52);

  // Esc cancels and stores nothing.
  WhenShown<TdlgGraphSettings>([](TdlgGraphSettings& d) {
    d.findChild<QSpinBox*>("spnWeekCount")->setValue(104);
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_FALSE(ShowGraphSettings(settings, false, nullptr));
  EXPECT_EQ(settings.WeekCount, 52);
}

}  // namespace

/*
 * Checks how the Outlook options are stored and which boxes the window enables. The Exchange
 * setting has three states, with -1 for undecided, while its check box has only two, so most cases
 * guard the conversion between them. The window tests act inside a WhenShown callback and read the
 * settings once ShowOutlookOptions returns.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "dialogs/OutlookOptions.h"
#include "testsupport/DialogTestSupport.h"
#include "foundation/ProgramSettings.h"
#include "foundation/ServiceHooks.h"
#include "gui/dialogs/dlgOptionsOutlook.h"

namespace {

using qvt::test::WhenShown;

TEST(OutlookOptionsRules, ExchangeKeepsAnUndecidedValue) {
  struct Case {
    int Stored;
    bool Enabled, Checked;
    int After;
  };
  // A tick counts only while the box is enabled: stored 1 with a disabled but checked box becomes
  // 0. An unchecked box turns 1 into 0 but leaves -1 alone, so merely pressing OK does not decide
  // the question.
  for (const Case& c : {Case{-1, true, false, -1}, Case{-1, false, false, -1}, Case{1, true, false, 0},
                        Case{1, false, true, 0}, Case{0, true, true, 1}, Case{-1, true, true, 1}}) {
    TOutlookSettings s;
    s.RetrieveExchangeAddresses = c.Stored;
    TOutlookOptionsChoice choice;
    choice.ExchangeEnabled = c.Enabled;
    choice.ExchangeChecked = c.Checked;
    ApplyOutlookOptions(s, choice);
    EXPECT_EQ(s.RetrieveExchangeAddresses, c.After) << c.Stored << c.Enabled << c.Checked;
  }
  EXPECT_TRUE(ExtendedMapiEnabled(1, false));
  EXPECT_FALSE(ExtendedMapiEnabled(1, true));
  EXPECT_FALSE(ExtendedMapiEnabled(0, false));
}

TEST(OutlookOptionsDialog, UncheckedExchangeKeepsMinusOneAnd64BitDisablesBoth) {
  TOutlookSettings settings;
  settings.RetrieveExchangeAddresses = -1;
  WhenShown<TdlgOptionsOutlook>([](TdlgOptionsOutlook& d) {
    EXPECT_TRUE(d.findChild<QCheckBox*>("chkUseRedemption")->isEnabled());
    EXPECT_TRUE(d.findChild<QCheckBox*>("chkRetrieveExchangeAddresses")->isEnabled());
    EXPECT_FALSE(d.findChild<QCheckBox*>("chkRetrieveExchangeAddresses")->isChecked());
    EXPECT_FALSE(d.findChild<QComboBox*>("cmbOutlookToolbar")->isEnabled());
    d.findChild<QComboBox*>("cmbOutlookDelete")->setCurrentIndex(1);
    d.findChild<QCheckBox*>("chkAfterSendDelete")->setChecked(true);
    qvt::test::SaveScreenshot(d, "dlgOptionsOutlook.png");
    d.accept();
  });
  EXPECT_TRUE(ShowOutlookOptions(settings, 1, nullptr));
  EXPECT_EQ(settings.RetrieveExchangeAddresses, -1);
  // Index 1 of the delete combo stands for permanent deletion.
  EXPECT_TRUE(settings.OutlookPermanentlyDeleteItems);
  EXPECT_TRUE(settings.OutlookDeleteMessageAfterSend);

  // The hook outlives this test, so it is cleared at the end. Otherwise later tests would also see
  // a 64-bit Outlook.
  SetOutlookIs64BitHook([] { return true; });
  TOutlookSettings other;
  WhenShown<TdlgOptionsOutlook>([](TdlgOptionsOutlook& d) {
    EXPECT_FALSE(d.findChild<QCheckBox*>("chkUseRedemption")->isEnabled());
    EXPECT_FALSE(d.findChild<QCheckBox*>("chkRetrieveExchangeAddresses")->isEnabled());
    d.reject();
  });
  EXPECT_FALSE(ShowOutlookOptions(other, 1, nullptr));
  SetOutlookIs64BitHook({});
}

}  // namespace

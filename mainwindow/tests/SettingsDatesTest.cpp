/*
 * Checks that dates and numbers in the settings file do not depend on the locale, and that dates
 * in a locale's own format are accepted only if that format is still the current one. The tests
 * set the default locale, write the file through a store or as text, and load it with a fresh
 * store, so that values come from the file and not from memory.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "foundation/DateTimeText.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/tests/SettingsStoreFixture.h"

namespace {

// Runs under a chosen locale and restores the one before.
class SettingsDatesTest : public SettingsStoreTest {
protected:
  // The default locale belongs to the whole process, so it is put back before the base class
  // cleans up.
  void TearDown() override {
    QLocale::setDefault(fSaved);
    SettingsStoreTest::TearDown();
  }
  static void UseLocale(QLocale::Language language, QLocale::Territory territory) {
    QLocale::setDefault(QLocale(language, territory));
  }

private:
  // A default-constructed QLocale copies the current default. The fixture is built anew for each
  // test before its body runs, so this holds the locale from before UseLocale.
  QLocale fSaved;
};

// Whole seconds, as the file keeps them.
constexpr TDateTime kSync = 46085 + (17 * 3600 + 45 * 60 + 12) / 86400.0;  // 4 March 2026 17:45:12
// Days with the time as a fraction of a day: 8 / 24 adds a third, giving 46162.333.
constexpr TDateTime kPeriod = 46162 + 8 / 24.0;                           // 20 May 2026 08:00
constexpr TDateTime kAmazon = 46161 + (23 * 3600 + 10 * 60 + 5) / 86400.0;  // 19 May 2026 23:10:05
// A whole number, thus midnight: the case of a date without a time of day.
constexpr TDateTime kOptimized = 46022;                                     // 31 December 2025

TEST_F(SettingsDatesTest, AChangeOfLocaleLosesNoDateTimeOrNumber) {
  UseLocale(QLocale::English, QLocale::UnitedStates);
  {
    // The block ends this store before the locale changes.
    TSettingsStore store(&host);
    Load(store);
    TSettingsRecords& s = store.Records();
    s.OutlookSync.LastSyncDate = kSync;
    s.CountRestriction.CountRestrictionPeriodStart = kPeriod;
    s.CountRestriction.CountRestrictionSentCountForPeriod = 33;
    s.Amazon.AmazonPeriodStart = kAmazon;
    s.AutoOptimize.AutomatedDBOptimizeLastOptimizeDate = kOptimized;
    // A time of day alone, as a fraction: 21.5 / 24 is 0.896, which is 21:30.
    s.MailCheck.AutomatedDailyProcessingTime = 21.5 / 24;
    s.DeliveryTimes.SMS = 1.5;
    store.SaveEntries();
  }
  EXPECT_EQ(IniValue("Outlook_Synchronization", "LastSyncDate"), DateTimeToIsoText(kSync));
  // Written with a point. German uses a decimal comma, so reading this by the locale's rules below
  // would not give 1.5.
  EXPECT_EQ(IniValue("Sending", "AverageSMSDeliveryTimePerRecipient"), "1.5");

  UseLocale(QLocale::German, QLocale::Germany);
  TSettingsStore store(&host);
  Load(store);
  const TSettingsRecords& s = store.Records();
  // The tolerance of 1e-6 day is about 0.09 seconds, so an error of one whole second would fail.
  EXPECT_NEAR(s.OutlookSync.LastSyncDate, kSync, 1e-6);
  EXPECT_NEAR(s.CountRestriction.CountRestrictionPeriodStart, kPeriod, 1e-6);
  EXPECT_EQ(s.CountRestriction.CountRestrictionSentCountForPeriod, 33);
  EXPECT_NEAR(s.Amazon.AmazonPeriodStart, kAmazon, 1e-6);
  EXPECT_NEAR(s.AutoOptimize.AutomatedDBOptimizeLastOptimizeDate, kOptimized, 1e-6);
  EXPECT_NEAR(s.MailCheck.AutomatedDailyProcessingTime, 21.5 / 24, 1e-6);
  EXPECT_DOUBLE_EQ(s.DeliveryTimes.SMS, 1.5);
}

TEST_F(SettingsDatesTest, LocaleDatesWrittenUnderAnotherDateFormatAreDiscarded) {
  UseLocale(QLocale::English, QLocale::UnitedStates);
  // Both files built here hold the same date texts and differ only in the format they claim. A
  // month-first 4 March could otherwise be taken for 3 April.
  const auto file = [](const QString& format) {
    return ("[Defaults]\nSystemDateFormat=" + format + "\n[Outlook_Synchronization]\nLastSyncDate=" +
            DateTimeToText(kSync) + "\n[MessageChecking]\nAutomatedDBOptimizeLastOptimizeDate=" +
            DateTimeToText(kOptimized) + "\n[SendingRestrictions]\nCountRestrictionPeriodStart=" +
            DateTimeToText(kPeriod) + "\nCountRestrictionSentCountForPeriod=40\nAmazonPeriodStart=" +
            DateTimeToText(kAmazon) + "\nAmazonPeriodSentCount=12\n")
        .toUtf8();
  };
  WriteIni(file("dd.MM.yyyy"));
  {
    TSettingsStore store(&host);
    Load(store);
    const TSettingsRecords& s = store.Records();
    EXPECT_EQ(s.OutlookSync.LastSyncDate, 0);
    EXPECT_EQ(s.AutoOptimize.AutomatedDBOptimizeLastOptimizeDate, 0);
    EXPECT_EQ(s.CountRestriction.CountRestrictionPeriodStart, 0);
    // The count goes with its period: 40 in the file becomes 0 once the start date is dropped. The
    // Amazon count of 12 below is kept although its start date is dropped too.
    EXPECT_EQ(s.CountRestriction.CountRestrictionSentCountForPeriod, 0);
    EXPECT_EQ(s.Amazon.AmazonPeriodStart, 0);
    EXPECT_EQ(s.Amazon.AmazonPeriodSentCount, 12);
  }
  // Now the named format is the one in use, so the same texts are read as dates.
  WriteIni(file(ShortDateFormat()));
  TSettingsStore store(&host);
  Load(store);
  const TSettingsRecords& s = store.Records();
  EXPECT_NEAR(s.OutlookSync.LastSyncDate, kSync, 1e-6);
  EXPECT_NEAR(s.CountRestriction.CountRestrictionPeriodStart, kPeriod, 1e-6);
  EXPECT_EQ(s.CountRestriction.CountRestrictionSentCountForPeriod, 40);
  EXPECT_NEAR(s.Amazon.AmazonPeriodStart, kAmazon, 1e-6);
}

}  // namespace

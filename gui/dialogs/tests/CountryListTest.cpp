/*
 * Tests the dialog for blocked countries against the country list in the program's folder, from
 * loading the list to the names handed back. The loaded list is kept between calls, so each test
 * starts and ends by setting the folder and resetting the list. A dialog script has to be
 * registered with WhenShown before SelectBlockedCountries is called, because that call returns
 * only after the script has closed the dialog. The caller's list serves as the preselection and,
 * after OK, as the result.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "dialogs/AddressDataFolder.h"
#include "testsupport/DialogTestSupport.h"
#include "foundation/ListOptions.h"
#include "gui/controls/LinkLabel.h"
#include "gui/dialogs/CountryList.h"
#include "gui/dialogs/dlgEditCountries.h"
#include "testsupport/TempDir.h"

namespace {

using qvt::test::WhenShown;

// The country list the build wrote beside the program.
class CountryListTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetAddressDataFolder(QStringLiteral(QVT_PROGRAM_DIR));
    ResetCountryList();
  }
  // The list is reset as well as the folder, or the next test would get the countries, or the
  // failed load, of this one.
  void TearDown() override {
    SetAddressDataFolder(QString());
    ResetCountryList();
  }
  qvt::test::MessageAnswers messages;
};

// The dialog must have a list widget with this object name, as the result is dereferenced at once.
QListWidget& Countries(TdlgEditCountries& Dlg) { return *Dlg.findChild<QListWidget*>("clbCountries"); }

QStringList CheckedNames(TdlgEditCountries& Dlg) {
  QStringList names;
  for (int i = 0; i < Countries(Dlg).count(); ++i)
    if (Countries(Dlg).item(i)->checkState() == Qt::Checked) names << Countries(Dlg).item(i)->text();
  return names;
}

TEST_F(CountryListTest, TheInstalledListHoldsEveryCountryOnce) {
  // The entry put in beforehand shows that loading replaces the content of the list.
  QStringList names{"left over"};
  LoadCountryList(names);
  EXPECT_GT(names.size(), 240);
  for (const char* name : {"USA", "Germany", "United Kingdom", "Japan", "South Korea"})
    EXPECT_TRUE(names.contains(name)) << name;
  EXPECT_FALSE(names.contains("United States"));
  // removeDuplicates returns how many entries it took out, so 0 means that each name occurs once.
  EXPECT_EQ(names.removeDuplicates(), 0);
  EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(CountryListTest, AMissingListIsReportedOnceAndStaysEmpty) {
  qvt::test::TempDir empty;
  // SetUp has reset the list and nothing has been loaded since, so the new folder takes effect
  // without another reset.
  SetAddressDataFolder(QString::fromStdString(empty.path().string()));
  QStringList names{"left over"};
  LoadCountryList(names);
  EXPECT_TRUE(names.isEmpty());
  names << "again";
  // The failed load is remembered: the second call empties the names again but does not repeat the
  // message.
  LoadCountryList(names);
  EXPECT_TRUE(names.isEmpty());
  EXPECT_EQ(messages.texts, QStringList{"Unable to load country list!"});
}

TEST_F(CountryListTest, OKGivesTheCheckedCountriesInListOrder) {
  // Two names differ from the list in case and one is not in it. "germany" and "FRANCE" check
  // Germany and France, Atlantis is ignored, and after OK the result has the spelling and order of
  // the list.
  QStringList blocked{"germany", "Atlantis", "FRANCE"};
  WhenShown<TdlgEditCountries>([](TdlgEditCountries& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Select Blocked Countries");
    EXPECT_EQ(dlg.findChild<QLabel*>("lblHeading")->text(), "Block countries from joining your mailing list:");
    EXPECT_EQ(Countries(dlg).toolTip(), "Check the countries that you do NOT want to join your mailing list");
    EXPECT_EQ(CheckedNames(dlg), (QStringList{"France", "Germany"}));
    EXPECT_TRUE(Countries(dlg).findItems("Atlantis", Qt::MatchFixedString).isEmpty());
    // Japan is added by a click on its check box.
    QListWidgetItem* japan = Countries(dlg).findItems("Japan", Qt::MatchExactly).value(0);
    ASSERT_NE(japan, nullptr);
    // The row has to be scrolled into view first, since the click needs a position inside the
    // viewport.
    Countries(dlg).scrollToItem(japan);
    const QRect row = Countries(dlg).visualItemRect(japan);
    // Half a row height from the left edge falls on the check box; in a row 20 pixels high that is
    // 10 pixels in.
    QTest::mouseClick(Countries(dlg).viewport(), Qt::LeftButton, {}, QPoint(row.left() + row.height() / 2, row.center().y()));
    EXPECT_EQ(japan->checkState(), Qt::Checked);
    qvt::test::SaveScreenshot(dlg, "dlgEditCountries.png");
    QTest::mouseClick(dlg.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(SelectBlockedCountries(nullptr, blocked));
  EXPECT_EQ(blocked, (QStringList{"France", "Germany", "Japan"}));
  // As the blocking options store it.
  TBlockingOptions options;
  options.BlockedCountries.Assign(blocked);
  EXPECT_EQ(options.BlockedCountries.Items(), blocked);
  EXPECT_TRUE(options.IsBlockedCountry("japan"));
}

TEST_F(CountryListTest, SelectAllAndDeselectAll) {
  QStringList all;
  LoadCountryList(all);
  QStringList blocked{"Germany"};
  WhenShown<TdlgEditCountries>([](TdlgEditCountries& dlg) {
    QTest::mouseClick(dlg.findChild<TLinkLabel*>("lnkSelectAll"), Qt::LeftButton);
    QTest::mouseClick(dlg.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(SelectBlockedCountries(nullptr, blocked));
  EXPECT_EQ(blocked, all);
  // The second run starts with all countries blocked, so the dialog must open with each one
  // checked. OK with nothing checked still returns true and empties the list, unlike Cancel.
  WhenShown<TdlgEditCountries>([](TdlgEditCountries& dlg) {
    EXPECT_EQ(CheckedNames(dlg).size(), Countries(dlg).count());
    QTest::mouseClick(dlg.findChild<TLinkLabel*>("lnkDeselectAll"), Qt::LeftButton);
    EXPECT_TRUE(CheckedNames(dlg).isEmpty());
    QTest::mouseClick(dlg.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(SelectBlockedCountries(nullptr, blocked));
  EXPECT_TRUE(blocked.isEmpty());
}

TEST_F(CountryListTest, CancelAndEscLeaveTheBlockedCountries) {
  for (bool esc : {false, true}) {
    // Neither entry would survive OK in this form, so finding both unchanged proves that the list
    // was not touched at all.
    QStringList blocked{"germany", "Atlantis"};
    WhenShown<TdlgEditCountries>([esc](TdlgEditCountries& dlg) {
      QTest::mouseClick(dlg.findChild<TLinkLabel*>("lnkSelectAll"), Qt::LeftButton);
      if (esc) QTest::keyClick(&dlg, Qt::Key_Escape);
      else QTest::mouseClick(dlg.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(SelectBlockedCountries(nullptr, blocked)) << esc;
    EXPECT_EQ(blocked, (QStringList{"germany", "Atlantis"})) << esc;
  }
}

// The result has one flag for each country of the first list, in its order: "usa" sets the third,
// "FRANCE" the first, and Atlantis none.
TEST(PreselectedCountries, NamesFoundIgnoringCase) {
  EXPECT_EQ(PreselectedCountries({"France", "Germany", "USA"}, {"usa", "FRANCE", "Atlantis"}),
            (QList<bool>{true, false, true}));
  EXPECT_EQ(PreselectedCountries({}, {"USA"}), QList<bool>{});
}

}  // namespace

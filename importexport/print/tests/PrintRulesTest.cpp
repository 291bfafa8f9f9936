/*
 * Checks the small rules around a list print: heading dates, member and field choice, stored
 * defaults, grid save filters and the temporary workbook. The settings and workbook tests work on
 * real files in a QTemporaryDir, which removes them at the end. Both also end an object's life in
 * an inner scope before checking what it left on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "foundation/IniFile.h"
#include "importexport/print/GridSaveFilters.h"
#include "importexport/print/PrintDefaults.h"
#include "importexport/print/PrintHeading.h"
#include "importexport/print/PrintMemberChoice.h"
#include "importexport/print/PrintWorkbookFile.h"

namespace {

// The three spellings all show the date, but storing writes a single spelling back. An empty date
// must leave the text alone, since an empty search text would match everywhere in it.
TEST(PrintHeading, DatePlaceholderInAnyCaseIsShownAndStoredBack) {
  const QString date = PrintDateText(QDateTime(QDate(2026, 12, 29), QTime(6, 30, 5)));
  EXPECT_FALSE(date.isEmpty());
  for (const QString stored : {"List of %Date%", "List of %date%", "List of %DATE%"}) {
    const QString shown = ShowHeadingDate(stored, date);
    EXPECT_EQ(shown, "List of " + date);
    EXPECT_EQ(StoreHeadingDate(shown, date), "List of %Date%");
  }
  EXPECT_EQ(ShowHeadingDate("No date", date), "No date");
  EXPECT_EQ(StoreHeadingDate("No date", QString()), "No date");
}

TEST(PrintMemberChoice, ChoiceFollowsSelectionViewAndDefault) {
  // The first case shows two selected rows winning over a remembered Displayed. In the fourth,
  // Displayed is remembered but not offered without a member view, so the choice falls to All.
  struct TCase {
    int Selected;
    bool View, Remembered;
    bool SelectedOn, DisplayedOn;
    TPrintMembers Choice;
  } cases[] = {
      {2, true, true, true, true, TPrintMembers::Selected},
      {1, true, true, false, true, TPrintMembers::Displayed},
      {1, true, false, false, true, TPrintMembers::All},
      {1, false, true, false, false, TPrintMembers::All},
      {0, false, false, false, false, TPrintMembers::All},
  };
  for (const TCase& c : cases) {
    const TPrintMemberState s = PrintMemberChoice(c.Selected, c.View, c.Remembered);
    EXPECT_EQ(s.SelectedEnabled, c.SelectedOn) << c.Selected;
    EXPECT_EQ(s.DisplayedEnabled, c.DisplayedOn) << c.Selected;
    EXPECT_EQ(s.Choice, c.Choice) << c.Selected << c.View << c.Remembered;
  }
  EXPECT_TRUE(IsPrintMemberView(4));
  EXPECT_TRUE(IsPrintMemberView(6));
  EXPECT_FALSE(IsPrintMemberView(7));
}

TEST(PrintMemberChoice, FieldChecksMakeTheMaskUpToBit31) {
  // Forty checks reach past the last usable position: 31 is kept and 32 is dropped although both
  // are checked.
  QList<bool> checks(40, false);
  checks[0] = checks[2] = checks[31] = checks[32] = true;
  EXPECT_EQ(PrintFieldMask(checks), (QSet<int>{0, 2, 31}));
  EXPECT_TRUE(PrintFieldMask(QList<bool>(24, false)).isEmpty());
}

TEST(PrintDefaults, SevenKeysRoundTripAndDefaultsWhenMissing) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Settings.ini");
  {
    TMemIniFile ini(file);
    const TPrintDefaults d = ReadPrintDefaults(ini);
    EXPECT_EQ(d.DefaultHeader, DefaultPrintHeader());
    EXPECT_TRUE(d.DefaultExportDisplayed);
    EXPECT_EQ(d.OutputType, potContactSheets);
    EXPECT_EQ(d.ContactPrintIndent, 5);
    EXPECT_FALSE(d.PrintLayoutPortrait);
    EXPECT_TRUE(d.PrintGridlines);
    // The values stand in member order. The three switches are the opposite of the defaults just
    // checked, so one that was not written would come back as its default below.
    TPrintDefaults changed{"List of %Date%", false, "11", potColumns, 8, true, false};
    WritePrintDefaults(ini, changed);
    ini.UpdateFile();
  }
  TMemIniFile ini(file);
  const TPrintDefaults d = ReadPrintDefaults(ini);
  EXPECT_EQ(d.DefaultHeader, "List of %Date%");
  EXPECT_FALSE(d.DefaultExportDisplayed);
  EXPECT_EQ(d.DefaultExportFields, "11");
  EXPECT_EQ(d.OutputType, potColumns);
  EXPECT_EQ(d.ContactPrintIndent, 8);
  EXPECT_TRUE(d.PrintLayoutPortrait);
  EXPECT_FALSE(d.PrintGridlines);
  EXPECT_EQ(ini.ReadSection("Print_Defaults").size(), 7);
}

TEST(GridSaveFilters, FiltersAndWhatEachChoiceWrites) {
  // The filter text holds description and pattern in turn, so the description of filter n, counted
  // from 1, is at 2 * (n - 1).
  EXPECT_EQ(GridSaveFilter(true).split(u'|')[2 * (kEmailListOnlyFilter - 1)], "Email List Only (*.txt)");
  EXPECT_FALSE(GridSaveFilter(false).contains("Email List"));
  EXPECT_EQ(GridSaveContent("a.txt", kEmailListOnlyFilter, true), TGridSaveContent::EmailOnly);
  EXPECT_EQ(GridSaveContent("a.TXT", 4, true), TGridSaveContent::EmailAndName);
  EXPECT_EQ(GridSaveContent("a.txt", kEmailListOnlyFilter, false), TGridSaveContent::AllColumns);
  EXPECT_EQ(GridSaveContent("a.csv", kEmailListOnlyFilter, true), TGridSaveContent::AllColumns);
}

TEST(PrintWorkbookFile, MadeExclusivelySkippingTakenNamesAndDeletedAfterwards) {
  QTemporaryDir dir;
  // Names 0 to 98 are taken, so 99 is the one left wherever the random start falls; from 40 it is
  // the 60th try.
  for (int i = 0; i < 99; ++i) {
    QFile taken(dir.filePath(QStringLiteral("~qvtprint%1.xlsx").arg(i)));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  }
  QString name;
  {
    const TPrintWorkbookFile file(dir.path());
    name = file.FileName();
    EXPECT_EQ(QFileInfo(name).fileName(), "~qvtprint99.xlsx");
    EXPECT_TRUE(QFile::exists(name));
    EXPECT_EQ(QFile::permissions(name) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    // Every name taken now: no file is made over another.
    EXPECT_ANY_THROW(TPrintWorkbookFile{dir.path()});
  }
  EXPECT_FALSE(QFile::exists(name));
  // The files that were there before must outlive the object, which deletes its own alone.
  EXPECT_TRUE(QFile::exists(dir.filePath("~qvtprint0.xlsx")));
}

}  // namespace

/*
 * Checks the optimize settings, and the dialog that edits them, against a real ini file in a
 * temporary folder. The settings live in two ini sections, one for the manual run and one for
 * automatic optimization, and the dialog's first constructor argument picks the one it opens on.
 * The fixture creates the tables and hands the dialog a context with its paths and a RunTasks
 * callback that only records the call. The dialog tests seed the ini file where needed, call
 * LoadSettings, drive the widgets by object name and, where storage matters, read the file back
 * through a new ini object.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/maintenance/OptimizeSettings.h"
#include "gui/memberdb/dlgOptimizeDatabase.h"
#include "testsupport/TempDir.h"

namespace {

class OptimizeDialogTest : public ::testing::Test {
protected:
  QString Dir() const { return QString::fromStdString(fDir.path().string()) + "/"; }
  QString IniPath() const { return Dir() + "Settings.ini"; }
  // The callback captures the fixture, so a dialog built from this context must not outlive the
  // test. LastOptimizeDate keeps its initial value here, which the dialog shows as "Never".
  TOptimizeDialogContext Context() {
    TOptimizeDialogContext c;
    c.SettingsFile = IniPath();
    c.DatabaseFolder = Dir() + "db/";
    c.RunTasks = [this](const TOptimizeSettings& S, bool Upgrade) {
      runs << S;
      upgradeFlags << Upgrade;
    };
    return c;
  }
  template <class T>
  static T* Find(QWidget& Dialog, const char* Name) {
    // EXPECT_NE reports a missing widget by name and carries on, so the caller then gets null.
    T* w = Dialog.findChild<T*>(Name);
    EXPECT_NE(w, nullptr) << Name;
    return w;
  }
  void SetUp() override {
    // The folder comes first, and a failure here ends the set-up before any table is created in
    // it.
    ASSERT_TRUE(QDir().mkpath(Dir() + "db"));
    CreateOrUpgradeTables(Dir() + "db/", QString(), true, false, false, {}, true);
  }

  // Filled by RunTasks, one entry in each list per call, so an empty list means that no task was
  // started.
  QList<TOptimizeSettings> runs;
  QList<bool> upgradeFlags;

private:
  qvt::test::TempDir fDir;
};

TEST(OptimizeSettings, ReadTheirDefaultsAndRoundTripEveryKey) {
  qvt::test::TempDir dir;
  TMemIniFile ini(QString::fromStdString(dir.file("Settings.ini")));
  const TOptimizeSettings defaults = LoadOptimizeSettings(ini, kOptimizeDefaultsSection);
  // Nothing has been written yet, so this ties the defaults used on loading to the initial values
  // of the struct.
  EXPECT_EQ(defaults, TOptimizeSettings{});
  EXPECT_TRUE(defaults.Optimize && defaults.Repair && defaults.SendingTasks && defaults.SendingLogs);
  EXPECT_FALSE(defaults.Statistics || defaults.Errors || defaults.DBLogs || defaults.UpdateCounts);
  EXPECT_EQ(defaults.SendingTasksMonths, 3);
  EXPECT_EQ(defaults.ErrorsMonths, 12);

  TOptimizeSettings s;
  s.Optimize = false;
  s.Errors = true;
  // Zero has to survive as a stored value and must not turn back into the default of 12 months.
  s.ErrorsMonths = 0;
  s.DBLogsMonths = 999;
  s.UpdateUserGroupCounts = true;
  s.CheckForOldTempFiles = false;
  SaveOptimizeSettings(ini, kOptimizeDefaultsSection, s);
  EXPECT_EQ(LoadOptimizeSettings(ini, kOptimizeDefaultsSection), s);
  EXPECT_EQ(ReadIniString(ini, kOptimizeDefaultsSection, "Errors_Months", ""), "0");
  // The two automatic keys live in the automatic section only.
  EXPECT_FALSE(ini.ValueExists(kOptimizeDefaultsSection, "UpdateUserGroupCounts"));
  EXPECT_TRUE(ReadIniBool(ini, kOptimizeSettingsSection, "UpdateUserGroupCounts", false));
  // A month count out of range is kept within the box's range.
  WriteIniInteger(ini, kOptimizeSettingsSection, "SendingLogs_Months", 5000);
  EXPECT_EQ(LoadOptimizeSettings(ini, kOptimizeSettingsSection).SendingLogsMonths, kMaxOptimizeMonths);
}

TEST_F(OptimizeDialogTest, EveryBoxLoadsFromAndSavesToItsSection) {
  {
    TMemIniFile ini(IniPath());
    WriteIniBool(ini, kOptimizeDefaultsSection, "Repair", false);
    WriteIniBool(ini, kOptimizeDefaultsSection, "DBLogs", true);
    WriteIniInteger(ini, kOptimizeDefaultsSection, "DBLogs_Months", 7);
    // TMemIniFile keeps changes in memory; without this call the dialog would not find them in the
    // file.
    ini.UpdateFile();
  }
  TdlgOptimizeDatabase dialog(false, Context());
  ASSERT_TRUE(dialog.LoadSettings());
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Optimize Database Now");
  EXPECT_FALSE(Find<QCheckBox>(dialog, "chkRepair")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(dialog, "chkDBLogs")->isChecked());
  EXPECT_EQ(Find<QSpinBox>(dialog, "spnDBLogs")->value(), 7);
  EXPECT_TRUE(Find<QCheckBox>(dialog, "chkOptimize")->isChecked());  // a default
  EXPECT_TRUE(Find<QLabel>(dialog, "lblLastOptimized")->text() == "Last Optimized: Never");
  EXPECT_TRUE(Find<QLabel>(dialog, "lblDatabaseSize")->text().startsWith("Database Size: "));
  EXPECT_TRUE(dialog.grab().save(QStringLiteral(QVT_BUILD_DIR "/dlgOptimizeDatabase.png"), "PNG"));

  // Month boxes follow their check boxes.
  QCheckBox* errors = Find<QCheckBox>(dialog, "chkErrors");
  QSpinBox* errorMonths = Find<QSpinBox>(dialog, "spnErrors");
  EXPECT_FALSE(errorMonths->isEnabled());
  // A check box reacts only over its indicator and label, so the click goes 5 pixels from the left
  // edge rather than to the centre, which may lie past the text.
  QTest::mouseClick(errors, Qt::LeftButton, {}, QPoint(5, errors->height() / 2));
  EXPECT_TRUE(errorMonths->isEnabled());
  errorMonths->setValue(0);
  Find<QSpinBox>(dialog, "spnSendingTasks")->setValue(11);
  QTest::mouseClick(Find<QPushButton>(dialog, "btnOK"), Qt::LeftButton);

  // A new ini object loads the file from disk and so sees just what the OK click wrote out.
  TMemIniFile ini(IniPath());
  const TOptimizeSettings saved = LoadOptimizeSettings(ini, kOptimizeDefaultsSection);
  EXPECT_TRUE(saved.Errors);
  EXPECT_EQ(saved.ErrorsMonths, 0);
  EXPECT_EQ(saved.SendingTasksMonths, 11);
  EXPECT_FALSE(saved.Repair);
  // Repair and the 7 months were seeded in the file and never touched in the dialog; saving has to
  // carry them through unchanged.
  EXPECT_EQ(saved.DBLogsMonths, 7);
  // The manual OK runs the saved tasks once.
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0], saved);
  // The automatic section may exist for other keys, so the test fails only if it also holds the
  // Optimize key.
  EXPECT_FALSE(ini.SectionExists(kOptimizeSettingsSection) &&
               ini.ValueExists(kOptimizeSettingsSection, "Optimize"));
}

TEST_F(OptimizeDialogTest, ToggleSwapsTheSectionsWhileTheDialogIsOpen) {
  {
    TMemIniFile ini(IniPath());
    // Statistics is off by default and switched on in the automatic section alone, so the state of
    // its box tells which section the dialog is showing.
    WriteIniBool(ini, kOptimizeSettingsSection, "Statistics", true);
    ini.UpdateFile();
  }
  TdlgOptimizeDatabase dialog(false, Context());
  ASSERT_TRUE(dialog.LoadSettings());
  EXPECT_FALSE(Find<QCheckBox>(dialog, "chkStatistics")->isChecked());
  dialog.ToggleClick();
  EXPECT_EQ(dialog.Section(), kOptimizeSettingsSection);
  EXPECT_TRUE(Find<QCheckBox>(dialog, "chkStatistics")->isChecked());
  dialog.ToggleClick();
  EXPECT_EQ(dialog.Section(), kOptimizeDefaultsSection);
  EXPECT_FALSE(Find<QCheckBox>(dialog, "chkStatistics")->isChecked());
}

TEST_F(OptimizeDialogTest, TheUpgradeFilesBoxShowsOnlyInManualModeWithAnUpgradeBackup) {
  struct Case {
    bool Automatic, Backup, Visible;
  } cases[] = {{false, false, false}, {false, true, true}, {true, true, false}, {true, false, false}};
  for (const Case& c : cases) {
    // The case before may have left the folder behind, so each pass starts without it.
    QDir(Dir() + "db/UpgradeBackup").removeRecursively();
    if (c.Backup) {
      ASSERT_TRUE(QDir().mkpath(Dir() + "db/UpgradeBackup"));
    }
    TdlgOptimizeDatabase dialog(c.Automatic, Context());
    ASSERT_TRUE(dialog.LoadSettings());
    dialog.show();
    EXPECT_EQ(Find<QCheckBox>(dialog, "chkDeleteUpgradeFiles")->isVisible(), c.Visible)
        << c.Automatic << c.Backup;
  }
}

TEST_F(OptimizeDialogTest, SelectAllAndDeselectAllSetEveryCheckBox) {
  // With this folder present the upgrade files box is on view in manual mode, so Select All is
  // tested with it included.
  ASSERT_TRUE(QDir().mkpath(Dir() + "db/UpgradeBackup"));
  TdlgOptimizeDatabase dialog(false, Context());
  ASSERT_TRUE(dialog.LoadSettings());
  dialog.show();
  const QList<QCheckBox*> boxes = dialog.findChildren<QCheckBox*>();
  EXPECT_EQ(boxes.size(), 9);
  QTest::mouseClick(Find<QPushButton>(dialog, "btnSelectAll"), Qt::LeftButton);
  for (QCheckBox* b : boxes) EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
  EXPECT_TRUE(dialog.DeleteUpgradeFiles());
  QTest::mouseClick(Find<QPushButton>(dialog, "btnDeselectAll"), Qt::LeftButton);
  for (QCheckBox* b : boxes) EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
  // Unchecking through the button must reach the month boxes too, just as a click on the check box
  // itself does.
  EXPECT_FALSE(Find<QSpinBox>(dialog, "spnDBLogs")->isEnabled());
}

TEST_F(OptimizeDialogTest, TheAutomaticModesOKStoresTheSettingsAndRunsNothing) {
  TOptimizeDialogContext context = Context();
  context.LastOptimizeDate = EncodeDateTime(QDate(2026, 5, 1));
  TdlgOptimizeDatabase dialog(true, context);
  ASSERT_TRUE(dialog.LoadSettings());
  EXPECT_EQ(dialog.windowTitle(), "Automatic Optimization Settings");
  EXPECT_NE(Find<QLabel>(dialog, "lblLastOptimized")->text(), "Last Optimized: Never");
  // UpdateCounts is off by default, so finding it on afterwards proves that OK stored it.
  Find<QCheckBox>(dialog, "chkUpdateCounts")->setChecked(true);
  // The dialog is never shown in this test, so the handler is called directly instead of through a
  // mouse click.
  dialog.btnOKClick();
  EXPECT_TRUE(runs.isEmpty());
  TMemIniFile ini(IniPath());
  EXPECT_TRUE(LoadOptimizeSettings(ini, kOptimizeSettingsSection).UpdateCounts);
  EXPECT_FALSE(ini.ValueExists(kOptimizeDefaultsSection, "UpdateCounts"));
}

}  // namespace

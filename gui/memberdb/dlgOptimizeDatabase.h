#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "foundation/DateRoutines.h"
#include "memberdb/maintenance/OptimizeSettings.h"

namespace Ui {
class TdlgOptimizeDatabase;
}
class QCheckBox;
class QSpinBox;

// What the optimise dialog shows and runs.
struct TOptimizeDialogContext {
  QString SettingsFile;       // "Settings.ini"
  QString DatabaseFolder;     // of the open database
  TDateTime LastOptimizeDate = 0;
  // Runs the chosen tasks of a manual run (default: nothing).
  std::function<void(const TOptimizeSettings& Settings, bool DeleteUpgradeFiles)> RunTasks;
};

// The Optimize Database dialog: the maintenance tasks and their month
// limits of one settings section. Manual mode works on "Optimize_Defaults"
// and runs the tasks at OK; automatic mode works on "Optimize_Settings" and
// only stores them. "Toggle" switches to the other section while open.
class TdlgOptimizeDatabase : public QDialog {
  Q_OBJECT
public:
  TdlgOptimizeDatabase(bool Automatic, TOptimizeDialogContext Context, QWidget* Parent = nullptr);
  ~TdlgOptimizeDatabase() override;

  // Fills the controls from the current section; false (after the error
  // box) when the settings could not be read.
  bool LoadSettings();
  // Writes the controls to the current section; false after the error box.
  bool SaveSettings();
  // The controls as settings.
  TOptimizeSettings Settings() const;
  QString Section() const { return fSection; }
  bool Automatic() const { return fAutomatic; }
  // The upgrade-files box is shown and checked.
  bool DeleteUpgradeFiles() const;

  void btnOKClick();
  void ToggleClick();
  void SelectAll(bool Checked);

private:
  void ShowSettings(const TOptimizeSettings& S);
  QList<QCheckBox*> CheckBoxes() const;

  std::unique_ptr<Ui::TdlgOptimizeDatabase> ui;
  bool fAutomatic;
  TOptimizeDialogContext fContext;
  QString fSection;
  TOptimizeSettings fLoaded;  // the two keys of "Optimize_Settings" the dialog has no box for
};

#include "gui/memberdb/dlgOptimizeDatabase.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/FileSizeTexts.h"
#include "foundation/UserMessages.h"
#include "memberdb/DatabaseCopy.h"
#include "memberdb/DatabaseUpgrade.h"
#include "ui_dlgOptimizeDatabase.h"

namespace {

struct TMonthBox {
  QCheckBox* Check;
  QSpinBox* Months;
};

}  // namespace

TdlgOptimizeDatabase::TdlgOptimizeDatabase(bool Automatic, TOptimizeDialogContext Context, QWidget* Parent)
    : QDialog(Parent),
      ui(std::make_unique<Ui::TdlgOptimizeDatabase>()),
      fAutomatic(Automatic),
      fContext(std::move(Context)),
      fSection(OptimizeSection(Automatic)) {
  ui->setupUi(this);
  setWindowTitle(Automatic ? QStringLiteral("Automatic Optimization Settings") : QStringLiteral("Optimize Database Now"));
  const TMonthBox boxes[] = {{ui->chkSendingTasks, ui->spnSendingTasks},
                             {ui->chkSendingLogs, ui->spnSendingLogs},
                             {ui->chkStatistics, ui->spnStatistics},
                             {ui->chkErrors, ui->spnErrors},
                             {ui->chkDBLogs, ui->spnDBLogs}};
  for (const TMonthBox& b : boxes) {
    b.Months->setRange(0, kMaxOptimizeMonths);
    b.Months->setSpecialValueText(QStringLiteral("all"));  // 0 months: every row
    connect(b.Check, &QCheckBox::toggled, b.Months, &QSpinBox::setEnabled);
  }
  connect(ui->btnSelectAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(ui->btnDeselectAll, &QPushButton::clicked, this, [this] { SelectAll(false); });
  connect(ui->lblToggle, &QLabel::linkActivated, this, [this] { ToggleClick(); });
  connect(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TdlgOptimizeDatabase::~TdlgOptimizeDatabase() = default;

QList<QCheckBox*> TdlgOptimizeDatabase::CheckBoxes() const {
  return {ui->chkOptimize, ui->chkRepair,  ui->chkSendingTasks, ui->chkSendingLogs,       ui->chkStatistics,
          ui->chkErrors,   ui->chkDBLogs, ui->chkUpdateCounts, ui->chkDeleteUpgradeFiles};
}

void TdlgOptimizeDatabase::SelectAll(bool Checked) {
  for (QCheckBox* box : CheckBoxes()) box->setChecked(Checked);
}

bool TdlgOptimizeDatabase::LoadSettings() {
  try {
    const TDateTime last = fContext.LastOptimizeDate;
    ui->lblLastOptimized->setText(QStringLiteral("Last Optimized: ") +
                                  (last > 0 ? DateToShortText(last) : QStringLiteral("Never")));
    int count = 0;
    const int kilobytes = fContext.DatabaseFolder.isEmpty() ? -1 : CountDatabaseFiles(fContext.DatabaseFolder, count);
    ui->lblDatabaseSize->setVisible(kilobytes > 0);
    if (kilobytes > 0)
      ui->lblDatabaseSize->setText(QStringLiteral("Database Size: ") + FileSizeToStr(qint64(kilobytes) * 1024));
    TMemIniFile ini(fContext.SettingsFile);
    fLoaded = LoadOptimizeSettings(ini, fSection);
    ShowSettings(fLoaded);
    ui->chkDeleteUpgradeFiles->setVisible(
        !fAutomatic && !fContext.DatabaseFolder.isEmpty() && QFileInfo(UpgradeBackupFolder(fContext.DatabaseFolder)).isDir());
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("TdlgOptimizeDatabase"), "Error: " + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered loading your optimize settings."),
                    TMessageButtons::OK, this);
    return false;
  }
}

void TdlgOptimizeDatabase::ShowSettings(const TOptimizeSettings& S) {
  ui->chkOptimize->setChecked(S.Optimize);
  ui->chkRepair->setChecked(S.Repair);
  ui->chkSendingTasks->setChecked(S.SendingTasks);
  ui->spnSendingTasks->setValue(S.SendingTasksMonths);
  ui->chkSendingLogs->setChecked(S.SendingLogs);
  ui->spnSendingLogs->setValue(S.SendingLogsMonths);
  ui->chkStatistics->setChecked(S.Statistics);
  ui->spnStatistics->setValue(S.StatisticsMonths);
  ui->chkErrors->setChecked(S.Errors);
  ui->spnErrors->setValue(S.ErrorsMonths);
  ui->chkDBLogs->setChecked(S.DBLogs);
  ui->spnDBLogs->setValue(S.DBLogsMonths);
  ui->chkUpdateCounts->setChecked(S.UpdateCounts);
  // A toggled signal only comes with a change: set the month boxes' state here.
  for (auto [check, months] : {std::pair{ui->chkSendingTasks, ui->spnSendingTasks},
                               std::pair{ui->chkSendingLogs, ui->spnSendingLogs},
                               std::pair{ui->chkStatistics, ui->spnStatistics}, std::pair{ui->chkErrors, ui->spnErrors},
                               std::pair{ui->chkDBLogs, ui->spnDBLogs}})
    months->setEnabled(check->isChecked());
}

TOptimizeSettings TdlgOptimizeDatabase::Settings() const {
  TOptimizeSettings s = fLoaded;
  s.Optimize = ui->chkOptimize->isChecked();
  s.Repair = ui->chkRepair->isChecked();
  s.SendingTasks = ui->chkSendingTasks->isChecked();
  s.SendingTasksMonths = ui->spnSendingTasks->value();
  s.SendingLogs = ui->chkSendingLogs->isChecked();
  s.SendingLogsMonths = ui->spnSendingLogs->value();
  s.Statistics = ui->chkStatistics->isChecked();
  s.StatisticsMonths = ui->spnStatistics->value();
  s.Errors = ui->chkErrors->isChecked();
  s.ErrorsMonths = ui->spnErrors->value();
  s.DBLogs = ui->chkDBLogs->isChecked();
  s.DBLogsMonths = ui->spnDBLogs->value();
  s.UpdateCounts = ui->chkUpdateCounts->isChecked();
  return s;
}

bool TdlgOptimizeDatabase::DeleteUpgradeFiles() const {
  return !ui->chkDeleteUpgradeFiles->isHidden() && ui->chkDeleteUpgradeFiles->isChecked();
}

bool TdlgOptimizeDatabase::SaveSettings() {
  try {
    TMemIniFile ini(fContext.SettingsFile);
    SaveOptimizeSettings(ini, fSection, Settings());
    ini.UpdateFile();
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("TdlgOptimizeDatabase"), "Error: " + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered saving your optimize settings."),
                    TMessageButtons::OK, this);
    return false;
  }
}

void TdlgOptimizeDatabase::ToggleClick() {
  fSection = fSection == kOptimizeDefaultsSection ? kOptimizeSettingsSection : kOptimizeDefaultsSection;
  LoadSettings();
}

void TdlgOptimizeDatabase::btnOKClick() {
  SaveSettings();
  const TOptimizeSettings settings = Settings();
  const bool deleteUpgrade = DeleteUpgradeFiles();
  accept();
  if (!fAutomatic && fContext.RunTasks) fContext.RunTasks(settings, deleteUpgrade);
}

/*
 * Runs a report dialog made of a tick list, a history count and the page format. The constructor
 * fills the controls from the settings and the callbacks, and accept writes them back, with
 * StoreItems taking the ticks. The last list item is the history item by convention: its tick
 * decides whether the count can be edited, so items must not be added after it.
 */
#include "gui/importexport/ReportCheckListDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include "foundation/ProgramSettings.h"
#include "gui/importexport/ReportFormatControls.h"
#include "importexport/reports/ReportSettingsRules.h"
#include "ui_ReportCheckListDialog.h"

// Settings is kept by reference and written in accept, so it must outlive the dialog. Enabled and
// Ticked are called only here, with the item's index.
TReportCheckListDialog::TReportCheckListDialog(QWidget* Parent, TReportSettings& Settings, const QStringList& Items,
                                               const std::function<bool(int)>& Enabled,
                                               const std::function<bool(int)>& Ticked, int HistoryCount,
                                               std::function<void()> Advanced)
    : QDialog(Parent), ui(std::make_unique<Ui::TReportCheckListDialog>()), fSettings(Settings) {
  ui->setupUi(this);
  lblInclude = ui->lblInclude;
  lstInclude = ui->lstInclude;
  lblMaxHistory = ui->lblMaxHistory;
  edtMaxHistory = ui->edtMaxHistory;
  btnButtons = ui->btnButtons;
  for (int i = 0; i < Items.size(); ++i) {
    auto* item = new QListWidgetItem(Items.at(i), lstInclude);
    Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    if (Enabled(i)) flags |= Qt::ItemIsEnabled;
    item->setFlags(flags);
    item->setCheckState(Ticked(i) ? Qt::Checked : Qt::Unchecked);
  }
  lblInclude->setBuddy(lstInclude);
  // Zero or less means no stored count, and the box keeps the value from the form.
  if (HistoryCount > 0) edtMaxHistory->setValue(HistoryCount);
  ShowReportFormat(ui->edtResolution, ui->cmbPageFormat, Settings);
  btnAdvanced = SetUpReportDialogButtons(this, btnButtons, std::move(Advanced));
  connect(lstInclude, &QListWidget::itemChanged, this, [this] { UpdateHistoryBox(); });
  // The items were ticked before itemChanged was connected, so the first state is set here.
  UpdateHistoryBox();
}

// Defined where the full Ui type is known, as the unique_ptr needs it for deletion.
TReportCheckListDialog::~TReportCheckListDialog() = default;

bool TReportCheckListDialog::Ticked(int Item) const {
  const QListWidgetItem* item = lstInclude->item(Item);
  return item && item->checkState() == Qt::Checked;
}

void TReportCheckListDialog::UpdateHistoryBox() {
  const QListWidgetItem* history = lstInclude->item(lstInclude->count() - 1);
  // A ticked item that is disabled does not open the count box.
  const bool on = history && (history->flags() & Qt::ItemIsEnabled) && history->checkState() == Qt::Checked;
  edtMaxHistory->setEnabled(on);
  lblMaxHistory->setEnabled(on);
}

void TReportCheckListDialog::accept() {
  const int last = lstInclude->count() - 1;
  StoreItems(fSettings, StoredReportCount(Ticked(last), edtMaxHistory->cleanText()));
  StoreReportFormat(ui->edtResolution, ui->cmbPageFormat, fSettings);
  QDialog::accept();
}

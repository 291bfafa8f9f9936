#include "gui/importexport/ReportCheckListDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/ProgramSettings.h"
#include "gui/importexport/ReportFormatControls.h"
#include "importexport/reports/ReportSettingsRules.h"

TReportCheckListDialog::TReportCheckListDialog(QWidget* Parent, TReportSettings& Settings, const QStringList& Items,
                                               const std::function<bool(int)>& Enabled,
                                               const std::function<bool(int)>& Ticked, int HistoryCount,
                                               std::function<void()> Advanced)
    : QDialog(Parent), fSettings(Settings) {
  auto* layout = new QVBoxLayout(this);
  lblInclude = new QLabel(this);
  lblInclude->setObjectName(QStringLiteral("lblInclude"));
  layout->addWidget(lblInclude);
  lstInclude = new QListWidget(this);
  lstInclude->setObjectName(QStringLiteral("lstInclude"));
  for (int i = 0; i < Items.size(); ++i) {
    auto* item = new QListWidgetItem(Items.at(i), lstInclude);
    Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    if (Enabled(i)) flags |= Qt::ItemIsEnabled;
    item->setFlags(flags);
    item->setCheckState(Ticked(i) ? Qt::Checked : Qt::Unchecked);
  }
  lblInclude->setBuddy(lstInclude);
  layout->addWidget(lstInclude);
  auto* form = new QFormLayout;
  edtMaxHistory = NewReportCountBox(this, "edtMaxHistory", HistoryCount);
  lblMaxHistory = new QLabel(QStringLiteral("Max &History items to output:"), this);
  lblMaxHistory->setObjectName(QStringLiteral("lblMaxHistory"));
  lblMaxHistory->setBuddy(edtMaxHistory);
  form->addRow(lblMaxHistory, edtMaxHistory);
  fFormat = new TReportFormatControls(this, *form, Settings);
  layout->addLayout(form);
  btnButtons = NewReportDialogButtons(this, std::move(Advanced), btnAdvanced);
  layout->addWidget(btnButtons);
  connect(lstInclude, &QListWidget::itemChanged, this, [this] { UpdateHistoryBox(); });
  UpdateHistoryBox();
}

TReportCheckListDialog::~TReportCheckListDialog() { delete fFormat; }

bool TReportCheckListDialog::Ticked(int Item) const {
  const QListWidgetItem* item = lstInclude->item(Item);
  return item && item->checkState() == Qt::Checked;
}

void TReportCheckListDialog::UpdateHistoryBox() {
  const QListWidgetItem* history = lstInclude->item(lstInclude->count() - 1);
  const bool on = history && (history->flags() & Qt::ItemIsEnabled) && history->checkState() == Qt::Checked;
  edtMaxHistory->setEnabled(on);
  lblMaxHistory->setEnabled(on);
}

void TReportCheckListDialog::accept() {
  const int last = lstInclude->count() - 1;
  StoreItems(fSettings, StoredReportCount(Ticked(last), edtMaxHistory->cleanText()));
  fFormat->Store(fSettings);
  QDialog::accept();
}

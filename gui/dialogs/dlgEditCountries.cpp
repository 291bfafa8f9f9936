#include "gui/dialogs/dlgEditCountries.h"

#include "ui_dlgEditCountries.h"

TdlgEditCountries::TdlgEditCountries(QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgEditCountries>()) {
  ui->setupUi(this);
  connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  ui->lnkSelectAll->OnClick = [this](QObject*) { SetAllChecked(true); };
  ui->lnkDeselectAll->OnClick = [this](QObject*) { SetAllChecked(false); };
}

TdlgEditCountries::~TdlgEditCountries() = default;

void TdlgEditCountries::SetHeading(const QString& Heading) { ui->lblHeading->setText(Heading); }

void TdlgEditCountries::SetItems(const QStringList& Names, const QList<bool>& Checked) {
  ui->clbCountries->clear();
  for (qsizetype i = 0; i < Names.size(); ++i) {
    auto* item = new QListWidgetItem(Names[i], ui->clbCountries);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Checked.value(i) ? Qt::Checked : Qt::Unchecked);
  }
}

QStringList TdlgEditCountries::CheckedItems() const {
  QStringList names;
  for (int i = 0; i < ui->clbCountries->count(); ++i)
    if (ui->clbCountries->item(i)->checkState() == Qt::Checked) names << ui->clbCountries->item(i)->text();
  return names;
}

void TdlgEditCountries::SetAllChecked(bool Checked) {
  for (int i = 0; i < ui->clbCountries->count(); ++i)
    ui->clbCountries->item(i)->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

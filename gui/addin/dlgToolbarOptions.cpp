#include "gui/addin/dlgToolbarOptions.h"

#include "ui_dlgToolbarOptions.h"

#include "addin/ToolbarSettings.h"
#include "foundation/NumberRoutines.h"

TdlgToolbarOptions::TdlgToolbarOptions(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TdlgToolbarOptions>()) {
  ui->setupUi(this);
  connect(ui->chkExplorerToolbar, &QCheckBox::clicked, this, &TdlgToolbarOptions::chkExplorerToolbarClick);
  connect(ui->chkInspectorsToolbar, &QCheckBox::clicked, this, &TdlgToolbarOptions::chkExplorerToolbarClick);
  connect(ui->btnOK, &QPushButton::clicked, this, &TdlgToolbarOptions::btnOKClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TdlgToolbarOptions::btnCancelClick);
}

TdlgToolbarOptions::~TdlgToolbarOptions() = default;

void TdlgToolbarOptions::SetExplorerToolbar(bool Value) { ui->chkExplorerToolbar->setChecked(Value); }
void TdlgToolbarOptions::SetInspectorsToolbar(bool Value) { ui->chkInspectorsToolbar->setChecked(Value); }
bool TdlgToolbarOptions::ExplorerToolbar() const { return ui->chkExplorerToolbar->isChecked(); }
bool TdlgToolbarOptions::InspectorsToolbar() const { return ui->chkInspectorsToolbar->isChecked(); }

void TdlgToolbarOptions::showEvent(QShowEvent* Event) {
  FormShow();
  QDialog::showEvent(Event);
}

void TdlgToolbarOptions::FormShow() {
  fSettingsChanged = false;
  setWindowTitle(QStringLiteral("Quorvant Toolbar (v%1)").arg(FloatToStrFixed(2, false, kToolbarVersion / 100.0)));
}

void TdlgToolbarOptions::chkExplorerToolbarClick() { fSettingsChanged = true; }

void TdlgToolbarOptions::btnOKClick() {
  if (fSettingsChanged)
    accept();
  else
    reject();
}

void TdlgToolbarOptions::btnCancelClick() { reject(); }

bool ShowToolbarOptionsDialog(bool& InExplorer, bool& InInspectors, QWidget* Owner) {
  TdlgToolbarOptions dialog(Owner);
  dialog.SetExplorerToolbar(InExplorer);
  dialog.SetInspectorsToolbar(InInspectors);
  if (dialog.exec() != QDialog::Accepted) return false;
  InExplorer = dialog.ExplorerToolbar();
  InInspectors = dialog.InspectorsToolbar();
  return true;
}

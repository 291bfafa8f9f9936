#include "gui/dialogs/addresses/dlgProcessAddresses.h"

#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "gui/dialogs/addresses/ui_dlgProcessAddresses.h"

TdlgProcessAddresses::TdlgProcessAddresses(const TProcessAddressesHost& Host, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgProcessAddresses>()) {
  ui->setupUi(this);
  fFrame = new TfraEmailsAdd(Host, ui->pnlFrame);
  fFrame->setObjectName(QStringLiteral("fraEmailsAdd"));
  auto* layout = new QVBoxLayout(ui->pnlFrame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fFrame);
  connect(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnHelp, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index6.htm")); });
}

TdlgProcessAddresses::~TdlgProcessAddresses() = default;

void TdlgProcessAddresses::btnOKClick() {
  if (fFrame->ProcessAddressList()) accept();
}

bool ProcessAddresses(const TProcessAddressesHost& Host, const TProcessAddressesCall& Call, QWidget* Owner) {
  TdlgProcessAddresses dlg(Host, Owner);
  if (!Call.Caption.isEmpty()) dlg.setWindowTitle(Call.Caption);
  TfraEmailsAdd& frame = dlg.Frame();
  frame.SetHeading(Call.Heading);
  frame.AppendAddresses(Call.Addresses);
  frame.SetEntryLists(Call.EntryGroups, Call.EntryDetails, Call.EntryKeys, Call.CategoriesMode);
  if (Call.ImportFromFile && !frame.ImportFromFile()) return false;
  if (Call.PasteFromClipboard && !frame.PasteSequence()) return false;
  return dlg.exec() == QDialog::Accepted;
}

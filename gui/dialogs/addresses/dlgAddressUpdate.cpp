/*
 * Collects an address change, a domain change or a batch of pairs on three tabs and runs the one
 * whose tab is in front. UpdateEmailAddresses drives it: it fills the form, shows the dialog, and
 * after OK passes the page, the form and the acknowledgement choice to TAddressUpdate. The dialog
 * itself only checks the entries and remembers the acknowledgement box; it changes no addresses.
 */
#include "gui/dialogs/addresses/dlgAddressUpdate.h"

#include <QCursor>
#include <QGuiApplication>

#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/dialogs/addresses/ui_dlgAddressUpdate.h"
#include "gui/dialogs/dlgProcessingErrors.h"

// fHost is a reference to the caller's Host and not a copy, so Host must outlive the dialog.
TdlgAddressUpdate::TdlgAddressUpdate(const TAddressUpdateHost& Host, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgAddressUpdate>()), fHost(Host) {
  ui->setupUi(this);
  // All three boxes start from the one remembered state; without a place to remember it they start
  // unchecked.
  const bool checked = fHost.AckManualEntries && *fHost.AckManualEntries;
  for (QCheckBox* box : {ui->chkAckSingle, ui->chkAckDomain, ui->chkAckBatch}) {
    box->setEnabled(fHost.ModifyAcknowledgement);
    box->setChecked(checked);
  }
  for (QLineEdit* edit : {ui->edtOldAddress, ui->edtNewAddress, ui->edtOldDomain, ui->edtNewDomain})
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
  connect(ui->memBatch, &QPlainTextEdit::textChanged, this, [this] { UpdateOK(); });
  // The OK button depends on the page in front as well as on the texts, so a change of tab has to
  // check it again.
  connect(ui->pgcUpdate, &QTabWidget::currentChanged, this, [this] { UpdateOK(); });
  connect(ui->btnLoad, &QPushButton::clicked, this, [this] {
    const QString file = SelectFileToOpen(QStringLiteral("Load Addresses"),
                                          QStringLiteral("Comma-delimited Files (*.csv)|*.csv|Text Files "
                                                         "(*.txt)|*.txt|All Files|*.*"),
                                          QString(), QString());
    if (!file.isEmpty()) LoadBatchFile(file);
  });
  connect(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  UpdateOK();
}

TdlgAddressUpdate::~TdlgAddressUpdate() = default;

// Each text that changes fires textChanged, which brings the OK button up to date without a call
// here.
void TdlgAddressUpdate::SetForm(const TAddressUpdateForm& Form) {
  ui->edtOldAddress->setText(Form.OldAddress);
  ui->edtNewAddress->setText(Form.NewAddress);
  ui->edtOldDomain->setText(Form.OldDomain);
  ui->edtNewDomain->setText(Form.NewDomain);
  ui->memBatch->setPlainText(Form.Batch);
}

TAddressUpdateForm TdlgAddressUpdate::Form() const {
  return {ui->edtOldAddress->text(), ui->edtNewAddress->text(), ui->edtOldDomain->text(), ui->edtNewDomain->text(),
          ui->memBatch->toPlainText()};
}

TAddressUpdatePage TdlgAddressUpdate::Page() const {
  // The tab index is used as the enum value, so the order of the tabs must match
  // TAddressUpdatePage. The arrays of boxes in Acknowledge and btnOKClick rely on the same order.
  return static_cast<TAddressUpdatePage>(ui->pgcUpdate->currentIndex());
}

bool TdlgAddressUpdate::Acknowledge() const {
  const QCheckBox* boxes[] = {ui->chkAckSingle, ui->chkAckDomain, ui->chkAckBatch};
  const QCheckBox* box = boxes[ui->pgcUpdate->currentIndex()];
  // A disabled box counts as no even when it is checked: it may show the remembered state without
  // having an effect.
  return box->isEnabled() && box->isChecked();
}

void TdlgAddressUpdate::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // A dialog that is shown again gets this event again, but the focus is set only the first time:
  // on the old address when that is empty, else on the new one.
  if (fShown) return;
  fShown = true;
  (ui->edtOldAddress->text().isEmpty() ? ui->edtOldAddress : ui->edtNewAddress)->setFocus();
}

void TdlgAddressUpdate::UpdateOK() { ui->btnOK->setEnabled(AddressUpdateOKEnabled(Page(), Form())); }

void TdlgAddressUpdate::LoadBatchFile(const QString& FileName) {
  QString text;
  if (!LoadAddressUpdateFile(FileName, text)) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("The file, %1, could not be read.").arg(FileName));
    return;
  }
  ui->memBatch->setPlainText(text);
}

void TdlgAddressUpdate::btnOKClick() {
  // An empty text means that the form may run. Any other text is shown and the dialog stays open
  // with its entries.
  const QString refusal = AddressUpdateRefusal(Page(), Form());
  if (!refusal.isEmpty()) {
    ShowUserMessage(TMessageKind::Error, refusal);
    return;
  }
  const QCheckBox* boxes[] = {ui->chkAckSingle, ui->chkAckDomain, ui->chkAckBatch};
  // This stores the plain check mark and not Acknowledge(), which would write false over a
  // remembered true whenever the boxes are disabled.
  if (fHost.AckManualEntries) *fHost.AckManualEntries = boxes[ui->pgcUpdate->currentIndex()]->isChecked();
  accept();
}

bool UpdateEmailAddresses(const TAddressUpdateHost& Host, const TSmtpAddress& OldAddress,
                          const TSmtpAddress& NewAddress, QWidget* Owner) {
  TdlgAddressUpdate dlg(Host, Owner);
  dlg.SetForm(PrefillAddressUpdate(OldAddress, NewAddress));
  // Made once before the loop, so a repeat after an unfinished run goes on with the same object.
  TAddressUpdate update(Host.DM, Host.Settings);
  for (;;) {
    if (dlg.exec() != QDialog::Accepted) return false;
    // The wait cursor covers only the run and is taken off before the dialog or the summary can
    // appear.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = update.Run(dlg.Page(), dlg.Form(), dlg.Acknowledge());
    QGuiApplication::restoreOverrideCursor();
    if (!done) continue;  // No in a batch: the dialog again, as it was
    if (update.ShowSummary(dlg.Page()))
      ShowProcessingSummary(TAddressUpdate::SummaryHeading(), update.Failures, false, true);
    return true;
  }
}

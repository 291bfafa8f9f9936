/*
 * Shows and stores the database settings and starts the related dialogs through services.
 * ShowValues fills the controls from the model, and StoreValues is the one place that writes them
 * back, so the browse and address buttons change only their text fields. UpdateEnabled derives the
 * dependent controls from the boxes, the services and whether a database is there; it runs after
 * each display and whenever one of four boxes changes.
 */
#include "gui/dialogs/options/fraOptionsDatabase.h"

#include "dialogs/options/OptionsModel.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/dialogs/dlgAskEmailList.h"
#include "gui/dialogs/options/OptionsWindowServices.h"
#include "ui_fraOptionsDatabase.h"

namespace {

// A button whose dialog is not there: disabled, and its hint says so.
void Offer(QPushButton& Button, const std::function<void()>& Action) {
  // An empty std::function counts as false. This state is final only for the advanced options
  // button, since UpdateEnabled sets the two optimise buttons again.
  Button.setEnabled(bool(Action));
  if (!Action) Button.setToolTip(QStringLiteral("Not available yet"));
}

}  // namespace

TfraOptionsDatabase::TfraOptionsDatabase(TOptionsPageContext& Context, QWidget* Parent)
    : TOptionsPageWidget(Context, Parent), ui(std::make_unique<Ui::TfraOptionsDatabase>()) {
  ui->setupUi(this);
  const TOptionsWindowServices& s = Context.Services;
  Offer(*ui->btnOptimizeSettings, s.ShowOptimizeSettings);
  Offer(*ui->btnOptimizeNow, s.OptimizeDatabaseNow);
  Offer(*ui->btnAdvancedDBOptions, s.ShowAdvancedDatabaseOptions);
  // Unlike clicked, toggled is also sent when setChecked changes a box, so UpdateEnabled can run
  // several times during ShowValues. That does no harm, because it reads the boxes and sets only
  // enabled states.
  for (QCheckBox* box : {ui->chkOptimizeAuto, ui->chkAllowDuplicateEmailAddresses, ui->chkBackUpToFolder_,
                         ui->chkBackUpToEmail_})
    connect(box, &QCheckBox::toggled, this, &TfraOptionsDatabase::UpdateEnabled);
  // This handler and the next two call their service without a test. They rely on the button
  // staying disabled while the service is empty, so the enabling rules must keep checking for it.
  connect(ui->btnOptimizeSettings, &QPushButton::clicked, this, [this] { this->Context().Services.ShowOptimizeSettings(); });
  connect(ui->btnOptimizeNow, &QPushButton::clicked, this, [this] { this->Context().Services.OptimizeDatabaseNow(); });
  connect(ui->btnAdvancedDBOptions, &QPushButton::clicked, this,
          [this] { this->Context().Services.ShowAdvancedDatabaseOptions(); });
  connect(ui->btnBrowseBackUpFolder, &QPushButton::clicked, this, &TfraOptionsDatabase::btnBrowseBackUpFolderClick);
  connect(ui->btnSpecifyBackUpEmail, &QPushButton::clicked, this, &TfraOptionsDatabase::btnSpecifyBackUpEmailClick);
}

TfraOptionsDatabase::~TfraOptionsDatabase() = default;

void TfraOptionsDatabase::ShowValues() {
  const TDatabasePageValues& d = Context().Model.Values().Database;
  // Only 0 to 3 are accepted as an index: 3 is shown as it is, while 4 or -1 falls back to the
  // first entry.
  ui->cmbDBUsageProfile->setCurrentIndex(d.DBUsageProfile >= 0 && d.DBUsageProfile <= 3 ? d.DBUsageProfile : 0);
  ui->chkAutoSearch->setChecked(d.AutoSearch);
  ui->chkEachDBHasOwnSettings->setChecked(d.EachDBHasOwnSettings);
  ui->chkOptimizeAuto->setChecked(d.OptimizeAuto);
  ui->spnOptimizeFrequency->setValue(d.OptimizeFrequency);
  ui->chkFixEmailErrors->setChecked(d.FixEmailErrors);
  ui->chkGuessCountryAndLanguage->setChecked(d.GuessCountry);
  ui->chkAllowEntriesWithoutEmail->setChecked(d.AllowEntriesWithoutEmail);
  ui->chkAllowDuplicateEmailAddresses->setChecked(d.AllowDuplicates);
  ui->chkDontSendToDuplicateEmailAddresses->setChecked(d.OnlySendOnceToDuplicates);
  ui->cmbAutoBackUp_->setCurrentIndex(d.AutoBackUp);
  ui->chkBackUpToFolder_->setChecked(d.BackUpToFolder);
  ui->edtBackUpFolder_->setText(d.BackUpFolder);
  ui->chkBackUpToEmail_->setChecked(d.BackUpToEmail);
  ui->edtEmailBackUp_->setText(d.BackUpEmail);
  // Needed although the boxes are connected, because toggled is not sent for a box that already
  // had the right state, and a service or the database may have changed.
  UpdateEnabled();
}

void TfraOptionsDatabase::StoreValues() {
  TDatabasePageValues& d = Context().Model.Values().Database;
  d.DBUsageProfile = ui->cmbDBUsageProfile->currentIndex();
  d.AutoSearch = ui->chkAutoSearch->isChecked();
  d.EachDBHasOwnSettings = ui->chkEachDBHasOwnSettings->isChecked();
  d.OptimizeAuto = ui->chkOptimizeAuto->isChecked();
  d.OptimizeFrequency = ui->spnOptimizeFrequency->value();
  d.FixEmailErrors = ui->chkFixEmailErrors->isChecked();
  d.GuessCountry = ui->chkGuessCountryAndLanguage->isChecked();
  d.AllowEntriesWithoutEmail = ui->chkAllowEntriesWithoutEmail->isChecked();
  d.AllowDuplicates = ui->chkAllowDuplicateEmailAddresses->isChecked();
  d.OnlySendOnceToDuplicates = ui->chkDontSendToDuplicateEmailAddresses->isChecked();
  // No selection is reported as -1 and stored as 0.
  d.AutoBackUp = std::max(ui->cmbAutoBackUp_->currentIndex(), 0);
  d.BackUpToFolder = ui->chkBackUpToFolder_->isChecked();
  d.BackUpFolder = ui->edtBackUpFolder_->text();
  d.BackUpToEmail = ui->chkBackUpToEmail_->isChecked();
  d.BackUpEmail = ui->edtEmailBackUp_->text();
}

// Disabling a control does not clear it: an unticked backup box still leaves its folder text in
// the field, and StoreValues keeps that text.
void TfraOptionsDatabase::UpdateEnabled() {
  const bool optimize = ui->chkOptimizeAuto->isChecked();
  ui->spnOptimizeFrequency->setEnabled(optimize);
  // Needs both the ticked box and the service; testing the box alone would enable a button whose
  // handler calls an empty function.
  ui->btnOptimizeSettings->setEnabled(optimize && bool(Context().Services.ShowOptimizeSettings));
  // The database is asked for on each call, so the button reflects the state at the last update. A
  // missing service and a null database count alike.
  const bool open = Context().Services.Database && Context().Services.Database();
  ui->btnOptimizeNow->setEnabled(open && bool(Context().Services.OptimizeDatabaseNow));
  ui->chkDontSendToDuplicateEmailAddresses->setEnabled(ui->chkAllowDuplicateEmailAddresses->isChecked());
  const bool folder = ui->chkBackUpToFolder_->isChecked();
  ui->edtBackUpFolder_->setEnabled(folder);
  ui->btnBrowseBackUpFolder->setEnabled(folder);
  const bool email = ui->chkBackUpToEmail_->isChecked();
  ui->edtEmailBackUp_->setEnabled(email);
  ui->btnSpecifyBackUpEmail->setEnabled(email);
}

void TfraOptionsDatabase::btnBrowseBackUpFolderClick() {
  // Works on the text field; the model gets the folder when StoreValues reads that field.
  BrowseFolderForEdit(QStringLiteral("Specify your Backup Folder"), ui->edtBackUpFolder_, true);
}

void TfraOptionsDatabase::btnSpecifyBackUpEmailClick() {
  // Receives the result apart from the field, so the old addresses stay when the dialog returns
  // false.
  QString text;
  if (AskEmailAddressListText(this, ui->edtEmailBackUp_->text(),
                              QStringLiteral("Specify email addresses to deliver your backed up database:"), true,
                              true, false, false, text))
    ui->edtEmailBackUp_->setText(text);
}

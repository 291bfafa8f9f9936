/*
 * Shows a set of database and member settings in a modal window and writes them back on OK.
 * FormShow loads the values from the records into fShown and from there into the controls; Edited
 * builds a second set of values from the controls. OK hands both sets to StoreDBAdvancedValues,
 * the one place here where the records are written. A new setting therefore needs a line in
 * FormShow and a matching one in Edited, or Edited returns its default instead of the user's
 * choice.
 */
#include "gui/dialogs/options/dlgOptionsDBAdvanced.h"

#include "dialogs/DialogHost.h"
#include "dialogs/EntryListRules.h"
#include "dialogs/options/SettingsRecords.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "ui_dlgOptionsDBAdvanced.h"

namespace {

// The return after the switch serves a value outside the three enumerators; LoggingStateOf is the
// exact inverse, so a state that is shown and read back untouched comes out the same.
Qt::CheckState CheckStateOf(TLoggingBoxState State) {
  switch (State) {
    case TLoggingBoxState::Checked: return Qt::Checked;
    case TLoggingBoxState::Grayed: return Qt::PartiallyChecked;
    case TLoggingBoxState::Unchecked: return Qt::Unchecked;
  }
  return Qt::Unchecked;
}

TLoggingBoxState LoggingStateOf(Qt::CheckState State) {
  switch (State) {
    case Qt::Checked: return TLoggingBoxState::Checked;
    case Qt::PartiallyChecked: return TLoggingBoxState::Grayed;
    case Qt::Unchecked: return TLoggingBoxState::Unchecked;
  }
  return TLoggingBoxState::Unchecked;
}

}  // namespace

TdlgOptionsDBAdvanced::TdlgOptionsDBAdvanced(TSettingsRecords& Records, std::function<void()> ShowExtra,
                                             QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgOptionsDBAdvanced>()), fRecords(Records),
      fShowExtra(std::move(ShowExtra)) {
  ui->setupUi(this);
  // An empty callback converts to false, which leaves the button disabled.
  ui->btnExtraAdvancedOptions->setEnabled(bool(fShowExtra));
  connect(ui->btnOK, &QPushButton::clicked, this, &TdlgOptionsDBAdvanced::btnOKClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnHelp, &QPushButton::clicked, this, &TdlgOptionsDBAdvanced::btnHelpClick);
  connect(ui->btnEditIgnoreDomains, &QPushButton::clicked, this, &TdlgOptionsDBAdvanced::btnEditIgnoreDomainsClick);
  connect(ui->btnExtraAdvancedOptions, &QPushButton::clicked, this,
          &TdlgOptionsDBAdvanced::btnExtraAdvancedOptionsClick);
  connect(ui->cmbStarStatusCriteria, &QComboBox::currentIndexChanged, this,
          &TdlgOptionsDBAdvanced::cmbStarStatusCriteriaChange);
  connect(ui->chkMaximumVacationDays, &QCheckBox::toggled, ui->spnMaximumVacationDays, &QWidget::setEnabled);
  // The logging box offers its grayed state only while the three switches differ.
  connect(ui->chkFastDB, &QCheckBox::stateChanged, this, [this](int State) {
    // A tristate box moves from grayed to checked on a click. Tristate ends at that moment, so
    // further clicks switch between checked and unchecked and the user cannot return to grayed.
    if (State != Qt::PartiallyChecked) ui->chkFastDB->setTristate(false);
  });
  // Runs after the connections, so the handlers above already react while the controls are being
  // filled.
  FormShow();
}

TdlgOptionsDBAdvanced::~TdlgOptionsDBAdvanced() = default;

void TdlgOptionsDBAdvanced::FormShow() {
  // Kept as the baseline for OK; it stays unchanged while the user edits.
  fShown = LoadDBAdvancedValues(fRecords);
  const TDBAdvancedValues& v = fShown;
  // An index outside the combo falls back to the first entry: with 3 entries, a stored 3 or -1
  // selects 0. fShown still holds the stored number, while Edited then reports 0.
  ui->cmbStarStatusCriteria->setCurrentIndex(
      v.StarStatusCriteria >= 0 && v.StarStatusCriteria < ui->cmbStarStatusCriteria->count() ? v.StarStatusCriteria
                                                                                            : 0);
  ui->spnStar1Status->setValue(v.Star1Status);
  ui->spnStar2Status->setValue(v.Star2Status);
  ui->spnStar3Status->setValue(v.Star3Status);
  // The number passes between GrayedMonths and the spin box without conversion, here and in
  // Edited: a stored 18 is shown as 18 and read back as 18.
  ui->spnGrayedYears->setValue(v.GrayedMonths);
  // Called directly because setCurrentIndex emits no signal when the index does not change, which
  // would leave the unit labels unset.
  cmbStarStatusCriteriaChange();
  ui->chkMaximumVacationDays->setChecked(v.MaximumVacationDaysOn);
  ui->spnMaximumVacationDays->setValue(v.MaximumVacationDays);
  // Set directly for the same reason: toggled stays silent when the box already had the loaded
  // state.
  ui->spnMaximumVacationDays->setEnabled(v.MaximumVacationDaysOn);
  ui->chkConfirmAllSubscribes->setChecked(v.ConfirmAllSubscribes);
  ui->chkSaveSubscribeMessages->setChecked(v.SaveSubscribeMessages);
  ui->chkIncludeTime->setChecked(v.IncludeTime);
  ui->chkGuessFirstLastName->setChecked(v.GuessFirstLastName);
  ui->chkCanJoinMultiple->setChecked(v.CanJoinMultiple);
  ui->chkFixNameCasing->setChecked(v.FixNameCasing);
  ui->chkBeepOnCompletingSlowOperation->setChecked(v.BeepOnCompletingSlowOperation);
  // The grayed state is made available only when the loaded value needs it; otherwise the box
  // starts as an ordinary two-state one.
  ui->chkFastDB->setTristate(v.FastDB == TLoggingBoxState::Grayed);
  ui->chkFastDB->setCheckState(CheckStateOf(v.FastDB));
  ui->edtIgnoreDomains->setText(v.IgnoreDomains);
  ui->chkAlwaysShowFailures->setChecked(v.AlwaysShowFailures);
}

// Reads the controls without checking them against each other. The number of vacation days is
// taken even while its box is off and its field disabled, so switching the limit off does not lose
// the number.
TDBAdvancedValues TdlgOptionsDBAdvanced::Edited() const {
  TDBAdvancedValues v;
  v.FastDB = LoggingStateOf(ui->chkFastDB->checkState());
  v.ConfirmAllSubscribes = ui->chkConfirmAllSubscribes->isChecked();
  v.SaveSubscribeMessages = ui->chkSaveSubscribeMessages->isChecked();
  v.IncludeTime = ui->chkIncludeTime->isChecked();
  v.MaximumVacationDaysOn = ui->chkMaximumVacationDays->isChecked();
  v.MaximumVacationDays = ui->spnMaximumVacationDays->value();
  v.GuessFirstLastName = ui->chkGuessFirstLastName->isChecked();
  v.CanJoinMultiple = ui->chkCanJoinMultiple->isChecked();
  v.FixNameCasing = ui->chkFixNameCasing->isChecked();
  v.AlwaysShowFailures = ui->chkAlwaysShowFailures->isChecked();
  v.IgnoreDomains = ui->edtIgnoreDomains->text();
  v.BeepOnCompletingSlowOperation = ui->chkBeepOnCompletingSlowOperation->isChecked();
  v.StarStatusCriteria = ui->cmbStarStatusCriteria->currentIndex();
  v.Star1Status = ui->spnStar1Status->value();
  v.Star2Status = ui->spnStar2Status->value();
  v.Star3Status = ui->spnStar3Status->value();
  v.GrayedMonths = ui->spnGrayedYears->value();
  return v;
}

void TdlgOptionsDBAdvanced::btnOKClick() {
  // The store call is evaluated once, before the first pass of the loop, so all values are handled
  // before a notice appears. Notices only inform: the window closes with Accepted however many
  // there are.
  for (const QString& notice : StoreDBAdvancedValues(fShown, Edited(), fRecords))
    ShowUserMessage(TMessageKind::Information, notice, TMessageButtons::OK, this);
  accept();
}

void TdlgOptionsDBAdvanced::btnHelpClick() { DialogHostServices::ShowHelpTopic(QStringLiteral("index29.htm")); }

void TdlgOptionsDBAdvanced::btnEditIgnoreDomainsClick() {
  // The list window is given the line edit, not the records; a changed list reaches the records
  // only through Edited when OK is pressed.
  EditCommaList(ui->edtIgnoreDomains, this, QStringLiteral("Edit Ignore Domains"), elfLowerCase | elfDomainWildcard,
                QStringLiteral("Enter one domain per line (such as example.com or *.example.com)."),
                QStringLiteral("Don't process mailing list commands for the following domains (such as yours):"));
}

void TdlgOptionsDBAdvanced::btnExtraAdvancedOptionsClick() {
  // The slot is public and can be called although the button is disabled, and calling an empty
  // std::function would throw.
  if (fShowExtra) fShowExtra();
}

void TdlgOptionsDBAdvanced::cmbStarStatusCriteriaChange() {
  const QString unit = StarStatusUnit(ui->cmbStarStatusCriteria->currentIndex());
  for (QLabel* label : {ui->lblStar1Unit, ui->lblStar2Unit, ui->lblStar3Unit}) label->setText(unit);
}

// The constructor has already loaded the values when exec starts. Records is held by reference, so
// it must live until this function returns; Cancel, or closing the window, gives false.
bool ShowDBAdvancedOptions(TSettingsRecords& Records, std::function<void()> ShowExtraAdvancedOptions,
                           QWidget* Owner) {
  TdlgOptionsDBAdvanced dialog(Records, std::move(ShowExtraAdvancedOptions), Owner);
  return dialog.exec() == QDialog::Accepted;
}

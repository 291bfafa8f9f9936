/*
 * Manages the retrieval accounts, the automatic checking times and the web form settings. The
 * accounts bypass the page's values: adding, editing, moving, removing or ticking one changes the
 * shared account list, which AccountsChanged saves at once. FillAccounts then rebuilds the list
 * widget after all of these but ticking, so a widget row doubles as the account's index. The other
 * settings follow ShowValues and StoreValues through the model.
 */
#include "gui/dialogs/options/fraOptionsEmailProcessing.h"

#include <QApplication>
#include <QKeyEvent>

#include "dialogs/options/MailProcessingValues.h"
#include "dialogs/options/OptionsModel.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/options/OptionsPageControls.h"
#include "gui/dialogs/options/OptionsWindowServices.h"
#include "gui/incoming/RetrievalAccountControls.h"
#include "gui/incoming/dlgRetrievalAccountEdit.h"
#include "gui/incoming/dlgTaskListEdit.h"
#include "gui/incoming/webforms/SchemaCombo.h"
#include "incoming/RetrievalAccounts.h"
#include "ui_fraOptionsEmailProcessing.h"

namespace {

// The value of Other.EmailSoftware that btnFolderProcessingTasksClick requires before it opens the
// folder tasks.
constexpr int kOutlookSoftware = 1;
const QString kOutlookOnly = QStringLiteral(
    "This option is only available if QVT is connecting with Microsoft Outlook.  You can enable this functionality by "
    "going into Advanced options and specifying Outlook as the e-mail software for \"Retrieval of addresses from "
    "message folders\".");
const QString kFolderTasksWarning = QStringLiteral(
    "ADVANCED OPTION WARNING\r\n\r\nAutomatic Folder Processing is an advanced function that automatically retrieves "
    "addresses from message folders in your mailing list software and adds/removes them to/from your mailing list "
    "(e.g. for adding all of the people who e-mail you to ask questions).  You do NOT need to use this function for "
    "standard processing of mailing list messages.\r\n\r\nDo you want to continue?");

}  // namespace

TfraOptionsEmailProcessing::TfraOptionsEmailProcessing(TOptionsPageContext& Context, QWidget* Parent)
    : TOptionsPageWidget(Context, Parent), ui(std::make_unique<Ui::TfraOptionsEmailProcessing>()) {
  ui->setupUi(this);
  const TOptionsWindowServices& s = Context.Services;
  OfferWhenAvailable(ui->grpMessageSource, bool(s.RetrievalAccounts), QStringLiteral("program's account list"));
  // Only the hint is set here, because these buttons also depend on the web form box;
  // UpdateEnabled decides whether they are enabled.
  for (auto [button, service] : {std::pair{ui->btnWebFormFormat, bool(s.EditWebFormFormat)},
                                 std::pair{ui->btnCreateWebForm, bool(s.CreateWebForm)}})
    if (!service) button->setToolTip(QStringLiteral("Not available yet"));
  // Lets eventFilter see the list's key presses, so that Enter opens the selected account.
  ui->cbxRetrievalAccounts->installEventFilter(this);
  connect(ui->cbxRetrievalAccounts, &QListWidget::currentRowChanged, this, [this] { UpdateAccountButtons(); });
  connect(ui->cbxRetrievalAccounts, &QListWidget::itemDoubleClicked, this, [this] { btnEditAccountClick(); });
  // itemChanged reports a changed tick but also a changed text or data, which FillAccounts causes
  // for every item. The fFilling flag keeps those changes from being taken for the user's and
  // saved.
  connect(ui->cbxRetrievalAccounts, &QListWidget::itemChanged, this, [this](QListWidgetItem* Item) {
    TRetrievalAccounts* accounts = Accounts();
    if (fFilling || !accounts) return;
    const int row = ui->cbxRetrievalAccounts->row(Item);
    // The row is used as an index into the accounts, so a row the account list does not have is
    // ignored.
    if (row < 0 || row >= accounts->Count()) return;
    accounts->SetEnabled(row, Item->checkState() == Qt::Checked);
    AccountsChanged();
  });
  connect(ui->btnAddAccount, &QPushButton::clicked, this, &TfraOptionsEmailProcessing::btnAddAccountClick);
  connect(ui->btnEditAccount, &QPushButton::clicked, this, &TfraOptionsEmailProcessing::btnEditAccountClick);
  connect(ui->btnAccountUp, &QPushButton::clicked, this, &TfraOptionsEmailProcessing::btnAccountUpClick);
  connect(ui->btnAccountDown, &QPushButton::clicked, this, &TfraOptionsEmailProcessing::btnAccountDownClick);
  connect(ui->btnRemoveAccount, &QPushButton::clicked, this, &TfraOptionsEmailProcessing::btnRemoveAccountClick);
  connect(ui->btnFolderProcessingTasks, &QPushButton::clicked, this,
          &TfraOptionsEmailProcessing::btnFolderProcessingTasksClick);
  for (QCheckBox* box : {ui->chkAutoCheck, ui->chkAutoCheckIgnoreHours, ui->chkProcessWebFormMessages})
    connect(box, &QCheckBox::clicked, this, [this] { UpdateEnabled(); });
  connect(ui->btnWebFormFormat, &QPushButton::clicked, this, [this] {
    // Called untested: UpdateEnabled keeps the button disabled while the service is empty. The
    // combo is filled again afterwards because the editor may have changed the formats.
    this->Context().Services.EditWebFormFormat(ui->cmbWebFormFormat->Schema());
    FillSchemaCombo(ui->cmbWebFormFormat);
  });
  connect(ui->btnCreateWebForm, &QPushButton::clicked, this,
          [this] { this->Context().Services.CreateWebForm(ui->cmbWebFormFormat->Schema()); });
}

TfraOptionsEmailProcessing::~TfraOptionsEmailProcessing() = default;

// Asks the service anew each time and keeps no pointer. The result is null without the service and
// may be null with it, so callers test it before use.
TRetrievalAccounts* TfraOptionsEmailProcessing::Accounts() const {
  return Context().Services.RetrievalAccounts ? Context().Services.RetrievalAccounts() : nullptr;
}

void TfraOptionsEmailProcessing::ShowValues() {
  const TEmailProcessingPageValues& v = Context().Model.Values().EmailProcessing;
  // The current row is read before the list is cleared, so the selection survives a repeated
  // display.
  FillAccounts(ui->cbxRetrievalAccounts->currentRow());
  ui->chkAutoCheck->setChecked(v.AutoChecking);
  ui->spnAutoCheckDelay->setValue(v.AutoCheckingFrequency);
  ui->chkAutoCheckIgnoreHours->setChecked(v.IgnoreHours);
  // Times are held in the model as fractions; StoreValues converts them back with FractionOfTime.
  ui->dtpAutoCheckIgnoreHoursStart->setTime(TimeOfFraction(v.IgnoreHoursFrom));
  ui->dtpAutoCheckIgnoreHoursEnd->setTime(TimeOfFraction(v.IgnoreHoursTo));
  ui->dtpDailyTasksTime->setTime(TimeOfFraction(v.DailyTasksTime));
  ui->chkProcessWebFormMessages->setChecked(v.ProcessWebForms);
  ui->cmbWebFormFormat->SetSchema(v.WebFormSchema);
  UpdateEnabled();
}

// The accounts are missing here because each change to them has already been saved through
// AccountsChanged.
void TfraOptionsEmailProcessing::StoreValues() {
  TEmailProcessingPageValues& v = Context().Model.Values().EmailProcessing;
  v.AutoChecking = ui->chkAutoCheck->isChecked();
  v.AutoCheckingFrequency = ui->spnAutoCheckDelay->value();
  v.IgnoreHours = ui->chkAutoCheckIgnoreHours->isChecked();
  v.IgnoreHoursFrom = FractionOfTime(ui->dtpAutoCheckIgnoreHoursStart->time());
  v.IgnoreHoursTo = FractionOfTime(ui->dtpAutoCheckIgnoreHoursEnd->time());
  v.DailyTasksTime = FractionOfTime(ui->dtpDailyTasksTime->time());
  v.ProcessWebForms = ui->chkProcessWebFormMessages->isChecked();
  v.WebFormSchema = ui->cmbWebFormFormat->Schema();
}

// Rebuilds the widget from the account list and selects the given row; a row outside the list,
// such as -1, is not selected.
void TfraOptionsEmailProcessing::FillAccounts(int Selected) {
  fFilling = true;
  QListWidget* list = ui->cbxRetrievalAccounts;
  list->clear();
  if (TRetrievalAccounts* accounts = Accounts()) {
    FillList(*accounts, list, true);
    // The item keeps the account's ID as its data; it shows the caption.
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem* item = list->item(i);
      // FillList leaves the ID as the item's text, so it has to be moved into the data before the
      // caption replaces that text. Taking account i for item i needs both lists to be in the same
      // order.
      item->setData(Qt::UserRole, item->text().toInt());
      item->setText(RetrievalAccountCaption(accounts->GetAccount(i)));
    }
  }
  if (Selected >= 0 && Selected < list->count()) list->setCurrentRow(Selected);
  fFilling = false;
  // Called outright because the current row may not have changed while the number of accounts did,
  // and the arrow buttons depend on both.
  UpdateAccountButtons();
}

void TfraOptionsEmailProcessing::AccountsChanged() {
  // Runs outside StoreValues, so an account change is kept whatever later happens to the other
  // values of the page.
  if (Context().Services.SaveRetrievalAccounts) Context().Services.SaveRetrievalAccounts();
}

void TfraOptionsEmailProcessing::UpdateAccountButtons() {
  const int row = ui->cbxRetrievalAccounts->currentRow();
  const int count = ui->cbxRetrievalAccounts->count();
  // With three accounts, row 0 can only move down, row 2 only up and row 1 both ways; a single
  // account can do neither, and without a selection all four buttons are off.
  const bool selected = row >= 0 && row < count;
  ui->btnEditAccount->setEnabled(selected);
  ui->btnRemoveAccount->setEnabled(selected);
  ui->btnAccountUp->setEnabled(selected && row > 0);
  ui->btnAccountDown->setEnabled(selected && row < count - 1);
}

void TfraOptionsEmailProcessing::UpdateEnabled() {
  const bool autoCheck = ui->chkAutoCheck->isChecked();
  ui->spnAutoCheckDelay->setEnabled(autoCheck);
  ui->lblAutoCheckMinutes->setEnabled(autoCheck);
  ui->chkAutoCheckIgnoreHours->setEnabled(autoCheck);
  // The ignored hours need both boxes: when automatic checking is off they are disabled even if
  // their own box is still ticked.
  const bool hours = autoCheck && ui->chkAutoCheckIgnoreHours->isChecked();
  // The casts give the braced list one element type, since the widgets are of different classes.
  for (QWidget* w : {static_cast<QWidget*>(ui->dtpAutoCheckIgnoreHoursStart), static_cast<QWidget*>(ui->lblAutoCheckAnd),
                     static_cast<QWidget*>(ui->dtpAutoCheckIgnoreHoursEnd)})
    w->setEnabled(hours);
  const bool on = ui->chkProcessWebFormMessages->isChecked();
  const TOptionsWindowServices& s = Context().Services;
  ui->lblWebFormFormat->setEnabled(on);
  ui->cmbWebFormFormat->setEnabled(on);
  ui->btnWebFormFormat->setEnabled(on && s.EditWebFormFormat);
  ui->btnCreateWebForm->setEnabled(on && s.CreateWebForm);
}

bool TfraOptionsEmailProcessing::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ui->cbxRetrievalAccounts && Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      btnEditAccountClick();
      // Returning true ends the handling of the key, so Enter does not also reach the list or a
      // default button of the window.
      return true;
    }
  }
  return TOptionsPageWidget::eventFilter(Watched, Event);
}

void TfraOptionsEmailProcessing::btnAddAccountClick() {
  TRetrievalAccounts* accounts = Accounts();
  if (!accounts) return;
  TRetrievalAccount account;
  // The new account is only a local object until the dialog is accepted; a cancel leaves the list
  // as it was.
  if (!CreateRetrievalAccount(TAccountPurpose::Ordinary, account, this)) return;
  accounts->Add(account);
  AccountsChanged();
  FillAccounts(accounts->Count() - 1);
}

void TfraOptionsEmailProcessing::btnEditAccountClick() {
  TRetrievalAccounts* accounts = Accounts();
  const int row = ui->cbxRetrievalAccounts->currentRow();
  // A double click or Enter gets here without the edit button, so its disabled state is no
  // protection and the row is tested again.
  if (!accounts || row < 0 || row >= accounts->Count()) {
    QApplication::beep();
    return;
  }
  // Editing works on a copy, and the account in the list is replaced only after the dialog is
  // accepted.
  TRetrievalAccount account = accounts->GetAccount(row);
  if (!EditRetrievalAccount(TAccountPurpose::Ordinary, account, true, this)) return;
  accounts->SetAccount(row, account);
  AccountsChanged();
  FillAccounts(row);
}

void TfraOptionsEmailProcessing::btnAccountUpClick() { MoveAccount(-1); }

void TfraOptionsEmailProcessing::btnAccountDownClick() { MoveAccount(1); }

// Step is -1 for up and 1 for down; its sign chooses the move and its value shifts the selection.
void TfraOptionsEmailProcessing::MoveAccount(int Step) {
  TRetrievalAccounts* accounts = Accounts();
  const int row = ui->cbxRetrievalAccounts->currentRow();
  if (!accounts || row < 0) {
    QApplication::beep();
    return;
  }
  // A refused move leaves the order as it was, so nothing is saved or refilled.
  if (!(Step < 0 ? accounts->MoveUp(row) : accounts->MoveDown(row))) return;
  AccountsChanged();
  // The selection follows the account: moving row 2 up selects row 1, so repeated clicks carry the
  // same account further.
  FillAccounts(row + Step);
}

void TfraOptionsEmailProcessing::btnRemoveAccountClick() {
  TRetrievalAccounts* accounts = Accounts();
  const int row = ui->cbxRetrievalAccounts->currentRow();
  if (!accounts || row < 0 || row >= accounts->Count()) {
    QApplication::beep();
    return;
  }
  const QString question = QStringLiteral("Are you sure you want to delete the account, \"%1\"?")
                               .arg(accounts->GetAccount(row).GetName());
  if (ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNo, this) != TMessageAnswer::Yes) return;
  // When the removal throws, the user sees the reason and the method ends before the save and the
  // refill.
  try {
    accounts->Delete(row);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered removing your account: ") + QString::fromUtf8(e.what()),
                    TMessageButtons::OK, this);
    return;
  }
  AccountsChanged();
  // Selects the account that moved into the gap, or the new last one: removing row 2 of three
  // gives min(2, 1) = 1. Removing the only account gives -1, which selects nothing.
  FillAccounts(std::min(row, accounts->Count() - 1));
}

void TfraOptionsEmailProcessing::btnFolderProcessingTasksClick() {
  TOptionsValues& v = Context().Model.Values();
  // The software choice comes from the model, so a choice made elsewhere in the options counts
  // here once it is stored there.
  if (v.Other.EmailSoftware != kOutlookSoftware) {
    ShowUserMessage(TMessageKind::Information, kOutlookOnly, TMessageButtons::OK, this);
    return;
  }
  // The flag is set only after a Yes, so a declined warning appears again at the next click.
  if (!v.EmailProcessing.ShownRetrievalTasksWarning) {
    if (ShowUserMessage(TMessageKind::Question, kFolderTasksWarning, TMessageButtons::YesNo, this) !=
        TMessageAnswer::Yes)
      return;
    v.EmailProcessing.ShownRetrievalTasksWarning = true;
  }
  // The tasks are named by their own file in the settings folder and take no part in StoreValues.
  EditTaskList(TTaskListKind::FolderTasks, SettingsFolderPath(QStringLiteral("RetrievalTasks.ddt")), QString(),
               QString(), QString(), QString(), this);
}

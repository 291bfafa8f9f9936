/*
 * Lets the user put together a campaign, a named set of message tasks kept in one file, and queue
 * its checked messages for sending. The window starts on a new file name, and loading swaps in
 * another file. Adding, editing, deleting and renaming tasks work on the file directly, while the
 * name, stop conditions, profile and ticks wait for SaveCampaign. Changes of recipients or profile
 * meet in UpdateRecipientStatus, which settles the total and then refills the address boxes. Who
 * receives the mail is decided by the recipients window, whose state is shared through
 * dlgSendRecipients().
 */
#include "gui/tasks/campaigns/dlgNewCampaign.h"

#include "ui_dlgNewCampaign.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>

#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/messages/delayed/dlgDelayedMessageEdit.h"
#include "gui/sending/SendingProfileCombo.h"
#include "gui/tasks/campaigns/dlgSelectCampaign.h"
#include "incoming/setup/TaskListRules.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "messages/DelayedMessages.h"
#include "messages/MessageFile.h"
#include "messages/automated/AckTemplateFiles.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "gui/tasks/AddressListCombo.h"
#include "tasks/RecipientFileDialogHooks.h"
#include "tasks/RecipientTexts.h"
#include "tasks/SendListTable.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "tasks/SendRecipientsHost.h"
#include "tasks/campaigns/CampaignFiles.h"
#include "tasks/campaigns/CampaignQueue.h"
#include "tasks/campaigns/CampaignRules.h"
#include "gui/tasks/dlgSendRecipients.h"
#include "gui/tasks/dlgSendScheduled.h"
#include "tasks/sendmessage/SendMessageRules.h"
#include "gui/tasks/sendmessage/SendWindowParts.h"

namespace {

// Null while no campaign window exists; the constructor sets it and the destructor clears it, so
// the window created last is the one found.
TdlgNewCampaign* gCampaignWindow = nullptr;

const QString kMessageKind = QStringLiteral("Campaign Message");
const QString kCcAddressList = QStringLiteral("CcAddresses.ddt");
const QString kToWarning = QStringLiteral(
    "To Address Warning\n\nYou are sending your message with multiple hidden recipients, but have not specified a To "
    "address (which make the messages look more professional).  Would you like to specify one now?");
constexpr int kCampaignIDLimit = 2147483647;  // the campaign ID is drawn below this

// Fills an address box: the recipients description first when Recipients,
// then the list file's entries with Address first.
void FillAddressBox(QComboBox* Box, bool Recipients, const QString& Description, const TSmtpAddress& Address,
                    const QString& ListFile, bool Enabled) {
  Box->clear();
  if (Recipients) Box->addItem(Description);
  if (!ListFile.isEmpty() && Enabled) {
    // A scratch box takes the list file, so that its entries can be copied over one by one without
    // repeating a text already in Box.
    QComboBox list;
    FillAddressListCombo(list, ListFile, Address);
    for (int i = 0; i < list.count(); ++i)
      if (Box->findText(list.itemText(i)) < 0) Box->addItem(list.itemText(i));
  } else if (!IsSmtpAddressEmpty(Address)) {
    Box->addItem(GetSmtpAddressText(Address));
  }
  Box->setEnabled(Enabled);
  Box->setCurrentIndex(Box->count() > 0 ? 0 : -1);
  // Puts the address itself in the edit field; with Recipients the description in row 0 stays in
  // view instead.
  if (!Recipients && !IsSmtpAddressEmpty(Address)) Box->setEditText(GetSmtpAddressText(Address));
}

}  // namespace

TdlgNewCampaign* dlgNewCampaign() { return gCampaignWindow; }

// Prepares widgets, defaults and connections only. Filling the profile box and counting recipients
// wait for the first showEvent, or for LoadCampaignFile if a campaign is loaded before that.
TdlgNewCampaign::TdlgNewCampaign(TdmML& DM, const TCampaignWindowSettings& Settings, QWidget* Owner)
    : QDialog(Owner), ui(std::make_unique<Ui::TdlgNewCampaign>()), fDM(DM), fSettings(Settings) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgNewCampaign"));
  edtName = ui->edtName;
  btnReuse = ui->btnReuse;
  btnAddTo = ui->btnAddTo;
  edtTo = ui->edtTo;
  btnAddCC = ui->btnAddCC;
  edtCC = ui->edtCC;
  btnAddBCC = ui->btnAddBCC;
  edtBCC = ui->edtBCC;
  lblRecipients = ui->lblRecipients;
  cbxTasks = ui->cbxTasks;
  btnAdd = ui->btnAdd;
  btnClone = ui->btnClone;
  btnEdit = ui->btnEdit;
  btnDelete = ui->btnDelete;
  edtStopConditions = ui->edtStopConditions;
  btnStopConditions = ui->btnStopConditions;
  lblProfile = ui->lblProfile;
  cmbSendProfile = ui->cmbSendProfile;
  btnProfile = ui->btnProfile;
  chkBuildRecipListWhenSend = ui->chkBuildRecipListWhenSend;
  btnSend = ui->btnSend;
  btnCancel = ui->btnCancel;
  btnSave = ui->btnSave;
  btnHelp = ui->btnHelp;
  actActivateAll = new QAction(QStringLiteral("Activate All"), cbxTasks);
  actActivateAll->setObjectName(QStringLiteral("actActivateAll"));
  actDeactivateAll = new QAction(QStringLiteral("Deactivate All"), cbxTasks);
  actDeactivateAll->setObjectName(QStringLiteral("actDeactivateAll"));
  cbxTasks->addAction(actActivateAll);
  cbxTasks->addAction(actDeactivateAll);
  auto* rename = new QAction(cbxTasks);
  rename->setShortcut(Qt::Key_F2);
  // Limits F2 to the moments when the list itself has the focus, so that pressing it in the name
  // box does not rename a task.
  rename->setShortcutContext(Qt::WidgetShortcut);
  cbxTasks->addAction(rename);

  // Creation.
  AddToDebugLog(QStringLiteral("FormCreate"), QStringLiteral("Create dlgNewCampaign"));
  // Both names refer to the same file until the campaign is saved or another one is loaded. As
  // long as fPendingNewFile is set, closing the window deletes that file.
  fFile = fPendingNewFile = NewCampaignFileName();
  edtName->setText(NewCampaignName(CurrentDate()));
  fSaved = true;
  const bool ccShown = fSettings.Sending.SendField.trimmed() == QLatin1String("1");
  btnAddCC->setVisible(ccShown);
  edtCC->setVisible(ccShown);
  fOutcome = 0;
  // bounded() leaves out its limit, so the ID runs from 0 to 2147483646 and fits an int. It is
  // drawn once per window.
  fCampaignID = int(QRandomGenerator::global()->bounded(kCampaignIDLimit));
  gCampaignWindow = this;

  // textEdited fires only when the user types, so the setText calls above and in LoadCampaignFile
  // do not mark the campaign unsaved.
  connect(edtName, &QLineEdit::textEdited, this, [this] { MarkUnsaved(); });
  connect(chkBuildRecipListWhenSend, &QCheckBox::toggled, this, [this] { MarkUnsaved(); });
  connect(btnReuse, &QPushButton::clicked, this, [this] { LoadCampaign(); });
  // The three buttons share one handler because the recipients window edits all the addresses in
  // one go.
  for (QPushButton* b : {btnAddTo, btnAddCC, btnAddBCC})
    connect(b, &QPushButton::clicked, this, [this] { btnAddressClick(); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
  connect(btnClone, &QPushButton::clicked, this, [this] { btnCloneClick(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
  connect(cbxTasks, &QListWidget::itemDoubleClicked, this, [this] { btnEditClick(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  connect(rename, &QAction::triggered, this, [this] { RenameSelected(); });
  connect(actActivateAll, &QAction::triggered, this, [this] { SetAllChecked(true); });
  connect(actDeactivateAll, &QAction::triggered, this, [this] { SetAllChecked(false); });
  // Keeps the grey of unticked tasks in step with clicks and with SetAllChecked. setForeground
  // emits itemChanged once more, but the nested call sets the same brush, which the item ignores,
  // so the chain ends there.
  connect(cbxTasks, &QListWidget::itemChanged, this, [](QListWidgetItem* Item) {
    Item->setForeground(Item->checkState() == Qt::Checked ? QBrush() : QBrush(Qt::gray));
  });
  connect(btnStopConditions, &QPushButton::clicked, this, [this] { btnStopConditionsClick(); });
  connect(cmbSendProfile, &QComboBox::currentIndexChanged, this, [this] { ProfileChanged(true); });
  connect(btnProfile, &QPushButton::clicked, this, [this] {
    const int id = CurrentProfileID();
    if (!SendingProfiles().EditProfile(id)) return;
    {
      // Refilling the box would otherwise run ProfileChanged on half-built contents. It is called
      // once by hand afterwards, with false because the user did not pick a row.
      const QSignalBlocker block(cmbSendProfile);
      AddSendingProfilesToCombo(SendingProfiles(), cmbSendProfile, true, 2);
      SetSelectedSendingProfileIDInCombo(cmbSendProfile, id);
    }
    ProfileChanged(false);
  });
  connect(btnSend, &QPushButton::clicked, this, [this] { btnSendClick(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnHelp, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("Creating_Campaigns.htm")); });
  // Takes typed text into fTo. Three texts are no addresses: the recipients description is
  // ignored, the "none" entry clears fTo, and the "edit" entry leaves it as it was.
  connect(edtTo, &QComboBox::editTextChanged, this, [this](const QString& Text) {
    if (fUpdating || !edtTo->isEnabled() || Text == GetRecipientsDescription()) return;
    if (Text.trimmed().isEmpty() || Text == kAddressComboNone) ClearSmtpAddress(fTo);
    else if (Text != kAddressComboEdit) SetSmtpAddressText(fTo, Text.trimmed());
  });
  // The same for fCc, without the enabled test, because UpdateAddressBoxes leaves the CC box
  // enabled in every mode.
  connect(edtCC, &QComboBox::editTextChanged, this, [this](const QString& Text) {
    if (fUpdating || Text == GetRecipientsDescription()) return;
    if (Text.trimmed().isEmpty() || Text == kAddressComboNone) ClearSmtpAddress(fCc);
    else if (Text != kAddressComboEdit) SetSmtpAddressText(fCc, Text.trimmed());
  });
}

TdlgNewCampaign::~TdlgNewCampaign() {
  // The test keeps the entry of a window created after this one.
  if (gCampaignWindow == this) gCampaignWindow = nullptr;
}

void TdlgNewCampaign::StoreSettings() {
  // Store is optional; without it a changed setting stays in fSettings alone.
  if (fSettings.Sending.Store) fSettings.Sending.Store(fSettings.Sending);
}

int TdlgNewCampaign::CurrentProfileID() const {
  return ChosenSendingProfileID(GetSelectedSendingProfileIDInCombo(cmbSendProfile));
}

int TdlgNewCampaign::CurrentMethod() const { return SendingMethodOfProfile(CurrentProfileID()); }

TSmtpAddress TdlgNewCampaign::GetSender() const {
  // The order is the precedence: an override from the recipients window, then the sender of a
  // single selected group, then the profile's own address.
  if (!IsSmtpAddressEmpty(fSenderOverride)) return fSenderOverride;
  if (!IsSmtpAddressEmpty(fGroupSender)) return fGroupSender;
  TSendingProfile p;
  SendingProfiles().ProfileByID(CurrentProfileID(), kAdminRoleProfileID, p);
  return p.GetSenderAddress();
}

void TdlgNewCampaign::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // Showing the window again must not reset the addresses and recipient source chosen since the
  // first time.
  if (fShown) return;
  fShown = true;
  ClearSmtpAddress(fSenderOverride);
  fRecipientsPerMessage = fSettings.Sending.MessageRecipientCount;
  {
    // Signals are blocked so that filling the box does not run ProfileChanged, which would mark an
    // untouched campaign as unsaved.
    const QSignalBlocker block(cmbSendProfile);
    AddSendingProfilesToCombo(SendingProfiles(), cmbSendProfile, true, 2);
    // A campaign loaded before showing keeps its profile.
    if (fFile == fPendingNewFile || GetSelectedSendingProfileIDInCombo(cmbSendProfile) <= 0)
      SetSelectedSendingProfileIDInCombo(cmbSendProfile, kAdminRoleProfileID);
  }
  fTo = fSettings.Sending.DefaultToAddress;
  ClearSmtpAddress(fCc);
  ClearSmtpAddress(fBcc);
  // The first source that applies wins: a custom list, then a loaded file, then the groups
  // selected in a member view. If none applies, the source stays as it is.
  TdlgSendRecipients* r = dlgSendRecipients();
  if (r && !r->CustomList().isEmpty()) {
    r->SetRecipientSource(rsCustomList);
  } else if (r && !LoadedRecipientFileName().isEmpty()) {
    r->SetRecipientSource(rsFile);
  } else if (r && IsMemberView(SendRecipientsHost().ViewMode()) && SendRecipientsHost().GridBound()) {
    r->SetRecipientSource(rsSelectedGroups);
    TakeGroupSelection();
  }
  // The rule needs a known total and may change the recipients per message. So -1 counts first,
  // and the second call only redraws with that total instead of counting again.
  UpdateRecipientStatus(-1);
  SingleRecipientRule(true);
  UpdateRecipientStatus(fTotal);
  chkBuildRecipListWhenSend->setEnabled(r && r->CanBuildRecipientsLater());
  edtStopConditions->setText(StopConditionsText());
  edtName->setFocus();
}

void TdlgNewCampaign::TakeGroupSelection() {
  int profile = 0;
  if (!SingleGroupSender(fDM, fGroupSender, profile)) return;
  // Without the block, ProfileChanged would run and could clear the group sender that was just
  // taken.
  const QSignalBlocker block(cmbSendProfile);
  SetSelectedSendingProfileIDInCombo(cmbSendProfile, profile);
}

void TdlgNewCampaign::SingleRecipientRule(bool Ask) {
  // Only a rule that took effect changes the stored setting. Ask is true on the first show, and
  // false after a change of profile and before sending.
  if (!ApplySingleRecipientRule(CurrentMethod(), fRecipientsPerMessage, Ask, this)) return;
  fSettings.Sending.MessageRecipientCount = 1;
  StoreSettings();
}

void TdlgNewCampaign::ProfileChanged(bool AskNew) {
  // The entry for creating a profile is known by its negative ID together with its text. AskNew
  // limits this to a pick by the user.
  if (AskNew && GetSelectedSendingProfileIDInCombo(cmbSendProfile) < 0 &&
      cmbSendProfile->currentText() == QLatin1String(kNewSendingProfileItem))
    CheckNewSendingProfileInCombo(cmbSendProfile);
  TSendingProfile p;
  SendingProfiles().ProfileByID(CurrentProfileID(), kAdminRoleProfileID, p);
  // Such a profile drops both custom senders, so GetSender falls through to the profile's own
  // address.
  if (!p.CanSetCustomSender(true)) {
    ClearSmtpAddress(fSenderOverride);
    ClearSmtpAddress(fGroupSender);
  }
  MarkUnsaved();
  SingleRecipientRule(false);
  UpdateRecipientStatus(fTotal);
}

int TdlgNewCampaign::GetRecipientsPerMessage() const {
  // The effective number, which can differ from fRecipientsPerMessage, since the sending method, a
  // cap and the total also enter into it. fTotal must therefore be current before this or
  // SendFieldMode is called.
  return GetRecipientCountPerMessage(fRecipientsPerMessage, CurrentMethod(),
                                     fSettings.Sending.AmazonSmtpMaxRecipPerMessage, fTotal,
                                     fSettings.Sending.AutoIndividualizeMaxRecipientCount);
}

int TdlgNewCampaign::SendFieldMode() const {
  // The field that carries the recipients: 0 is To, 1 is CC and 2 is BCC, as UpdateAddressBoxes
  // applies it.
  return MessageSendingField(GetRecipientsPerMessage(), CurrentMethod(), fSettings.Sending.SendField);
}

int TdlgNewCampaign::GetTotalRecipientCount() {
  // The count stays 0 when there is no recipients window. fEstimated is updated here, but fTotal
  // is left to the caller.
  int count = 0;
  bool estimated = false;
  if (TdlgSendRecipients* r = dlgSendRecipients()) r->CalculateRecipientCount(count, estimated);
  fEstimated = estimated;
  AddToDebugLog(QStringLiteral("GetTotalRecipientCount"),
                QStringLiteral("Recipients: %1 (%2)").arg(count).arg(estimated ? "True" : "False"));
  return count;
}

QString TdlgNewCampaign::GetRecipientsDescription() const {
  TdlgSendRecipients* r = dlgSendRecipients();
  return r ? DescribeSendRecipients(fDM, *r, fTotal) : QString();
}

void TdlgNewCampaign::UpdateRecipientStatus(int Count) {
  const QString tag = QStringLiteral("UpdateRecipientStatus");
  const bool senderSet = !IsSmtpAddressEmpty(fSenderOverride) || !IsSmtpAddressEmpty(fGroupSender);
  // With two entries or fewer the profile row is hidden, unless a custom or group sender is set;
  // three entries always show it.
  const bool profileRow = cmbSendProfile->count() > 2 || senderSet;
  for (QWidget* w : std::initializer_list<QWidget*>{lblProfile, cmbSendProfile, btnProfile}) w->setVisible(profileRow);
  // A negative Count asks for a fresh count, as after a change of recipients; any other value is
  // taken as the total, and fEstimated keeps its last state. This must come before the texts
  // below, which read fTotal.
  if (Count < 0) fTotal = GetTotalRecipientCount();
  else fTotal = Count;
  const QString text = RecipientStatusText(fTotal, GetRecipientsPerMessage(), fEstimated);
  lblRecipients->setText(text);
  AddToDebugLog(tag, text);
  AddToDebugLog(tag, QStringLiteral("Recipients: ") + GetRecipientsDescription());
  UpdateAddressBoxes();
}

void TdlgNewCampaign::UpdateAddressBoxes() {
  // Clearing and filling the boxes emits editTextChanged. Without this flag the handlers would see
  // an empty text and wipe fTo and fCc.
  fUpdating = true;
  const int mode = SendFieldMode();
  const bool hidden = mode != 0;
  const QString description = GetRecipientsDescription();
  // In mode 0 the box shows the recipients description and is locked. In modes 1 and 2 the
  // recipients are elsewhere, so it offers fTo and the stored addresses for editing.
  FillAddressBox(edtTo, mode == 0, description, hidden ? fTo : TSmtpAddress(), kToAddressList, hidden);
  FillAddressBox(edtCC, mode == 1, description, fCc, kCcAddressList, true);
  edtBCC->clear();
  if (mode == 2)
    edtBCC->addItem(IsSmtpAddressEmpty(fBcc) ? description
                                             : description + QStringLiteral(", ") + GetSmtpAddressText(fBcc));
  else if (!IsSmtpAddressEmpty(fBcc))
    edtBCC->addItem(GetSmtpAddressText(fBcc));
  // This box is for display only; fBcc changes through the recipients window.
  edtBCC->setEnabled(false);
  edtBCC->setCurrentIndex(edtBCC->count() > 0 ? 0 : -1);
  btnAddTo->setEnabled(edtTo->isEnabled() || mode == 0);
  btnAddCC->setEnabled(true);
  btnAddBCC->setEnabled(mode == 2);
  // A CC address that is set keeps the row in view even when the setting would hide it.
  const bool ccShown = fSettings.Sending.SendField.trimmed() == QLatin1String("1") || !IsSmtpAddressEmpty(fCc);
  btnAddCC->setVisible(ccShown);
  edtCC->setVisible(ccShown);
  fUpdating = false;
}

void TdlgNewCampaign::btnAddressClick() {
  TdlgSendRecipients* r = dlgSendRecipients();
  if (!r) return;
  // Addresses travel in both directions through this struct. An Enabled flag that comes back false
  // drops its address, except for To, which then keeps its old value.
  TSendRecipientAddresses a;
  a.ToEnabled = SendFieldMode() != 0;
  a.To = fTo;
  TSendingProfile p;
  SendingProfiles().ProfileByID(CurrentProfileID(), kAdminRoleProfileID, p);
  a.SenderEnabled = p.CanSetCustomSender(true) && !IsSmtpAddressEmpty(fSenderOverride);
  a.Sender = fSenderOverride;
  a.BccEnabled = !IsSmtpAddressEmpty(fBcc);
  a.Bcc = fBcc;
  a.CcEnabled = !IsSmtpAddressEmpty(fCc);
  a.Cc = fCc;
  r->Execute(a);
  if (a.ToEnabled) fTo = a.To;
  fCc = a.CcEnabled ? a.Cc : TSmtpAddress();
  fBcc = a.BccEnabled ? a.Bcc : TSmtpAddress();
  fSenderOverride = a.SenderEnabled ? a.Sender : TSmtpAddress();
  // The group sender lapses once an override is set or the recipients window shows selected
  // groups.
  if (!IsSmtpAddressEmpty(fSenderOverride) || r->IsShowingSelectedGroups()) ClearSmtpAddress(fGroupSender);
  chkBuildRecipListWhenSend->setEnabled(r->CanBuildRecipientsLater());
  // The choice of recipients may have changed, so the old total no longer counts.
  UpdateRecipientStatus(-1);
}

QString TdlgNewCampaign::StopConditionsText() const { return DescribeStopDeliveryConditions(fStops); }

void TdlgNewCampaign::btnStopConditionsClick() {
  // The dialog edits a copy, so cancelling leaves fStops alone, and only a real difference marks
  // the campaign unsaved.
  TStopDeliveryConditions c = fStops;
  if (!EditStopConditionsHook(this, c)) return;
  if (!(c == fStops)) MarkUnsaved();
  fStops = c;
  edtStopConditions->setText(StopConditionsText());
}

// The section is the task's key in the campaign file and is independent of the text shown, so
// renaming does not break the link. An index outside the list gives an empty string.
QString TdlgNewCampaign::SectionAt(int Index) const {
  const QListWidgetItem* item = cbxTasks->item(Index);
  return item ? item->data(Qt::UserRole).toString() : QString();
}

void TdlgNewCampaign::ReloadTasks(const QString& Select) {
  std::vector<TTaskListEntry> entries;
  // A campaign file that does not exist yet gives an empty list without an error; one that cannot
  // be read shows the error and also leaves the list empty.
  if (QFileInfo(fFile).isFile()) {
    try {
      entries = ReadTaskListEntries(fFile, TTaskListKind::DelayedWelcome);
    } catch (const std::exception& E) {
      ShowUserMessage(TMessageKind::Error, QString::fromUtf8(E.what()), TMessageButtons::OK, this);
    }
  }
  // Ticks made in the list stay until the campaign is saved.
  QHash<QString, bool> ticks;
  for (int i = 0; i < cbxTasks->count(); ++i)
    ticks.insert(SectionAt(i), cbxTasks->item(i)->checkState() == Qt::Checked);
  // itemChanged is silent from here to the end, which is why the grey is set by hand below.
  const QSignalBlocker block(cbxTasks);
  cbxTasks->clear();
  int select = -1;
  for (const TTaskListEntry& e : entries) {
    auto* item = new QListWidgetItem(e.DisplayName, cbxTasks);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A tick already in the list outranks the file's flag: a task active in the file but unticked
    // here stays unticked. A section new to the list takes the flag.
    const bool checked = ticks.value(e.Section, e.Active);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setForeground(checked ? QBrush() : QBrush(Qt::gray));
    item->setData(Qt::UserRole, e.Section);
    if (e.Section == Select) select = cbxTasks->count() - 1;
  }
  // If Select was not found the first row is chosen, and an empty list gives -1.
  cbxTasks->setCurrentRow(select >= 0 ? select : (cbxTasks->count() > 0 ? 0 : -1));
}

bool TdlgNewCampaign::NeedSelection() const {
  if (cbxTasks->currentRow() >= 0) return true;
  ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not selected a message."), TMessageButtons::OK,
                  const_cast<TdlgNewCampaign*>(this));
  return false;
}

// Serves adding, cloning and editing. CloneFrom names the section to copy and is empty for the
// other two; if the user backs out, neither the list nor the saved state changes.
void TdlgNewCampaign::EditTask(const QString& Section, const QString& CloneFrom, bool IsNew) {
  if (!PromptToEditDelayedMessage(this, kMessageKind, false, CloneFrom, IsNew, Section, kCampaignSubFolder, fFile))
    return;
  MarkUnsaved();
  ReloadTasks(Section);
  if (IsNew)
    if (QListWidgetItem* item = cbxTasks->currentItem()) item->setCheckState(Qt::Checked);
}

void TdlgNewCampaign::btnAddClick() {
  QStringList sections;
  for (int i = 0; i < cbxTasks->count(); ++i) sections << SectionAt(i);
  // The name is chosen against the sections already listed; an empty result adds nothing.
  const QString section = NewTaskSectionName(sections, QStringLiteral("Task"));
  if (!section.isEmpty()) EditTask(section, QString(), true);
}

void TdlgNewCampaign::btnCloneClick() {
  if (!NeedSelection()) return;
  QStringList sections;
  for (int i = 0; i < cbxTasks->count(); ++i) sections << SectionAt(i);
  const QString section = NewTaskSectionName(sections, QStringLiteral("Task"));
  if (!section.isEmpty()) EditTask(section, SectionAt(cbxTasks->currentRow()), true);
}

void TdlgNewCampaign::btnEditClick() {
  if (!NeedSelection()) return;
  EditTask(SectionAt(cbxTasks->currentRow()), QString(), false);
}

void TdlgNewCampaign::btnDeleteClick() {
  if (!NeedSelection()) return;
  if (ShowUserMessage(TMessageKind::Question, QStringLiteral("Are you sure you want to delete the selected task?"),
                      TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return;
  const int row = cbxTasks->currentRow();
  // The row goes only after the file has given up the entry, so a failed deletion leaves the list
  // matching the file.
  if (!DeleteTaskEntry(fFile, SectionAt(row))) return;
  delete cbxTasks->takeItem(row);
  // Keeps the selection near the gap: after deleting row 2 of rows 0 to 2, row 1 is selected, and
  // an emptied list gives -1.
  cbxTasks->setCurrentRow(qMin(row, cbxTasks->count() - 1));
  MarkUnsaved();
}

void TdlgNewCampaign::RenameSelected() {
  if (!NeedSelection()) return;
  QListWidgetItem* item = cbxTasks->currentItem();
  bool ok = false;
  const QString name =
      QInputDialog::getText(this, QStringLiteral("Rename Task"), QStringLiteral("Specify a new name for your task"),
                            QLineEdit::Normal, item->text(), &ok)
          .trimmed();
  if (!ok || name.isEmpty()) return;
  // Only the display name changes, and the row follows once the file has taken it. The section
  // stays the same, so the task's tick and later edits still find it.
  if (RenameTaskEntry(fFile, SectionAt(cbxTasks->currentRow()), name)) item->setText(name);
}

void TdlgNewCampaign::SetAllChecked(bool Checked) {
  for (int i = 0; i < cbxTasks->count(); ++i) cbxTasks->item(i)->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

bool TdlgNewCampaign::SaveCampaign() {
  // The settings are written first and the ticks second. If either step fails, fSaved stays as it
  // was and a new file stays pending.
  if (!SaveDelayedMessageTaskSettings(fFile, edtName->text(), fStops, chkBuildRecipListWhenSend->isChecked(),
                                      CurrentProfileID()))
    return false;
  std::vector<TTaskListEntry> entries;
  for (int i = 0; i < cbxTasks->count(); ++i) {
    TTaskListEntry e;
    e.Section = SectionAt(i);
    e.Active = cbxTasks->item(i)->checkState() == Qt::Checked;
    entries.push_back(e);
  }
  if (!WriteTaskActiveFlags(fFile, entries)) return false;
  fSaved = true;
  // From now on the file is a kept campaign, and closing the window must not delete it.
  fPendingNewFile.clear();
  return true;
}

void TdlgNewCampaign::btnSaveClick() {
  if (!SaveCampaign()) return;
  // The base version skips the question about unsaved changes, which has just been settled.
  QDialog::reject();
}

void TdlgNewCampaign::DeletePendingNewFile() {
  if (fPendingNewFile.isEmpty()) return;
  // An error is logged and goes no further, so it cannot stop the window from closing or another
  // campaign from loading. The name is cleared in either case, so the deletion is not tried again.
  try {
    DeleteCampaignFile(fPendingNewFile);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("FormClose"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
  }
  fPendingNewFile.clear();
}

void TdlgNewCampaign::LoadCampaign() {
  const QString file = SelectRecentCampaign(this);
  if (!file.isEmpty()) LoadCampaignFile(file);
}

void TdlgNewCampaign::LoadCampaignFile(const QString& FileName) {
  // Loading the pending file itself must not delete it. Absolute paths are compared, so a relative
  // and a full spelling of the same file match.
  if (QFileInfo(FileName).absoluteFilePath() != QFileInfo(fPendingNewFile).absoluteFilePath())
    DeletePendingNewFile();
  fFile = FileName;
  QString name;
  TDateTime lastUsed = 0;
  bool deferred = false;
  int profile = 0;
  LoadDelayedMessageTaskSettings(fFile, name, fStops, true, lastUsed, deferred, profile);
  {
    const QSignalBlocker block(cmbSendProfile);
    // The box is still empty when a campaign is loaded before the window is first shown.
    if (cmbSendProfile->count() == 0) AddSendingProfilesToCombo(SendingProfiles(), cmbSendProfile, true, 2);
    // A stored profile of 0 or less counts as none and selects the admin role profile.
    SetSelectedSendingProfileIDInCombo(cmbSendProfile, profile > 0 ? profile : kAdminRoleProfileID);
  }
  {
    const QSignalBlocker block(chkBuildRecipListWhenSend);
    chkBuildRecipListWhenSend->setChecked(deferred);
  }
  edtName->setText(name);
  {
    // Ticks of the last campaign are not this one's.
    const QSignalBlocker block(cbxTasks);
    cbxTasks->clear();
  }
  ReloadTasks(QString());
  // A campaign from elsewhere reads only its own message files.
  for (int i = 0; i < cbxTasks->count(); ++i) {
    int hours = 0, resend = 0;
    QString file;
    LoadDelayedMessageTask(fFile, SectionAt(i), hours, false, file, resend);
    if (!file.isEmpty() && !CampaignMessageFileAllowed(fFile, file)) {
      // The user can tick the task again, so LoadCampaignTask repeats this check before sending.
      cbxTasks->item(i)->setCheckState(Qt::Unchecked);
      ShowUserMessage(TMessageKind::Warning, CampaignMessageOutsideText(file), TMessageButtons::OK, this);
    }
  }
  fSaved = true;
  edtStopConditions->setText(StopConditionsText());
  // Before the first show the known total is reused, since showEvent makes the count itself.
  UpdateRecipientStatus(fShown ? -1 : fTotal);
}

bool TdlgNewCampaign::AskToAddress() {
  TSmtpAddress chosen;
  if (!AskAddressForCombo(this, *edtTo, kToAddressList, kDisplayedToPrompt,
                          DisplayedToStart(fSettings.Sending.DefaultToAddress), chosen))
    return false;
  // The chosen address serves this campaign and is also stored as the default for later ones.
  fTo = chosen;
  fSettings.Sending.DefaultToAddress = chosen;
  StoreSettings();
  return true;
}

bool TdlgNewCampaign::ValidateCampaign() {
  // The warning matters only when the recipients are not in the To field, so mode 0 skips it.
  // Answering No goes on without an address, while Cancel, or Yes with no address chosen, stops
  // the sending.
  if (SendFieldMode() != 0 && IsSmtpAddressEmpty(fTo) && !fSettings.Sending.DontShowToAddressWarning) {
    const TMessageAnswer a = ShowUserMessage(TMessageKind::Warning, kToWarning, TMessageButtons::YesNoCancel, this);
    if (a == TMessageAnswer::Cancel) return false;
    if (a == TMessageAnswer::Yes && !AskToAddress()) return false;
  }
  // An override with personalization fields is not one fixed address, so it does not become the
  // default.
  if (!IsSmtpAddressEmpty(fSenderOverride) && !HasPersonalizationFields(GetSmtpAddressText(fSenderOverride)))
    SendingProfiles().DefaultEmailAddress = fSenderOverride;
  int checked = 0;
  // Each comparison adds 1 for a ticked task and 0 for the others.
  for (int i = 0; i < cbxTasks->count(); ++i) checked += cbxTasks->item(i)->checkState() == Qt::Checked;
  const QString problem = CampaignValidationProblem(edtName->text(), cbxTasks->count(), checked);
  if (problem.isEmpty()) return true;
  ShowUserMessage(TMessageKind::Information, problem, TMessageButtons::OK, this);
  return false;
}

// Returns true only for a ticked task whose entry loads and whose message file is allowed and
// exists; btnSendClick relies on this to choose what to queue.
bool TdlgNewCampaign::LoadCampaignTask(int Index, int& DelayHours, QString& MessageFile, int& ResendDays) {
  QListWidgetItem* item = cbxTasks->item(Index);
  if (!item || item->checkState() != Qt::Checked) return false;
  if (!LoadDelayedMessageTask(fFile, SectionAt(Index), DelayHours, true, MessageFile, ResendDays)) return false;
  // A stored path that leads nowhere is tried again by file name alone in the campaigns folder, so
  // a message at an old location is found if a copy lies there.
  if (!QFileInfo(MessageFile).isFile()) {
    const QString own = QDir(GetCampaignsFolder(false)).filePath(QFileInfo(MessageFile).fileName());
    if (QFileInfo(own).isFile()) MessageFile = own;
  }
  // Checked after the fallback, so the test applies to the path that will really be used.
  if (!CampaignMessageFileAllowed(fFile, MessageFile)) {
    ShowUserMessage(TMessageKind::Warning, CampaignMessageOutsideText(MessageFile), TMessageButtons::OK, this);
    return false;
  }
  return QFileInfo(MessageFile).isFile();
}

int TdlgNewCampaign::BuildRecipientList(int SendLogID) {
  TdlgSendRecipients* r = dlgSendRecipients();
  if (!r) return -1;
  // The list must hold every field that a checked message uses, so the fields are merged without
  // regard to case: "City" in one message and "city" in another add one entry.
  bool personalized = false;
  QStringList fields;
  for (int i = 0; i < cbxTasks->count(); ++i) {
    if (cbxTasks->item(i)->checkState() != Qt::Checked) continue;
    int hours = 0, resend = 0;
    QString file;
    LoadDelayedMessageTask(fFile, SectionAt(i), hours, false, file, resend);
    // A missing file name ends the build, since its fields could not be included.
    if (file.isEmpty()) throw EError(QStringLiteral("Cannot access message filename"));
    QStringList own;
    if (LoadMessagePersonalizationFields(file, &own, nullptr)) personalized = true;
    for (const QString& f : own)
      if (!fields.contains(f, Qt::CaseInsensitive)) fields << f;
  }
  const int count = r->BuildRecipientList(personalized, fields, fSettings.Sending.SendEmailsOrder, SendLogID, 0);
  // The total comes from the records in the finished table, not from count. A negative count means
  // no list was built and leaves the status alone.
  if (count >= 0) UpdateRecipientStatus(GetSendListTable(fDM, 0).RecordCount());
  return count;
}

bool TdlgNewCampaign::ConfirmSending() {
  // An empty confirmation text turns the question off.
  if (fSettings.Sending.AdminSendingConfirmationMessage.isEmpty()) return true;
  const QString confirm = SendingConfirmationText(fSettings.Sending.AdminSendingConfirmationMessage,
                                                  GetRecipientsDescription(), fTotal, GetSender());
  return ShowUserMessage(TMessageKind::Question, confirm, TMessageButtons::OKCancel, this) == TMessageAnswer::OK;
}

void TdlgNewCampaign::btnSendClick() {
  const QString tag = QStringLiteral("btnSendClick");
  AddToDebugLog(tag, QStringLiteral("Commence"));
  TdlgSendRecipients* r = dlgSendRecipients();
  // Saving comes before queueing because the task details are read back from the campaign file.
  // The campaign therefore stays saved even if the confirmation below is refused.
  if (!r || !ValidateCampaign() || !SaveCampaign()) return;
  if (!ConfirmSending()) return;
  r->CheckSourceFileChanged();
  SingleRecipientRule(false);
  StartSendingLimitPeriods(CurrentMethod(), CurrentDateTime());
  // The checked messages in list order, from the first that can be sent.
  std::vector<TCampaignMessage> messages;
  // One moment is used for the whole run, so the send log names of its messages are made from the
  // same time.
  const TDateTime now = CurrentDateTime();
  for (int i = 0; i < cbxTasks->count(); ++i) {
    if (cbxTasks->item(i)->checkState() != Qt::Checked) continue;
    TCampaignMessage m;
    // The position is the row in the list, so unticked tasks above still count.
    m.Position = i;
    if (!LoadCampaignTask(i, m.DelayHours, m.MessageFile, m.ResendDays)) {
      // Unsendable tasks at the start are passed over, but after a good one the first bad one ends
      // the run: of ticked rows bad, good, bad, good, only the second is queued.
      if (messages.empty()) continue;
      AddToDebugLog(tag, QStringLiteral("Not sendable: ") + SectionAt(i));
      break;
    }
    m.SendLogFile = GetCampaignSendLogFileName(fDM.DatabaseFolder(), i, now);
    messages.push_back(m);
  }
  if (messages.empty()) return;
  // Counted afresh before the fields below are filled, since the send mode and the caption depend
  // on the total.
  UpdateRecipientStatus(-1);
  TCampaignSending s;
  s.Name = edtName->text().trimmed();
  s.CampaignID = fCampaignID;
  s.StopConditions = fStops;
  s.ProfileID = CurrentProfileID();
  s.Method = CurrentMethod();
  s.SenderOverride = fSenderOverride;
  s.Sender = GetSender();
  const int mode = SendFieldMode();
  // In mode 0 the To field belongs to the recipients themselves, so fTo is left out.
  if (mode != 0 && !IsSmtpAddressEmpty(fTo)) s.To << GetSmtpAddressText(fTo);
  if (!IsSmtpAddressEmpty(fCc)) s.Cc << GetSmtpAddressText(fCc);
  if (!IsSmtpAddressEmpty(fBcc)) s.Bcc << GetSmtpAddressText(fBcc);
  s.RecipientsPerMessage = fRecipientsPerMessage;
  s.AmazonCap = fSettings.Sending.AmazonSmtpMaxRecipPerMessage;
  s.AutoIndividualizeMax = fSettings.Sending.AutoIndividualizeMaxRecipientCount;
  s.Caption = GetRecipientsDescription();
  s.GroupFilter = r->GetGroupFilterText();
  s.SelectedGroups = r->GetSelectedGroups();
  // A tick left on a disabled box does not count, as the current source cannot be built later.
  s.Deferred = chkBuildRecipListWhenSend->isEnabled() && chkBuildRecipListWhenSend->isChecked();
  s.DateFormat = fSettings.DateFormat;
  s.CurrentYear = fSettings.CurrentYear;
  // Passed as a callback rather than a number because BuildList changes fTotal through
  // UpdateRecipientStatus.
  s.Total = [this] { return fTotal; };
  s.BuildList = [this](int LogIndex) { return BuildRecipientList(LogIndex); };
  s.SendListFile = QFileInfo(GetSendListTable(fDM, 0).TableName()).fileName();
  s.IncrementGroupSentCounts = [r] { r->IncrementGroupSentCounts(); };
  s.DiscardList = [this] { ClearSendListTable(fDM, 0, false); };
  s.Beep = fSettings.Sending.BeepIfEnabled;
  // Keeps the user from changing tasks or pressing Send again while the messages are being queued.
  setEnabled(false);
  const TCampaignQueued queued = QueueCampaignMessages(fDM, messages, s);
  setEnabled(true);
  fOutcome = queued.Outcome;
  AddToDebugLog(tag, QStringLiteral("End"));
  // An outcome of 0 leaves the window open, so the user can change something and try again.
  if (fOutcome != 0) QDialog::accept();
}

bool TdlgNewCampaign::FormCloseQuery() {
  if (!fSaved) {
    const TMessageAnswer a = ShowUserMessage(TMessageKind::Question, QStringLiteral("Do you want to save changes?"),
                                             TMessageButtons::YesNoCancel, this);
    if (a == TMessageAnswer::Cancel) return false;
    // A failed save keeps the window open just as Cancel does; No goes on and gives up the
    // changes.
    if (a == TMessageAnswer::Yes && !SaveCampaign()) return false;
  }
  if (fSettings.AbortRequest) fSettings.AbortRequest();
  return true;
}

// Cancel and the Esc key both arrive here, so neither gets past the question about unsaved
// changes.
void TdlgNewCampaign::reject() {
  if (FormCloseQuery()) QDialog::reject();
}

void TdlgNewCampaign::closeEvent(QCloseEvent* Event) {
  if (FormCloseQuery()) QDialog::closeEvent(Event);
  else Event->ignore();
}

void TdlgNewCampaign::done(int Result) {
  // accept() and reject() both end here. The flag makes the Closed callback and the removal of an
  // unsaved new file happen once; after a save there is no pending name, and nothing is deleted.
  if (!fClosing) {
    fClosing = true;
    if (fSettings.Closed) fSettings.Closed();
    DeletePendingNewFile();
  }
  QDialog::done(Result);
}

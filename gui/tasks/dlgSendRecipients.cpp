/*
 * Lets the user choose who a message goes to, who is left out and which To, sender, Cc and Bcc
 * addresses apply, and then serves that choice to the rest of the program. The chosen source
 * decides where recipients come from: the member table, a recipient file or a typed list.
 * Counting, captions, the walk and the filling of the send list each start by asking which source
 * is checked. The walk keeps its position in fIndex together with the cursor of the member table
 * or file, so the two have to move together. The host supplies the database, the view mode and the
 * stored options. The member table's filter and index are changed while the dialog exists and put
 * back when it is destroyed.
 */
#include "gui/tasks/dlgSendRecipients.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dialogs/EntryListRules.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "gui/memberdb/dlgGroupSelectMultiple.h"
#include "memberdb/dmML.h"
#include "messages/PreviewRecipients.h"
#include "messages/RecipientFieldValues.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "gui/tasks/AddressListCombo.h"
#include "tasks/RecipientFileDialogHooks.h"
#include "tasks/RecipientFileSource.h"
#include "tasks/SendListExclusions.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"
#include "tasks/SendRecipientsHost.h"
#include "tasks/SmsRecipientText.h"

namespace {

const QString& kToList = kToAddressList;
const QString& kSenderList = kSenderAddressList;
// The same name goes to the combo's editing hook, its Specify button and its fill in Execute. All
// three must agree, or a combo would be filled from one list and edited in another.
const QString kCcList = QStringLiteral("CcAddresses.ddt");
const QString kBccList = QStringLiteral("BccAddresses.ddt");
// Yes here means going back to fill in the address, so CanClose treats it as a refusal to close.
// The questions at the end of CanClose work the other way round.
const QString kToWarning = QStringLiteral(
    "You have specified that each message should have multiple recipients, but have not specified a To address for "
    "your messages (which make the messages look more professional). Do you want to do this now?");

// These sources are read through the cursor of tblMain. The file and the custom list have their
// own storage and must not move that cursor.
bool IsMemberSource(int Source) {
  return Source == rsAllMembers || Source == rsSelectedGroups || Source == rsCheckedMembers;
}

// Any type other than 2 and 3 counts as e-mail.
int KindOf(int MessageType) { return MessageType == 2 ? rkSms : MessageType == 3 ? rkPostal : rkEmail; }

// Qt makes push buttons in a dialog auto-default, so Enter could press whichever one has the
// focus. Switching that off leaves Enter to Close, which the constructor makes the default.
QPushButton* Button(QWidget* Parent, const char* Name, const QString& Text) {
  auto* b = new QPushButton(Text, Parent);
  b->setObjectName(QString::fromLatin1(Name));
  b->setAutoDefault(false);
  return b;
}

// Hands the widget back with its own type, so that creating, naming and assigning fit in one
// expression.
template <class T>
T* Named(T* Widget, const char* Name) {
  Widget->setObjectName(QString::fromLatin1(Name));
  return Widget;
}

// Shown in the sender combo when no override was given. It is only a suggestion there, as the
// override box stays unticked.
TSmtpAddress ProfileSender() { return SendingProfiles().GetSenderAddress(kAdminRole); }

}  // namespace

// The walk as the message preview steps through it.
class TdlgSendRecipients::TWalkPreview : public IPreviewRecipients {
public:
  // The adapter has no position of its own. Its steps move the dialog's walk, so a search or a
  // step made through the dialog also moves the preview. The dialog owns the adapter through
  // fPreview, which keeps this reference valid.
  explicit TWalkPreview(TdlgSendRecipients& Dialog) : fDialog(Dialog) {}
  void First() override {
    // Going back to the first recipient counts as a new preview, so unknown fields may be asked
    // about once more.
    fAsked = false;
    fDialog.FirstRecipient();
  }
  void Prior() override { fDialog.PriorRecipient(); }
  void Next() override { fDialog.NextRecipient(); }
  void Last() override { fDialog.LastRecipient(); }
  // An empty walk leaves fIndex at 0, which would look like a first recipient, hence the separate
  // -1.
  int Position() const override { return Count() == 0 ? -1 : fDialog.CurrentIndex(); }
  int Count() const override { return fDialog.GetRecipientCount(); }
  TPreviewRecipient Current(const QStringList* FieldsUsed) override {
    TPreviewRecipient r;
    QString address, display;
    int reason = 0;
    QStringList values;
    const QStringList names = FieldsUsed ? *FieldsUsed : QStringList();
    // A field the member table does not know is asked about once per preview.
    const bool ask = !names.isEmpty() && !fAsked;
    // Set before the call, so a recipient that can't be read still uses up the one question.
    fAsked = fAsked || ask;
    if (!fDialog.GetCurrentRecipient(names, address, true, reason, values, display, ask)) return r;
    if (fExcluded.contains(address.trimmed().toLower()) && reason == erNotExcluded) reason = erInExclusionList;
    r.Email = address;
    r.DisplayText = display;
    r.Values = values;
    if (reason != erNotExcluded)
      r.ExcludedReason = GetExclusionReasonText(reason, address, fDialog.GetExcludeDays());
    return r;
  }
  bool Find(const QString& Text) override { return fDialog.FindRecipient(Text); }
  // Kept apart from the dialog's fExclusionList: Current reports the address as excluded, while
  // the dialog's own list stays as it was. First does not empty it.
  void Exclude(const QString& Email) override { fExcluded << Email.trimmed().toLower(); }
  // The leading :: is needed because this method hides the free function of the same name.
  bool IsMemberSource() const override { return ::IsMemberSource(fDialog.GetRecipientSource()); }

private:
  TdlgSendRecipients& fDialog;
  QStringList fExcluded;
  bool fAsked = false;
};

// The order matters: widgets first, then connections, then the stored options under signal
// blockers, and last the default source and the layout for message type 1. Initialize can be
// called again to switch the type.
TdlgSendRecipients::TdlgSendRecipients(QWidget* Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("dlgSendRecipients"));
  setWindowTitle(QStringLiteral("Message Recipients"));

  grpRecipients = Named(new QGroupBox(QStringLiteral("Message Recipients"), this), "grpRecipients");
  rdbRecipientsAllDB =
      Named(new QRadioButton(QStringLiteral("All members of the mailing list"), grpRecipients), "rdbRecipientsAllDB");
  rdbRecipientsCurrentDBFilter = Named(new QRadioButton(QStringLiteral("Members of selected groups"), grpRecipients),
                                       "rdbRecipientsCurrentDBFilter");
  rdbRecipientsLoadFromFile =
      Named(new QRadioButton(QStringLiteral("Recipients from a file"), grpRecipients), "rdbRecipientsLoadFromFile");
  rdbRecipientsSpecified =
      Named(new QRadioButton(QStringLiteral("Custom list of recipients"), grpRecipients), "rdbRecipientsSpecified");
  rdbRecipientsCheckedInDB =
      Named(new QRadioButton(QStringLiteral("Checked members"), grpRecipients), "rdbRecipientsCheckedInDB");
  btnSelectGroups = Button(grpRecipients, "btnSelectGroups", QStringLiteral("Select Groups..."));
  btnSpecifyFile = Button(grpRecipients, "btnSpecifyFile", QStringLiteral("Specify File..."));
  btnSpecifyAddresses = Button(grpRecipients, "btnSpecifyAddresses", QStringLiteral("Specify Addresses..."));
  lblRecipientCount = Named(new QLabel(grpRecipients), "lblRecipientCount");
  auto* rg = new QGridLayout(grpRecipients);
  rg->addWidget(rdbRecipientsAllDB, 0, 0);
  rg->addWidget(rdbRecipientsCurrentDBFilter, 1, 0);
  rg->addWidget(btnSelectGroups, 1, 1);
  rg->addWidget(rdbRecipientsLoadFromFile, 2, 0);
  rg->addWidget(btnSpecifyFile, 2, 1);
  rg->addWidget(rdbRecipientsSpecified, 3, 0);
  rg->addWidget(btnSpecifyAddresses, 3, 1);
  rg->addWidget(rdbRecipientsCheckedInDB, 4, 0);
  rg->addWidget(lblRecipientCount, 5, 0, 1, 2);

  grpExclusions = Named(new QGroupBox(QStringLiteral("Excluded Recipients"), this), "grpExclusions");
  chkExcludeUnsubscribedAddresses =
      Named(new QCheckBox(QStringLiteral("Exclude anyone in the Unsubscribers and Blocked lists"), grpExclusions),
            "chkExcludeUnsubscribedAddresses");
  chkLastDays = Named(new QCheckBox(QStringLiteral("Exclude any members I have contacted in the last"), grpExclusions),
                      "chkLastDays");
  spnLastDays = Named(new QSpinBox(grpExclusions), "spnLastDays");
  // The lowest value is 1, so 0 stays free to mean "no limit" in the stored options and in
  // GetExcludeDays.
  spnLastDays->setRange(1, 10000);
  chkExcludeMembersWithoutAddresses = Named(
      new QCheckBox(QStringLiteral("Exclude members without postal addresses"), grpExclusions),
      "chkExcludeMembersWithoutAddresses");
  btnExcludedAddresses = Button(grpExclusions, "btnExcludedAddresses", QStringLiteral("Specify Excluded Addresses..."));
  auto* eg = new QGridLayout(grpExclusions);
  eg->addWidget(chkExcludeUnsubscribedAddresses, 0, 0, 1, 3);
  eg->addWidget(chkLastDays, 1, 0);
  eg->addWidget(spnLastDays, 1, 1);
  eg->addWidget(new QLabel(QStringLiteral("days"), grpExclusions), 1, 2);
  eg->addWidget(chkExcludeMembersWithoutAddresses, 2, 0, 1, 3);
  eg->addWidget(btnExcludedAddresses, 3, 0);

  grpEmailSettings = Named(new QGroupBox(QStringLiteral("Other Message Settings"), this), "grpEmailSettings");
  cmbToAddress = Named(new QComboBox(grpEmailSettings), "cmbToAddress");
  btnToAddress = Button(grpEmailSettings, "btnToAddress", QStringLiteral("Specify..."));
  chkSenderAddress = Named(new QCheckBox(QStringLiteral("Override sender address:"), grpEmailSettings), "chkSenderAddress");
  cmbSenderAddress = Named(new QComboBox(grpEmailSettings), "cmbSenderAddress");
  btnSenderAddress = Button(grpEmailSettings, "btnSenderAddress", QStringLiteral("Specify..."));
  chkCcAddress = Named(new QCheckBox(QStringLiteral("Add Cc Address to emails:"), grpEmailSettings), "chkCcAddress");
  cmbCcAddress = Named(new QComboBox(grpEmailSettings), "cmbCcAddress");
  btnCcAddress = Button(grpEmailSettings, "btnCcAddress", QStringLiteral("Specify..."));
  chkBccAddress = Named(new QCheckBox(QStringLiteral("Add Bcc Address to emails:"), grpEmailSettings), "chkBccAddress");
  cmbBccAddress = Named(new QComboBox(grpEmailSettings), "cmbBccAddress");
  btnBccAddress = Button(grpEmailSettings, "btnBccAddress", QStringLiteral("Specify..."));
  // Editable, so an address that is not in the stored list can be typed. That is why the text is
  // checked again in CanClose and on reading it back.
  for (QComboBox* c : {cmbToAddress, cmbSenderAddress, cmbCcAddress, cmbBccAddress}) {
    c->setEditable(true);
    c->setMinimumContentsLength(30);
  }
  auto* ag = new QGridLayout(grpEmailSettings);
  ag->addWidget(new QLabel(QStringLiteral("Displayed To address:"), grpEmailSettings), 0, 0);
  ag->addWidget(cmbToAddress, 0, 1);
  ag->addWidget(btnToAddress, 0, 2);
  ag->addWidget(chkSenderAddress, 1, 0);
  ag->addWidget(cmbSenderAddress, 1, 1);
  ag->addWidget(btnSenderAddress, 1, 2);
  ag->addWidget(chkCcAddress, 2, 0);
  ag->addWidget(cmbCcAddress, 2, 1);
  ag->addWidget(btnCcAddress, 2, 2);
  ag->addWidget(chkBccAddress, 3, 0);
  ag->addWidget(cmbBccAddress, 3, 1);
  ag->addWidget(btnBccAddress, 3, 2);

  btnClose = Button(this, "btnClose", QStringLiteral("Close"));
  btnClose->setDefault(true);
  btnHelp = Button(this, "btnHelp", QStringLiteral("Help"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnHelp);
  buttons->addWidget(btnClose);
  auto* main = new QVBoxLayout(this);
  main->addWidget(grpRecipients);
  main->addWidget(grpExclusions);
  main->addWidget(grpEmailSettings);
  main->addLayout(buttons);

  // The clicked signal comes from the user and not from setChecked. SetRecipientSource can
  // therefore check a button without opening the dialogs that rdbRecipientsClick may open.
  for (QRadioButton* r : {rdbRecipientsAllDB, rdbRecipientsCurrentDBFilter, rdbRecipientsLoadFromFile,
                          rdbRecipientsSpecified, rdbRecipientsCheckedInDB})
    connect(r, &QRadioButton::clicked, this, [this] { rdbRecipientsClick(); });
  connect(btnSelectGroups, &QPushButton::clicked, this, [this] { btnSelectGroupsClick(); });
  connect(btnSpecifyFile, &QPushButton::clicked, this, [this] { btnSpecifyFileClick(); });
  connect(btnSpecifyAddresses, &QPushButton::clicked, this, [this] { btnSpecifyAddressesClick(); });
  connect(btnExcludedAddresses, &QPushButton::clicked, this, [this] { btnExcludedAddressesClick(); });
  // Unlike clicked, toggled and valueChanged also fire when code sets the value, so loading the
  // options further down has to block them.
  connect(chkExcludeUnsubscribedAddresses, &QCheckBox::toggled, this, [this] { ExclusionChanged(); });
  connect(chkLastDays, &QCheckBox::toggled, this, [this] { ExclusionChanged(); });
  connect(spnLastDays, &QSpinBox::valueChanged, this, [this] { ExclusionChanged(); });
  connect(chkExcludeMembersWithoutAddresses, &QCheckBox::toggled, this, [this] { ExclusionChanged(); });
  for (QCheckBox* c : {chkSenderAddress, chkCcAddress, chkBccAddress})
    connect(c, &QCheckBox::toggled, this, [this] { UpdateAddressControls(); });
  ConnectAddressListEditing(this, *cmbToAddress, kToList);
  ConnectAddressListEditing(this, *cmbSenderAddress, kSenderList);
  ConnectAddressListEditing(this, *cmbCcAddress, kCcList);
  ConnectAddressListEditing(this, *cmbBccAddress, kBccList);
  connect(btnToAddress, &QPushButton::clicked, this, [this] { AskDisplayedToAddress(this, *cmbToAddress); });
  connect(btnSenderAddress, &QPushButton::clicked, this, [this] { AskSenderOverride(this, *cmbSenderAddress); });
  connect(btnCcAddress, &QPushButton::clicked, this, [this] {
    TSmtpAddress chosen;
    if (AskAddressForCombo(this, *cmbCcAddress, kCcList,
                           QStringLiteral("Add an address to the Cc field of all messages that are sent:"),
                           TSmtpAddress(), chosen))
      chkCcAddress->setChecked(true);
  });
  connect(btnBccAddress, &QPushButton::clicked, this, [this] {
    TSmtpAddress chosen;
    if (AskAddressForCombo(this, *cmbBccAddress, kBccList,
                           QStringLiteral("Add an address to the Bcc field of all messages that are sent:"),
                           TSmtpAddress(), chosen))
      chkBccAddress->setChecked(true);
  });
  connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  connect(btnHelp, &QPushButton::clicked, this, [] {
    AddToDebugLog(QStringLiteral("dlgSendRecipients"), QStringLiteral("Help: Choosing_Message_Recipients.htm"));
  });

  const TRecipientExclusionOptions options = SendRecipientsHost().ExclusionOptions();
  {
    // Without the blockers each setter could run ExclusionChanged, which recounts the recipients
    // while only part of the options is loaded.
    const QSignalBlocker b1(chkExcludeUnsubscribedAddresses), b2(chkLastDays), b3(spnLastDays),
        b4(chkExcludeMembersWithoutAddresses);
    chkExcludeUnsubscribedAddresses->setChecked(options.ExcludeUnsubscribedAddresses);
    chkLastDays->setChecked(options.ExcludeAddressesSentInLastDays > 0);
    // Stored days of 30 tick the box and show 30. Stored days of 0 leave it unticked and show 7,
    // as the spin box can't hold 0.
    spnLastDays->setValue(options.ExcludeAddressesSentInLastDays > 0 ? options.ExcludeAddressesSentInLastDays : 7);
    chkExcludeMembersWithoutAddresses->setChecked(options.ExcludeMembersWithoutPostal);
  }
  // Remembered now, because SortMembersForSending may replace the index and the destructor has to
  // put this one back.
  if (TdmML* dm = Database()) fSavedIndex = dm->tblMain->IndexName();
  fCountCache.Clear();
  fPreview = std::make_unique<TWalkPreview>(*this);
  // Only marks the button. The member table is not filtered until SourceChanged or showEvent
  // applies the filter.
  rdbRecipientsAllDB->setChecked(true);
  Initialize(1, {});
}

// The member table belongs to the database and outlives the dialog, so its filter and index must
// be given back. The exceptions are caught here because one that leaves a destructor ends the
// program.
TdlgSendRecipients::~TdlgSendRecipients() {
  try {
    if (TdmML* dm = Database()) {
      fFilter.Restore(*dm->tblMain);
      // Restored only after a successful change by this dialog, so an index that was set elsewhere
      // in the meantime is not overwritten without need.
      if (fIndexChanged) dm->tblMain->SetIndexName(fSavedIndex);
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("dlgSendRecipients"), QStringLiteral("Error: ") + ExceptionMessage(e));
  }
  // Placed after the catch block, so the options are stored even when the table could not be
  // restored.
  WriteExclusionOptions();
}

// Asked of the host each time and not kept, so callers test the pointer for null on each use.
TdmML* TdlgSendRecipients::Database() const { return SendRecipientsHost().Database(); }

void TdlgSendRecipients::WriteExclusionOptions() {
  TRecipientExclusionOptions options;
  options.ExcludeUnsubscribedAddresses = chkExcludeUnsubscribedAddresses->isChecked();
  // The tick and the number are stored as one value, where 0 means that the box does not apply.
  options.ExcludeAddressesSentInLastDays = GetExcludeDays();
  options.ExcludeMembersWithoutPostal = chkExcludeMembersWithoutAddresses->isChecked();
  SendRecipientsHost().SetExclusionOptions(options);
}

// Adapts the dialog to a message type: 2 is SMS, 3 is letters, and 1 is the only type that shows
// the address settings. Calling it does not run the new callback, since it goes through
// UpdateButtons and not through Changed.
void TdlgSendRecipients::Initialize(int MessageType, std::function<void()> Changed) {
  fMessageType = MessageType;
  // Replaces the earlier callback. It may be empty, which Changed tests for before calling it.
  fChanged = std::move(Changed);
  const bool sms = MessageType == 2, letters = MessageType == 3;
  grpRecipients->setTitle(sms ? QStringLiteral("SMS Recipients")
                              : letters ? QStringLiteral("Letters Recipients") : QStringLiteral("Message Recipients"));
  btnExcludedAddresses->setText(sms ? QStringLiteral("Other Excluded Numbers...")
                                    : QStringLiteral("Specify Excluded Addresses..."));
  btnSpecifyAddresses->setText(sms ? QStringLiteral("Specify Numbers...") : QStringLiteral("Specify Addresses..."));
  rdbRecipientsSpecified->setEnabled(!letters);
  btnExcludedAddresses->setVisible(!letters);
  chkExcludeMembersWithoutAddresses->setVisible(letters);
  grpEmailSettings->setVisible(MessageType == 1);
  // Groups and buttons have just been shown or hidden, so the window is fitted to what is left.
  adjustSize();
  UpdateButtons();
}

// The counterpart of GetRecipientSource. A new source has to be added to both, or it would be
// checked as one source and read back as another. Unknown codes give the "all members" button.
QRadioButton* TdlgSendRecipients::SourceButton(int Source) const {
  switch (Source) {
    case rsSelectedGroups: return rdbRecipientsCurrentDBFilter;
    case rsFile: return rdbRecipientsLoadFromFile;
    case rsCustomList: return rdbRecipientsSpecified;
    case rsCheckedMembers: return rdbRecipientsCheckedInDB;
    default: return rdbRecipientsAllDB;
  }
}

// All members is the fallback and not a test of its own button, so there is a valid source even if
// no button is checked.
int TdlgSendRecipients::GetRecipientSource() const {
  if (rdbRecipientsCurrentDBFilter->isChecked()) return rsSelectedGroups;
  if (rdbRecipientsLoadFromFile->isChecked()) return rsFile;
  if (rdbRecipientsSpecified->isChecked()) return rsCustomList;
  if (rdbRecipientsCheckedInDB->isChecked()) return rsCheckedMembers;
  return rsAllMembers;
}

void TdlgSendRecipients::SetRecipientSource(int Code) {
  // Only the low seven bits count, so 0x82 is read as 2. A result above rsCheckedMembers falls
  // back to all members.
  const int source = (Code & 0x7F) <= rsCheckedMembers ? (Code & 0x7F) : rsAllMembers;
  SourceButton(source)->setChecked(true);
  // False keeps this quiet: a source set by code never opens the group, file or address dialog.
  SourceChanged(false);
}

// Gathers the state of the dialog and the host into one value, which the caption and group
// functions work on without knowing the dialog. It is built afresh on each call, so it must not be
// kept across a change of selection.
TRecipientSelection TdlgSendRecipients::Selection() const {
  TSendRecipientsHost& host = SendRecipientsHost();
  TRecipientSelection s;
  s.Source = GetRecipientSource();
  s.MessageType = fMessageType;
  s.ViewMode = host.ViewMode();
  s.GridBound = host.GridBound();
  TdmML* dm = Database();
  // A closed table counts as having no records, and the order of the tests avoids touching a
  // missing or closed one.
  s.HasRecords = dm && dm->tblMain->Active() && !dm->tblMain->IsEmpty();
  s.CheckedGroups = host.CheckedGroups();
  s.HideCheckedGroups = host.HideCheckedGroups();
  s.CustomList = fCustomList;
  s.FileName = LoadedRecipientFileName();
  s.SelectionCaption = host.SelectionCaption(false);
  s.SelectionCaptionLong = host.SelectionCaption(true);
  s.ExclusionList = fExclusionList;
  s.DaysChecked = chkLastDays->isChecked();
  return s;
}

void TdlgSendRecipients::rdbRecipientsClick() { SourceChanged(true); }

// The common path for a source change by the user or by code. The filter comes first, because the
// count that Changed shows is taken from the filtered member table.
void TdlgSendRecipients::SourceChanged(bool Ask) {
  const int source = GetRecipientSource();
  TSendRecipientsHost& host = SendRecipientsHost();
  if (TdmML* dm = Database(); dm && dm->tblMain->Active()) {
    try {
      fFilter.Apply(*dm->tblMain, source, IsMemberView(host.ViewMode()));
    } catch (const std::exception& e) {
      // A filter that fails is only logged. The source still changes, and the buttons and the
      // count still follow it.
      AddToDebugLog(QStringLiteral("rdbRecipientsClick"), QStringLiteral("Error: ") + ExceptionMessage(e));
    }
  }
  fSource = source;
  // The old position belonged to another set of recipients.
  fIndex = 0;
  UpdateButtons();
  Changed();
  // From here on the user is asked for whatever the new source still lacks, which makes sense only
  // after a click in a visible dialog.
  if (!Ask || !isVisible()) return;
  // In a member view the host already supplies a selection, which UpdateButtons shows as the
  // caption of this choice, so no group dialog is opened.
  if (source == rsSelectedGroups && !IsMemberView(host.ViewMode()))
    btnSelectGroupsClick();
  else if (source == rsFile && LoadedRecipientFileName().isEmpty())
    btnSpecifyFileClick();
  else if (source == rsCustomList && NonEmptyLines(fCustomList).isEmpty())
    btnSpecifyAddressesClick();
}

// The callback runs last, so an owner that asks for the count or the captions finds the dialog
// already up to date.
void TdlgSendRecipients::Changed() {
  UpdateCount();
  if (fChanged) fChanged();
}

// Brings enabled states, visibility and captions in line with the source, the message type and the
// host's view. It never changes the selection itself, so it can be called at any time.
void TdlgSendRecipients::UpdateButtons() {
  const int source = GetRecipientSource();
  TSendRecipientsHost& host = SendRecipientsHost();
  btnSpecifyAddresses->setEnabled(source == rsCustomList);
  btnSpecifyFile->setEnabled(source == rsFile);
  btnSelectGroups->setEnabled(source == rsSelectedGroups);
  // Member views hide the button, with view 4 as the exception.
  btnSelectGroups->setVisible(!IsMemberView(host.ViewMode()) || host.ViewMode() == 4);
  // Only member sources can be limited by days. Disabling the box keeps its tick, and
  // GetExcludeDays returns 0 for as long as it is disabled.
  const bool days = source == rsAllMembers || source == rsSelectedGroups || source == rsCheckedMembers;
  chkLastDays->setEnabled(days);
  spnLastDays->setEnabled(days && chkLastDays->isChecked());
  // For e-mail the blocking lists can apply to any source, so there the box is not tied to the
  // chosen one.
  if (fMessageType != 1) chkExcludeUnsubscribedAddresses->setEnabled(days);
  // The last condition keeps a choice that is already checked from vanishing from the dialog.
  rdbRecipientsCheckedInDB->setVisible(host.CheckColumnShown() || fShowCheckedAnyway || source == rsCheckedMembers);
  const int view = host.ViewMode();
  rdbRecipientsCheckedInDB->setEnabled(view >= 3 && view <= 6);
  const QString selection = IsMemberView(view) ? host.SelectionCaption(false) : QString();
  // Outside a member view, or when the host has no caption, the general text is used.
  rdbRecipientsCurrentDBFilter->setText(selection.isEmpty() ? QStringLiteral("Members of selected groups") : selection);
  rdbRecipientsCurrentDBFilter->setToolTip(
      selection.isEmpty() ? QString() : QStringLiteral("The message will be sent to ") + host.SelectionCaption(true));
  UpdateAddressControls();
}

// A box must be both enabled and ticked to open up its combo and button. A ticked Cc box that
// Execute has disabled therefore still leaves its combo locked.
void TdlgSendRecipients::UpdateAddressControls() {
  const struct {
    QCheckBox* Box;
    QComboBox* Combo;
    QPushButton* Button;
  } rows[] = {{chkSenderAddress, cmbSenderAddress, btnSenderAddress},
              {chkCcAddress, cmbCcAddress, btnCcAddress},
              {chkBccAddress, cmbBccAddress, btnBccAddress}};
  for (const auto& r : rows) {
    const bool on = r.Box->isEnabled() && r.Box->isChecked();
    r.Combo->setEnabled(on);
    r.Button->setEnabled(on);
  }
  // The To address has no box of its own, so its button follows the state that Execute or
  // ExecuteRecipientsOnly gave the combo.
  btnToAddress->setEnabled(cmbToAddress->isEnabled());
}

void TdlgSendRecipients::UpdateCount() {
  int count = 0;
  bool estimated = false;
  CalculateRecipientCount(count, estimated);
  // An estimate of 1200 reads "Recipients: about 1,200" in an English locale, and an exact count
  // leaves out "about".
  lblRecipientCount->setText(QStringLiteral("Recipients: %1%2").arg(estimated ? QStringLiteral("about ") : QString(),
                                                                     QLocale().toString(count)));
}

void TdlgSendRecipients::ExclusionChanged() {
  spnLastDays->setEnabled(chkLastDays->isEnabled() && chkLastDays->isChecked());
  // The exact count depends on the postal address box, so a count cached under the old setting no
  // longer fits.
  if (isVisible()) fCountCache.Clear();
  UpdateCount();
}

// ---- Counting and texts ----

void TdlgSendRecipients::CalculateRecipientCount(int& Count, bool& Estimated) {
  // Only collects the inputs. Whether the plain count will do, or an exact one is needed or
  // already cached, is decided by the free function called at the end.
  TRecipientCountInputs in;
  in.Source = GetRecipientSource();
  in.MessageType = fMessageType;
  in.OnlyInsertEmailEntries = SendRecipientsHost().OnlyInsertEmailEntries();
  TdmML* dm = Database();
  if (in.Source == rsFile) {
    TRecipientFileSource* file = RecipientFileSourceHook.Provided() ? RecipientFileSourceHook() : nullptr;
    // Without a file source the count is 0, so the walk treats this case as an empty list.
    in.ListCount = file ? file->RecordCount() : 0;
  } else if (in.Source == rsCustomList) {
    // Blank lines are not recipients. The walk and the fill of the send list drop them in the same
    // way, which keeps count and positions in step.
    in.ListCount = int(NonEmptyLines(fCustomList).size());
  } else if (dm && dm->tblMain->Active() && !(in.Source == rsSelectedGroups && !SendRecipientsHost().GridBound())) {
    try {
      in.PlainCount = dm->tblMain->RecordCount();
    } catch (const std::exception& e) {
      AddToDebugLog(QStringLiteral("CalculateRecipientCount"), QStringLiteral("Error: ") + ExceptionMessage(e));
    }
    // The settings are copied into the lambda by value, so it does not depend on the local
    // variables of this block when the counting function calls it.
    const int kind = KindOf(fMessageType);
    const bool postal = chkExcludeMembersWithoutAddresses->isChecked();
    in.ExactCount = [dm, kind, postal] { return CountReachableMembers(*dm, kind, postal); };
  }
  // The :: selects the free function; without it the name would mean this method.
  const TRecipientCount c = ::CalculateRecipientCount(in, fCountCache);
  Count = c.Count;
  Estimated = c.Estimated;
}

// Drops the information whether the count is an estimate. The walk uses this number as its upper
// limit and so also has to watch for the end of the table.
int TdlgSendRecipients::GetRecipientCount() {
  int count = 0;
  bool estimated = false;
  CalculateRecipientCount(count, estimated);
  return count;
}

QString TdlgSendRecipients::GetRecipientsCaption(bool LongForm) { return ::GetRecipientsCaption(Selection(), LongForm); }
QString TdlgSendRecipients::GetGroupFilterText() const { return ::GetGroupFilterText(Selection()); }
QString TdlgSendRecipients::GetSelectedGroups() const { return ::GetSelectedGroups(Selection()); }
QString TdlgSendRecipients::GetGroupsOrAllGroups() const { return ::GetGroupsOrAllGroups(Selection()); }
bool TdlgSendRecipients::IsShowingSelectedGroups() const { return ::IsShowingSelectedGroups(Selection()); }
bool TdlgSendRecipients::CanBuildRecipientsLater() const { return ::CanBuildRecipientsLater(Selection()); }

// Returns 0 for "no limit". With 30 ticked, a file source gives 0 because the box is disabled
// there, and going back to all members gives 30 again.
int TdlgSendRecipients::GetExcludeDays() const {
  return chkLastDays->isEnabled() && chkLastDays->isChecked() ? spnLastDays->value() : 0;
}

// Raises the sent count and date of each group that the message went to. This applies only to
// groups picked in view 4; other selections return early without changing a record.
void TdlgSendRecipients::IncrementGroupSentCounts() {
  TdmML* dm = Database();
  if (!dm) return;
  const TRecipientSelection s = Selection();
  if (s.Source != rsSelectedGroups || s.ViewMode != 4 || s.CheckedGroups.trimmed().isEmpty()) {
    if (s.Source == rsAllMembers)
      AddToDebugLog(QStringLiteral("IncrementGroupSentCounts"), QStringLiteral("ALL GROUPS"));
    return;
  }
  QStringList names;
  // Names are compared trimmed and in lower case, so "News, Staff" matches the groups news and
  // STAFF.
  for (const QString& name : SplitCommaList(s.CheckedGroups)) names << name.trimmed().toLower();
  TLORNEXTable& groups = *dm->tblGroups;
  try {
    // Taken once, so the groups of one sending all carry the same date.
    const TDateTime now = CurrentDateTime();
    for (groups.First(); !groups.Eof(); groups.Next()) {
      if (groups.FieldByName("GroupDeleted")->AsBoolean()) continue;
      const bool listed = names.contains(groups.FieldByName("Group")->AsString().trimmed().toLower());
      // Skips groups outside the selection in both modes. With News checked and HideCheckedGroups
      // false, only News is counted. With it true, News is listed and skipped, while Staff is not
      // listed and gets counted.
      if (listed == s.HideCheckedGroups) continue;
      groups.Edit();
      groups.FieldByName("AdminSentCount")->SetAsInteger(groups.FieldByName("AdminSentCount")->AsInteger() + 1);
      groups.FieldByName("AdminSentDate")->SetAsFloat(now);
      groups.Post();
    }
  } catch (const std::exception& e) {
    // An error between Edit and Post would leave the table in edit mode, so the open change is
    // dropped. Groups posted before it keep their new counts.
    if (groups.State() == dsEdit) groups.Cancel();
    AddToDebugLog(QStringLiteral("IncrementGroupSentCounts"), QStringLiteral("Error: ") + ExceptionMessage(e));
  }
}

void TdlgSendRecipients::CheckSourceFileChanged() {
  if (GetRecipientSource() == rsFile) CheckRecipientFileChanged();
}

bool TdlgSendRecipients::EditRecipientFile(bool ShowOKCancel) {
  const bool ok = EditRecipientFileDialog(ShowOKCancel);
  // The refresh runs whatever the answer was, so the count and the position can't lag behind a
  // file that was changed in the dialog.
  fCountCache.Clear();
  fIndex = 0;
  UpdateButtons();
  Changed();
  return ok;
}

// Orders the member table for sending. The other sources keep their own order, and an empty index
// name leaves the present order alone.
void TdlgSendRecipients::SortMembersForSending(int SendOrder) {
  TdmML* dm = Database();
  if (!dm || !IsMemberSource(GetRecipientSource())) return;
  const QString index = SendOrderIndex(SendOrder);
  if (index.isEmpty()) return;
  try {
    dm->tblMain->SetIndexName(index);
    // Set only after the index was really changed, as the destructor relies on it.
    fIndexChanged = true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("SortMembersForSending"), QStringLiteral("Error: ") + ExceptionMessage(e));
  }
}

// ---- Lists ----

void TdlgSendRecipients::SetCustomList(const QStringList& Lines) {
  // The lines are kept as entered, blank ones included, and filtered wherever they are used. The
  // position returns to the start because it counts lines of the old list.
  fCustomList = Lines;
  fIndex = 0;
  Changed();
}

void TdlgSendRecipients::SetExclusionList(const QStringList& Lines) {
  // The position can stay as it is: exclusions do not shorten the walk, they only give a recipient
  // a reason in GetCurrentRecipient.
  fExclusionList = Lines;
  fCountCache.Clear();
  Changed();
}

void TdlgSendRecipients::btnSpecifyAddressesClick() {
  // The user edits a copy, so cancelling or entering a bad address leaves the present list
  // untouched.
  QStringList items = fCustomList;
  const bool sms = fMessageType == 2;
  const QString heading = sms ? QStringLiteral("Specify the phone numbers for this message (one number per line):")
                              : QStringLiteral("Specify the e-mail addresses for this message (one address per line):");
  if (!EditEntryList(this, QStringLiteral("Message Recipients"), elfKeepOrder, items, QString(), heading)) return;
  if (!sms) {
    // Checking stops at the first bad line, so the user sees one message and not one for each
    // line. Phone numbers are not checked here.
    for (const QString& line : NonEmptyLines(items)) {
      TSmtpAddress a;
      QString error;
      if (!CheckEnteredAddress(line, a, error)) {
        ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, this);
        return;
      }
    }
  }
  SetCustomList(items);
}

void TdlgSendRecipients::btnExcludedAddressesClick() {
  QStringList items = fExclusionList;
  const QString heading =
      fMessageType == 2
          ? QStringLiteral("Specify the phone numbers to exclude from delivery (one per line):")
          : QStringLiteral("Specify the e-mail addresses or domains to exclude from delivery, e.g. "
                           "someone@example.com or *@example.com (one per line):");
  // Entries are lower-cased but not checked as addresses, since patterns such as *@example.com are
  // allowed here.
  if (!EditEntryList(this, QStringLiteral("Excluded Recipients"), elfKeepOrder | elfLowerCase, items, QString(),
                     heading))
    return;
  SetExclusionList(items);
}

void TdlgSendRecipients::btnSpecifyFileClick() { EditRecipientFile(true); }

void TdlgSendRecipients::btnSelectGroupsClick() {
  TSendRecipientsHost& host = SendRecipientsHost();
  TdmML* dm = Database();
  if (!dm) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("No mailing list is open."), TMessageButtons::OK, this);
    return;
  }
  // The dialog changes these local values. They reach the host only after it was accepted, so
  // cancelling keeps the old selection.
  QString groups = host.CheckedGroups();
  bool exclude = host.HideCheckedGroups();
  if (!ShowGroupSelectMultipleDialog(*dm, this, groups, exclude,
                                     QStringLiteral("Select the groups the message will be sent to:")))
    return;
  host.SetGroupSelection(groups, exclude);
  // A new selection has a new count: the cached one belongs to the old.
  fCountCache.Clear();
  fIndex = 0;
  UpdateButtons();
  Changed();
}

// ---- Showing and closing ----

void TdlgSendRecipients::Execute(TSendRecipientAddresses& A) {
  // Tells CanClose to check the address fields. ExecuteRecipientsOnly clears it, since its address
  // controls are locked.
  fShowAddresses = true;
  cmbToAddress->setEnabled(A.ToEnabled);
  FillAddressListCombo(*cmbToAddress, kToList, A.To);
  chkSenderAddress->setEnabled(A.SenderEnabled);
  chkSenderAddress->setChecked(!IsSmtpAddressEmpty(A.Sender));
  // With no override the combo shows the profile's sender while the box stays unticked. Unless the
  // user ticks it, read gives an empty address and nothing is overridden.
  FillAddressListCombo(*cmbSenderAddress, kSenderList,
                       IsSmtpAddressEmpty(A.Sender) ? ProfileSender() : A.Sender);
  chkCcAddress->setEnabled(A.CcEnabled);
  chkCcAddress->setChecked(!IsSmtpAddressEmpty(A.Cc));
  FillAddressListCombo(*cmbCcAddress, kCcList, A.Cc);
  chkBccAddress->setEnabled(A.BccEnabled);
  chkBccAddress->setChecked(!IsSmtpAddressEmpty(A.Bcc));
  FillAddressListCombo(*cmbBccAddress, kBccList, A.Bcc);
  UpdateAddressControls();
  // The result of exec is not looked at: the addresses are written back to A however the dialog
  // ends.
  exec();
  // An unticked or disabled box gives an empty address, whatever text the combo holds. So does
  // text that CheckEnteredAddress rejects, which means A never receives a half-read address.
  const auto read = [](QCheckBox* Box, QComboBox* Combo) {
    TSmtpAddress a;
    QString error;
    if (Box && !(Box->isEnabled() && Box->isChecked())) return a;
    if (!CheckEnteredAddress(AddressListComboText(*Combo), a, error)) ClearSmtpAddress(a);
    return a;
  };
  // The To combo has no box, so null skips that test and ToEnabled decides in its place.
  A.To = A.ToEnabled ? read(nullptr, cmbToAddress) : TSmtpAddress();
  A.Sender = read(chkSenderAddress, cmbSenderAddress);
  A.Cc = read(chkCcAddress, cmbCcAddress);
  A.Bcc = read(chkBccAddress, cmbBccAddress);
}

void TdlgSendRecipients::ExecuteRecipientsOnly() {
  fShowAddresses = false;
  // Disabling the boxes is enough for the sender, Cc and Bcc rows, because UpdateAddressControls
  // then locks their combos and buttons.
  for (QWidget* w : std::initializer_list<QWidget*>{cmbToAddress, chkSenderAddress, chkCcAddress, chkBccAddress})
    w->setEnabled(false);
  UpdateAddressControls();
  exec();
}

// Runs each time the dialog is shown, because the view, the selection and the member table may
// have changed while it was hidden.
void TdlgSendRecipients::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // The member table shows what the chosen source sends to.
  if (TdmML* dm = Database(); dm && dm->tblMain->Active()) {
    try {
      fFilter.Apply(*dm->tblMain, GetRecipientSource(), IsMemberView(SendRecipientsHost().ViewMode()));
    } catch (const std::exception& e) {
      AddToDebugLog(QStringLiteral("dlgSendRecipients"), QStringLiteral("Error: ") + ExceptionMessage(e));
    }
  }
  UpdateButtons();
  UpdateCount();
}

// A Ctrl+click inside the recipients group brings up the "Checked members" choice even when the
// check column is hidden. It stays shown from then on, but can be chosen only in views 3 to 6.
void TdlgSendRecipients::mousePressEvent(QMouseEvent* Event) {
  if ((Event->modifiers() & Qt::ControlModifier) &&
      grpRecipients->geometry().contains(Event->position().toPoint())) {
    fShowCheckedAnyway = true;
    UpdateButtons();
  }
  QDialog::mousePressEvent(Event);
}

// Returns true when there is nothing to check, that is, when the box is unticked or disabled. A
// null Box means that the combo always counts. On an error the focus goes to the field that needs
// correcting.
bool TdlgSendRecipients::CheckAddressCombo(QCheckBox* Box, QComboBox* Combo, TSmtpAddress& Address) {
  if (Box && !(Box->isEnabled() && Box->isChecked())) return true;
  QString error;
  if (CheckEnteredAddress(AddressListComboText(*Combo), Address, error)) return true;
  ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, this);
  Combo->setFocus();
  return false;
}

// Bad addresses keep the dialog open, while a missing To address or an empty source only raises a
// question that the user can answer to go on.
bool TdlgSendRecipients::CanClose() {
  TSendRecipientsHost& host = SendRecipientsHost();
  if (fMessageType == 1 && fShowAddresses) {
    if (cmbToAddress->isEnabled()) {
      const QString to = AddressListComboText(*cmbToAddress);
      if (to.trimmed().isEmpty()) {
        if (!host.DontShowToAddressWarning() &&
            ShowUserMessage(TMessageKind::Warning, kToWarning, TMessageButtons::YesNo, this) == TMessageAnswer::Yes)
          return false;
      } else {
        TSmtpAddress a;
        if (!CheckAddressCombo(nullptr, cmbToAddress, a)) return false;
      }
    }
    // Only the verdict matters here, so the three checks share one variable. Execute reads the
    // addresses again after closing.
    TSmtpAddress a;
    // The chain stops at the first bad field, so a single message appears and the focus stays on
    // that field.
    if (!CheckAddressCombo(chkSenderAddress, cmbSenderAddress, a) || !CheckAddressCombo(chkCcAddress, cmbCcAddress, a) ||
        !CheckAddressCombo(chkBccAddress, cmbBccAddress, a))
      return false;
  }
  const int source = GetRecipientSource();
  QString question;
  if (source == rsCustomList && NonEmptyLines(fCustomList).isEmpty())
    question = QStringLiteral("You have not specified any addresses for sending of this message. Are you sure you want "
                              "to continue?");
  else if (source == rsFile && LoadedRecipientFileName().isEmpty())
    question = QStringLiteral("You have not specified an import file for your recipients. Are you sure you want to "
                              "continue?");
  else if (source == rsSelectedGroups && !IsMemberView(host.ViewMode()))
    question = QStringLiteral("You have not specified any recipient groups for this message. Are you sure you want to "
                              "continue?");
  // Any answer other than Yes keeps the dialog open.
  if (!question.isEmpty() &&
      ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return false;
  return true;
}

void TdlgSendRecipients::btnCloseClick() {
  if (CanClose()) accept();
}

// ---- The walk ----

int TdlgSendRecipients::WalkCount() { return GetRecipientCount(); }

// Goes to a position counted from 0 and returns whether a recipient is there. Values out of range
// are clamped: with 10 recipients, 12 becomes 9 and -1 becomes 0.
bool TdlgSendRecipients::MoveWalkTo(int Index) {
  const int source = GetRecipientSource();
  const int count = WalkCount();
  if (count <= 0) {
    fIndex = 0;
    return false;
  }
  Index = qBound(0, Index, count - 1);
  if (source == rsCustomList) {
    // The custom list has no cursor, so the index alone is the position.
    fIndex = Index;
    return true;
  }
  if (source == rsFile) {
    TRecipientFileSource* file = RecipientFileSourceHook.Provided() ? RecipientFileSourceHook() : nullptr;
    // The file is stepped through from its start. Index 4 means First and then four times Next,
    // and fIndex changes only once that row is reached.
    if (!file || !file->First()) return false;
    for (int i = 0; i < Index; ++i)
      if (!file->Next()) return false;
    fIndex = Index;
    return true;
  }
  TdmML* dm = Database();
  if (!dm) return false;
  TLORNEXTable& m = *dm->tblMain;
  m.First();
  // The count may be an estimate, so the table can end before Index is reached. The loop stops
  // there and the method returns false.
  for (int i = 0; i < Index && !m.Eof(); ++i) m.Next();
  fIndex = Index;
  return !m.Eof();
}

bool TdlgSendRecipients::FirstRecipient() { return MoveWalkTo(0); }

// Moves a single step and relies on the cursor standing at fIndex already.
bool TdlgSendRecipients::NextRecipient() {
  const int count = WalkCount();
  // With 3 recipients and fIndex at 2, 3 > 2 holds, so the walk stays on the last one.
  if (fIndex + 1 > count - 1) return false;
  ++fIndex;
  const int source = GetRecipientSource();
  if (source == rsCustomList) return true;
  if (source == rsFile) {
    TRecipientFileSource* file = RecipientFileSourceHook.Provided() ? RecipientFileSourceHook() : nullptr;
    return file && file->Next();
  }
  TdmML* dm = Database();
  if (!dm) return false;
  dm->tblMain->Next();
  return !dm->tblMain->Eof();
}

bool TdlgSendRecipients::PriorRecipient() {
  if (fIndex <= 0) return false;
  const int source = GetRecipientSource();
  if (IsMemberSource(source)) {
    if (TdmML* dm = Database()) {
      // The table can step back by itself, which saves the restart that MoveWalkTo makes for the
      // file.
      dm->tblMain->Prior();
      --fIndex;
      return true;
    }
    return false;
  }
  return MoveWalkTo(fIndex - 1);
}

bool TdlgSendRecipients::LastRecipient() {
  const int count = WalkCount();
  if (count <= 0) return false;
  if (IsMemberSource(GetRecipientSource())) {
    if (TdmML* dm = Database()) {
      dm->tblMain->Last();
      // The cursor jumped without counting, so the index is set from the count to match it.
      fIndex = count - 1;
      return true;
    }
    return false;
  }
  return MoveWalkTo(count - 1);
}

// In an empty walk this and IsLastRecipient are both true: fIndex is 0, and 0 >= -1 holds.
bool TdlgSendRecipients::IsFirstRecipient() { return fIndex <= 0; }
bool TdlgSendRecipients::IsLastRecipient() { return fIndex >= WalkCount() - 1; }

// Searches the addresses, not the names, from the recipient after the current one and then round
// to the current one itself. With 5 recipients and the walk at 2, the order is 3, 4, 0, 1, 2, so
// repeating a search moves on to the next match.
bool TdlgSendRecipients::FindRecipient(const QString& Text) {
  const int count = WalkCount();
  const int start = fIndex;
  const QString needle = Text.trimmed();
  const auto matches = [&]() {
    QString address, display;
    int reason = 0;
    QStringList values;
    // The exclusion check is left out, so excluded recipients can be found as well.
    if (!GetCurrentRecipient({}, address, false, reason, values, display)) return false;
    return address.contains(needle, Qt::CaseInsensitive);
  };
  if (!needle.isEmpty() && count > 0) {
    for (int i = start + 1; i < count; ++i)
      if (MoveWalkTo(i) && matches()) return true;
    for (int i = 0; i <= start && i < count; ++i)
      if (MoveWalkTo(i) && matches()) return true;
    // Nothing matched, so the walk returns to where it was before the search moved it.
    MoveWalkTo(start);
  }
  ShowUserMessage(TMessageKind::Information, QStringLiteral("The specified recipient could not be found"),
                  TMessageButtons::OK, this);
  return false;
}

bool TdlgSendRecipients::GetCurrentRecipient(const QStringList& Names, QString& Address, bool CheckExclusion,
                                             int& Reason, QStringList& Values, QString& DisplayName,
                                             bool AskUnknownFields) {
  // The results are cleared first, so a call that returns false can't leave the previous
  // recipient's data behind.
  Address.clear();
  DisplayName.clear();
  Values.clear();
  Reason = erNotExcluded;
  const int source = GetRecipientSource();
  const bool sms = fMessageType == 2;
  QString name;
  bool isMember = false;
  try {
    TdmML* dm = Database();
    if (source == rsCustomList) {
      // fIndex counts non-empty lines, so it must index the filtered list and not fCustomList
      // itself.
      const QStringList lines = NonEmptyLines(fCustomList);
      if (fIndex < 0 || fIndex >= lines.size()) return false;
      if (sms) {
        SplitMobileNumberAndName(lines.at(fIndex), Address, name);
      } else {
        TSmtpAddress a;
        SetSmtpAddressText(a, lines.at(fIndex));
        Address = a.Email;
        name = a.Name;
      }
      // A phone number must not end up in the e-mail field, so for SMS the address is passed as
      // empty.
      BuildMemberFieldValues(Values, sms ? QString() : Address, name, false, &Names);
    } else if (source == rsFile) {
      TRecipientFileSource* file = RecipientFileSourceHook.Provided() ? RecipientFileSourceHook() : nullptr;
      if (!file) return false;
      Address = sms ? file->Mobile() : file->Email();
      name = file->Name();
      if (!Names.isEmpty()) GetFileRecipientFieldValues(Values, Names, false, true);
    } else {
      if (!dm || dm->tblMain->Eof()) return false;
      TLORNEXTable& m = *dm->tblMain;
      Address = sms ? m.FieldByName("MobileRaw")->AsString() : m.FieldByName("Email")->AsString();
      name = m.FieldByName("FullName")->AsString();
      isMember = true;
      if (!Names.isEmpty()) GetMemberFieldValues(Values, Names, kMembersFieldsGroup, AskUnknownFields, true);
    }
    // The check needs the database. Without one Reason stays erNotExcluded.
    if (CheckExclusion && dm) {
      TSendExclusions ex;
      ex.ExcludeWithoutPostalAddress = fMessageType == 3 && chkExcludeMembersWithoutAddresses->isChecked();
      ex.RecentDays = GetExcludeDays();
      ex.CheckBlockingLists = chkExcludeUnsubscribedAddresses->isChecked();
      ex.ExclusionList = NormalizedExclusionList(fExclusionList);
      // An excluded recipient is still a recipient: the method returns true and leaves it to the
      // caller to act on Reason.
      Reason = IsMemberExcludedFromSending(*dm, KindOf(fMessageType), Address, isMember, ex);
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("GetCurrentRecipient"), QStringLiteral("Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered retrieving recipient."),
                    TMessageButtons::OK, this);
    Address.clear();
    Values.clear();
    return false;
  }
  // A name with an e-mail address gives the combined text. For SMS the name stands alone, or the
  // number if there is no name, and "Contact" appears when neither is known.
  if (!name.isEmpty() && !Address.isEmpty() && !sms)
    DisplayName = GetSmtpAddressText(MakeSmtpAddress(Address, name, false));
  else if (!name.isEmpty())
    DisplayName = name;
  else if (!Address.isEmpty())
    DisplayName = Address;
  else
    DisplayName = QStringLiteral("Contact");
  return true;
}

// The dialog owns the returned object, so the reference must not be used after the dialog is gone.
IPreviewRecipients& TdlgSendRecipients::PreviewRecipients() { return *fPreview; }

// ---- The send list ----

int TdlgSendRecipients::BuildRecipientList(bool Personalized, const QStringList& Fields, int SendOrder,
                                           int SendingLogID, int Which) {
  // Fills the send list chosen by Which from the current source and returns its record count. A
  // result of -1 means failure, while 0 means that it worked but the list is empty.
  const QString tag = QStringLiteral("BuildRecipientList");
  int result = -1;
  TdmML* dm = Database();
  try {
    // Thrown rather than returned, so that a missing database is logged and reported like any
    // other error below.
    if (!dm) throw EError(QStringLiteral("No mailing list is open"));
    LogSendListTable(tag, *dm, Which);
    const int source = GetRecipientSource();
    if ((source == rsSelectedGroups || source == rsCheckedMembers) && !SendRecipientsHost().GridBound())
      throw EError(QStringLiteral("Invalid current selection"));
    TSendListFillOptions options;
    options.ShowErrors = true;
    // A file or a custom list can only give SMS or e-mail recipients here. The member branch sets
    // the kind again, as only members can be postal recipients.
    options.Kind = fMessageType == 2 ? rkSms : rkEmail;
    options.Exclusions.CheckBlockingLists = chkExcludeUnsubscribedAddresses->isChecked();
    options.Exclusions.ExclusionList = fExclusionList;
    options.Personalized = Personalized;
    options.PersonalizationFields = Fields;
    options.SendingLogID = SendingLogID;
    bool ok = false;
    if (source == rsFile) {
      // Tells the fill to take the merge fields from the recipient file.
      options.PersonalizationSource = rvmRecipientFile;
      ok = AddToSendListFromFile(*dm, Which, options);
    } else if (source == rsCustomList) {
      ok = AddToSendListFromStrings(*dm, Which, NonEmptyLines(fCustomList), true, options);
    } else {
      options.Kind = KindOf(fMessageType);
      // The postal and days rules are set for member sources only, matching the boxes that
      // UpdateButtons enables.
      options.Exclusions.ExcludeWithoutPostalAddress =
          fMessageType == 3 && chkExcludeMembersWithoutAddresses->isChecked();
      options.Exclusions.RecentDays = GetExcludeDays();
      options.SendOrder = SendOrder;
      ok = AddToSendListFromMainTable(*dm, Which, options);
    }
    if (ok) {
      TLORNEXTable& list = GetSendListTable(*dm, Which);
      list.Refresh();
      // This is the size of the whole table after the refresh, not the number of rows added by
      // this call.
      result = list.RecordCount();
    }
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Unexpected error generating your recipients."),
                    TMessageButtons::OK, this);
    result = -1;
  }
  return result;
}

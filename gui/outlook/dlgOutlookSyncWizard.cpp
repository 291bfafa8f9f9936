/*
 * Collects the options of an Outlook sync page by page, runs the sync if wanted and stores the
 * answers. RunOutlookSyncWizard loads the stored options into the widgets with SetSettings and
 * LoadSchedule and, after Finish, reads them back with GetSettings and SaveSchedule; in between
 * the widgets themselves hold the state. Moving between pages goes through btnPreviousClick, which
 * validates the page, picks the target and calls UpdatePage. The radio buttons decide which group
 * controls are visible and enabled, and the chosen group in turn affects the acknowledgement box
 * on the last page.
 */
#include "gui/outlook/dlgOutlookSyncWizard.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <QUrl>

#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/DesktopOpener.h"
#include "foundation/Exceptions.h"
#include "foundation/IniRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgGroupDelete.h"
#include "gui/memberdb/dlgGroupSelect.h"
#include "gui/outlook/OutlookFolderCombo.h"
#include "gui/outlook/SyncImages.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/GroupInformationCache.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "messages/automated/ManualEntryAckCheckboxes.h"
#include "outlook/sync/SyncActionCodes.h"
#include "outlook/sync/SyncBlockedList.h"
#include "outlook/sync/SyncWizardRules.h"
#include "ui_dlgOutlookSyncWizard.h"

namespace {

const QString kBlockedFile = QStringLiteral("OutlookSyncBlockedEmails.txt");


}  // namespace

TdlgOutlookSyncWizard::TdlgOutlookSyncWizard(TSyncWizardContext Context, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgOutlookSyncWizard>()), fContext(std::move(Context)) {
  ui->setupUi(this);
  FillGroups();
  // Tooltip events go to the tree's viewport, so the filter sits there and not on the combo box.
  ui->cmbAddToGroup->Tree()->viewport()->installEventFilter(this);
  FillActionCombo(ui->cmbExistsOnlyInOutlook, kOutlookOnlyChoices);
  FillActionCombo(ui->cmbExistsOnlyInQVT, kQvtOnlyChoices);
  FillActionCombo(ui->cmbChangedInQVTAndOutlook, kChangedInBothChoices);
  // Looked up once, at construction: the link to the blocked list and the confirm note exclude
  // each other.
  const bool blocked = QFileInfo::exists(QDir(fContext.DatabaseFolder).filePath(kBlockedFile));
  ui->lnkBlockedList->setVisible(blocked);
  ui->lblConfirmNote->setVisible(!blocked);
  SetUpOutlookFolderCombo(ui->cmbOutlookContactsFolder);
  // Starts with an empty folder; SetSettings puts the stored one in its place.
  SetOutlookContactsFolderCombo(ui->cmbOutlookContactsFolder, TOutlookFolder(), OutlookFolderListFile(true), true);

  // toggled comes from the button going off as well as from the one going on, so the handlers work
  // from the current state and not from the sender.
  for (QRadioButton* r : {ui->rdbImport, ui->rdbExport, ui->rdbSynchronize})
    connect(r, &QRadioButton::toggled, this, [this] { rdbSynchronizeClick(); });
  for (QRadioButton* r : {ui->rdbOutlookCategoriesAreGroups, ui->rdbIgnoreOutlookCategories})
    connect(r, &QRadioButton::toggled, this, [this] { rdbOutlookCategoriesAreGroupsClick(); });
  connect(ui->chkSyncNow, &QCheckBox::toggled, ui->chkSyncNowConfirm, &QWidget::setEnabled);
  connect(ui->chkSyncAuto, &QCheckBox::toggled, this, [this](bool On) {
    ui->lblSyncAutoNote->setEnabled(On);
    ui->chkNeverDelete->setEnabled(On);
  });
  connect(ui->btnPrevious, &QPushButton::clicked, this, [this] { btnPreviousClick(false); });
  connect(ui->btnNext, &QPushButton::clicked, this, [this] { btnPreviousClick(true); });
  connect(ui->btnFinish, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnHelp, &QPushButton::clicked, this, [] { DialogHostServices::ShowHelpTopic(kOutlookSyncHelpTopic); });
  connect(ui->lnkRules, &QPushButton::clicked, this, [this] { lnkRulesClick(); });
  connect(ui->lnkBlockedList, &QPushButton::clicked, this, [this] {
    OpenWithDesktop(QUrl::fromLocalFile(QDir(fContext.DatabaseFolder).filePath(kBlockedFile)));
  });
  connect(ui->btnOutlookContactsFolder, &QPushButton::clicked, this, [this] {
    SelectOutlookContactsFolderForCombo(this, QStringLiteral("Select your Outlook Contacts folder"),
                                        ui->cmbOutlookContactsFolder, OutlookFolderListFile(true));
  });
  connect(ui->cmbOutlookContactsFolder, &QComboBox::activated, this,
          [this] { CheckOtherContactsFolderInCombo(ui->cmbOutlookContactsFolder, OutlookFolderListFile(true)); });
  connect(ui->btnNewGroup, &QPushButton::clicked, this, [this] {
    // The callback is optional; without it the button leaves nothing but a log entry.
    if (!fContext.NewGroup) {
      AddToDebugLog(QStringLiteral("TdlgOutlookSyncWizard"), QStringLiteral("No new-group dialog"));
      return;
    }
    const QString group = fContext.NewGroup();
    // An empty name means that no group was created, and the current choice stays.
    if (group.isEmpty()) return;
    // The tree is refilled before the text is set, so that it already contains the new group.
    FillGroups();
    ui->cmbAddToGroup->SetText(group);
  });
  // The connections above react to changes only, so the starting state of the dependent widgets is
  // set by hand from here on.
  ui->chkSyncNowConfirm->setEnabled(ui->chkSyncNow->isChecked());
  ui->lblSyncAutoNote->setEnabled(false);
  ui->chkNeverDelete->setEnabled(false);
  ui->pgcWizard->setCurrentIndex(0);
  rdbSynchronizeClick();
  rdbOutlookCategoriesAreGroupsClick();
  SetUpAcknowledgementBox();
  UpdatePage();
}

TdlgOutlookSyncWizard::~TdlgOutlookSyncWizard() = default;

// Also called after a new group is made. Without a data module the tree stays empty, and a failure
// is logged so that the wizard can still open.
void TdlgOutlookSyncWizard::FillGroups() {
  if (!fContext.DM) return;
  try {
    InitGroupsTreeComboFromTable(*fContext.DM, *ui->cmbAddToGroup, false, true);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("TdlgOutlookSyncWizard"), ExceptionMessage(E));
  }
}

// Items are appended in the order of Choices, with the action code as their data. SelectAction
// relies on that order and ActionOf on the data, so each combo box must be filled once and from
// the same list that SelectAction gets.
void TdlgOutlookSyncWizard::FillActionCombo(QComboBox* Combo, const QList<int>& Choices) {
  for (int action : Choices) Combo->addItem(SyncActionIcon(action), SyncActionLongName(action), action);
}

// Asks the acknowledgement rules whether the box may be used for the chosen group. It sets the
// enabled state and leaves the check mark as it is.
void TdlgOutlookSyncWizard::SetUpAcknowledgementBox() {
  TManualEntryAckCheckboxes boxes;
  // A group counts only when the categories are ignored; otherwise the rules get an empty name.
  const QString group =
      ui->rdbIgnoreOutlookCategories->isChecked() ? ui->cmbAddToGroup->Text().trimmed() : QString();
  try {
    boxes.SetupManualEntryAckCheckboxes(group, TManualEntryAckCheckboxes::kSubscription, false);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("TdlgOutlookSyncWizard"), ExceptionMessage(E));
  }
  ui->chkSendAcknowledgements->setEnabled(boxes.Acknowledge.Enabled);
  ui->lblAckOptions->setEnabled(boxes.LabelEnabled);
}

void TdlgOutlookSyncWizard::SelectAction(QComboBox* Combo, const QList<int>& Choices, int Action) {
  Combo->setCurrentIndex(SyncChoiceIndex(Choices, Action));
}

// A combo box without a selection yields saSkip, so a missing choice leads to no action on the
// contacts.
int TdlgOutlookSyncWizard::ActionOf(const QComboBox* Combo) {
  return Combo->currentIndex() < 0 ? int(saSkip) : Combo->currentData().toInt();
}

// Checking a button fires toggled, which updates the group controls through rdbSynchronizeClick.
// An unknown kind throws, and RunOutlookSyncWizard then falls back to import.
void TdlgOutlookSyncWizard::SetSyncAction(int Kind) {
  switch (Kind) {
    case skImport: ui->rdbImport->setChecked(true); break;
    case skExport: ui->rdbExport->setChecked(true); break;
    case skSynchronize: ui->rdbSynchronize->setChecked(true); break;
    default: throw EError(QStringLiteral("Unknown Action"));
  }
}

// Throws while no button is checked; btnPreviousClick catches that and goes on as for an import.
int TdlgOutlookSyncWizard::GetSyncAction() const {
  if (ui->rdbImport->isChecked()) return skImport;
  if (ui->rdbExport->isChecked()) return skExport;
  if (ui->rdbSynchronize->isChecked()) return skSynchronize;
  throw EError(QStringLiteral("Unspecified Action"));
}

// The box may be hidden even with its mark set, and GetSettings counts a hidden box as not set.
void TdlgOutlookSyncWizard::SetFirstSync(bool FirstSync) {
  ui->chkFirstSync->setChecked(FirstSync);
  ui->chkFirstSync->setVisible(ShowFirstSyncBox(FirstSync, fContext.UniqueRecords));
}

// Called after a successful sync, so that the settings saved next no longer ask for a first sync.
void TdlgOutlookSyncWizard::ClearFirstSync() {
  ui->chkFirstSync->setChecked(false);
  ui->chkFirstSync->setVisible(false);
}

void TdlgOutlookSyncWizard::SetSettings(const TOutlookSyncSettings& S) {
  // Goes first: an unknown kind throws here, before any other widget has been touched.
  SetSyncAction(S.SyncAction);
  SetFirstSync(S.FirstSync);
  SelectAction(ui->cmbExistsOnlyInOutlook, kOutlookOnlyChoices, S.OutlookOnlyContactAction);
  SelectAction(ui->cmbExistsOnlyInQVT, kQvtOnlyChoices, S.QvtOnlyContactAction);
  SelectAction(ui->cmbChangedInQVTAndOutlook, kChangedInBothChoices, S.ContactChangedInBothAction);
  SetOutlookContactsFolderCombo(ui->cmbOutlookContactsFolder, S.OutlookContactsFolder, OutlookFolderListFile(true),
                                true);
  // Has no widget; it is kept just to be handed back unchanged by GetSettings.
  fQVTSyncDatabase = S.QVTSyncDatabase;
  // The group name doubles as the choice between the two radio buttons. A stored "Friends" checks
  // the ignore option and shows "Friends"; an empty name checks the categories option and shows
  // the default group as a mere suggestion, since GetSettings still returns an empty name.
  if (!S.AddContactsToGroup.isEmpty()) {
    ui->rdbIgnoreOutlookCategories->setChecked(true);
    ui->cmbAddToGroup->SetText(S.AddContactsToGroup);
  } else {
    ui->rdbOutlookCategoriesAreGroups->setChecked(true);
    ui->cmbAddToGroup->SetText(fContext.DefaultGroup);
  }
  ui->chkIncludeSubFolders->setChecked(S.IncludeSubFolders);
  ui->chkSendAcknowledgements->setChecked(S.SendAcknowledgements);
}

// The reverse of SetSettings. It is also called after the wizard has closed, so it must not depend
// on what is on screen.
TOutlookSyncSettings TdlgOutlookSyncWizard::GetSettings() const {
  TOutlookSyncSettings s;
  s.SyncAction = GetSyncAction();
  // isHidden looks at the box's own flag. isVisible would be false on a page not in front and
  // after the window has closed, and a checked box would be lost.
  s.FirstSync = !ui->chkFirstSync->isHidden() && ui->chkFirstSync->isChecked();
  s.OutlookOnlyContactAction = ActionOf(ui->cmbExistsOnlyInOutlook);
  s.QvtOnlyContactAction = ActionOf(ui->cmbExistsOnlyInQVT);
  s.ContactChangedInBothAction = ActionOf(ui->cmbChangedInQVTAndOutlook);
  s.OutlookContactsFolder = GetOutlookFolderFromCombo(ui->cmbOutlookContactsFolder);
  s.IncludeSubFolders = ui->chkIncludeSubFolders->isChecked();
  s.QVTSyncDatabase = fQVTSyncDatabase;
  s.AddContactsToGroup =
      ui->rdbOutlookCategoriesAreGroups->isChecked() ? QString() : ui->cmbAddToGroup->Text().trimmed();
  s.SendAcknowledgements = ui->chkSendAcknowledgements->isChecked();
  return s;
}

void TdlgOutlookSyncWizard::LoadSchedule(const TOutlookSyncSchedule& Schedule) {
  ui->chkSyncAuto->setChecked(Schedule.AutomatedOutlookSyncEnabled);
  // The box asks the opposite of the stored flag: deletion allowed means unchecked. SaveSchedule
  // inverts it back.
  ui->chkNeverDelete->setChecked(!Schedule.AutomatedOutlookSyncAllowDeletion);
  try {
    TMemIniFile ini(fContext.IniFileName);
    // Both values default to true, so a settings file without them starts with an immediate,
    // confirmed sync.
    ui->chkSyncNow->setChecked(ReadIniBool(ini, kOutlookSyncSection, QStringLiteral("SyncNow"), true));
    ui->chkSyncNowConfirm->setChecked(ReadIniBool(ini, kOutlookSyncSection, QStringLiteral("SyncNowConfirm"), true));
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("LoadSchedule"), ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered loading your Synchronization settings"));
  }
}

// Fills the caller's Schedule and writes the two immediate-sync boxes to the settings file. A file
// error is logged and shown, but Schedule has been updated by then.
void TdlgOutlookSyncWizard::SaveSchedule(TOutlookSyncSchedule& Schedule) const {
  Schedule.AutomatedOutlookSyncEnabled = ui->chkSyncAuto->isChecked();
  Schedule.AutomatedOutlookSyncAllowDeletion = !ui->chkNeverDelete->isChecked();
  try {
    TMemIniFile ini(fContext.IniFileName);
    WriteIniBool(ini, kOutlookSyncSection, QStringLiteral("SyncNow"), ui->chkSyncNow->isChecked());
    WriteIniBool(ini, kOutlookSyncSection, QStringLiteral("SyncNowConfirm"), ui->chkSyncNowConfirm->isChecked());
    // The writes above change the file's copy in memory; this puts them on disk.
    ini.UpdateFile();
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("SaveSchedule"), ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered saving your Synchronization settings"));
  }
}

// Pages count from 1 here and in the page rules, while the tab index counts from 0: index 0 is
// page 1.
int TdlgOutlookSyncWizard::Page() const { return ui->pgcWizard->currentIndex() + 1; }
bool TdlgOutlookSyncWizard::SyncNow() const { return ui->chkSyncNow->isChecked(); }
bool TdlgOutlookSyncWizard::SyncNowConfirm() const { return ui->chkSyncNowConfirm->isChecked(); }

// Checks the group text on the folder page, and only if the categories are ignored; other cases
// pass. "ALL" is refused in upper or lower case before CheckGroups is asked. A refused text stays
// in place and gets the focus.
bool TdlgOutlookSyncWizard::ValidatePage(int Page) {
  if (Page != kSyncFolderPage || !ui->rdbIgnoreOutlookCategories->isChecked()) return true;
  QString groups = ui->cmbAddToGroup->Text().trimmed();
  bool ok = groups.compare(QStringLiteral("ALL"), Qt::CaseInsensitive) != 0;
  // Takes the text by reference and may rewrite it, which is why the text is put back into the
  // combo box after success.
  if (ok && fContext.CheckGroups) ok = fContext.CheckGroups(groups);
  if (ok)
    ui->cmbAddToGroup->SetText(groups);
  else
    ui->cmbAddToGroup->setFocus();
  return ok;
}

void TdlgOutlookSyncWizard::btnPreviousClick(bool Forward) {
  // Going back is never checked, so the user can leave a page with an unfinished entry.
  if (Forward && !ValidatePage(Page())) return;
  int kind = skImport;
  try {
    kind = GetSyncAction();
  } catch (const std::exception&) {
  }
  // The target depends on the kind of sync as well as on the direction; the result is a page
  // number, hence the 1 taken off for the tab index.
  ui->pgcWizard->setCurrentIndex(SyncWizardTargetPage(Page(), Forward, kind) - 1);
  UpdatePage();
}

// Must follow each change of the tab index. Next and Finish take turns, and the one shown becomes
// the default button that Enter presses.
void TdlgOutlookSyncWizard::UpdatePage() {
  const int page = Page();
  setWindowTitle(SyncWizardCaption(page));
  ui->btnPrevious->setEnabled(page > 1);
  ui->btnNext->setVisible(page < kSyncWizardPages);
  ui->btnFinish->setVisible(page == kSyncWizardPages);
  (page == kSyncWizardPages ? ui->btnFinish : ui->btnNext)->setDefault(true);
  // The group may have changed on an earlier page, so the acknowledgement box is worked out again
  // on arrival.
  if (page == kSyncWizardPages) SetUpAcknowledgementBox();
}

// An export adds nothing to groups, so the group controls vanish for it. This handler sets their
// visibility and rdbOutlookCategoriesAreGroupsClick their enabled state, so neither undoes the
// other.
void TdlgOutlookSyncWizard::rdbSynchronizeClick() {
  ui->chkFirstSync->setEnabled(ui->rdbSynchronize->isChecked());
  const bool groups = !ui->rdbExport->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(ui->lblAddToGroup), static_cast<QWidget*>(ui->cmbAddToGroup),
                     static_cast<QWidget*>(ui->btnNewGroup), static_cast<QWidget*>(ui->rdbOutlookCategoriesAreGroups),
                     static_cast<QWidget*>(ui->rdbIgnoreOutlookCategories)})
    w->setVisible(groups);
}

void TdlgOutlookSyncWizard::rdbOutlookCategoriesAreGroupsClick() {
  const bool own = ui->rdbIgnoreOutlookCategories->isChecked();
  ui->cmbAddToGroup->setEnabled(own);
  ui->lblAddToGroup->setEnabled(own);
  ui->btnNewGroup->setEnabled(own);
}

void TdlgOutlookSyncWizard::lnkRulesClick() {
  QMenu menu(this);
  QAction* title = menu.addAction(QStringLiteral("Select the option that describes you:"));
  // Disabled, so that it serves as a heading and cannot be chosen.
  title->setEnabled(false);
  for (int i = 0; i < int(SyncAdviceItems().size()); ++i)
    connect(menu.addAction(SyncAdviceItems()[i].Caption), &QAction::triggered, this, [this, i] { ApplyAdvice(i); });
  // exec blocks until the menu closes, which is why the menu can be a local variable.
  menu.exec(ui->lnkRules->mapToGlobal(QPoint(0, ui->lnkRules->height())));
}

// Overwrites the three action choices at once, so it asks first; any answer but Yes leaves them
// alone.
void TdlgOutlookSyncWizard::ApplyAdvice(int Item) {
  const TSyncAdvice& a = SyncAdviceItems().at(Item);
  if (ShowUserMessage(TMessageKind::Question, SyncAdviceQuestion(a), TMessageButtons::YesNo, this) !=
      TMessageAnswer::Yes)
    return;
  SelectAction(ui->cmbChangedInQVTAndOutlook, kChangedInBothChoices, a.ChangedInBoth);
  SelectAction(ui->cmbExistsOnlyInQVT, kQvtOnlyChoices, a.QvtOnly);
  SelectAction(ui->cmbExistsOnlyInOutlook, kOutlookOnlyChoices, a.OutlookOnly);
}

void TdlgOutlookSyncWizard::showEvent(QShowEvent* Event) {
  ui->lblLastSync->setText(LastSynchronizationText(fContext.LastSyncDate));
  QDialog::showEvent(Event);
}

void TdlgOutlookSyncWizard::keyPressEvent(QKeyEvent* Event) {
  // Tested before the group combo box sees the key, so Escape leaves the wizard even while the
  // focus is there.
  if (Event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  // The combo box gets its turn before QDialog, which would for instance take Enter as a press of
  // the default button.
  if (GroupsComboFormKeyDown(*ui->cmbAddToGroup, Event)) return;
  QDialog::keyPressEvent(Event);
}

bool TdlgOutlookSyncWizard::eventFilter(QObject* Watched, QEvent* Event) {
  // cmbAddToGroupTreeViewMouseMove: the hint of the group under the mouse.
  if (Event->type() == QEvent::ToolTip && Watched == ui->cmbAddToGroup->Tree()->viewport()) {
    auto* e = static_cast<QHelpEvent*>(Event);
    TXjvCheckTreeView* tree = ui->cmbAddToGroup->Tree();
    TXjvTreeNode* node = tree->Node(tree->itemAt(e->pos()));
    QString hint;
    try {
      // Rows with an ID of 0 or less and empty space get no hint. A failed lookup is logged and
      // treated the same way, so an old hint disappears.
      if (fContext.DM && node && GroupNodeID(node) > 0)
        hint = GetGroupHintText(*fContext.DM, GroupInformationCache(), node->Text());
    } catch (const std::exception& E) {
      AddToDebugLog(QStringLiteral("TdlgOutlookSyncWizard"), ExceptionMessage(E));
    }
    if (hint.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(e->globalPos(), hint, tree->viewport());
    // Tooltip events of the tree end here, whether or not a hint was found.
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

// Returns true when a sync was attempted, not when it succeeded; cancelling, or finishing without
// an immediate sync, gives false.
bool RunOutlookSyncWizard(TOutlookSyncRunContext& C, const QString& IniFileName, TOutlookSyncSchedule& Schedule,
                          QWidget* Parent, const std::function<void(TdlgOutlookSyncWizard&)>& Driver) {
  TSyncWizardContext context;
  context.DM = &C.DM;
  context.DatabaseFolder = C.DM.DatabaseFolder();
  context.IniFileName = IniFileName;
  context.UniqueRecords = C.DM.DatabaseProperties.UniqueRecords;
  context.LastSyncDate = C.LastSyncDate;
  // Without a default group the wizard still opens, with an empty suggestion.
  try {
    context.DefaultGroup = GetDefaultGroupName(C.DM);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("RunOutlookSyncWizard"), ExceptionMessage(E));
  }
  TdmML& dm = C.DM;
  // Holds the data module by reference, which works because the wizard ends within this call.
  context.CheckGroups = [&dm](QString& Groups) { return CheckGroupSupported_GroupsText(dm, Groups, false, true, false); };
  context.NewGroup = [] { return EditNewGroup(QApplication::activeModalWidget()); };
  TdlgOutlookSyncWizard wizard(context, Parent ? Parent : QApplication::activeWindow());
  TOutlookSyncSettings settings;
  LoadOutlookSyncSettings(settings, IniFileName, C.DM.DatabaseProperties.NewDatabase);
  try {
    wizard.SetSettings(settings);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("RunOutlookSyncWizard"), ExceptionMessage(E));
    wizard.SetSyncAction(skImport);  // a stored kind out of range starts as an import
  }
  wizard.LoadSchedule(Schedule);
  // Gets the wizard fully loaded but not yet shown, so it can set widgets or arrange input for
  // exec.
  if (Driver) Driver(wizard);
  // Cancel leaves before the saving below, so neither the settings file nor Schedule is changed.
  if (wizard.exec() != QDialog::Accepted) return false;
  bool result = false;
  if (wizard.SyncNow()) {
    if (PerformOutlookSync(C, wizard.GetSettings(), wizard.SyncNowConfirm(), true)) wizard.ClearFirstSync();
    result = true;
  }
  // The settings are read afresh after the sync: if it succeeded, ClearFirstSync has run and
  // FirstSync is stored as false. Saving the copy passed to PerformOutlookSync would keep the old
  // mark.
  SaveOutlookSyncSettings(wizard.GetSettings(), IniFileName, C.DM.DatabaseFolder());
  wizard.SaveSchedule(Schedule);
  return result;
}

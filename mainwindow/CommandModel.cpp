// The command model of the main window: the state the availability rules
// read, their application to the action list, the grids of the views, the
// optional mode-tree nodes and the utility commands.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "foundation/ControlBeep.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/ActivityRecord.h"
#include "mainwindow/AlphabetBar.h"
#include "mainwindow/EmailSoftware.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/PhoneNumberHook.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SidePanels.h"
#include "mainwindow/frmmain.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXGridDataSet.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The selected rows of a grid that selects whole rows, from its selection
// ranges (no list of indexes is built).
int SelectedRowCount(const QAbstractItemView* Grid) {
  if (const auto* data = qobject_cast<const TXDataGrid*>(Grid); data && data->IsGrouped())
    return int(data->SelectedSourceRows().size());
  const QItemSelectionModel* selection = Grid ? Grid->selectionModel() : nullptr;
  if (!selection) return 0;
  int rows = 0;
  for (const QItemSelectionRange& range : selection->selection())
    if (range.left() == 0 && !range.parent().isValid()) rows += range.height();
  return rows;
}

// The nodes of a tree, counted up to Limit.
int CountNodes(QTreeWidget& Tree, int Limit) {
  int count = 0;
  for (QTreeWidgetItemIterator it(&Tree); *it && count < Limit; ++it) ++count;
  return count;
}

QString FieldText(TLORNEXTable& Table, const char* Name) {
  TField* field = Table.FindField(QLatin1String(Name));
  return field ? field->AsString() : QString();
}

bool FieldBool(TLORNEXTable& Table, const char* Name) {
  TField* field = Table.FindField(QLatin1String(Name));
  return field && field->AsBoolean();
}

// The facts of one member the rules read.
struct TMemberFacts {
  QString Email, Phone, Mobile;
  bool SendRights = false, Vacation = false;
};

// The member of the grid's focused row, from the rows the grid holds (the
// row is on screen, so it is read already).
bool FocusedMemberFacts(const TXDataGrid& Grid, const TLORNEXGridDataSet* Data, TMemberFacts& Facts) {
  const int row = Grid.FocusedSourceRow();
  if (!Data || row < 0 || row >= Data->RecordCount()) return false;
  for (int f = 0, n = Data->FieldCount(); f < n; ++f) {
    const QString name = Data->FieldName(f);
    if (name.compare(QLatin1String("Email"), Qt::CaseInsensitive) == 0) Facts.Email = Data->Value(row, f).toString();
    else if (name.compare(QLatin1String("Phone"), Qt::CaseInsensitive) == 0) Facts.Phone = Data->Value(row, f).toString();
    else if (name.compare(QLatin1String("Mobile"), Qt::CaseInsensitive) == 0) Facts.Mobile = Data->Value(row, f).toString();
    else if (name.compare(QLatin1String("SendRights"), Qt::CaseInsensitive) == 0) Facts.SendRights = Data->Value(row, f).toBool();
    else if (name.compare(QLatin1String("Vacation"), Qt::CaseInsensitive) == 0) Facts.Vacation = Data->Value(row, f).toBool();
  }
  return true;
}

// The current record of the member table.
bool CurrentRecordFacts(TLORNEXTable& Member, TMemberFacts& Facts) {
  if (!Member.Active() || Member.IsEmpty()) return false;
  Facts.Email = FieldText(Member, "Email");
  Facts.Phone = FieldText(Member, "Phone");
  Facts.Mobile = FieldText(Member, "Mobile");
  Facts.SendRights = FieldBool(Member, "SendRights");
  Facts.Vacation = FieldBool(Member, "Vacation");
  return true;
}

}  // namespace

// ---------------------------------------------------------------- activity

void Tfrmmain::SetLastUsageTime(const QString& Code) { fActivity->SetLastUsageTime(Code); }

bool Tfrmmain::IsWithinActivityPause() const { return fActivity->IsWithinActivityPause(); }

void Tfrmmain::ResetActivityPause() { fActivity->ResetActivityPause(); }

// ---------------------------------------------------------------- the action list

void Tfrmmain::CreateActionList() {
  fActivity = std::make_unique<TActivityRecord>(
      [this] { return fSettings ? fSettings->Records().MailCheck.SecondsToPauseAfterActivity : 0; });
  fActionList = new TActionList(this);
  auto* separator = new QAction(this);
  separator->setObjectName(QStringLiteral("sepMemberPanel"));
  separator->setSeparator(true);
  fActionList->RegisterItem(separator->objectName(), separator);
  fActionList->RegisterItem(QStringLiteral("tbrAlphabet2"), tbrAlphabet2);

  // The commands whose work is built; the others show as not available.
  TActionList& list = *fActionList;
  BindDatabaseCommands();
  BindPropertiesCommands();
  list.SetHandler(QStringLiteral("actClose"), [this] {
    SetLastUsageTime(QStringLiteral("CL"));
    fReallyExit = true;
    close();
  });
  list.SetHandler(QStringLiteral("actCloseToTray"), [this] {
    SetLastUsageTime(QStringLiteral("CT"));
    SendToSystemTray(true);
  });
  list.SetHandler(QStringLiteral("actHomePage"), [this] {
    SetLastUsageTime(QStringLiteral("HP"));
    GoToMode(0);
  });
  list.SetHandler(QStringLiteral("actShowAlphabetToolbar"), [this] {
    SetLastUsageTime(QStringLiteral("AB"));
    SetShowAlphabetBar(!fSettings->Records().Window.AlphabetToolbarVisible);
  });
  // The Columns and Sorting buttons only open their menus.
  for (const char* name : {"actGridColumns", "actGridSorting"}) {
    const QString menu = QLatin1String(name) == QLatin1String("actGridColumns") ? QStringLiteral("popGridColumns")
                                                                               : QStringLiteral("popGridSorting");
    list.SetHandler(QString::fromLatin1(name), [this, menu] {
      if (QMenu* popup = fRibbon ? fRibbon->Menu(menu) : nullptr) popup->popup(QCursor::pos());
    });
  }

  tmrActionUpdate = new QTimer(this);
  tmrActionUpdate->setObjectName(QStringLiteral("tmrActionUpdate"));
  tmrActionUpdate->setInterval(250);
  connect(tmrActionUpdate, &QTimer::timeout, this, [this, ticks = 0]() mutable {
    ActionListUpdate();
    // Members added or removed behind the window (a mail check, an import)
    // show within a second.
    if (++ticks % 4 == 0) RefreshIfMemberTableChanged();
  });
}

TActionState Tfrmmain::ActionState() const {
  TActionState s;
  s.WindowVisible = isVisible();
  s.Mode = GetCurrentMode();
  TMailingListDataModule* dm = dmML();
  s.Open = dm && dm->DatabaseOpen();
  s.Rows = SelectedRowCount(MemberGridView());
  TdmML* db = s.Open ? dm->MemberDatabase() : nullptr;
  TMemberFacts member;
  const bool known = db && db->tblMain &&
                     ((fMemberGrid->DataSourceAttached() && FocusedMemberFacts(*MemberGridView(), fMemberGrid->DataSet(), member)) ||
                      CurrentRecordFacts(*db->tblMain, member));
  if (known) {
    s.CurrentEmail = member.Email;
    s.CurrentSendRights = member.SendRights;
    s.CurrentVacation = member.Vacation;
    if (IsMemberMode(s.Mode) && s.Rows == 1) {
      QString phone = member.Phone.trimmed();
      if (phone.isEmpty()) phone = member.Mobile.trimmed();
      s.CurrentPhoneValid = !phone.isEmpty() && ValidPhoneNumber(phone);
    }
  }
  const QMimeData* clip = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
  s.ClipboardHasText = clip && clip->hasText() && !clip->text().isEmpty();
  s.MemberGridConnected = fMemberGrid->DataSourceAttached() && fMemberGrid->DataSet();
  s.ActiveGridExists = GetActiveGrid() != nullptr;
  s.SendTasksFrame = fSidePanels->SendingTasksPanel() != nullptr;
  s.HistoryFrameHasGrid = fSidePanels->HistoryLogsPanel() && fSidePanels->HistoryLogsPanel()->CurrentGrid();
  const TSidePanel* statistics = fSidePanels->StatisticsPanel();
  s.StatisticsFrame = statistics != nullptr;
  s.StatisticsFrameHasGrid = statistics && statistics->CurrentGrid();

  if (TXjvCheckTreeView* tree = GetActiveGroupTree()) {
    s.HasGroupTree = true;
    s.TreeIsShowGroups = tree == trvShowGroups;
    s.TreeHasSelection = tree->SelectedNode() != nullptr;
    s.TreeNodeCount = CountNodes(*tree, 31);
    s.TreeSeveralChecked = s.TreeNodeCount <= 30 && tree->HasSeveralChecked();
  } else if (QAbstractItemView* grid = s.Mode == 21 ? GetActiveGrid() : nullptr) {
    s.HasGroupGrid = true;
    if (db && db->tblGroups_Display && db->tblGroups_Display->Active() && !db->tblGroups_Display->IsEmpty())
      s.CurrentGroupDisplayName = FieldText(*db->tblGroups_Display, "DisplayName");
    s.GroupGridSelectedRows = SelectedRowCount(grid);
  } else if (statistics && statistics->Content().SelectedGroupName) {
    s.StatisticsGroupSelected = !statistics->Content().SelectedGroupName().isEmpty();
  }

  const TSettingsRecords& r = fSettings->Records();
  s.MemberPropertiesShown = r.Window.MemberPropertiesPanelVisible;
  s.TaskPropertiesShown = r.Window.SendTaskPropertiesPanelVisible;
  s.GroupPropertiesShown = r.Window.GroupPropertiesPanelVisible;
  s.AlphabetBarShown = r.Window.AlphabetToolbarVisible;
  s.EmailSoftware = r.Flags.EmailSoftware;
  s.EnableSMSSending = r.Flags.EnableSMSSending;
  s.ShowAdvancedMenuItems = r.Window.ShowAdvancedMenuItems;
  s.AllowDuplicateEmailAddresses = r.Database.AllowDuplicateEmailAddresses;
  s.AllowSubGroups = r.Database.AllowSubGroups;
  s.AllowMemberSending = r.MemberSending.AllowMemberSending;
  s.SendWelcomeMessageForUnassignedGroups = r.Automated.SendWelcomeMessageForUnassignedGroups;
  s.SendBirthdayGreetings = r.Automated.SendBirthdayGreetings;
  s.SendReminderForUnassignedGroups = r.Automated.SendReminderForUnassignedGroups;
  s.HomePageShowActivityGraph = r.Charts.HomePageShowActivityGraph;
  s.HomePageShowSendingGraph = r.Charts.HomePageShowSendingGraph;
  s.HomePageShowGroupsGraph = r.Charts.HomePageShowGroupsGraph;
  s.CloseToTray = fCloseToTray;
  return s;
}

void Tfrmmain::ActionListUpdate() {
  if (!isVisible()) return;
  try {
    const TActionState state = ActionState();
    fActionList->Apply(ActionListUpdateRules(state));
    fActionList->RefreshServiceStates();
    // The panels decide their own commands.
    const TSidePanel* panel = IsSendingTaskMode(state.Mode) ? fSidePanels->SendingTasksPanel()
                              : IsHistoryMode(state.Mode)   ? fSidePanels->HistoryLogsPanel()
                              : IsStatisticsMode(state.Mode) ? fSidePanels->StatisticsPanel()
                                                            : nullptr;
    if (panel && panel->Content().UpdateCommands) panel->Content().UpdateCommands();
    if (IsSendingTaskMode(state.Mode)) {
      TActionChanges exportTasks;
      exportTasks[QStringLiteral("actExportSendingTasks")].Visible = state.Open;
      fActionList->Apply(exportTasks);
    }
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("ActionListUpdate"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
    throw;
  }
}

void Tfrmmain::UpdateFileMenu() {
  if (!isVisible()) return;
  fActionList->Apply(FileMenuRules(ActionState()));
}

void Tfrmmain::UpdateToolbarButtons() {
  if (!isVisible()) return;
  TActionState state = ActionState();
  // Only the wording of the send commands needs it; the idle update does not.
  if (state.Mode == 4 && state.HasGroupTree) state.TreeHasCheckedOrSelected = GetActiveGroupTree()->HasChecked(true);
  int method = 0;
  try {
    method = SendingProfiles().GetSendingMethod(kAdminRole);
    state.SendingRestricted = IsSendingRestricted(method, false);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("UpdateToolbarButtons"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
  }
  TActionChanges changes = ToolbarButtonRules(state);
  changes.erase(QStringLiteral("tbrAlphabet2"));  // UpdateAlphabetBar below
  fActionList->Apply(changes);
  ActionListUpdate();
  UpdateAlphabetBar();
}

// ---------------------------------------------------------------- grids of the views

QAbstractItemView* Tfrmmain::GetActiveGrid() const {
  const int mode = GetCurrentMode();
  if (IsMemberMode(mode)) return MemberGridView();
  if (IsSendingTaskMode(mode)) return fSidePanels->GetSendTasksGrid();
  if (IsHistoryMode(mode) && fSidePanels->HistoryLogsPanel()) return fSidePanels->HistoryLogsPanel()->CurrentGrid();
  if (IsStatisticsMode(mode) && fSidePanels->StatisticsPanel()) return fSidePanels->StatisticsPanel()->CurrentGrid();
  return nullptr;
}

QAbstractItemView* Tfrmmain::GetGroupGrid(bool PositionTable) {
  if (GetCurrentMode() != 21) return nullptr;
  QAbstractItemView* grid = GetActiveGrid();
  if (grid && PositionTable)
    if (TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr) LocateSelectedDisplayGroup(*db);
  return grid;
}

void Tfrmmain::RefreshGroupGrid() {
  const TSidePanel* panel = fSidePanels->StatisticsPanel();
  if (GetCurrentMode() == 21 && panel && panel->Content().Refresh) panel->Content().Refresh();
}

QAbstractItemView* Tfrmmain::GetHistoryGridForTable(const TDataSet* DataSet) const {
  const TSidePanel* panel = fSidePanels->HistoryLogsPanel();
  TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
  if (!DataSet || !db || !panel || !IsHistoryMode(GetCurrentMode()) || !panel->Content().GridForTable) return nullptr;
  const std::pair<const std::unique_ptr<TLORNEXTable>*, const char*> tables[] = {
      {&db->tblErrors, "tblErrors"},       {&db->tblPending, "tblPending"}, {&db->tblRemoved, "tblRemoved"},
      {&db->tblLinks_Display, "tblLinks_Display"}, {&db->tblSendLog, "tblSendLog"}, {&db->tblHistory, "tblHistory"}};
  for (const auto& [table, name] : tables)
    if (table->get() == DataSet) return panel->Content().GridForTable(QLatin1String(name));
  return nullptr;
}

// ---------------------------------------------------------------- optional mode-tree nodes

void Tfrmmain::ShowOptionalNode(int Mode, bool Show) {
  const bool current = GetCurrentMode() == Mode && FindModeNode(*trvMode, Mode);
  {
    const QSignalBlocker block(trvMode);
    if (!ShowOptionalModeNode(*trvMode, Mode, Show)) return;
  }
  // A view whose node went shows its parent's view instead.
  if (current && !Show) SelectModeNode(FindModeNode(*trvMode, FindModeInfo(Mode)->ParentMode));
}

void Tfrmmain::SetArchivedTasksFolderVisible(bool Visible) {
  try {
    ShowOptionalNode(11, Visible);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("SetArchivedTasksFolderVisible"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
  }
}

void Tfrmmain::UpdatePendingOptInFolder() {
  const TDoubleOptInSettings& optIn = fSettings->Records().OptIn;
  SetPendingOptInNodeVisible(optIn.SubscribeDoubleOptIn || optIn.UnsubscribeDoubleOptIn);
}

void Tfrmmain::SetPendingOptInNodeVisible(bool Visible) {
  try {
    ShowOptionalNode(14, Visible);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("SetArchivedTasksFolderVisible"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
  }
}

// ---------------------------------------------------------------- utility commands

void Tfrmmain::SetEmailSoftware(int Kind) {
  int& stored = fSettings->Records().Flags.EmailSoftware;
  if (Kind != stored)
    AddToDebugLog(QStringLiteral("SetEmailSoftware"), QStringLiteral("EmailSoftware: %1").arg(Kind), false);
  // The sending code reads the choice at each use through its hook.
  stored = Kind;
  fActionList->Apply(EmailSoftwareRules(Kind));
  UpdateToolbarButtons();
}

int Tfrmmain::EmailSoftware() const { return fSettings->Records().Flags.EmailSoftware; }

void Tfrmmain::SetQuickButtonFlags(const QString& Text) {
  ::SetQuickButtonFlags(fQuickButtons, Text);
  if (fRibbon) fRibbon->UpdateQuickButtons();
}

QString Tfrmmain::GetQuickButtonFlags() const { return ::GetQuickButtonFlags(fQuickButtons); }

void Tfrmmain::SetShowAlphabetBar(bool Value) {
  fSettings->Records().Window.AlphabetToolbarVisible = Value;
  UpdateAlphabetBar();
  ActionListUpdate();
}

void Tfrmmain::UpdateAlphabetBar() {
  const bool visible = AlphabetBarVisible(GetCurrentMode(), fSettings->Records().Window.AlphabetToolbarVisible);
  if (visible) BuildAlphabetToolbar(tbrAlphabet2);
  tbrAlphabet2->setVisible(visible);
}

void Tfrmmain::BuildAlphabetToolbar(QWidget* Bar) {
  try {
    const QScreen* screen = Bar && Bar->screen() ? Bar->screen() : QGuiApplication::primaryScreen();
    BuildAlphabetButtons(Bar, screen ? screen->logicalDotsPerInch() / 96.0 : 1.0,
                         [this](int Tag) { AlphabetButtonClick(Tag); });
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered:") + QString::fromUtf8(E.what()),
                    TMessageButtons::OK, this);
  }
}

void Tfrmmain::AlphabetButtonClick(int Tag) {
  const int mode = GetCurrentMode();
  if (IsMemberMode(mode)) {
    AlphabetSearch(MemberGridView(), Tag, QStringLiteral("Email"));
  } else if (IsSendingTaskMode(mode)) {
    AlphabetSearch(qobject_cast<TXDataGrid*>(GetSendTasksGrid()), Tag, QStringLiteral("Subject"));
  } else {
    AlphabetSearch(qobject_cast<TXDataGrid*>(GetActiveGrid()), Tag, QString());
  }
}

void Tfrmmain::SetActiveGroupTree(TXjvCheckTreeView* Tree) { fRegisteredGroupTree = Tree; }

TXjvCheckTreeView* Tfrmmain::GetActiveGroupTree() const {
  // With no active window of the program the main window counts as the
  // active form.
  const QWidget* active = QApplication::activeWindow();
  const int mode = GetCurrentMode();
  if (!active || active == this) {
    if (mode == 21) return nullptr;
    if (mode == 4) return trvShowGroups;
  }
  TXjvCheckTreeView* tree = fRegisteredGroupTree.data();
  if (tree && !tree->parentWidget()) {
    const_cast<Tfrmmain*>(this)->fRegisteredGroupTree.clear();
    return nullptr;
  }
  return tree;
}

void Tfrmmain::GoToRecord(bool Last) {
  TdmML* db = dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr;
  if (!db || !db->tblMain || !db->tblMain->Active()) return;
  const THourglass hourglass = ShowHourglass();
  TXDataGrid* grid = MemberGridView();
  TLORNEXGridDataSet* data = fMemberGrid->DataSet();
  if (grid->LoadAllRecords() && data && grid->model()) {
    const int rows = grid->model()->rowCount();
    if (rows > 0) grid->setCurrentIndex(grid->model()->index(Last ? rows - 1 : 0, 0));
  } else {
    if (Last) db->tblMain->Last();
    else db->tblMain->First();
    if (data && grid->model()) {
      const int row = data->RecNo();
      if (row >= 0 && row < grid->model()->rowCount()) {
        const QModelIndex node = grid->model()->index(row, 0);
        grid->setCurrentIndex(node);
        grid->scrollTo(node);
      }
    }
  }
  SetLastUsageTime(QStringLiteral("GS"));
  UpdateStatusBar();
  UpdateToolbarButtons();
}

void Tfrmmain::pukFirstClick() { GoToRecord(false); }

void Tfrmmain::pukLastClick() { GoToRecord(true); }

void Tfrmmain::ClickColumnSorting(int Tag) {
  TXDataGrid* grid = MemberGridView();
  if (Tag < 0 || Tag >= grid->ColumnCount()) {
    ControlBeep();
    return;
  }
  // The member grid always sorts through the member table's indexes, with
  // all records loaded or not.
  fMemberGrid->dxgMainColumnClick(grid->Column(Tag));
}

void Tfrmmain::ClickSendingTasksColumnSorting(int Tag) {
  const int mode = GetCurrentMode();
  QAbstractItemView* grid = IsHistoryMode(mode) || IsStatisticsMode(mode) ? GetActiveGrid() : GetSendTasksGrid();
  QAbstractItemModel* model = grid ? grid->model() : nullptr;
  if (!model || Tag < 0 || Tag >= model->columnCount()) {
    ControlBeep();
    return;
  }
  auto* tree = qobject_cast<QTreeView*>(grid);
  const bool descending = tree && tree->header()->sortIndicatorSection() == Tag &&
                          tree->header()->sortIndicatorOrder() == Qt::DescendingOrder;
  const Qt::SortOrder order = descending ? Qt::AscendingOrder : Qt::DescendingOrder;
  if (tree) tree->sortByColumn(Tag, order);
  else model->sort(Tag, order);
}

void Tfrmmain::pitSelectAllClick() {
  const THourglass hourglass = ShowHourglass();
  if (QAbstractItemView* grid = GetActiveGrid()) grid->selectAll();
  ActionListUpdate();
}

void Tfrmmain::pitCheckAllMembersClick() {
  TdmML* db = dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr;
  if (!db) return;
  CheckMembers(*db, true);
  fMemberGrid->Refresh();
}

void Tfrmmain::GenerateUserRecord(const TSmtpAddress& Address, const QString& GroupName, QString& Text) {
  Text.clear();
  TdmML* db = dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr;
  if (db) ::GenerateUserRecord(*db, Address, GroupName, Text);
}

// ---------------------------------------------------------------- side panels

void Tfrmmain::RefreshHelpPanel() { fSidePanels->RefreshHelpPanel(); }

QAbstractItemView* Tfrmmain::GetSendTasksGrid() const { return fSidePanels->GetSendTasksGrid(); }

void Tfrmmain::RefreshSendTasksPanel() { fSidePanels->RefreshSendTasksPanel(GetCurrentMode()); }

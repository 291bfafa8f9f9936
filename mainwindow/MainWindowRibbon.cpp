// The main window's ribbon, menus, keyboard table, window look and the
// application events it answers.

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolTip>
#include <QTreeWidget>

#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/ProgressWindow.h"
#include "foundation/UserMessages.h"
#include "foundation/VersionRoutines.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/dlgDBProperties.h"
#include "mainwindow/GridGroupCommands.h"
#include "mainwindow/HomeChartMenu.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/DebugLog.h"
#include "mainwindow/HomePage.h"
#include "mainwindow/KeyTable.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/MainWindowUtilityServices.h"
#include "mainwindow/MenuRules.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/ProgressServices.h"
#include "mainwindow/SearchPanel.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SidePanels.h"
#include "mainwindow/WindowPaintLock.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommands.h"
#include "mainwindow/membereditor/MemberWindowRoutines.h"
#include "memberdb/DataModuleCaches.h"
#include "memberdb/RecentDatabases.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskStates.h"

namespace {

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

TdmML* OpenModule() {
  TMailingListDataModule* dm = dmML();
  TdmML* db = dm ? dm->MemberDatabase() : nullptr;
  return db && db->DatabaseOpen ? db : nullptr;
}

// A command of the key table or a menu whose work is not built yet: said
// so, never silently ignored.
void NotAvailable(const QString& Caption, QWidget* Window) {
  Log(QStringLiteral("FormKeyUp"), QStringLiteral("Not available yet: ") + Caption);
  ShowUserMessage(TMessageKind::Error, QStringLiteral("The command \"%1\" is not available in this version yet.").arg(Caption),
                  TMessageButtons::OK, Window);
}

bool Inside(const QWidget* W, const QWidget* Parent) {
  for (; W; W = W->parentWidget())
    if (W == Parent) return true;
  return false;
}

const QStringList kSearchValueControls = {
    "edtSearchString",       "dtSearchDate",       "spnSearchInteger",   "cmbSearchGroups",        "cmbSearchOtherSingle",
    "cmbSearchOtherMulti",   "dtSearchSecondDate", "edtSearchSecondString", "spnSearchSecondInteger"};

bool IsSearchValueControl(const QWidget* W) {
  for (; W; W = W->parentWidget())
    if (kSearchValueControls.contains(W->objectName())) return true;
  return false;
}

bool IsTextBox(const QWidget* W) {
  if (!W) return false;
  if (qobject_cast<const QLineEdit*>(W) || qobject_cast<const QAbstractSpinBox*>(W) ||
      qobject_cast<const QTextEdit*>(W) || qobject_cast<const QPlainTextEdit*>(W))
    return true;
  const auto* combo = qobject_cast<const QComboBox*>(W);
  return combo && combo->isEditable();
}

// The window's view of the application's events: key releases in the window
// (before its controls), status tips and hints, the status bar's size and
// clicks, and the application's activation.
class TWindowEvents : public QObject {
public:
  TWindowEvents(Tfrmmain& Window, QStatusBar* Bar, QLabel* const* Panels)
      : QObject(&Window), fWindow(Window), fBar(Bar), fPanels(Panels) {
    setObjectName(QStringLiteral("AppEvents"));
    qApp->installEventFilter(this);
  }
  ~TWindowEvents() override { qApp->removeEventFilter(this); }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    switch (Event->type()) {
      case QEvent::KeyPress:
        fLastKey = nullptr;
        return false;
      case QEvent::KeyRelease: {
        // A key release travels up the parents; the table sees it once.
        auto* w = qobject_cast<QWidget*>(Watched);
        if (Event == fLastKey || !w || w->window() != &fWindow) return false;
        fLastKey = Event;
        auto* key = static_cast<QKeyEvent*>(Event);
        if (key->isAutoRepeat()) return false;
        return fWindow.FormKeyUp(key);
      }
      case QEvent::MouseMove:
        // Widgets see a move after its enter; the window before it.
        if (Watched->isWidgetType()) fPointer = static_cast<QMouseEvent*>(Event)->globalPosition();
        return false;
      case QEvent::Enter: {
        // An enter where the pointer already was: a widget came under it.
        const auto* enter = dynamic_cast<QEnterEvent*>(Event);
        fRestingEnter = !enter || enter->globalPosition() == fPointer ? Watched : nullptr;
        return false;
      }
      case QEvent::StatusTip:
        if (Watched != &fWindow) {
          if (Event != fTipEvent) {  // where the tip started
            fTipEvent = Event;
            fTipSource = Watched;
          }
          return false;
        }
        {
          // A button that comes under a resting pointer (shown or enabled
          // there) gets an enter without the mouse moving; its hint would
          // hide the status text until the pointer leaves, so it is not shown.
          const QString tip = static_cast<QStatusTipEvent*>(Event)->tip();
          const bool resting = Event == fTipEvent && fTipSource && fTipSource == fRestingEnter;
          fTipEvent = nullptr;
          if (tip.isEmpty() || !resting) fWindow.SetStatusHint(tip);
          return true;
        }
      case QEvent::ToolTip:
        return Hint(qobject_cast<QWidget*>(Watched), static_cast<QHelpEvent*>(Event));
      case QEvent::Resize:
        if (Watched == fBar) fWindow.tmsStatusBarResize();
        return false;
      case QEvent::MouseButtonRelease:
        if (Watched == fBar || (qobject_cast<QWidget*>(Watched) && qobject_cast<QWidget*>(Watched)->parentWidget() == fBar))
          fWindow.tmsStatusBarClick();
        return false;
      case QEvent::ApplicationActivate:
        if (Watched == qApp) fWindow.AppEvActivate();
        return false;
      default:
        return false;
    }
  }

private:
  // AppEvShowHint: over the status bar the hint follows the panel under the
  // mouse; any other hint without a line break is wrapped.
  bool Hint(QWidget* W, QHelpEvent* Event) {
    if (!W) return false;
    if (W == fBar || W->parentWidget() == fBar) {
      const QPoint at = fBar->mapFromGlobal(Event->globalPos());
      for (int i = 0; i < 3; ++i) {
        const QRect area = fPanels[i]->geometry();
        if (!area.contains(at)) continue;
        const QString hint = StatusPanelHint(i, fWindow.Progress().StatusProgressPosition(), fPanels[2]->toolTip(),
                                             fPanels[i]->toolTip().isEmpty() ? fBar->toolTip() : fPanels[i]->toolTip());
        QToolTip::showText(Event->globalPos(), hint, fBar, area);
        return true;
      }
      return false;
    }
    const QString tip = W->toolTip();
    const QString wrapped = WrapHintText(tip);
    if (tip.isEmpty() || wrapped == tip) return false;
    QToolTip::showText(Event->globalPos(), wrapped, W);
    return true;
  }

  Tfrmmain& fWindow;
  QStatusBar* fBar;
  QLabel* const* fPanels;
  const QEvent* fLastKey = nullptr;
  QPointF fPointer = QCursor::pos();       // where the mouse was last seen
  const QObject* fRestingEnter = nullptr;  // the last enter, when the mouse had not moved (compared only)
  const QEvent* fTipEvent = nullptr;       // the status tip travelling up and the widget it began at
  const QObject* fTipSource = nullptr;
};

}  // namespace

// ---------------------------------------------------------------- building

void Tfrmmain::CreateRibbon() {
  fQuickButtons = DefaultQuickButtonFlags();
  TMainRibbon::THost host;
  host.RecentFolders = [] {
    TMailingListDataModule* dm = dmML();
    TdmML* db = dm ? dm->MemberDatabase() : nullptr;
    return db ? db->RecentDatabases.Items() : QStringList();
  };
  host.OpenFolder = [this] { return DatabasePath(); };
  host.OpenRecent = [this](const QString& Folder) { OpenRecentDatabase(Folder); };
  host.StartableTasks = [] {
    QList<TStartableTask> tasks;
    TdmML* db = OpenModule();
    if (!db || !db->tblSendTasks || !db->tblSendTasks->Active()) return tasks;
    TLORNEXTable& table = *db->tblSendTasks;
    const QString previous = table.Filter();
    try {
      table.SetFilter(StartableTaskFilter());
      table.SetFiltered(true);
      for (table.First(); !table.Eof(); table.Next()) {
        const QString name = GetCurrentTaskDisplayName(*db, 60);
        tasks.append({table.FieldByName("TaskID")->AsInteger(), name, GetCurrentTaskDisplayName(*db, 0)});
      }
    } catch (const std::exception& E) {
      Log(QStringLiteral("FillStartTaskMenu"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
    }
    table.SetFiltered(false);
    table.SetFilter(previous);
    return tasks;
  };
  host.StartTask = [this](int TaskID) { StartSendingTaskNow(TaskID); };
  host.FileMenuShowing = [this] {
    UpdateFileMenu();
    SetLastUsageTime(QStringLiteral("FM"));
  };
  host.MenuShowing = [this](const QString& Menu) { PreparePopupMenu(Menu); };
  host.HelpClicked = [this] { tmsToolbarHelpClick(); };
  host.SendingTaskOptionClicked = [this] { NotAvailable(QStringLiteral("Options"), this); };
  host.GroupOptionClicked = [this] { fActionList->Execute(QStringLiteral("actGroupList")); };
  fRibbon = new TMainRibbon(*this, *fActionList, fQuickButtons, popTray, std::move(host));

  TMainRibbon& r = *fRibbon;
  r.SetItemHandler(QStringLiteral("Select All"), [this] { pitSelectAllClick(); });
  r.SetItemHandler(QStringLiteral("Check all members"), [this] { pitCheckAllMembersClick(); });
  r.SetItemHandler(QStringLiteral("Go to First Record"), [this] { pukFirstClick(); });
  r.SetItemHandler(QStringLiteral("Go to Last Record"), [this] { pukLastClick(); });
  r.SetItemHandler(QStringLiteral("Off"), [this] { SetDebugLogOn(false); });

  trvMode->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(trvMode, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
    fRibbon->Menu(QStringLiteral("popDisplayMode"))->popup(trvMode->viewport()->mapToGlobal(At));
  });
  MemberGridView()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(MemberGridView(), &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
    fRibbon->Menu(QStringLiteral("popRightClick"))->popup(MemberGridView()->viewport()->mapToGlobal(At));
  });
  fKeyPreview = new TWindowEvents(*this, tmsStatusBar, fStatusPanels);
  SetPaintLockMainWindow(this);
}

// ---------------------------------------------------------------- the database commands of the File menu

// New, Open, the recent entries and Properties run the open and create
// routines of the member database and its properties window.
void Tfrmmain::BindDatabaseCommands() {
  TActionList& list = *fActionList;
  list.SetHandler(QStringLiteral("actNewDB"), [this] {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    if (db) RunDatabaseLoad([db] { db->NewDatabase(); });
  });
  list.SetHandler(QStringLiteral("actOpenDB"), [this] {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    if (db) RunDatabaseLoad([db] { db->PromptOpenExistingDatabase(); });
  });
  // Properties and Rename open the same dialog; the home page and caption
  // show the name it leaves.
  for (const char* name : {"actDBProperties", "actRenameMailingList"})
    list.SetHandler(QLatin1String(name), [this] {
      TdmML* db = OpenModule();
      if (!db) return;
      newformpreparation();
      RunDBPropertiesCommand(*db);
      SetLastUsageTime(QStringLiteral("DP"));
      AfterDialogDisplay(true, false);
      UpdateMainCaption();
    });
}

void Tfrmmain::OpenRecentDatabase(const QString& Folder) {
  TMailingListDataModule* dm = dmML();
  TdmML* db = dm ? dm->MemberDatabase() : nullptr;
  if (!db) return;
  SetLastUsageTime(QStringLiteral("RD"));
  const QString folder = Folder.trimmed();
  RunDatabaseLoad([this, db, folder] {
    if (!folder.isEmpty() && FolderHoldsDatabase(folder)) {
      db->CloseDatabase();
      db->OpenDatabase(folder, true, TdmML::cmNever, false, QString(), QString());
      return;
    }
    if (ShowUserMessage(TMessageKind::Information,
                        QStringLiteral("Quorvant cannot locate this database.  Use \"File > Open Mailing List...\" to "
                                       "browse for it.\r\n\r\nYour recent databases list will be refreshed."),
                        TMessageButtons::OKCancel, this) == TMessageAnswer::OK)
      fRecentListNeedsUpdate = true;
  });
  if (fRecentListNeedsUpdate) PostIdle();
}

// ---------------------------------------------------------------- window look

int Tfrmmain::GetUIStyle() const { return fRibbon->GetUIStyle(); }

void Tfrmmain::SetUIStyle(int Style) {
  SetWindowPaintLockEnabled(fSettings->Records().Debug.LockWindowPaint);
  fRibbon->SetUIStyle(Style);
}

bool Tfrmmain::IsMinimizedOrInTray() const { return isMinimized() || IsTrayIconVisible(); }

bool Tfrmmain::IsProgressShown() const { return fProgress && fProgress->ProgressWindow() != nullptr; }

void Tfrmmain::SetSimpleModeTree(bool Simple) {
  fSimpleModeTree = Simple;
  trvMode->setIndentation(Simple ? 1 : 14);
  trvMode->setIconSize(Simple ? QSize(0, 0) : QSize(16, 16));
}

void Tfrmmain::tmsToolbarHelpClick() {
  SetLastUsageTime(QStringLiteral("HL"));
  const QString topic = ToolbarHelpTopic(GetCurrentMode());
  if (DialogHost().ShowHelpTopic) {
    DialogHost().ShowHelpTopic(topic);
    return;
  }
  Log(QStringLiteral("tmsToolbarHelpClick"), QStringLiteral("No help window for ") + topic);
  ShowUserMessage(TMessageKind::Information, QStringLiteral("Help is not available in this version yet."),
                  TMessageButtons::OK, this);
}

void Tfrmmain::tmsStatusBarResize() {
  const QScreen* screen = this->screen();
  const int dpi = screen ? int(screen->logicalDotsPerInch() + 0.5) : 96;
  const TStatusPanelWidths w = StatusPanelWidths(tmsStatusBar->width(), dpi);
  fStatusPanels[1]->setFixedWidth(w.Panel1);
  fStatusPanels[2]->setFixedWidth(w.Panel2);
}

void Tfrmmain::tmsStatusBarClick() {
  if (GetActiveSendingTaskID() <= 0) return;
  // The sending progress window comes with the sending module's window.
  Log(QStringLiteral("tmsStatusBarClick"), QStringLiteral("No sending progress window to show"));
}

void Tfrmmain::AppEvActivate() {
  try {
    // The sending-error and sending-progress dialogs come with the sending
    // module's windows.
    if (IsProgressShown()) {
      if (fProgress->ProgressWindow()->IsShown()) fProgress->ProgressWindow()->Show();
      return;
    }
    QWidget* active = QApplication::activeWindow();
    if (fSettings->Records().Debug.ForceShowOfForms && active && active != this) {
      active->raise();
      Log(QStringLiteral("AppEvActivate"), QStringLiteral("Bring forward: ") + active->objectName());
    }
  } catch (const std::exception&) {
  }
}

void Tfrmmain::tbrAlphabetClose() { SetShowAlphabetBar(false); }

void Tfrmmain::tbrPropertiesClose() {
  TMainWindowSettings& window = fSettings->Records().Window;
  switch (PropertiesFlagOfMode(GetCurrentMode())) {
    case TPropertiesFlag::Member: window.MemberPropertiesPanelVisible = false; break;
    case TPropertiesFlag::Task: window.SendTaskPropertiesPanelVisible = false; break;
    case TPropertiesFlag::Group: window.GroupPropertiesPanelVisible = false; break;
    case TPropertiesFlag::None: break;
  }
  UpdatePropertiesPanel();
  ActionListUpdate();
}

// ---------------------------------------------------------------- popup menus

void Tfrmmain::PreparePopupMenu(const QString& Name) {
  const TSettingsRecords& records = fSettings->Records();
  if (Name == QLatin1String("popRightClick")) {
    SetLastUsageTime(QStringLiteral("RC"));
    TRightClickState s;
    s.CheckColumnShown = records.Window.ShowCheckedColumn;
    s.SelectedRows = ActionState().Rows;
    s.Mode = GetCurrentMode();
    s.FocusedChecked = FocusedMemberChecked(*this);
    s.CustomFilter = GetCustomFilterIndex();
    s.ShowAdvancedMenuItems = records.Window.ShowAdvancedMenuItems;
    fRibbon->ApplyMenuItemStates(RightClickMenuRules(s));
  } else if (Name == QLatin1String("popDisplayMode")) {
    SetLastUsageTime(QStringLiteral("MP"));
    TDisplayModeState s;
    s.DebugLevel = !DebugLogOn() ? 0 : records.Debug.DebugDeepLogging ? 2 : 1;
    s.ConfirmAllAutomatedActions = records.Flags.ConfirmAllAutomatedActions;
    s.Mode = GetCurrentMode();
    QAction* sendNow = fActionList->Action(QStringLiteral("actSendTaskNow"));
    s.SendNowEnabled = sendNow && sendNow->isEnabled();
    fRibbon->ApplyMenuItemStates(DisplayModeMenuRules(s));
  } else if (Name == QLatin1String("popGridColumns")) {
    popGridColumnsPopup(fRibbon->Menu(Name));
  } else if (Name == QLatin1String("popGridSorting")) {
    popGridSortingPopup(fRibbon->Menu(Name));
  } else if (Name == QLatin1String("popMainGraph")) {
    SetLastUsageTime(QStringLiteral("GP"));
    fRibbon->ApplyMenuItemStates(MainGraphMenuRules(HomeMenuChart() != nullptr));
  }
}

// ---------------------------------------------------------------- sending tasks

void Tfrmmain::StartSendingTaskNow(int TaskID) {
  tmrSchedSend->stop();
  bool started = false;
  TdmML* db = OpenModule();
  if (db && db->tblSendTasks && db->tblSendTasks->Active()) {
    TLORNEXTable& table = *db->tblSendTasks;
    table.SetFiltered(false);
    bool found = false;
    for (table.First(); !table.Eof(); table.Next()) {
      if (TaskID > 0 && table.FieldByName("TaskID")->AsInteger() != TaskID) continue;
      const int status = table.FieldByName("Status")->AsInteger();
      if (status != tsPending && status != tsActive && status != tsPaused) continue;
      found = true;
      const QString name = GetCurrentTaskDisplayName(*db, 0);
      if (TaskID < 1 &&
          ShowUserMessage(TMessageKind::Question,
                          QStringLiteral("Do you want to commence sending for the following task?\r\n\r\n") + name,
                          TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
        break;
      if (MainWindowHooks().StartSendingTask) started = MainWindowHooks().StartSendingTask(table.FieldByName("TaskID")->AsInteger());
      else NotAvailable(QStringLiteral("Start Sending Task"), this);
      break;
    }
    if (!found)
      ShowUserMessage(TMessageKind::Information, QStringLiteral("No active sending tasks could be found."),
                      TMessageButtons::OK, this);
  } else {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("No active sending tasks could be found."),
                    TMessageButtons::OK, this);
  }
  CommenceTimer(started, true);
}

// ---------------------------------------------------------------- keyboard

bool Tfrmmain::FormKeyUp(QKeyEvent* Event) {
  QWidget* focus = QApplication::focusWidget();
  TKeyContext k;
  k.Key = Event->key();
  k.Shift = Event->modifiers() & Qt::ShiftModifier;
  k.Ctrl = Event->modifiers() & Qt::ControlModifier;
  k.Alt = Event->modifiers() & Qt::AltModifier;
  k.Mode = GetCurrentMode();
  k.MemberGridFocused = Inside(focus, MemberGridView());
  k.GroupTreeFocused = Inside(focus, trvShowGroups);
  k.SearchValueFocused = IsSearchValueControl(focus);
  k.TextBoxFocused = k.SearchValueFocused || IsTextBox(focus) || Inside(focus, pnlProperties) ||
                     (focus && focus->objectName() == QLatin1String("edtCustomFilter"));
  k.MembersSelected = ActionState().Rows > 0;
  const QMimeData* clip = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
  k.ClipboardHasText = clip && clip->hasText() && !clip->text().isEmpty();
  const TKeyResult result = KeyTableCommands(k);
  for (TKeyCommand command : result.Commands) RunKeyCommand(command);
  if (!result.Consumed && k.MemberGridFocused) DBGrid1KeyUp(Event);
  return result.Consumed;
}

void Tfrmmain::DBGrid1KeyUp(QKeyEvent* Event) {
  const bool ctrlAlone = (Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
                         Qt::ControlModifier;
  if (ctrlAlone && Event->key() == Qt::Key_Home) pukFirstClick();
  else if (ctrlAlone && Event->key() == Qt::Key_End) pukLastClick();
  else if (Event->key() >= Qt::Key_Home && Event->key() <= Qt::Key_PageDown) {
    UpdateStatusBar();
    ActionListUpdate();
  }
}

void Tfrmmain::RunKeyCommand(TKeyCommand Command) {
  // The action's work, when its rules let it run (an action without its
  // work says that it is not available).
  auto run = [this](const char* Name) {
    const QString name = QLatin1String(Name);
    QAction* action = fActionList->Action(name);
    if (!fActionList->HasWork(name) || (action && action->isEnabled())) fActionList->Execute(name);
  };
  // An item of the mode tree's menu, as a click on it runs it, in the state
  // the menu's rules give it now.
  const auto RunRibbonItem = [this](const QString& Caption) {
    PreparePopupMenu(QStringLiteral("popDisplayMode"));
    const QList<QAction*> items = fRibbon->OwnItems(Caption);
    if (!items.isEmpty() && items.first()->isEnabled()) items.first()->trigger();
    else NotAvailable(Caption, this);
  };
  const int mode = GetCurrentMode();
  switch (Command) {
    case TKeyCommand::ClearCaches:
      if (TdmML* db = OpenModule()) ClearCaches(*db);
      RepaintGroupTree();
      break;
    case TKeyCommand::RefreshView:
      CommenceTimer(false, false);
      UpdateDisplay(true, false);
      break;
    case TKeyCommand::RemoveMember: run("actRemoveMember"); break;
    case TKeyCommand::HistoryDelete: run("actHistoryDelete"); break;
    case TKeyCommand::DeleteGroup: run("actDeleteGroup"); break;
    case TKeyCommand::DebugLogOn: SetDebugLogOn(true); break;
    case TKeyCommand::NewMember: run("actNewMember"); break;
    case TKeyCommand::OutlookSync: RunOutlookSync(*this, 1); break;
    case TKeyCommand::EmailToSelection: run("actEmailToSelection"); break;
    case TKeyCommand::DirectDebug: {
      const bool on = ShowUserMessage(TMessageKind::Question, QStringLiteral("Do you want to enable Direct Debug Logging?"),
                                      TMessageButtons::YesNo, this) == TMessageAnswer::Yes;
      fDirectDebug = on;
      if (DebugLog) DebugLog->SetDirectDebug(on);
      Log(QStringLiteral("Enabling"), QStringLiteral("Quorvant ") + GetAppProductVersion());
      break;
    }
    case TKeyCommand::ImportLegacyDatabase:
      if (auto* import = findChild<QAction*>(QStringLiteral("actImportLegacyDatabase"))) import->trigger();
      else NotAvailable(QStringLiteral("Import Legacy Database..."), this);
      break;
    case TKeyCommand::ToggleConfirmAll: {
      bool& confirm = fSettings->Records().Flags.ConfirmAllAutomatedActions;
      confirm = !confirm;
      break;
    }
    case TKeyCommand::SearchGroups:
      if (btnShowGroups->isVisible() && btnShowGroups->isEnabled()) btnShowGroups->click();
      break;
    case TKeyCommand::Copy:
      if (IsHistoryMode(mode)) run("actHistoryCopyRecords");
      else if (IsMemberMode(mode)) run("actCopyAddresses");
      else if (IsSendingTaskMode(mode) && fSidePanels->SendingTasksPanel() &&
               fSidePanels->SendingTasksPanel()->Content().Copy)
        fSidePanels->SendingTasksPanel()->Content().Copy();
      else NotAvailable(QStringLiteral("Copy"), this);
      break;
    case TKeyCommand::PasteAddresses: run("actPasteAddresses"); break;
    case TKeyCommand::UpdateField: run("actUpdateField"); break;
    case TKeyCommand::SelectAll: pitSelectAllClick(); break;
    case TKeyCommand::SendNowOrSave:
      if (IsSendingTaskMode(mode) && fActionList->Action(QStringLiteral("actSendTaskNow"))->isEnabled())
        run("actSendTaskNow");
      else
        Log(QStringLiteral("FormKeyUp"), QStringLiteral("Ctrl+S: no member edits to save"));
      break;
    case TKeyCommand::StartTaskNow: StartSendingTaskNow(0); break;
    case TKeyCommand::SendWithoutLimits:
      if (mode == 8 && fActionList->Action(QStringLiteral("actSendTaskNow"))->isEnabled())
        RunRibbonItem(QStringLiteral("Send Now without ISP Limits"));
      break;
    case TKeyCommand::CommandListProcessor: {
      const QList<QAction*> items = fRibbon->OwnItems(QStringLiteral("Run Commands..."));
      if (!items.isEmpty() && items.first()->isEnabled()) items.first()->trigger();
      else NotAvailable(QStringLiteral("Command List Processor"), this);
      break;
    }
    case TKeyCommand::FoldersDialog: ShowKeyFolders(*this); break;
    case TKeyCommand::SendFolderFiles: RunSendFolderFiles(*this); break;
    case TKeyCommand::RegisterLibraries: RunRegisterQVTDLLs(); break;
    case TKeyCommand::CheckDatabase: RunRibbonItem(QStringLiteral("Check a Database...")); break;
    case TKeyCommand::PasteAsSelection: PasteAddressesFromClipboard(*this); break;
    case TKeyCommand::StartSearch:
      if (!fSearchPanel->HandlesEnterItself(QApplication::focusWidget())) fSearchPanel->StartSearch();
      break;
    case TKeyCommand::ResendLastMessage: ResendLastSentMessage(*this); break;
    case TKeyCommand::NewTopGroup:
      // A new group at the top of the tree, whichever group is selected.
      SetActiveGroupTree(nullptr);
      run("actNewGroup");
      break;
    case TKeyCommand::FixCapitalisation: fActionList->Execute(QStringLiteral("actCapitalizeNames")); break;
  }
}

#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

#include "foundation/DateRoutines.h"
#include "mainwindow/ActionAvailability.h"
#include "mainwindow/SettingsHost.h"
#include "mainwindow/UtilityCommands.h"

class QAbstractItemView;
class QLabel;
class QMenu;
class QStackedWidget;
class QStatusBar;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TActionList;
class TActivityRecord;
class TDataSet;
class TDebugLog;
class TOneInstance;
class TSettingsStore;
class TSidePanels;
class TXCoolTrayIcon;
class TXDataGrid;
class TXFormPlacement;
class TXjvCheckTreeView;
class TMemberGrid;
class TMainRibbon;
class QKeyEvent;
enum class TKeyCommand;
class QCheckBox;
class TRetrievalAccounts;
class TSendingProfiles;
class TProgressServices;
struct TMainTimersState;
struct TListMailCheckState;
struct TRetrievalAccount;
struct TOutlookFolder;
class QDragEnterEvent;
class QDropEvent;
struct TOutboxCounts;
class TGroupPanel;
class TPropertiesPanel;
class TSearchPanel;
class TCustomFilterPanel;

// The program's one main window and the owner of its run time: it creates
// the settings before the data module exists, lays itself out once at its
// first show, selects its views through the mode tree, takes the arguments of
// a second start and runs the closing work once when it closes.
class Tfrmmain : public QMainWindow, public TSettingsHost {
  Q_OBJECT
public:
  // Runs FormCreate; Instance (may be null) becomes the window's
  // single-instance component.
  // InstallServices, when given, runs once the settings store exists and
  // before the window's creation work, so that what that work asks of the
  // layers below is answered by the program's services.
  explicit Tfrmmain(TOneInstance* Instance = nullptr, const std::function<void(Tfrmmain&)>& InstallServices = {});
  ~Tfrmmain() override;

  // Life cycle.
  void FormCreate(const std::function<void(Tfrmmain&)>& InstallServices = {});
  void FormShow();
  void FormCloseQuery(bool& CanClose);
  void FormClose();
  void FormDestroy();
  void BeforeLoading();
  void AfterLoading(bool Reload);
  // A command that opens or creates a database: BeforeLoading, Open, then
  // AfterLoading however the open went.
  void RunDatabaseLoad(const std::function<void()>& Open);
  // True while RunDatabaseLoad runs (its AfterLoading follows).
  bool LoadingByCommand() const { return fLoadingByCommand; }
  // The end-of-session query: the session may end; the window closes with
  // its questions even when it closes to the tray.
  void WMQueryEndSession();
  // A request to end by signal (SIGTERM, SIGINT, SIGHUP): the closing work of
  // a closed window without its questions, then Closed. Once only.
  void CloseOnSignal(int Signal);
  void AppException(const std::exception& E);
  void DoIdle();

  // Settings.
  TSettingsStore& Settings() { return *fSettings; }
  void LoadSettings(QString& Mode);
  void SaveEntries();

  // Views (modes) and the mode tree.
  void BuildModeTree();
  int GetCurrentMode() const;
  void SelectMode(int Mode, const QString& Parameter, bool Refresh);
  void GoToMode(int Mode);
  QString GetModeText() const;
  void SetModeFromText(const QString& Text);
  void ChangeMode(bool Force, bool Refresh);
  void UpdateDisplay(bool KeepGridSource, bool SelectIfNone);
  // Selects the node (none: nothing) and changes the mode to it.
  void SelectModeNode(QTreeWidgetItem* Node);
  // The member filter of the Groups view: the members of the checked groups
  // of trvShowGroups shown or hidden; GroupCount receives the number of
  // checked groups. Failures are shown in an error box.
  void SetGroupFilter(int& GroupCount, bool UseCache, bool SelectIfNone);
  // The grid-cache rule for the member grid.
  void SetLoadAllRecords();
  // Moves tblMain to the member of a grid row.
  void PositionDBAtNode(int Row);
  // Repaints the group tree in the Groups view.
  void RepaintGroupTree();
  // Message 2027: focuses the current view.
  void WMFocusCurrentView();
  // The member grid and the filter panels' controls.
  TMemberGrid& MemberGrid() { return *fMemberGrid; }
  // The search bar of the Filter/Search view (inside pnlSearch).
  TSearchPanel& SearchPanel() { return *fSearchPanel; }
  // The custom filter panel of the Other Filters view (inside pnlOther).
  TCustomFilterPanel& CustomFilterPanel() { return *fCustomFilterPanel; }
  int GetCustomFilterIndex() const;
  // Chooses the custom filter and runs its change handler (a saved view of
  // the Other Filters view restored).
  void SelectCustomFilter(int Index);
  TXDataGrid* MemberGridView() const;
  QLineEdit* AllMembersFilterBox() const { return edtAllMembersFilter; }
  // The group tree of the Groups view; each node's group ID is its data
  // (column 0, Qt::UserRole). The group tree's builder fills it.
  TXjvCheckTreeView* GroupTree() const { return trvShowGroups; }
  // The group panel's behaviour (fill, automatic searching, current groups).
  TGroupPanel& GroupPanel() { return *fGroupPanel; }
  // Group commands (GridGroupCommands.cpp): the chosen groups (the
  // statistics frame's selection in mode 21, else the group tree's checked
  // groups) and their names joined by ","; a group's history in the log
  // view (ByAddress: Name is an address or domain); the "Find Group" dialog
  // over the statistics group grid, raising when nothing matches.
  QStringList GetSelectedGroupNames();
  void GetSelectedGroupNamesText(QString& Text);
  void ShowGroupHistory(const QString& Name, bool ByAddress);
  void FindGroupInGrid(QAbstractItemView* Grid);
  // "Show Members of Groups" (true) or "Hide Members of Groups".
  bool ShowMembersOfGroups() const;
  void SetShowMembersOfGroups(bool Show);
  // The marker of the current search's hits (-1: no search yet).
  int CurrentSearchHit() const { return fCurrentSearchHit; }
  void SetCurrentSearchHit(int Marker) { fCurrentSearchHit = Marker; }
  // The member grid's column layout in "GridLayouts.ddt".
  void SaveGridPositions();
  void ReadGridColumnData();
  QTreeWidget* ModeTree() const { return trvMode; }
  TSidePanels& SidePanels() { return *fSidePanels; }

  // Caption and status bar.
  void UpdateMainCaption();
  void UpdateCountStatus(int Count);
  // The member table's rows changed since the view last showed them (a
  // member added, imported, subscribed by mail or removed): the view and its
  // count are refreshed. Nothing while a dialog, a bulk operation or a
  // transaction is under way; true when it refreshed.
  bool RefreshIfMemberTableChanged();
  void SetStatusText(const QString& Text);
  // The log views' count text, shown while a log view is chosen.
  void SetHistoryStatusText(const QString& Text);
  void UpdateStatusBar();
  void SetProcessingText(const QString& Text);
  void ShowProcessingText(bool Show);
  void SetStatusHint(const QString& Text);
  QString StatusPanelText(int Panel) const;

  // Tray and title.
  void SendToSystemTray(bool ToTray);
  void SetCloseToTray(bool Value);
  bool IsTrayIconVisible() const;
  QString GetApplicationTitle() const;
  void RestoreApplicationTitle();

  // Start-up arguments and the hand-over of a second start.
  // Every hand-over is carried out, in the order it came, unless a modal
  // window is open (then it beeps and is lost).
  void OneInstanceInstanceStarted(const QStringList& Params);
  // Queues the set for message 2024, which carries out one set at a time
  // after the current event; beyond kMaxPendingParams waiting sets a new one
  // is dropped.
  void DelayedProcessParams(const QString& Param1, const QString& Param2, const QString& Param3);
  void WMProcessStartUpParams();
  bool PendingParams() const { return !fPendingParams.isEmpty(); }
  static constexpr int kMaxPendingParams = 16;

  // Sending state and the send timer.
  int GetActiveSendingTaskID() const { return fActiveSendingTaskID; }
  void SetActiveSendingTaskID(int TaskID) { fActiveSendingTaskID = TaskID; }
  bool SendingTaskIsActive(const QString& Msg);
  // The timers and the send scheduler (MainTimers.cpp). Seconds until the
  // next due sending task (0 now, TaskID then its Index; -1 none).
  qint64 GetNextSendDelta(bool ForSending, int& TaskID, bool UserStarted);
  // Re-arms the mail-check / daily-run timer and the send timer.
  void CommenceTimer(bool UserStarted, bool ResetActivity);
  bool SchedSendArmed(int& IntervalMs) const;
  void DisableTimers();
  void tmrGetEntriesTimer();
  void tmrSchedSendTimer();
  void tmrUpdateFilterTimer();
  // The bracket around every modal dialog and long command of the window.
  void newformpreparation();
  void AfterDialogDisplay(bool RefreshHomePage, bool KeepView);
  bool DialogOpen() const;
  // Asks before an automated action while confirmations are on (see
  // AutomatedActionConfirmation.h); EveryRequest for per-request questions.
  bool ConfirmAutomatedAction(const QString& Text, bool EveryRequest = false);
  bool MainQVTWindowActive() const;
  // The time of the last list-mail check.
  void SetLastMailCheck(TDateTime Time);
  TDateTime LastMailCheck() const;
  // The figures of the last complete scan of the sending tasks.
  const TOutboxCounts& OutboxCounts() const;

  // The list-mail check (ListMailCheck.cpp): every enabled retrieval account,
  // then the special accounts, the retrieval tasks and the watched folders.
  // True when it ran (it re-armed the timers). UserAsked: a command or a
  // switch started it, so a missing service is also told to the user.
  bool CheckForNewEntries(bool UserAsked = false);
  // One account; false stops the check (cancelled, or the user said No).
  bool ProcessAccount(const TRetrievalAccount& Account, bool IsListAccount, bool ForwardMembersMessages,
                      bool WithAutoResponders, int Kind, const QString& RuleText, const QString& RuleName);
  void ProcessRetrievalTasks(const QString& TaskName, bool UseGivenFolder, const TOutlookFolder& Folder);
  bool RetrievingInBackground() const;

  // Start-up switches, files by type and the send-message entry point
  // (StartupCommands.cpp).
  void ProcessParams(const QString& Param1, const QString& Param2, const QString& Param3);
  void OpenFileByExtension(const QString& FileName);
  void WMDropFiles(const QStringList& FileNames);
  bool PromptToSendMessage(const QString& Source, bool ChooseRecipientsFirst, const QStringList* Recipients);
  // The campaign window over a new send list (CampaignProgramServices.cpp);
  // Source, when given, is a campaign file loaded for review.
  bool PromptToSendCampaign(const QString& Source, bool AskRecipientFile, const QStringList* Recipients);
  void ResendFromSendLog();
  bool ForwardOutlookMessage(const QString& EntryID);
  void SendToOutlookSelection(const QString& EntryIDOrFile);
  void AddOutlookSelectionToGroup(const QString& EntryIDOrFile, bool MailItems);

  // The user's last action (its two-letter code) and the pause after it in
  // which automatic work waits.
  void SetLastUsageTime(const QString& Code);
  bool IsWithinActivityPause() const;
  void ResetActivityPause();
  TActivityRecord& ActivityRecord() { return *fActivity; }

  // The command model: every command is an action of the action list; the
  // availability rules keep their states in step with the view.
  TActionList& ActionList() { return *fActionList; }
  // What the rules read now (in memory only: no table is read).
  TActionState ActionState() const;
  // The action-list update (idle and on demand); nothing while hidden.
  void ActionListUpdate();
  // The wording of the send commands, the File menu, all action states, the
  // alphabet bar.
  void UpdateToolbarButtons();
  // The print, import and export entries of the File menu.
  void UpdateFileMenu();
  // The grid of the current view; null when none.
  QAbstractItemView* GetActiveGrid() const;
  // The group grid (mode 21 only); PositionTable first moves the group
  // table to the grid's focused group.
  QAbstractItemView* GetGroupGrid(bool PositionTable);
  void RefreshGroupGrid();
  // The grid of the history panel showing a table of the member database;
  // null outside the log views, without the panel or for other tables.
  QAbstractItemView* GetHistoryGridForTable(const TDataSet* DataSet) const;
  // The optional nodes of the mode tree.
  void SetArchivedTasksFolderVisible(bool Visible);
  void UpdatePendingOptInFolder();

  // The Options window: PageIndex >= 0 opens that page (with OnlyThisPage
  // alone); Prepare brackets it with the dialog preparation. True after OK.
  bool DisplayOptions(bool Prepare, int PageIndex, bool OnlyThisPage);
  // The group panel's automatic searching.
  bool GetAutomaticSearching() const;
  void SetAutomaticSearching(bool On);
  // [Settings] DisableAllButtonGlyphs applied: the buttons and the mode tree repainted.
  void SetButtonGlyphsDisabled(bool Disabled);

  // Utility commands.
  void SetEmailSoftware(int Kind);
  int EmailSoftware() const;
  void SetQuickButtonFlags(const QString& Text);
  QString GetQuickButtonFlags() const;
  void SetShowAlphabetBar(bool Value);
  void UpdateAlphabetBar();
  // Fills the alphabet bar once with its letter buttons; a failure is shown.
  void BuildAlphabetToolbar(QWidget* Bar);
  // A letter button's click: the type-ahead of its tag in the current
  // view's grid (the address of the member grid, the subject of the
  // sending-tasks grid, else the grid's focused text column).
  void AlphabetButtonClick(int Tag);
  // The group tree standing for the current one (see GetActiveGroupTree).
  void SetActiveGroupTree(TXjvCheckTreeView* Tree);
  TXjvCheckTreeView* GetActiveGroupTree() const;
  void pukFirstClick();
  void pukLastClick();
  // Sorting by the column whose index is Tag: of the member grid / of the
  // grid of the current view.
  void ClickColumnSorting(int Tag);
  void ClickSendingTasksColumnSorting(int Tag);
  void pitSelectAllClick();
  void pitCheckAllMembersClick();
  void GenerateUserRecord(const TSmtpAddress& Address, const QString& GroupName, QString& Text);

  // Columns of the grids: the member grid's check-box column, a member
  // column by its index (Tag), a column of the grid of the current history,
  // sending-task or statistics view (a beep when there is none), and the
  // fitting of all columns into the grids' width.
  void tbiShowCheckedClick();
  void ToggleMemberColumn(int Tag);
  void ToggleOtherGridColumn(int Column);
  void tbpAutoFitColumnsClick();
  // "Allow Column Grouping": the member grid's grouping panel on or off
  // (off removes every grouping), and the sending-task grid the same.
  void mkShowGroupPanelClick();
  // The Columns and Sorting menus, rebuilt for the current view's grid.
  void popGridColumnsPopup(QMenu* Menu);
  void popGridSortingPopup(QMenu* Menu);

  // Side panels.
  void RefreshHelpPanel();
  QAbstractItemView* GetSendTasksGrid() const;
  void RefreshSendTasksPanel();


  // Ribbon, menus, keyboard and window look (MainWindowRibbon.cpp).
  TMainRibbon& Ribbon() { return *fRibbon; }
  int GetUIStyle() const;
  void SetUIStyle(int Style);
  bool IsMinimizedOrInTray() const;
  bool IsProgressShown() const;
  void SetSimpleModeTree(bool Simple);
  bool SimpleModeTree() const { return fSimpleModeTree; }
  void tmsToolbarHelpClick();
  void tmsStatusBarResize();
  void tmsStatusBarClick();
  // The key table, for a key released anywhere in the window; true when the
  // key was consumed.
  bool FormKeyUp(QKeyEvent* Event);
  void DBGrid1KeyUp(QKeyEvent* Event);
  void RunKeyCommand(TKeyCommand Command);
  // Starts the first startable task (TaskID 0, after asking) or that task.
  void StartSendingTaskNow(int TaskID);
  void OpenRecentDatabase(const QString& Folder);
  // A popup menu is about to open: its items follow the view.
  void PreparePopupMenu(const QString& Name);
  void AppEvActivate();
  // Closing the alphabet bar or the properties panel clears its flag.
  void tbrAlphabetClose();
  void tbrPropertiesClose();

  // The properties panel pnlProperties (PropertiesPanelWindow.cpp): the
  // panel flags of the member, task and group views, its rebuild (message
  // 2029) and reload, the pending member edits (Ask: the user is asked
  // first) and message 2028 after them.
  TPropertiesPanel& PropertiesPanel() { return *fPropertiesPanel; }
  void SetShowMemberProperties(bool Show);
  void SetShowTaskProperties(bool Show);
  void SetShowGroupProperties(bool Show);
  void UpdatePropertiesPanel();
  void RefreshMemberProperties();
  void RefreshTaskProperties();
  bool IsEditingMemberProperties() const;
  void ConfirmPendingMemberChanges(bool Ask);
  void WMMemberEditClosed();

  // Run-time state read by other parts of the program.
  bool ShowCompleted() const { return fShowCompleted; }
  bool ClosingDone() const { return fClosingDone; }
  bool TrayTransition() const { return fTrayTransition; }
  bool SettingsReady() const { return fSettingsReady; }
  int SendingStopRequest() const { return fSendingStopRequest; }
  void SetAutomatedMessagesQueued(bool Value) { fAutomatedMessagesQueued = Value; }
  void RequestFilterChanged();
  void RequestSetupWizard() override;

  // TSettingsHost.
  bool DebugLogOn() const override;
  TDebugLog* GetDebugLog() const { return DebugLog.get(); }
  void SetDebugLogOn(bool On) override;
  bool OwnSettingsSwitch() const override;
  bool SafeMode() const override;
  int WindowWidth() const override;
  int ModePanelWidth() const override;
  int PropertiesPanelWidth() const override;
  bool DebugPanelVisible() const override;
  QString CurrentModeText() const override { return GetModeText(); }
  void ApplyLoadedSettings(const TSettingsRecords& Records) override;
  void SetPendingOptInNodeVisible(bool Visible) override;
  void CollectWindowSettings(TSettingsRecords& Records) override;
  QString DatabasePath() const override;
  bool ImportBlockedAddresses(const QStringList& Lines) override;
  bool MarkBlockedAddressesChecked() override;
  bool LoadRetrievalAccounts(const QString& FileName) override;
  void LoadLegacyRetrievalAccounts(TCustomIniFile& Ini) override;
  void SaveRetrievalAccounts(const QString& FileName) override;
  bool LoadSendingProfiles(const QString& FileName) override;
  bool LoadLegacySendingProfiles(TCustomIniFile& Ini, const QString& FileName) override;
  void SaveSendingProfiles(const QString& FileName) override;
  void LoadSmsHost(const QString& FileName) override;
  void SaveSmsHost(const QString& FileName) override;

  // The progress window and status-bar progress of long operations.
  TProgressServices& Progress() { return *fProgress; }

  TRetrievalAccounts& RetrievalAccounts() { return *fRetrievalAccounts; }
  bool HasRetrievalAccounts() const { return fRetrievalAccounts != nullptr; }
  // The folder tasks (FolderTasks) or the auto-responder rules were edited;
  // the mail check reads them again when AnyTicked.
  void TaskListEdited(bool FolderTasks, bool AnyTicked);
  // The program's one set of sending profiles, which the sending code reads too.
  TSendingProfiles& SendingProfiles();

signals:
  // The close was accepted and the closing work done: the program ends.
  void Closed();

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

private:
  void CreateComponents();
  void CreateActionList();
  void CreateRibbon();
  void BindDatabaseCommands();
  void BindPropertiesCommands();
  void GoToRecord(bool Last);
  void ShowOptionalNode(int Mode, bool Show);
  void PlaceModePanels(int Mode);
  void PostIdle();
  QString PanelCaptionForMode(int Mode) const;
  void TrayOpen();
  TListMailCheckState& CheckState();
  // Restoring from the tray shows the window of a background retrieval.
  void ShowBackgroundRetrieval();
  // A settings load makes the retrieval tasks be read again.
  void ClearNoRetrievalTasks();
  // The main window's services to the lower layers (progress, settings of
  // the shared dialogs); removed again when the window goes.
  void InstallWindowServices();
  void CreateSearchPanel();
  void UninstallWindowServices();
  // Creates the scheduler's state and lblOutbox, and connects the timers.
  void CreateTimers();
  void RedrawOutbox();

  // Components, named as on the form.
  QTreeWidget* trvMode;
  QStackedWidget* pgcMode;
  QWidget* tabModeInfo;
  QWidget* tabModeHelp;
  QWidget* tabModeMailingList;
  QWidget* tabModeSendingTasks;
  QWidget* tabModeHistoryGrids;
  QWidget* tabModeStatistics;
  QWidget* pnlInfoBase;
  QLabel* lblDatabaseName;
  QWidget* pnlAllMembers;
  QWidget* pnlGroups;
  QWidget* pnlSearch;
  QWidget* pnlOther;
  TMemberGrid* fMemberGrid;
  TSearchPanel* fSearchPanel = nullptr;
  TCustomFilterPanel* fCustomFilterPanel = nullptr;
  QLineEdit* edtAllMembersFilter;
  TXjvCheckTreeView* trvShowGroups;
  QComboBox* cmbGroupSearch;
  QPushButton* btnShowGroups;
  QWidget* pnlProperties;
  QWidget* pnlDebug;
  QCheckBox* chkCan_Check_Messages_While_Sending;
  QCheckBox* chkDisableBackgroundSending;
  QStatusBar* tmsStatusBar;
  QLabel* fStatusPanels[3];
  QTimer* tmrGetEntries;
  QTimer* tmrSchedSend;
  QTimer* tmrUpdateFilter;
  TXCoolTrayIcon* TrayIcon;
  QMenu* popTray;
  TOneInstance* OneInstance;

  std::unique_ptr<TDebugLog> DebugLog;
  std::unique_ptr<TSettingsStore> fSettings;
  std::unique_ptr<TRetrievalAccounts> fRetrievalAccounts;
  std::unique_ptr<TSidePanels> fSidePanels;
  std::unique_ptr<TProgressServices> fProgress;
  std::unique_ptr<TActivityRecord> fActivity;
  std::unique_ptr<TMainTimersState> fTimerState;  // the scheduler's run-time state
  std::unique_ptr<TListMailCheckState> fCheckState;  // the list-mail check's run-time state
  QLabel* lblOutbox = nullptr;
  std::unique_ptr<TGroupPanel> fGroupPanel;
  std::unique_ptr<TPropertiesPanel> fPropertiesPanel;
  TActionList* fActionList = nullptr;
  QTimer* tmrActionUpdate = nullptr;  // the idle update of the actions
  QWidget* tbrAlphabet2 = nullptr;
  QPointer<TXjvCheckTreeView> fRegisteredGroupTree;
  TQuickButtonFlags fQuickButtons{};
  TMainRibbon* fRibbon = nullptr;
  QObject* fKeyPreview = nullptr;  // the window's key and hint filter
  bool fSimpleModeTree = false;

  bool fShowCompleted = false;
  bool fFormShowStarted = false;  // the first show's work has begun
  bool fTrayTransition = false;
  bool fReallyExit = false;
  bool fCloseToTray = false;
  bool fClosingDone = false;
  bool fSettingsReady = false;
  bool fDirectDebug = false;
  bool fAutomatedMessagesQueued = false;
  bool fOperationCancelled = false;
  int fSendingStopRequest = 0;
  bool fFilterChanged = false;
  bool fRecentListNeedsUpdate = false;
  bool fSetupWizardPending = false;
  bool fUpdateCheckDone = false;
  bool fIdlePosted = false;
  bool fModeChangedThisStart = false;
  bool fExitAccepted = false;  // the close was accepted: the program ends
  bool fLoadingByCommand = false;  // RunDatabaseLoad is under way
  int fShownMemberRows = -1;  // tblMain's rows when the view was last refreshed
  TXFormPlacement* FormPlacement1 = nullptr;
  bool fAccessViolationShown = false;
  int fCurrentMode = -1;
  int fPreviousDisplayMode = -1;
  int fActiveSendingTaskID = 0;
  int fCurrentSearchHit = -1;
  QString fCountText;
  QString fHistoryText;
  QString fProcessingText;
  // The argument sets waiting for message 2024, oldest first.
  QList<QStringList> fPendingParams;
  bool fParamsPosted = false;      // message 2024 posted and not yet handled
  bool fProcessingParams = false;  // a set is being carried out
};

/*
 * Builds and runs the main window: the constructor makes the controls and services, the first show
 * loads the settings and opens a view, and closing saves the settings and shuts the database. A
 * mode number, read from the mode tree's current node, drives the view. ChangeMode places the
 * panels for it, and UpdateDisplay turns it into a filter on the member table tblMain, then
 * refreshes the grid, counts, caption and properties panel. Work that cannot run at once waits in
 * flags for DoIdle or in a queue of parameter sets. Optional hooks reach other parts of the
 * program and are tested before they are called.
 */
#include "mainwindow/frmmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <limits>
#include <optional>

#include "foundation/AsciiCase.h"
#include "foundation/ControlBeep.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "foundation/SystemRoutines.h"
#include "foundation/Termination.h"
#include "foundation/UserMessages.h"
#include "foundation/VersionRoutines.h"
#include "foundation/ControlBeep.h"
#include "foundation/IniFile.h"
#include "gui/controls/sitBitBtn.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridGroupPanel.h"
#include "gui/controls/XCoolTrayIcon.h"
#include "gui/controls/XFormPlacement.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "incoming/RetrievalAccounts.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/ActivityRecord.h"
#include "mainwindow/AlphabetBar.h"
#include "mainwindow/CustomFilterPanel.h"
#include "mainwindow/DebugLog.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/HomePage.h"
#include "mainwindow/ListMailCheckState.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainTimersState.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/MemberGridRules.h"
#include "mainwindow/MenuRules.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/OneInstance.h"
#include "mainwindow/ProgressServices.h"
#include "mainwindow/PropertiesPanel.h"
#include "mainwindow/SearchPanel.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SidePanels.h"
#include "mainwindow/Splash.h"
#include "mainwindow/StatusTexts.h"
#include "mainwindow/TileIcons.h"
#include "memberdb/BlockedAddressImport.h"
#include "memberdb/BlockedListEntries.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "platform/SystemSleep.h"
#include "sending/DurationText.h"
#include "sending/SendingProfiles.h"
#include "sending/sms/SmsHostSettings.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXGridDataSet.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kProductName = QStringLiteral("Quorvant");
// One day in milliseconds, the unit of the timer interval in FormCloseQuery. Divided by 1000 it
// gives the 86400 seconds that the next delivery is compared with there.
constexpr int kDayMs = 86400000;

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

// Index 0 is the program itself. A missing argument comes back as an empty string, so callers can
// compare without checking the count.
QString Param(int Index) {
  const QStringList args = QCoreApplication::arguments();
  return Index < args.size() ? args[Index] : QString();
}

QIcon ProgramIcon() { return QIcon(LetterTile(QColor(0x1f, 0x4e, 0x79), QStringLiteral("Q"), 1, 6, 20)); }

QWidget* Page(QStackedWidget* Pages, const QString& Name) {
  auto* page = new QWidget(Pages);
  page->setObjectName(Name);
  new QVBoxLayout(page);
  Pages->addWidget(page);
  return page;
}

// The custom filter's condition as tblMain's filter. A condition the engine
// refuses (a typed one) is shown with the engine's message, and the
// previous filter stays.
void ApplyCustomFilterCondition(TdmML& DB, const QString& Condition, QWidget* Parent) {
  TLORNEXTable& members = *DB.tblMain;
  if (Condition.isEmpty()) {
    SetMainFiltered(DB, false);
    return;
  }
  // Text and switch are both saved before the change, because SetFilter, the switch to filtered or
  // the move to the first row may throw after the table has already been altered.
  const QString previous = members.Filter();
  const bool wasFiltered = members.Filtered();
  try {
    members.SetFilter(Condition);
    SetMainFiltered(DB, true);
    members.First();
    LogFilterOptimization(members);
  } catch (const std::exception& E) {
    Log(QStringLiteral("UpdateDisplay"), QStringLiteral("Custom filter refused: ") + QString::fromUtf8(E.what()));
    // Going back can fail as well. The last resort is an unfiltered table, so the view does not
    // stay on a half-applied condition.
    try {
      members.SetFilter(previous);
      SetMainFiltered(DB, wasFiltered);
    } catch (const std::exception&) {
      SetMainFiltered(DB, false);
    }
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(E.what()), TMessageButtons::OK, Parent);
  }
}

// The window's first size: 1024 x 700, smaller where the screen's free area
// is smaller, so the status bar shows on a 1280 x 800 screen.
QSize DefaultWindowSize(const QWidget* Window) {
  QSize size(1024, 700);
  const QScreen* screen = Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return size;
  // Room for the title bar and the frame the window manager adds.
  const QSize room = screen->availableGeometry().size() - QSize(16, 48);
  // The lower limit is applied last and so wins over the screen. A free area of 1024 x 768 leaves
  // room for 1008 x 720 and gives 1008 x 700; one of 600 x 400 leaves 584 x 352 and still gives
  // 640 x 480.
  return size.boundedTo(room).expandedTo(QSize(640, 480));
}

// The panel starts hidden; PlaceModePanels shows the one that belongs to the current mode.
QWidget* FilterPanel(QWidget* Parent, const QString& Name, const QString& Caption) {
  auto* panel = new QWidget(Parent);
  panel->setObjectName(Name);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(new QLabel(Caption, panel));
  panel->hide();
  return panel;
}

}  // namespace

// The order matters. The controls come first, then the settings store, and FormCreate last because
// it uses both. Callbacks made in CreateComponents that read fSettings must therefore not run
// before the store exists. The window becomes the parent of Instance and so deletes it.
Tfrmmain::Tfrmmain(TOneInstance* Instance, const std::function<void(Tfrmmain&)>& InstallServices)
    : OneInstance(Instance) {
  setObjectName(QStringLiteral("frmmain"));
  CreateComponents();
  if (OneInstance) {
    OneInstance->setParent(this);
    connect(OneInstance, &TOneInstance::InstanceStarted, this, &Tfrmmain::OneInstanceInstanceStarted);
  }
  // Session end is signalled by GUI applications only, hence the cast. The slot leads to a real
  // exit even when closing normally goes to the tray.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(app, &QGuiApplication::commitDataRequest, this, [this] { WMQueryEndSession(); });
  fSettings = std::make_unique<TSettingsStore>(this);
  FormCreate(InstallServices);
}

// FormDestroy comes first because it still reads the mode tree's nodes. Qt deletes the child
// widgets after this body and after the C++ members are gone, so a selection signal from the dying
// tree would reach ChangeMode, which uses the side panels and settings. That is why the signals
// are blocked here.
Tfrmmain::~Tfrmmain() {
  FormDestroy();
  // Nothing of this window's profiles (their file, the roles) outlives it.
  ::SendingProfiles() = TSendingProfiles();
  fPropertiesPanel.reset();
  // The members go before the child widgets: nothing may call back into them.
  tmrActionUpdate->stop();
  trvMode->blockSignals(true);
  fMemberGrid->blockSignals(true);
}

void Tfrmmain::CreateComponents() {
  setWindowIcon(ProgramIcon());
  resize(DefaultWindowSize(this));
  // Size, place and state of the window are kept in the registry; not
  // restored in safe mode.
  FormPlacement1 = new TXFormPlacement(this);
  FormPlacement1->setObjectName(QStringLiteral("FormPlacement1"));
  FormPlacement1->UseRegistry = true;
  FormPlacement1->IniFileName = QStringLiteral("SOFTWARE\\Vantrel\\Quorvant");
  FormPlacement1->IniSection = QStringLiteral("MainWindow");
  FormPlacement1->MainForm = true;
  // Placement is also refused during a tray transition: hiding and showing for the tray is not a
  // fresh opening and must not move the window.
  FormPlacement1->OnBeforeRestorePlacement = [this](QObject*, bool& Allow) { Allow = !SafeMode() && !fTrayTransition; };
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->setObjectName(QStringLiteral("splMode"));
  trvMode = new QTreeWidget(split);
  trvMode->setObjectName(QStringLiteral("trvMode"));
  trvMode->setHeaderHidden(true);
  trvMode->setColumnCount(1);
  trvMode->setMinimumWidth(180);
  connect(trvMode, &QTreeWidget::itemSelectionChanged, this, [this] {
    // Selection changes are ignored until the first show is complete, so building the tree does
    // not open views. A selection that leaves the mode as it is does nothing either.
    if (!fShowCompleted || GetCurrentMode() == fCurrentMode) return;
    ChangeMode(false, true);
    // The focus moves in a later turn of the event loop, after the tree has finished with the
    // click or key that changed the selection; set at once, the tree could take it back.
    QTimer::singleShot(0, this, [this] { WMFocusCurrentView(); });
  });

  pgcMode = new QStackedWidget(split);
  pgcMode->setObjectName(QStringLiteral("pgcMode"));
  tabModeInfo = Page(pgcMode, QStringLiteral("tabModeInfo"));
  tabModeHelp = Page(pgcMode, QStringLiteral("tabModeHelp"));
  tabModeMailingList = Page(pgcMode, QStringLiteral("tabModeMailingList"));
  tabModeSendingTasks = Page(pgcMode, QStringLiteral("tabModeSendingTasks"));
  tabModeHistoryGrids = Page(pgcMode, QStringLiteral("tabModeHistoryGrids"));
  tabModeStatistics = Page(pgcMode, QStringLiteral("tabModeStatistics"));

  THomePage* home = CreateHomePage(*this, tabModeInfo);
  pnlInfoBase = home->pnlInfoBase;
  lblDatabaseName = home->lblDBName;

  auto* list = tabModeMailingList->layout();
  pnlAllMembers = FilterPanel(tabModeMailingList, QStringLiteral("pnlAllMembers"), QStringLiteral("All Members"));
  pnlGroups = FilterPanel(tabModeMailingList, QStringLiteral("pnlGroups"), QStringLiteral("Groups"));
  pnlSearch = FilterPanel(tabModeMailingList, QStringLiteral("pnlSearch"), QStringLiteral("Filter/Search"));
  pnlOther = FilterPanel(tabModeMailingList, QStringLiteral("pnlOther"), QStringLiteral("Other Filters"));
  // pnlGroups is missing here on purpose: it goes into the splGroups splitter together with the
  // grid, further down.
  for (QWidget* w : {pnlAllMembers, pnlSearch, pnlOther}) list->addWidget(w);
  CreateSearchPanel();
  edtAllMembersFilter = new QLineEdit(pnlAllMembers);
  edtAllMembersFilter->setObjectName(QStringLiteral("edtAllMembersFilter"));
  edtAllMembersFilter->setPlaceholderText(QStringLiteral("Filter by e-mail address"));
  edtAllMembersFilter->setClearButtonEnabled(true);
  pnlAllMembers->layout()->addWidget(edtAllMembersFilter);
  // Each keystroke starts the timer again, so the filter runs once after typing pauses, not for
  // each letter. The timer is created later, in CreateTimers; the handler reads the member only
  // when it runs, so connecting here is fine as long as the text stays unchanged until then.
  connect(edtAllMembersFilter, &QLineEdit::textChanged, this, [this] { tmrUpdateFilter->start(); });
  fCustomFilterPanel = new TCustomFilterPanel(*this, pnlOther, pnlAllMembers, edtAllMembersFilter);
  cmbGroupSearch = new QComboBox(pnlGroups);
  cmbGroupSearch->setObjectName(QStringLiteral("cmbGroupSearch"));
  cmbGroupSearch->addItems({QStringLiteral("Show Members of Groups"), QStringLiteral("Hide Members of Groups")});
  btnShowGroups = new QPushButton(QStringLiteral("Search Groups"), pnlGroups);
  btnShowGroups->setObjectName(QStringLiteral("btnShowGroups"));
  trvShowGroups = new TXjvCheckTreeView(pnlGroups);
  trvShowGroups->setObjectName(QStringLiteral("trvShowGroups"));
  trvShowGroups->setHeaderHidden(true);
  trvShowGroups->SetCheckBoxes(true);
  for (QWidget* w : {static_cast<QWidget*>(cmbGroupSearch), static_cast<QWidget*>(trvShowGroups),
                     static_cast<QWidget*>(btnShowGroups)})
    pnlGroups->layout()->addWidget(w);
  // The second argument lets a click on the button work with no group ticked: SetGroupFilter then
  // ticks the highlighted one.
  connect(btnShowGroups, &QPushButton::clicked, this, [this] { UpdateDisplay(true, true); });
  // The grid gets a function instead of the records because fSettings does not exist yet at this
  // point. The function dereferences fSettings, so it must not be called before the constructor
  // has made the store.
  fMemberGrid = new TMemberGrid(tabModeMailingList, [this]() -> const TDisplaySettings& {
    return fSettings->Records().Display;
  });
  connect(fMemberGrid, &TMemberGrid::GridClicked, this, [this] {
    SetLastUsageTime(QStringLiteral("GS"));
    UpdateStatusBar();
    ActionListUpdate();
    UpdatePropertiesPanel();
  });
  list->addWidget(fMemberGrid->Grid()->GroupPanel());
  // The alphabet bar stands beside the member grid.
  auto* gridRow = new QWidget(tabModeMailingList);
  gridRow->setObjectName(QStringLiteral("pnlGridAndAlphabet"));
  auto* gridRowLayout = new QHBoxLayout(gridRow);
  gridRowLayout->setContentsMargins(0, 0, 0, 0);
  gridRowLayout->setSpacing(2);
  tbrAlphabet2 = new QWidget(gridRow);
  tbrAlphabet2->setObjectName(QStringLiteral("tbrAlphabet2"));
  tbrAlphabet2->hide();
  gridRowLayout->addWidget(fMemberGrid->Grid(), 1);
  gridRowLayout->addWidget(tbrAlphabet2);
  // The group panel docks on top of or left of the grid; its splitter sizes it.
  auto* splGroups = new QSplitter(Qt::Vertical, tabModeMailingList);
  splGroups->setObjectName(QStringLiteral("splGroups"));
  splGroups->setChildrenCollapsible(false);
  splGroups->addWidget(pnlGroups);
  splGroups->addWidget(gridRow);
  splGroups->setStretchFactor(1, 1);
  list->addWidget(splGroups);
  connect(fMemberGrid, &TMemberGrid::ShowGroupPanelClicked, this, [this] { mkShowGroupPanelClick(); });

  pnlProperties = new QWidget(split);
  pnlProperties->setObjectName(QStringLiteral("pnlProperties"));
  pnlProperties->hide();
  fPropertiesPanel = std::make_unique<TPropertiesPanel>(*this, pnlProperties);
  connect(fMemberGrid, &TMemberGrid::FocusedRowChanged, this, [this] { UpdatePropertiesPanel(); });
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);
  // The panes are, in order, the mode tree, the pages and the properties panel.
  // ApplyLoadedSettings relies on this order and on there being three. The last starts at 0
  // because its panel is hidden.
  split->setSizes({220, 800, 0});

  auto* central = new QWidget(this);
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->addWidget(split, 1);
  pnlDebug = new QWidget(central);
  pnlDebug->setObjectName(QStringLiteral("pnlDebug"));
  pnlDebug->setStyleSheet(QStringLiteral("background: yellow;"));
  auto* debug = new QVBoxLayout(pnlDebug);
  chkCan_Check_Messages_While_Sending = new QCheckBox(QStringLiteral("Can Check while sending"), pnlDebug);
  chkCan_Check_Messages_While_Sending->setObjectName(QStringLiteral("chkCan_Check_Messages_While_Sending"));
  chkCan_Check_Messages_While_Sending->setChecked(true);
  chkDisableBackgroundSending = new QCheckBox(QStringLiteral("Disable Background Sending"), pnlDebug);
  chkDisableBackgroundSending->setObjectName(QStringLiteral("chkDisableBackgroundSending"));
  debug->addWidget(chkCan_Check_Messages_While_Sending);
  debug->addWidget(chkDisableBackgroundSending);
  auto* btnEnableLogging = new QPushButton(QStringLiteral("Enable Logging"), pnlDebug);
  btnEnableLogging->setObjectName(QStringLiteral("btnEnableLogging"));
  debug->addWidget(btnEnableLogging);
  pnlDebug->hide();
  centralLayout->addWidget(pnlDebug);
  setCentralWidget(central);

  tmsStatusBar = new QStatusBar(this);
  tmsStatusBar->setObjectName(QStringLiteral("tmsStatusBar"));
  // Panel 0 stretches and shows counts and hints, while panel 2 is permanent, so temporary
  // messages do not cover it, and shows the processing text.
  for (int i = 0; i < 3; ++i) fStatusPanels[i] = new QLabel(tmsStatusBar);
  tmsStatusBar->addWidget(fStatusPanels[0], 1);
  tmsStatusBar->addWidget(fStatusPanels[1]);
  tmsStatusBar->addPermanentWidget(fStatusPanels[2]);
  setStatusBar(tmsStatusBar);

  // Must come before the group panel is built at the end of this method, since that is handed
  // tmrUpdateFilter.
  CreateTimers();

  popTray = new QMenu(this);
  popTray->setObjectName(QStringLiteral("popTray"));
  popTray->addAction(QStringLiteral("Open Quorvant"), this, [this] { TrayOpen(); });
  TrayIcon = new TXCoolTrayIcon(this);
  TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
  TrayIcon->Icon = windowIcon();
  TrayIcon->PopupMenu = popTray;
  TrayIcon->OnDblClick = [this](QObject*) { TrayOpen(); };
  TrayIcon->IconsChanged();

  fSidePanels = std::make_unique<TSidePanels>(
      TSidePanels::TPages{tabModeHelp, tabModeSendingTasks, tabModeHistoryGrids, tabModeStatistics},
      [](QKeyEvent*) {});  // the window's key table sees their keys first (TWindowEvents)
  CreateActionList();
  CreateRibbon();
  fGroupPanel = std::make_unique<TGroupPanel>(*this, pnlGroups, trvShowGroups, cmbGroupSearch, btnShowGroups,
                                              tmrUpdateFilter);
}

// ---------------------------------------------------------------- life cycle

void Tfrmmain::FormCreate(const std::function<void(Tfrmmain&)>& InstallServices) {
  // A failure in here is logged and the window still comes up, with the steps after the failing
  // one left out. The order therefore decides what is there after an error: the mode tree and the
  // debug log come before the services.
  try {
    // Cleared before the tree is touched, because the tree's selection handler tests this flag.
    fShowCompleted = false;
    trvMode->clear();
    GetProductUserFolder();
    BuildModeTree();
    DebugLog = std::make_unique<TDebugLog>();
    DebugLog->SetDebugFolder(TDebugLog::DefaultDebugFolder());
    DebugLog->SetEnabled(HasCommandLineParam(QStringLiteral("/DEBUG")));
    DebugLog->IsDebugPanelVisible = [this] { return pnlDebug->isVisible(); };
    DebugLog->Install();
    setAcceptDrops(true);
    fDirectDebug = HasCommandLineParam(QStringLiteral("/DIRECTDEBUG"));
    DebugLog->SetDirectDebug(fDirectDebug);
    // Installed once the debug log takes their lines, and before the work
    // below asks the layers beneath for anything.
    if (InstallServices) InstallServices(*this);
    Log(QStringLiteral("FormCreate"), QStringLiteral("Version: ") + GetAppProductVersion());
    Log(QStringLiteral("FormCreate"), QStringLiteral("OS: ") + GetOperatingSystemName());
    // The handler captures this window, so FormDestroy has to replace it with an empty one before
    // the window goes.
    SetApplicationExceptionHandler([this](const std::exception& E) { AppException(E); });
    fRetrievalAccounts = std::make_unique<TRetrievalAccounts>();
    // The profiles start empty with each window; the settings load reads them.
    ::SendingProfiles() = TSendingProfiles();
    InstallWindowServices();
  } catch (const std::exception& E) {
    Log(QStringLiteral("FormCreate"), QStringLiteral("ERROR: ") + QString::fromUtf8(E.what()));
  }
  fClosingDone = false;
}

void Tfrmmain::showEvent(QShowEvent* Event) {
  QMainWindow::showEvent(Event);
  FormShow();
}

// The first show lays the window out; later shows (from the tray, after a
// minimise) leave the running state as it is.
void Tfrmmain::FormShow() {
  // SendToSystemTray calls show() with fTrayTransition raised, which leads back here through
  // showEvent. The second flag is set before any work, so a show event that arrives during loading
  // does not start it again.
  if (fTrayTransition || fFormShowStarted) return;
  fFormShowStarted = true;
  QString mode;
  LoadSettings(mode);
  // Stays false until the stored mode has been applied; meanwhile SetModeFromText refuses modes 16
  // and 17, so the program does not start in them.
  fSettingsReady = false;
  Log(QStringLiteral("FormShow"), QStringLiteral("ReadGridColumnData"));
  if (MainWindowHooks().ReadGridColumnData) MainWindowHooks().ReadGridColumnData();
  Log(QStringLiteral("FormShow"), QStringLiteral("ReadGridColumnData-DONE"));
  UpdateMainCaption();
  // With automatic checking on, or /C as first argument, the first retrieval is due after 750 ms.
  // Otherwise the start counts as user activity and the normal timer begins.
  if (fSettings->Records().MailCheck.AutoChecking || AsciiUpper(Param(1)) == QLatin1String("/C")) {
    tmrGetEntries->start(750);
  } else {
    SetLastUsageTime(QStringLiteral("FS"));
    CommenceTimer(false, false);
  }
  // An error while the stored view opens must not end the start. The splash window goes first so
  // that it does not cover the message, and the message appears only if a database is open.
  try {
    if (fGroupPanel && trvShowGroups->topLevelItemCount() == 0) fGroupPanel->Reload();
    SetModeFromText(mode);
  } catch (const std::exception& E) {
    HideSplashWindow();
    if (dmML() && dmML()->DatabaseOpen())
      ShowUserMessage(TMessageKind::Warning,
                      QStringLiteral("An error was encountered with your Database:\r\n\r\n%1\r\n\r\nPlease restart and "
                                     "if the problem continues, restore your files from backup.")
                          .arg(QString::fromUtf8(E.what())),
                      TMessageButtons::OK, this);
  }
  HideSplashWindow();
  fSettingsReady = true;
  // Reached without a mode change when the stored text was empty, not a number, named a mode
  // without a node, or when opening it failed. The view of the tree's current node is then forced,
  // so a panel is placed in any case.
  if (!fModeChangedThisStart) ChangeMode(true, true);
  if (AsciiUpper(Param(1)) != QLatin1String("/C")) {
    Log(QStringLiteral("FormShow"), QStringLiteral("Calling DelayedProcessParams"));
    DelayedProcessParams(Param(1), Param(2), Param(3));
  }
  // From now on the mode tree's selection handler reacts to the user.
  fShowCompleted = true;
  // Every service is installed by now: the commands with work get their keys.
  fActionList->BindShortcuts();
  UpdateToolbarButtons();
  tmrActionUpdate->start();
  // Waits one turn of the event loop so that the focus is set on a window that has finished
  // showing.
  QTimer::singleShot(0, this, [this] {
    if (fCurrentMode == 0) pnlInfoBase->setFocus();
    else trvMode->setFocus();
  });
}

void Tfrmmain::closeEvent(QCloseEvent* Event) {
  // FormClose has already run, for example through CloseOnSignal. The close is accepted with no
  // further questions, and Closed is not sent again.
  if (fClosingDone) {
    Event->accept();
    return;
  }
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) {
    Event->ignore();
    return;
  }
  Event->accept();
  fExitAccepted = true;
  emit Closed();
}

// Decides whether the window may close and, if so, runs FormClose itself. The cases are tried in
// order and only the first that applies counts: to the tray, a delivery in progress, a delivery
// due within a day. Pending member edits are settled before any of them, so going to the tray does
// so too.
void Tfrmmain::FormCloseQuery(bool& CanClose) {
  Log(QStringLiteral("FormCloseQuery"), QStringLiteral("Start"));
  if (MainWindowHooks().ConfirmPendingMemberChanges) MainWindowHooks().ConfirmPendingMemberChanges();
  CanClose = true;
  int interval = 0;
  // fReallyExit overrides the tray setting; session end and a signal set it. Without it, closing
  // only hides the window.
  if (fCloseToTray && !fReallyExit) {
    CanClose = false;
    SendToSystemTray(true);
  } else if (GetActiveSendingTaskID() > 0) {
    // Yes leaves a stop request for the running task and lets the close go on; any other answer
    // keeps the window open.
    if (ShowUserMessage(TMessageKind::Question,
                        QStringLiteral("A message is currently being delivered.\r\n\r\nAre you sure you want to exit?"),
                        TMessageButtons::YesNo, this) == TMessageAnswer::Yes)
      fSendingStopRequest = 2;
    else
      CanClose = false;
  } else if (SchedSendArmed(interval) && interval < kDayMs) {
    int taskID = 0;
    const qint64 s = GetNextSendDelta(true, taskID, false);
    // s is in seconds. 0 reads as immediate delivery and 5400 as a delivery in an hour and a half;
    // a negative value or a full day and more closes without a question.
    if (s >= 0 && s < kDayMs / 1000) {
      const QString when = s == 0 ? QStringLiteral("immediate delivery")
                                  : QStringLiteral("delivery in ") + SecondsToDurationText(s, false, false);
      if (ShowUserMessage(TMessageKind::Question,
                          QStringLiteral("You have a message scheduled for %1.  While Quorvant is closed it will not be "
                                         "sent.\r\n\r\nAre you sure you want to exit?")
                              .arg(when),
                          TMessageButtons::YesNo, this) != TMessageAnswer::Yes) {
        // After a refused exit the flag is dropped, so the next ordinary close goes to the tray
        // again where that is set.
        fReallyExit = false;
        CanClose = false;
      }
    }
  }
  if (CanClose) FormClose();
  else Log(QStringLiteral("FormCloseQuery"), QStringLiteral("Block CLOSE"));
}

void Tfrmmain::FormClose() {
  Log(QStringLiteral("FormClose"), QStringLiteral("Start"));
  // The work below runs once for the window, although both closeEvent and CloseOnSignal lead here.
  // The flag is set before the work, so a second close arriving through a hook or message box
  // returns at once.
  if (fTrayTransition || fClosingDone) return;
  fClosingDone = true;
  const THourglass hourglass = ShowHourglass();
  try {
    // An inner try of its own: a placement that cannot be saved must not stop the settings from
    // being saved or the database from being closed.
    try {
      FormPlacement1->SaveFormPlacement();
    } catch (const std::exception& E) {
      Log(QStringLiteral("FormClose"), QStringLiteral("Window placement not saved: ") + QString::fromUtf8(E.what()));
    }
    Log(QStringLiteral("FormClose"), QStringLiteral("SaveGridPositions"));
    if (MainWindowHooks().SaveGridPositions) MainWindowHooks().SaveGridPositions();
    if (MainWindowHooks().PerformDailyTasks) MainWindowHooks().PerformDailyTasks(true, false);
    // Comes before the database is closed, since the settings can belong to the database
    // (EachDBHasOwnSettingsInEffect).
    SaveEntries();
    if (dmML()) dmML()->CloseDatabase();
    // Queued automated messages go out after the database is closed, and only where
    // MachineSendingRights is 0.
    if (fAutomatedMessagesQueued && fSettings->Records().Flags.MachineSendingRights == 0 &&
        MainWindowHooks().SendAutomatedMessages)
      MainWindowHooks().SendAutomatedMessages(true);
    InstallTerminateHook();
    Log(QStringLiteral("FormClose"), QStringLiteral("End"));
  } catch (const std::exception& E) {
    Log(QStringLiteral("FormClose"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
  }
}

// Called from the destructor, where an exception that escaped would end the process; hence the
// catch that only logs. It undoes what outlives the window: the sleep setting, the exception
// handler and the window services.
void Tfrmmain::FormDestroy() {
  Log(QStringLiteral("FormDestroy"), QStringLiteral("Start"));
  try {
    WriteModeTreeExpansion(*trvMode);
    SystemSleep().SetAllowSleep(true);
    SetApplicationExceptionHandler({});
    UninstallWindowServices();
  } catch (const std::exception& E) {
    Log(QStringLiteral("FormDestroy"), QStringLiteral("Close Error: ") + QString::fromUtf8(E.what()));
  }
}

void Tfrmmain::BeforeLoading() {
  // Edits still pending belong to the database that is about to go, so they are settled first,
  // before the timers stop and another one opens.
  if (MainWindowHooks().ConfirmPendingMemberChanges) MainWindowHooks().ConfirmPendingMemberChanges();
  tmrGetEntries->stop();
  tmrSchedSend->stop();
  // Where each database has its own settings, the current ones must be written now; AfterLoading
  // replaces them with those of the new database.
  if (fSettings->EachDBHasOwnSettingsInEffect()) SaveEntries();
}

// Brings the window in line with the database now open. Settings come first, because the tree, the
// group panel and the display read them. The mode that LoadSettings returns is dropped on purpose:
// the user stays in the view already shown.
void Tfrmmain::AfterLoading(bool Reload) {
  if (Reload && fSettings->EachDBHasOwnSettingsInEffect()) {
    QString mode;
    LoadSettings(mode);
  }
  BuildModeTree();
  // The mode tree was rebuilt: its current node is that of the shown view.
  if (QTreeWidgetItem* node = FindModeNode(*trvMode, fCurrentMode >= 0 ? fCurrentMode : 0)) {
    // The signal is blocked because only the highlight has to follow the rebuilt tree; the display
    // is refreshed once, below.
    const QSignalBlocker block(trvMode);
    trvMode->setCurrentItem(node);
  }
  fGroupPanel->Reload();
  RefreshHelpPanel();
  UpdateDisplay(true, false);
  CommenceTimer(false, false);
  UpdateToolbarButtons();
}

// Runs Open between BeforeLoading and AfterLoading. If Open itself leads to another
// RunDatabaseLoad, the inner call sees nested as true and leaves the refresh to the outer one, so
// the window is rebuilt once. After a failed Open the refresh still runs, which starts the timer
// that BeforeLoading stopped.
void Tfrmmain::RunDatabaseLoad(const std::function<void()>& Open) {
  const bool nested = fLoadingByCommand;
  fLoadingByCommand = true;
  BeforeLoading();
  try {
    Open();
  } catch (const std::exception& E) {
    Log(QStringLiteral("RunDatabaseLoad"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(E.what()), TMessageButtons::OK, this);
  }
  fLoadingByCommand = nested;
  if (!nested) AfterLoading(true);
}

void Tfrmmain::WMQueryEndSession() {
  fReallyExit = true;
  close();
}

// Ends the window without the questions of FormCloseQuery about deliveries, since a signal cannot
// wait for them. FormClose does the saving, and fExitAccepted keeps a second signal from sending
// Closed twice.
void Tfrmmain::CloseOnSignal(int Signal) {
  Log(QStringLiteral("CloseOnSignal"), QStringLiteral("Signal %1").arg(Signal));
  if (fExitAccepted) return;
  fReallyExit = true;
  if (MainWindowHooks().ConfirmPendingMemberChanges) MainWindowHooks().ConfirmPendingMemberChanges();
  FormClose();
  fExitAccepted = true;
  emit Closed();
}

void Tfrmmain::AppException(const std::exception& E) {
  const QString message = QString::fromUtf8(E.what());
  Log(QStringLiteral("AppException"), QStringLiteral("Error (%1): %2").arg(GetCurrentMode()).arg(message));
  // Errors whose text contains "violation" are shown once per window, even with SuppressExceptions
  // on, so a repeating one does not bury the user in message boxes. Others follow the setting.
  // Both kinds are logged above in any case.
  if (message.contains(QLatin1String("violation"))) {
    if (fAccessViolationShown) return;
    fAccessViolationShown = true;
  } else if (fSettings->Records().Debug.SuppressExceptions) {
    return;
  }
  ShowUserMessage(TMessageKind::Error, message, TMessageButtons::OK, this);
}

// Several requests before the next turn of the event loop lead to one DoIdle. The flag is cleared
// before DoIdle runs, so a request made during it posts a new one.
void Tfrmmain::PostIdle() {
  if (fIdlePosted) return;
  fIdlePosted = true;
  QTimer::singleShot(0, this, [this] {
    fIdlePosted = false;
    DoIdle();
  });
}

void Tfrmmain::RequestFilterChanged() {
  fFilterChanged = true;
  PostIdle();
}

void Tfrmmain::RequestSetupWizard() {
  fSetupWizardPending = true;
  PostIdle();
}

// Carries out the work that requests have left in flags. An error is logged and then thrown on,
// and the steps after it wait for the next call.
void Tfrmmain::DoIdle() {
  try {
    const bool open = dmML() && dmML()->DatabaseOpen();
    // While no database is open the flag stays set, so the update is made up for later.
    // UpdateDisplay clears it once it can work.
    if (fFilterChanged && open) {
      Log(QStringLiteral("DoIdle"), QStringLiteral("UpdateFilter!"));
      UpdateDisplay(true, false);
      Log(QStringLiteral("DoIdle"), QStringLiteral("UpdateFilter done"));
    }
    if (fRecentListNeedsUpdate) {
      fRecentListNeedsUpdate = false;
      Log(QStringLiteral("DoIdle"), QStringLiteral("RecentListNeedsUpdate!"));
      if (TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr) db->UpdateRecentDatabasesList(true);
      Log(QStringLiteral("DoIdle"), QStringLiteral("RecentListNeedsUpdate done"));
    }
    if (fSetupWizardPending) {
      // Cleared before the call: if the wizard runs its own event loop, a DoIdle inside it must
      // not open a second one.
      fSetupWizardPending = false;
      if (MainWindowHooks().SetUpWizard) MainWindowHooks().SetUpWizard();
    }
    // Done once per window, and held back while another window of the program, such as a dialog,
    // is active, so that its result does not interrupt the user there.
    if (!fUpdateCheckDone && open && (!QApplication::activeWindow() || QApplication::activeWindow() == this)) {
      fUpdateCheckDone = true;
      if (MainWindowHooks().CheckForUpdates) MainWindowHooks().CheckForUpdates(false);
    }
  } catch (const std::exception& E) {
    Log(QStringLiteral("DoIdle"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
    throw;
  }
}

// ---------------------------------------------------------------- settings

void Tfrmmain::LoadSettings(QString& Mode) {
  fSettings->LoadSettings(true, Mode);
  ClearNoRetrievalTasks();
  if (MainWindowHooks().SettingsLoaded) MainWindowHooks().SettingsLoaded();
}

void Tfrmmain::SaveEntries() { fSettings->SaveEntries(); }

bool Tfrmmain::DebugLogOn() const { return DebugLog && DebugLog->Enabled(); }

void Tfrmmain::SetDebugLogOn(bool On) {
  if (DebugLog) DebugLog->SetEnabled(On);
}

bool Tfrmmain::OwnSettingsSwitch() const { return HasCommandLineParam(QStringLiteral("/OwnSettings")); }

// In safe mode the stored window placement and pane widths are not applied, so the window opens
// with its built-in layout.
bool Tfrmmain::SafeMode() const {
  return HasCommandLineParam(QStringLiteral("/SAFE")) || HasCommandLineParam(QStringLiteral("/SAFEMODE"));
}

int Tfrmmain::WindowWidth() const { return width(); }
int Tfrmmain::ModePanelWidth() const { return trvMode->width(); }
int Tfrmmain::PropertiesPanelWidth() const { return pnlProperties->width(); }
bool Tfrmmain::DebugPanelVisible() const { return pnlDebug->isVisible(); }

void Tfrmmain::ApplyLoadedSettings(const TSettingsRecords& Records) {
  // The running log writes the detail entries exactly while the setting asks for them.
  if (DebugLog) DebugLog->SetDeepLogging(Records.Debug.DebugDeepLogging);
  SetCloseToTray(Records.Window.CloseToTray);
  SetQuickButtonFlags(Records.Window.EnabledQuickButtons);
  SetEmailSoftware(Records.Flags.EmailSoftware);
  SetUIStyle(Records.Window.UIStyle2);
  SetDisableAllButtonGlyphs(Records.Window.DisableAllButtonGlyphs);
  fGroupPanel->ApplySettings(Records);
  fCustomFilterPanel->LoadInputs(Records.Window.OtherSearchValue, Records.Window.OtherSearchDateShift,
                                 Records.Window.CustomOtherFilter);
  MemberGridView()->SetGroupPanelShown(Records.Window.ShowGroupPanel && MemberGridView()->OffersGrouping());
  // The stored widths of the mode tree and the properties panel.
  if (auto* split = findChild<QSplitter*>(QStringLiteral("splMode")); split && !SafeMode()) {
    QList<int> sizes = split->sizes();
    // With panes of 220, 800 and 0 and a stored tree width of 180, the total of 1020 stays and the
    // middle pane gets 840. A properties pane of width 0 is closed and is not opened by its stored
    // width. The middle pane keeps at least 1 pixel if the stored widths exceed the total.
    if (sizes.size() == 3 && Records.Window.ModePanelWidth > 0) {
      const int total = sizes[0] + sizes[1] + sizes[2];
      sizes[0] = Records.Window.ModePanelWidth;
      if (sizes[2] > 0 && Records.Window.PropertiesPanelWidth > 0) sizes[2] = Records.Window.PropertiesPanelWidth;
      sizes[1] = std::max(total - sizes[0] - sizes[2], 1);
      split->setSizes(sizes);
    }
  }
}

void Tfrmmain::CollectWindowSettings(TSettingsRecords& Records) {
  Records.Window.CloseToTray = fCloseToTray;
  Records.Window.UIStyle2 = GetUIStyle();
  fGroupPanel->CollectSettings(Records);
  Records.Window.ShowGroupPanel = MemberGridView()->GroupPanelShown();
  // Limits what is stored to 50 to 300 pixels: a tree dragged to 420 comes back at 300 next time.
  // A width of 0, from a collapsed pane, leaves the stored value alone.
  if (trvMode->width() > 0) Records.Window.ModePanelWidth = std::clamp(trvMode->width(), 50, 300);
  // A hidden properties panel has no meaningful width, so the last stored one is kept for when it
  // is shown again.
  if (pnlProperties->isVisible() && pnlProperties->width() > 0)
    Records.Window.PropertiesPanelWidth = std::max(pnlProperties->width(), 50);
  // Flags left as the quick-access table starts them keep the stored text
  // (empty at first start).
  const QString flags = GetQuickButtonFlags();
  if (!Records.Window.EnabledQuickButtons.isEmpty() || flags != ::GetQuickButtonFlags(DefaultQuickButtonFlags()))
    Records.Window.EnabledQuickButtons = flags;
}

QString Tfrmmain::DatabasePath() const {
  return dmML() && dmML()->DatabaseOpen() ? dmML()->DatabaseFolder() : QString();
}

// False means that no member database is open and nothing was imported; true does not tell how
// many lines were taken.
bool Tfrmmain::ImportBlockedAddresses(const QStringList& Lines) {
  TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
  if (!db || !db->DatabaseOpen) return false;
  ::ImportBlockedAddresses(*db, Lines);
  return true;
}

bool Tfrmmain::MarkBlockedAddressesChecked() {
  TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
  if (!db || !db->DatabaseOpen) return false;
  return ::MarkBlockedAddressesChecked(*db);
}

bool Tfrmmain::LoadRetrievalAccounts(const QString& FileName) {
  return fRetrievalAccounts && fRetrievalAccounts->LoadFromFile(FileName);
}

void Tfrmmain::LoadLegacyRetrievalAccounts(TCustomIniFile& Ini) {
  if (fRetrievalAccounts) fRetrievalAccounts->LoadFromLegacySettings(Ini.FileName());
}

// A failed write is raised as an error so that the caller cannot take the accounts for saved. With
// no accounts object there is nothing to write and the call simply returns.
void Tfrmmain::SaveRetrievalAccounts(const QString& FileName) {
  if (fRetrievalAccounts && !fRetrievalAccounts->SaveToFile(FileName))
    throw EError(QStringLiteral("Unable to save retrieval accounts"));
}

// Hands out the one set of profiles shared by the whole program, not a copy for the window. The
// leading :: is needed, because the method hides the function of the same name and would call
// itself.
TSendingProfiles& Tfrmmain::SendingProfiles() { return ::SendingProfiles(); }

bool Tfrmmain::LoadSendingProfiles(const QString& FileName) { return SendingProfiles().LoadFromIni(FileName); }

bool Tfrmmain::LoadLegacySendingProfiles(TCustomIniFile& Ini, const QString& FileName) {
  return SendingProfiles().LoadFromLegacy(Ini.FileName(), FileName);
}

void Tfrmmain::SaveSendingProfiles(const QString& FileName) { SendingProfiles().SaveToIni(FileName); }

// A host file that cannot be read is only logged, so the rest of the settings load is not held up
// by it.
void Tfrmmain::LoadSmsHost(const QString& FileName) {
  if (!SmsHostSettings().LoadFromHostFile(FileName))
    AddToDebugLog(QStringLiteral("LoadSmsHost"), QStringLiteral("SMS host file not read: ") + FileName);
}

void Tfrmmain::SaveSmsHost(const QString& FileName) {
  if (!SmsHostSettings().SaveToHostFile(FileName))
    AddToDebugLog(QStringLiteral("SaveSmsHost"), QStringLiteral("SMS host file not written: ") + FileName);
}

// ---------------------------------------------------------------- views

void Tfrmmain::BuildModeTree() {
  TModeTreeExpansion expansion;
  const bool known = ReadModeTreeExpansion(expansion);
  // Clearing and filling the tree changes its current node. With signals let through, that would
  // switch the view in the middle of the rebuild.
  const QSignalBlocker block(trvMode);
  ::BuildModeTree(*trvMode, fSettings ? fSettings->Records().Database.DisableStatistics : false,
                  known ? &expansion : nullptr, 0, 0);
  // These folders are adjusted after the rebuild, since it makes the nodes anew.
  if (fSettings) UpdatePendingOptInFolder();
  if (MainWindowHooks().HasArchivedTasks && MainWindowHooks().HasArchivedTasks()) SetArchivedTasksFolderVisible(true);
}

int Tfrmmain::GetCurrentMode() const { return ModeOfNode(trvMode->currentItem()); }

// The meaning of Parameter depends on the mode: show or hide for 4, a search field's caption for
// 5, a filter number for 6. It is applied before ChangeMode, so the first refresh already uses it.
// A mode without a node in the tree is ignored.
void Tfrmmain::SelectMode(int Mode, const QString& Parameter, bool Refresh) {
  QTreeWidgetItem* node = FindModeNode(*trvMode, Mode);
  if (!node) return;
  // The custom filter parameter of mode 6 comes with its panel.
  if (!Parameter.isEmpty() && Mode == 4) SetShowMembersOfGroups(AsciiUpper(Parameter) != QLatin1String("HIDE"));
  if (!Parameter.isEmpty() && Mode == 5) {
    fSearchPanel->SetRecentSearchFields(fSettings->Records().Window.RecentSearchFields);
    // The field list has to be loaded before the caption can be looked up in it. A caption that is
    // no longer there leaves the current choice as it is.
    fSearchPanel->LoadSearchFieldCombo();
    const int field = fSearchPanel->cmbSearchField->findText(Parameter);
    if (field >= 0) fSearchPanel->cmbSearchField->setCurrentIndex(field);
  }
  if (!Parameter.isEmpty() && Mode == 6) {
    bool ok = false;
    const int filter = Parameter.trimmed().toInt(&ok);
    if (ok) SelectCustomFilter(filter);
  }
  {
    // Blocked so that the tree's own handler does not call ChangeMode with Refresh true; the call
    // below passes on the caller's wish.
    const QSignalBlocker block(trvMode);
    trvMode->setCurrentItem(node);
  }
  ChangeMode(false, Refresh);
}

void Tfrmmain::SelectModeNode(QTreeWidgetItem* Node) {
  if (!Node) return;
  {
    const QSignalBlocker block(trvMode);
    trvMode->setCurrentItem(Node);
  }
  ChangeMode(false, true);
}

// Gives the search panel its access to the window as callbacks, which look up the database and
// settings at each use. This is needed twice over: the settings store does not exist yet when the
// panel is made, and the database can be replaced while the panel lives. The hit marker stays in
// the window because UpdateDisplay builds the filter of mode 5 from it.
void Tfrmmain::CreateSearchPanel() {
  TSearchPanel::THost host;
  host.Database = [this]() -> TdmML* { return dmML() ? dmML()->MemberDatabase() : nullptr; };
  host.CurrentSearchHit = [this] { return fCurrentSearchHit; };
  host.SetCurrentSearchHit = [this](int Marker) { fCurrentSearchHit = Marker; };
  host.ShowResult = [this] { UpdateDisplay(true, false); };
  host.SetLastUsageTime = [this](const QString& Code) { SetLastUsageTime(Code); };
  host.Log = [](const QString& Tag, const QString& Text) { Log(Tag, Text); };
  host.RecentFieldsChanged = [this](const QStringList& Fields) { fSettings->Records().Window.RecentSearchFields = Fields; };
  fSearchPanel = new TSearchPanel(std::move(host), pnlSearch);
  pnlSearch->layout()->addWidget(fSearchPanel);
}

void Tfrmmain::GoToMode(int Mode) { SelectMode(Mode, QString(), true); }

// Writes the form that SetModeFromText reads back, such as "4,Hide", "6,2" or plain "3". Mode 6
// without a chosen filter is written as "6".
QString Tfrmmain::GetModeText() const {
  const int mode = GetCurrentMode();
  if (mode == 4) return ShowMembersOfGroups() ? QStringLiteral("4,Show") : QStringLiteral("4,Hide");
  if (mode == 5) return QStringLiteral("5,") + fSearchPanel->cmbSearchField->currentText();
  if (mode == 6 && GetCustomFilterIndex() >= 0) return QStringLiteral("6,%1").arg(GetCustomFilterIndex());
  return QString::number(mode);
}

// Text is split at the first comma only: "6,2" selects mode 6 with parameter 2, and a search field
// whose caption contains a comma stays whole. Text that does not start with a number changes
// nothing.
void Tfrmmain::SetModeFromText(const QString& Text) {
  const qsizetype comma = Text.indexOf(u',');
  bool ok = false;
  const int mode = (comma < 0 ? Text : Text.left(comma)).trimmed().toInt(&ok);
  if (!ok) return;
  if (!fSettingsReady && (mode == 16 || mode == 17)) return;
  SelectMode(mode, comma < 0 ? QString() : Text.mid(comma + 1), true);
}

void Tfrmmain::PlaceModePanels(int Mode) {
  const TModeInfo* info = FindModeInfo(Mode);
  const TModePage page = info ? info->Page : TModePage::Info;
  // The order must match the values of TModePage, because the page's value is used as the index
  // below. A new page has to be added at the same place in both.
  QWidget* pages[] = {tabModeInfo, tabModeHelp, tabModeMailingList, tabModeSendingTasks, tabModeHistoryGrids,
                      tabModeStatistics};
  pgcMode->setCurrentWidget(pages[int(page)]);
  pnlGroups->setVisible(Mode == 4);
  pnlAllMembers->setVisible(Mode == 3);
  pnlSearch->setVisible(Mode == 5);
  pnlOther->setVisible(Mode == 6);
  fSidePanels->ShowHelpPanel(IsHelpMode(Mode), Mode);
  fSidePanels->ShowSendingTasksPanel(IsSendingTaskMode(Mode));
  fSidePanels->ShowHistoryLogsPanel(Mode);
  fSidePanels->ShowStatisticsPanel(Mode);
  pnlInfoBase->setVisible(Mode == 0);
  MemberGridView()->setVisible(Mode != 0);
  const bool noStatus = Mode == 0 || IsHelpMode(Mode) || IsStatisticsMode(Mode);
  tmsStatusBar->setVisible(!noStatus);
}

// Switches to the mode of the tree's current node, so callers set the node first. Without Force, a
// mode that is already shown is left alone; the first show forces it so that the panels get
// placed. Refresh false changes panels and caption without running the filter.
void Tfrmmain::ChangeMode(bool Force, bool Refresh) {
  SetLastUsageTime(QStringLiteral("MC"));
  const int mode = GetCurrentMode();
  if (!Force && mode == fCurrentMode) return;
  // Stops a search still under way, since its result belongs to the view being left.
  fSearchPanel->SetSearchCancelled(true, false);
  if (mode == 5) {
    fSearchPanel->SetRecentSearchFields(fSettings->Records().Window.RecentSearchFields);
    fSearchPanel->LoadSearchFieldCombo();
  }
  // Edits in progress are settled before the mode and the filter change, because after that the
  // member being edited may no longer be the current row.
  if (MainWindowHooks().ConfirmPendingMemberChanges) MainWindowHooks().ConfirmPendingMemberChanges();
  fCurrentMode = mode;
  fModeChangedThisStart = true;
  setUpdatesEnabled(false);
  {
    // Clearing the box would start the filter timer through textChanged and refresh the display a
    // second time.
    const QSignalBlocker block(edtAllMembersFilter);
    edtAllMembersFilter->clear();
  }
  PlaceModePanels(mode);
  setUpdatesEnabled(true);
  // While the group search button is in use, the grid is detached when mode 4 or 5 opens and stays
  // so until a later UpdateDisplay, such as the one from the button, passes true. With the button
  // hidden the members are shown at once.
  if (Refresh) UpdateDisplay(btnShowGroups->isHidden(), false);
  else UpdateMainCaption();
  if (IsMemberMode(mode)) {
    TXDataGrid* grid = MemberGridView();
    if (grid->model() && grid->model()->rowCount() > 0) {
      grid->setCurrentIndex(grid->model()->index(0, 0));
      grid->scrollToTop();
    }
  }
  UpdateToolbarButtons();
  UpdatePropertiesPanel();
}

bool Tfrmmain::ShowMembersOfGroups() const { return cmbGroupSearch->currentIndex() != 1; }

void Tfrmmain::SetShowMembersOfGroups(bool Show) { cmbGroupSearch->setCurrentIndex(Show ? 0 : 1); }

TXDataGrid* Tfrmmain::MemberGridView() const { return fMemberGrid->Grid(); }

void Tfrmmain::UpdateDisplay(bool KeepGridSource, bool SelectIfNone) {
  const QString tag = QStringLiteral("UpdateDisplay");
  Log(tag, QStringLiteral("Start"));
  // A filter run still waiting from typing would only repeat what is done here.
  tmrUpdateFilter->stop();
  TMailingListDataModule* dm = dmML();
  if (!dm || !dm->DatabaseOpen()) {
    // Remembers that a display update is owed; DoIdle makes up for it once a database is open.
    fFilterChanged = true;
    UpdateMainCaption();
    return;
  }
  fFilterChanged = false;
  lblDatabaseName->setText(dm->DatabaseName());
  const int mode = GetCurrentMode();
  TdmML* db = dm->MemberDatabase();
  fMemberGrid->Bind(db);
  int count = 0;
  if (db && db->tblMain && db->tblMain->Active()) {
    const THourglass hourglass = ShowHourglass();
    TLORNEXTable& members = *db->tblMain;
    const QString customCondition = mode == 6 ? fCustomFilterPanel->ConditionText() : QString();
    // Says whether the grid stays attached to the member table: in mode 3, in mode 6 once a
    // condition is set, and in modes 4 and 5 if the caller asks for it. In mode 6 without a
    // condition the grid is thus detached and shows no members, instead of all of them.
    const bool keep = mode == 3 || (mode == 6 && !customCondition.isEmpty()) ||
                      ((mode == 4 || mode == 5) && KeepGridSource);
    // Detached before the filter changes, so a grid that is to be empty does not first load the
    // new rows.
    if (!keep) fMemberGrid->SetDataSourceAttached(false);
    SetLoadAllRecords();
    try {
      if (mode == 3) {
        const QString text = edtAllMembersFilter->text();
        // Two kinds of nothing are kept apart here. Empty text gives an empty filter and so all
        // members, while an optional without a value means the text was refused: the old filter
        // then stays and a beep tells the user.
        const std::optional<QString> filter = text.isEmpty() ? std::optional<QString>(QString())
                                                             : AllMembersFilterText(text);
        if (filter) {
          members.SetFilter(*filter);
          SetMainFiltered(*db, !filter->isEmpty());
          LogFilterOptimization(members);
        } else {
          Log(tag, QStringLiteral("Filter text refused: it holds control characters"));
          ControlBeep();
        }
      } else if (mode == 4) {
        SetGroupFilter(count, true, SelectIfNone);
      } else if (mode == 5) {
        // The search marks its hits with a number in the SearchHit column, so this filter shows
        // the latest result: with marker 7 it keeps the rows whose SearchHit is 7.
        members.SetFilter(QStringLiteral("%1 = %2").arg(SqlName(QStringLiteral("SearchHit"))).arg(fCurrentSearchHit));
        SetMainFiltered(*db, true);
        LogFilterOptimization(members);
      } else if (mode == 6) {
        ApplyCustomFilterCondition(*db, customCondition, this);
      } else if (!IsSendingTaskMode(mode)) {
        // The remaining modes see the table unfiltered. Sending task modes are left out and keep
        // whatever filter is set.
        SetMainFiltered(*db, false);
      }
    } catch (const std::exception& E) {
      Log(tag, QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
    }
    Log(tag, QStringLiteral("Set Datasource"));
    if (keep) fMemberGrid->SetDataSourceAttached(true);
    fMemberGrid->Refresh();
  }
  UpdateCountStatus(count);
  if (IsSendingTaskMode(mode)) RefreshSendTasksPanel();
  // The row count that RefreshIfMemberTableChanged compares with. It is -1 while unknown, which
  // turns that comparison off, so a failed count does not cause a refresh.
  fShownMemberRows = -1;
  if (db && db->tblMain && db->tblMain->Active()) {
    try {
      fShownMemberRows = db->tblMain->GetPhysicalRecordCount();
    } catch (const std::exception& E) {
      Log(tag, QStringLiteral("Member rows not counted: ") + QString::fromUtf8(E.what()));
    }
  }
  TXDataGrid* grid = MemberGridView();
  // Gives the properties panel a current member when nothing is selected. A grid that loads all
  // records is left as it is.
  if (!grid->LoadAllRecords() && grid->model() && grid->model()->rowCount() > 0 &&
      !grid->selectionModel()->hasSelection())
    grid->setCurrentIndex(grid->model()->index(0, 0));
  UpdateMainCaption();
  UpdatePropertiesPanel();
  if (mode == 0) UpdateHomePage(*this, true);
  fPreviousDisplayMode = mode;
  Log(tag, QStringLiteral("End"));
}

// Notices members added or removed outside this view by comparing row counts: 120 at the last
// display and 123 now means a refresh. A change that leaves the count the same is not seen.
// UpdateDisplay stores the new count, so one change leads to one refresh.
bool Tfrmmain::RefreshIfMemberTableChanged() {
  TMailingListDataModule* dm = dmML();
  TdmML* db = dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
  if (!db || !db->tblMain || !db->tblMain->Active() || db->BulkOperation || fShownMemberRows < 0) return false;
  // An open dialog may be working on the current member, and a refresh would move the table
  // beneath it. The same care applies to bulk work above and to an open transaction below; the
  // next call tries again.
  if (DialogOpen() || QApplication::activeModalWidget()) return false;
  int rows = fShownMemberRows;
  try {
    if (db->DBML && db->DBML->InTransaction()) return false;
    rows = db->tblMain->GetPhysicalRecordCount();
  } catch (const std::exception& E) {
    Log(QStringLiteral("RefreshIfMemberTableChanged"), QString::fromUtf8(E.what()));
    return false;
  }
  if (rows == fShownMemberRows) return false;
  Log(QStringLiteral("RefreshIfMemberTableChanged"), QStringLiteral("Member rows %1 -> %2").arg(fShownMemberRows).arg(rows));
  // The cached counts are renewed first, because UpdateDisplay writes the totals to the status
  // bar.
  db->UpdateCachedRecordCounts(false);
  UpdateDisplay(true, false);
  if (GetCurrentMode() == 4) RepaintGroupTree();
  return true;
}

// Turns the ticked groups into a filter on the member table. The members of the groups are first
// marked in the database under a number, and the filter then selects or hides the rows with that
// number, depending on ShowMembersOfGroups. GroupCount returns the number of ticked groups for the
// status bar.
void Tfrmmain::SetGroupFilter(int& GroupCount, bool UseCache, bool SelectIfNone) {
  const QString tag = QStringLiteral("SetGroupFilter");
  GroupCount = 0;
  TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
  if (!db || !db->tblMain) return;
  const THourglass hourglass = ShowHourglass();
  // Off while the marking runs, so a second click cannot start another one. Each way out from
  // here, the early return and the error case included, has to switch it on again.
  btnShowGroups->setEnabled(false);
  try {
    QString ids;
    bool every = true;
    const QList<TXjvTreeNode*> nodes = trvShowGroups->AllNodes();
    for (TXjvTreeNode* node : nodes) {
      if (trvShowGroups->IsNodeChecked(node)) {
        // Each ID is followed by a comma: groups 3 and 7 give "3,7,", from which the last comma is
        // cut below.
        ids += node->data(0, Qt::UserRole).toString() + u',';
        ++GroupCount;
      } else {
        every = false;
      }
    }
    // With nothing ticked, the highlighted group is ticked for the user. The list is then that
    // single ID, and it counts as every group only if the tree has no other node.
    if (GroupCount == 0 && SelectIfNone && trvShowGroups->SelectedNode()) {
      TXjvTreeNode* node = trvShowGroups->SelectedNode();
      trvShowGroups->SetNodeChecked(node, true, true);
      ids = node->data(0, Qt::UserRole).toString();
      GroupCount = 1;
      every = nodes.size() == 1;
    }
    // With all groups ticked, the fixed text stands in for the list of IDs and no marking is
    // needed. An empty tree also ends up here, since no node has cleared the flag.
    if (every) ids = QStringLiteral("ALL GROUPS");
    else if (ids.endsWith(u',')) ids.chop(1);
    if (!UseCache) {
      GroupSelectionCache().Clear();
      GroupSelectionCacheChecksum().clear();
    }
    // 0 serves for no groups and for all groups, which need no marking. Otherwise the marker of an
    // earlier, equal selection is used again, and a negative answer means that the members have to
    // be marked now.
    int marker = ids.isEmpty() || ids == QLatin1String("ALL GROUPS") ? 0 : CachedGroupSelectionMarker(*db, ids);
    if (marker < 0) {
      TSqlResult outcome = TSqlResult::Done;
      marker = GetContactsMatchingGroup(*db, ids, &outcome);
      if (marker == -1 && outcome != TSqlResult::Done) {
        // A cancelled marking was undone, a failed one already told the
        // user: the previous view stays.
        Log(tag, QStringLiteral("Marking not done, the filter stays: ") + db->tblMain->Filter());
        btnShowGroups->setEnabled(true);
        return;
      }
      // No marker although the call reports itself as done: raised as an error, so that the catch
      // below tells the user and no filter is built on -1.
      if (marker == -1) throw EError(QStringLiteral("SQL Error"));
    }
    const QString filter = GroupFilterText(ids, marker, ShowMembersOfGroups());
    Log(tag, QStringLiteral("Start, Filter: ") + filter);
    TLORNEXTable& members = *db->tblMain;
    members.SetFilter(filter);
    SetMainFiltered(*db, true);
    LogFilterOptimization(members);
    Log(tag, QStringLiteral("Refresh Table"));
    // Read again even if the filter text equals the previous one, since the marks in the rows may
    // have changed beneath it.
    members.Refresh();
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered performing your group selection: ") +
                        QString::fromUtf8(E.what()),
                    TMessageButtons::OK, this);
  }
  btnShowGroups->setEnabled(true);
  Log(tag, QStringLiteral("End, GroupCount: %1").arg(GroupCount));
}

int Tfrmmain::GetCustomFilterIndex() const { return fCustomFilterPanel->GetCustomFilterIndex(); }

void Tfrmmain::SelectCustomFilter(int Index) { fCustomFilterPanel->SelectCustomFilter(Index); }

void Tfrmmain::SetLoadAllRecords() { fMemberGrid->SetLoadAllRecords(); }

void Tfrmmain::PositionDBAtNode(int Row) { fMemberGrid->PositionDBAtNode(Row); }

void Tfrmmain::RepaintGroupTree() {
  if (GetCurrentMode() == 4) trvShowGroups->viewport()->update();
}

// Puts the keyboard focus where the current mode has its content, so arrow keys work there after a
// click in the mode tree.
void Tfrmmain::WMFocusCurrentView() {
  const int mode = GetCurrentMode();
  if (mode == 0) {
    pnlInfoBase->setFocus();
  } else if (IsHelpMode(mode)) {
    if (fSidePanels->HelpPanel()) fSidePanels->HelpPanel()->setFocus();
  } else if (IsMemberMode(mode)) {
    MemberGridView()->setFocus();
  } else if (QWidget* page = pgcMode->currentWidget()) {
    page->setFocus();
  }
}

void Tfrmmain::SaveGridPositions() { fMemberGrid->SaveGridPositions(); }

void Tfrmmain::ReadGridColumnData() { fMemberGrid->ReadGridColumnData(); }

// ---------------------------------------------------------------- caption and status bar

QString Tfrmmain::PanelCaptionForMode(int Mode) const {
  if (IsSendingTaskMode(Mode) && fSidePanels->SendingTasksPanel()) return fSidePanels->SendingTasksPanel()->Caption();
  if (IsHistoryMode(Mode) && fSidePanels->HistoryLogsPanel()) return fSidePanels->HistoryLogsPanel()->Caption();
  if (IsStatisticsMode(Mode) && fSidePanels->StatisticsPanel()) {
    const TSidePanel* p = fSidePanels->StatisticsPanel();
    // Statistics pages have titles of their own; the panel's caption stands in while none is set.
    return p->PageTitle().isEmpty() ? p->Caption() : p->PageTitle();
  }
  if (IsHelpMode(Mode) && fSidePanels->HelpPanel()) return fSidePanels->HelpPanel()->PageTitle();
  return QString();
}

void Tfrmmain::UpdateMainCaption() {
  const QString name = dmML() && dmML()->DatabaseOpen() ? dmML()->DatabaseName() : QString();
  setWindowTitle(MainCaptionText(PanelCaptionForMode(GetCurrentMode()), name));
}

void Tfrmmain::UpdateCountStatus(int Count) {
  TMemberCount count;
  count.Mode = GetCurrentMode();
  if (TMailingListDataModule* dm = dmML()) {
    count.Total = dm->UniqueRecords();
    count.Shown = count.Total;
    TdmML* db = dm->MemberDatabase();
    if (db && db->tblMain && db->tblMain->Active() && fMemberGrid->DataSet()) {
      count.Filtered = db->tblMain->Filtered();
      count.Shown = fMemberGrid->DataSet()->RecordCount();
      // Without a filter all members are shown, so a total from the data module that lags behind
      // is raised to the shown count. A total of 100 with 105 rows in the grid becomes 105.
      if (!count.Filtered) count.Total = std::max<qint64>(count.Total, count.Shown);
    }
  }
  count.HasDataSource = fMemberGrid->DataSourceAttached();
  count.CheckedGroups = Count;
  count.ShowMembersOfGroups = ShowMembersOfGroups();
  // These modes have status texts of their own, so the stored count text is left as it was.
  if (IsSendingTaskMode(count.Mode) || IsHistoryMode(count.Mode) || IsStatisticsMode(count.Mode)) return;
  SetStatusText(CountStatusText(count));
}

void Tfrmmain::SetStatusText(const QString& Text) {
  fCountText = Text;
  UpdateStatusBar();
}

void Tfrmmain::SetHistoryStatusText(const QString& Text) {
  fHistoryText = Text;
  UpdateStatusBar();
}

// Builds the text anew from the mode, the selection and the two stored texts, so each of them can
// change on its own. The tooltip repeats it for when the panel is too narrow.
void Tfrmmain::UpdateStatusBar() {
  TXDataGrid* grid = MemberGridView();
  const int selected = int(grid->SelectedSourceRows().size());
  const QString text = StatusBarText(GetCurrentMode(), selected, fCountText, fHistoryText);
  fStatusPanels[0]->setText(text);
  tmsStatusBar->setToolTip(text.trimmed());
}

// The text is kept in a field, so ShowProcessingText can hide it and bring it back without being
// given it again.
void Tfrmmain::SetProcessingText(const QString& Text) {
  fProcessingText = Text;
  ShowProcessingText(true);
}

void Tfrmmain::ShowProcessingText(bool Show) {
  fStatusPanels[2]->setText(Show ? fProcessingText.trimmed() + QStringLiteral("        ") : QString());
}

// A hint only covers the status text. The stored count text is not touched, so an empty hint
// brings the normal text back.
void Tfrmmain::SetStatusHint(const QString& Text) {
  if (Text.trimmed().isEmpty()) UpdateStatusBar();
  else fStatusPanels[0]->setText(QStringLiteral(" ") + Text.trimmed());
}

QString Tfrmmain::StatusPanelText(int Panel) const {
  return Panel >= 0 && Panel < 3 ? fStatusPanels[Panel]->text() : QString();
}

// ---------------------------------------------------------------- tray and title

void Tfrmmain::SendToSystemTray(bool ToTray) {
  // hide() and show() raise their events before they return. The flag tells FormShow, FormClose
  // and the placement check that this is a move to or from the tray and not a real opening or
  // closing.
  fTrayTransition = true;
  if (ToTray) {
    TrayIcon->SetHint(GetApplicationTitle());
    // The icon appears before the window is hidden, so the user has a way back at each moment.
    TrayIcon->ShowIcon();
    hide();
  } else {
    TrayIcon->HideIcon();
    show();
    raise();
    activateWindow();
  }
  fTrayTransition = false;
}

void Tfrmmain::TrayOpen() {
  SendToSystemTray(false);
  // A window that was minimised before it went to the tray comes back minimised from show() and
  // needs this second step.
  if (isMinimized()) showNormal();
  ShowBackgroundRetrieval();
}

void Tfrmmain::SetCloseToTray(bool Value) { fCloseToTray = Value; }

bool Tfrmmain::IsTrayIconVisible() const { return TrayIcon->IconVisible(); }

QString Tfrmmain::GetApplicationTitle() const {
  // The recent-database list comes with the member database; one database
  // is all this window knows of.
  return QStringLiteral("Quorvant, Mailing List Management Software");
}

void Tfrmmain::RestoreApplicationTitle() { QGuiApplication::setApplicationDisplayName(GetApplicationTitle()); }

// ---------------------------------------------------------------- start-up arguments

void Tfrmmain::OneInstanceInstanceStarted(const QStringList& Params) {
  Log(QStringLiteral("OneInstanceInstanceStarted"), QStringLiteral("Start"));
  const QString p1 = Params.value(0), p2 = Params.value(1), p3 = Params.value(2);
  const bool toTray = AsciiUpper(p1) == QLatin1String("/TRAY") || AsciiUpper(p2) == QLatin1String("/TRAY") ||
                      AsciiUpper(p3) == QLatin1String("/TRAY");
  if (IsTrayIconVisible() && !toTray) TrayOpen();
  // While a modal dialog is open, a start with arguments is turned down with a beep, since its
  // work could not run beside the dialog. A start without arguments only brings the window to the
  // front.
  if (Params.isEmpty() || !QApplication::activeModalWidget()) {
    raise();
    activateWindow();
    DelayedProcessParams(p1, p2, p3);
  } else {
    QApplication::beep();
  }
}

// Queues a set of arguments to be carried out from the event loop, not inside the caller. An empty
// first argument or /M asks for nothing here. A full queue drops the new set and keeps the ones
// already waiting.
void Tfrmmain::DelayedProcessParams(const QString& Param1, const QString& Param2, const QString& Param3) {
  Log(QStringLiteral("DelayedProcessParams"), QStringLiteral("Param1: ") + Param1);
  Log(QStringLiteral("DelayedProcessParams"), QStringLiteral("Param2: ") + Param2);
  if (Param1.isEmpty() || AsciiUpper(Param1) == QLatin1String("/M")) return;
  if (fPendingParams.size() >= kMaxPendingParams) {
    Log(QStringLiteral("DelayedProcessParams"), QStringLiteral("Pending ProcessParams: queue full, dropped"));
    QApplication::beep();
    return;
  }
  fPendingParams.append(QStringList{Param1, Param2, Param3});
  // One call posted or one set running is enough: the running set posts the next when it ends, so
  // sets are carried out one at a time and in order of arrival.
  if (fParamsPosted || fProcessingParams) return;
  fParamsPosted = true;
  QMetaObject::invokeMethod(this, &Tfrmmain::WMProcessStartUpParams, Qt::QueuedConnection);
}

void Tfrmmain::WMProcessStartUpParams() {
  fParamsPosted = false;
  // A set carried out never runs inside another: one that waits in a modal
  // loop of the running set is posted when that set ends.
  if (fProcessingParams || fPendingParams.isEmpty()) return;
  Log(QStringLiteral("WMProcessStartUpParams"), QStringLiteral("calling ProcessParams"));
  const QStringList set = fPendingParams.takeFirst();
  // Ends the running set from its destructor, so this also happens if the hook throws. If set B
  // arrives while A runs, B is only queued; when A ends, the destructor clears the flag and posts
  // the call that takes B.
  struct TNext {
    Tfrmmain& Window;
    ~TNext() {
      Window.fProcessingParams = false;
      if (Window.fPendingParams.isEmpty() || Window.fParamsPosted) return;
      Window.fParamsPosted = true;
      QMetaObject::invokeMethod(&Window, &Tfrmmain::WMProcessStartUpParams, Qt::QueuedConnection);
    }
  } next{*this};
  fProcessingParams = true;
  if (MainWindowHooks().ProcessParams) MainWindowHooks().ProcessParams(set[0], set[1], set[2]);
}

// ---------------------------------------------------------------- sending state

bool Tfrmmain::SendingTaskIsActive(const QString& Msg) {
  if (GetActiveSendingTaskID() <= 0) return false;
  Log(QStringLiteral("SendingTaskIsActive"), QStringLiteral("Sending task active: %1").arg(GetActiveSendingTaskID()));
  ShowUserMessage(TMessageKind::Information, Msg, TMessageButtons::OK, this);
  return true;
}


/*
 * Shows one sending task in a window with five pages: properties, message, recipients, log and
 * report. LoadTask finds the task row, works out which pages the task and mode allow and clears
 * the loaded flags; UpdatePage then fills a page when it is first shown. The task table's current
 * row is shared with other code, so methods that read it call PositionTask first. Recipient data
 * lives in fStatus, which the grid model and the charts draw on, and which CloseTask saves and
 * releases in a fixed order. The free functions at the end open the window for the different
 * callers.
 */
#include "gui/tasks/dlgSendTaskProperties.h"

#include <QAction>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPieSeries>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "gui/sending/SendingProfileCombo.h"
#include "memberdb/SendHistoryAccessors.h"
#include "memberdb/dmML.h"
#include "gui/controls/RichEditRoutines.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/fraViewMessageHeader.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/RecipientListModel.h"
#include "tasks/SendListTable.h"
#include "gui/tasks/SendTaskProgressCharts.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/TaskServices.h"

namespace {

// 67,108,864 bytes. LoadLog compares the file size with this before reading, because the whole log
// is put into one text box.
constexpr qint64 kMaxLogBytes = 64 * 1024 * 1024;

// Reads whatever row tblSendTasks is on at the moment. Call PositionTask first, or the value may
// belong to another task. The same goes for TaskText.
int TaskInt(TdmML& DM, const char* Field) { return DM.tblSendTasks->FieldByName(QLatin1String(Field))->AsInteger(); }
QString TaskText(TdmML& DM, const char* Field) {
  return DM.tblSendTasks->FieldByName(QLatin1String(Field))->AsString();
}

QLineEdit* NewEdit(QWidget* Parent, const char* Name) {
  auto* edit = new QLineEdit(Parent);
  edit->setObjectName(QLatin1String(Name));
  edit->setReadOnly(true);
  edit->setMaximumWidth(600);
  return edit;
}

// Items as the drop-down of Owner's button on Group.
void AttachDropDown(QToolBar* Group, QAction* Owner, const char* MenuName, const QList<QAction*>& Items,
                    QToolButton::ToolButtonPopupMode Mode) {
  // The menu is a child of the toolbar and is freed with it. The actions in it are owned by the
  // dialog, which created them.
  auto* menu = new QMenu(Group);
  menu->setObjectName(QLatin1String(MenuName));
  menu->addActions(Items);
  Owner->setMenu(menu);
  // The toolbar has a button for Owner only once Owner was added to it. An action missing from the
  // bar gets its menu but no popup mode.
  if (auto* button = qobject_cast<QToolButton*>(Group->widgetForAction(Owner))) button->setPopupMode(Mode);
}

QPushButton* NewButton(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* button = new QPushButton(Caption, Parent);
  button->setObjectName(QLatin1String(Name));
  return button;
}

}  // namespace

// Builds every widget first and loads the task last, since LoadTask sets actions, toolbars and
// pages that must exist by then. A log file passed in is remembered as the caller's own, and
// LoadTask then does not replace it with the one stored in the task row.
TdlgSendTaskProperties::TdlgSendTaskProperties(QWidget* Parent, int TaskID, int Mode, bool ActiveTable,
                                               TSendTaskWindowServices Services, const TSendTaskWindowGrid* Grid,
                                               const QString& LogFile)
    : QDialog(Parent),
      fServices(std::move(Services)),
      fGrid(Grid),
      fTaskID(TaskID),
      fMode(Mode),
      fActiveTable(ActiveTable),
      fLogFile(LogFile),
      fLogFromCaller(!LogFile.isEmpty()) {
  setObjectName(QStringLiteral("dlgSendTaskProperties"));
  setWindowTitle(QStringLiteral("Task Properties"));
  resize(820, 600);
  lblRibbonCaption = new QLabel(this);
  lblRibbonCaption->setObjectName(QStringLiteral("lblRibbonCaption"));
  QFont caption = lblRibbonCaption->font();
  caption.setBold(true);
  lblRibbonCaption->setFont(caption);
  pgcTask = new QStackedWidget(this);
  pgcTask->setObjectName(QStringLiteral("pgcTask"));
  // The toolbars create the named actions that LoadTask and UpdateToolbars later look up by name.
  BuildToolbars();
  // Each Build call adds its page to pgcTask, and the position in that stack is used directly as
  // the stp page number. Changing the order of these five calls would make ShowPage open the wrong
  // page.
  BuildGeneralPage();
  BuildMessagePage();
  BuildRecipientsPage();
  BuildLogPage();
  BuildReportPage();
  // The caption with the View group, then the command groups.
  auto* heading = new QHBoxLayout;
  heading->addWidget(lblRibbonCaption, 1);
  heading->addWidget(tlbView);
  // The ribbon's help button.
  auto* help = new QToolButton(this);
  help->setObjectName(QStringLiteral("btnHelp"));
  help->setDefaultAction(AddAction("actHelp", QStringLiteral("Help"), nullptr, QKeySequence(Qt::Key_F1)));
  help->setAutoRaise(true);
  heading->addWidget(help);
  auto* bars = new QHBoxLayout;
  // The groups share the row (a toolbar's size hint lags its actions' visibility).
  for (QToolBar* bar : {tlbActions, tlbNavigate, tlbTools, tlbRecipients}) {
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bars->addWidget(bar);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(heading);
  layout->addLayout(bars);
  layout->addWidget(pgcTask, 1);
  ConnectCommands();
  // The profiles have to be in the box before LoadTask runs, because LoadProperties selects the
  // task's profile among them. Without a database the box stays empty.
  if (DB()) {
    TSendingProfiles& profiles = SendingProfiles();
    AddSendingProfilesToCombo(profiles, cmbSendingProfile, true, -1);
  }
  // The page set is known before the window shows (the opener picks the page).
  LoadTask();
}

TdlgSendTaskProperties::~TdlgSendTaskProperties() = default;

// Asks the service anew on each call and does not keep the pointer, so a database that was closed
// or exchanged meanwhile is noticed. Null means that none is open or no service was given.
TdmML* TdlgSendTaskProperties::DB() const { return fServices.Database ? fServices.Database() : nullptr; }

// Moves the shared task table to this window's task. False means no database or no such task, and
// callers then leave their widgets as they are.
bool TdlgSendTaskProperties::PositionTask() {
  TdmML* db = DB();
  return db && LocateSendTask(*db, fTaskID);
}

// Creates an action owned by the dialog and records it in fActions under Name, which is how the
// rest of the class finds it. Names must be unique, as a second insert under one name replaces the
// first.
QAction* TdlgSendTaskProperties::AddAction(const char* Name, const QString& Caption, QToolBar* Group,
                                           const QKeySequence& Key) {
  auto* action = new QAction(Caption, this);
  action->setObjectName(QLatin1String(Name));
  if (!Key.isEmpty()) {
    action->setShortcut(Key);
    action->setShortcutContext(Qt::WindowShortcut);
  }
  if (Group) Group->addAction(action);
  else addAction(action);
  fActions.insert(QLatin1String(Name), action);
  return action;
}

void TdlgSendTaskProperties::BuildToolbars() {
  const auto bar = [this](const char* Name, const QString& Title) {
    auto* t = new QToolBar(Title, this);
    t->setObjectName(QLatin1String(Name));
    t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return t;
  };
  tlbActions = bar("tlbActions", QStringLiteral("Actions"));
  tlbNavigate = bar("tlbNavigate", QStringLiteral("Navigate"));
  tlbTools = bar("tlbTools", QStringLiteral("Tools"));
  tlbRecipients = bar("tlbRecipients", QStringLiteral("Recipients"));
  tlbView = bar("tlbView", QStringLiteral("View"));

  // Menu entries go through here with no toolbar, so they belong to the dialog and appear only in
  // the menu they are attached to.
  const auto item = [this](const char* Name, const QString& Caption) { return AddAction(Name, Caption, nullptr); };
  AttachDropDown(tlbActions, AddAction("actSendNowHeader", QStringLiteral("Send Now"), tlbActions), "mnuSendNow",
                 {item("actSendNow", QStringLiteral("Send Now")),
                  item("actSendToAll", QStringLiteral("Send to All Recipients")),
                  item("actRestartSending", QStringLiteral("Restart Sending"))},
                 QToolButton::MenuButtonPopup);
  AddAction("actPauseSending", QStringLiteral("Pause Sending"), tlbActions);
  AddAction("actDeleteTask", QStringLiteral("Delete Task"), tlbActions, QKeySequence(Qt::CTRL | Qt::Key_D));
  AddAction("actPrevious", QStringLiteral("Prior"), tlbNavigate, QKeySequence(Qt::CTRL | Qt::Key_Comma));
  AddAction("actNext", QStringLiteral("Next"), tlbNavigate, QKeySequence(Qt::CTRL | Qt::Key_Period));
  AddAction("actEditMessage", QStringLiteral("Edit Message"), tlbTools);
  AttachDropDown(tlbTools, AddAction("actSendReportLaunch", QStringLiteral("Report"), tlbTools), "mnuSendReport",
                 {item("actSendReportEmail", QStringLiteral("Email Sending Report...")),
                  item("actSendReportSave", QStringLiteral("Save to File...")),
                  item("actSendReportSettings", QStringLiteral("Settings..."))},
                 QToolButton::MenuButtonPopup);
  AttachDropDown(tlbTools, AddAction("actForwardLogHeader", QStringLiteral("Forward Log"), tlbTools), "mnuForwardLog",
                 {item("actForwardLog", QStringLiteral("Forward Sending Log...")),
                  item("actSendLogToSupport", QStringLiteral("Send Log to Support..."))},
                 QToolButton::InstantPopup);
  item("actSaveMessage", QStringLiteral("Save Message..."));
  item("actSaveLog", QStringLiteral("Save Sending Log..."));
  AddAction("actPrintMessage", QStringLiteral("Print Message"), nullptr);
  item("actPrintChart", QStringLiteral("Print Status Graph"));
  item("actPrintRecipients", QStringLiteral("Print Recipients"));
  item("actPrintLog", QStringLiteral("Print Sending Log"));
  // Ctrl+P prints what the current page shows.
  auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
  print->setObjectName(QStringLiteral("scPrint"));
  connect(print, &QShortcut::activated, this, [this] { PrintCurrentPage(); });
  AddAction("actClose", QStringLiteral("Close"), nullptr, QKeySequence(Qt::Key_Escape));
  AddAction("actShowSendingReport", QStringLiteral("Sending Report"), nullptr, QKeySequence(Qt::CTRL | Qt::Key_R));
  AddAction("actPDFProperties", QStringLiteral("Advanced..."), nullptr, QKeySequence(Qt::ALT | Qt::Key_R));

  AddAction("actAddRecipients", QStringLiteral("Add Recipients"), tlbRecipients);
  AddAction("actMarkSent", QStringLiteral("Mark Sent"), tlbRecipients);
  AddAction("actMarkUnsent", QStringLiteral("Mark Unsent"), tlbRecipients);
  AttachDropDown(tlbRecipients, AddAction("actProcessAs", QStringLiteral("Process As"), tlbRecipients), "mnuProcessAs",
                 {item("actMarkUndeliverable", QStringLiteral("Undeliverable")),
                  item("actMarkRead", QStringLiteral("Read Message")),
                  item("actMarkResponded", QStringLiteral("Response Received")),
                  item("actMarkPaused", QStringLiteral("Paused")),
                  item("actMarkUnsubscribed", QStringLiteral("Unsubscribe"))},
                 QToolButton::InstantPopup);
  AttachDropDown(tlbRecipients, AddAction("actOther", QStringLiteral("Other"), tlbRecipients), "mnuOther",
                 {item("actBatchProcessAddresses", QStringLiteral("Batch Process Addresses...")),
                  item("actEditCurrentRecipient", QStringLiteral("Edit Recipient...")),
                  item("actMemberProperties", QStringLiteral("View Member...")),
                  item("actExportRecipients", QStringLiteral("Export Recipients...")),
                  item("actRefreshRecipientStatus", QStringLiteral("Refresh Status of All Recipients"))},
                 QToolButton::InstantPopup);
  // The item helper takes no key, so this shortcut is added after the action exists.
  Action(QStringLiteral("actMemberProperties"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  AddAction("actSelectAll", QStringLiteral("Select All"), nullptr, QKeySequence(Qt::CTRL | Qt::Key_A));
  AddAction("actCopyToClipboard", QStringLiteral("Copy to Clipboard"), nullptr, QKeySequence(Qt::CTRL | Qt::Key_C));

  const auto view = [this](const char* Name, const QString& Caption, int Page) {
    QAction* action = AddAction(Name, Caption, tlbView);
    action->setCheckable(true);
    // The page number travels with the action, and UpdateToolbars compares it with the current
    // page to decide which view button is ticked.
    action->setData(Page);
  };
  view("actPropertiesTab", QStringLiteral("Properties"), stpGeneral);
  view("actMessageTab", QStringLiteral("Message"), stpMessage);
  view("actRecipientsTab", QStringLiteral("Recipients"), stpRecipients);
  view("actLogTab", QStringLiteral("Sending Log"), stpLog);
}

void TdlgSendTaskProperties::BuildGeneralPage() {
  tabGeneral = new QWidget(pgcTask);
  tabGeneral->setObjectName(QStringLiteral("tabGeneral"));
  edtName = NewEdit(tabGeneral, "edtName");
  edtSubject = NewEdit(tabGeneral, "edtSubject");
  edtMessageType = NewEdit(tabGeneral, "edtMessageType");
  edtTaskCreateDate = NewEdit(tabGeneral, "edtTaskCreateDate");
  edtDisplayRecipients = NewEdit(tabGeneral, "edtDisplayRecipients");
  edtMessageSender = NewEdit(tabGeneral, "edtMessageSender");
  edtMessageSender->setToolTip(QStringLiteral("Double-click to change the sender of this task"));
  edtFrequency = NewEdit(tabGeneral, "edtFrequency");
  edtRecipientCount = NewEdit(tabGeneral, "edtRecipientCount");
  edtStatus = NewEdit(tabGeneral, "edtStatus");
  edtSendProgress = NewEdit(tabGeneral, "edtSendProgress");
  edtRemaining = NewEdit(tabGeneral, "edtRemaining");
  edtThroughput = NewEdit(tabGeneral, "edtThroughput");
  edtResponses = NewEdit(tabGeneral, "edtResponses");
  edtRecipientSentSuccess = NewEdit(tabGeneral, "edtRecipientSentSuccess");
  edtAttempts = NewEdit(tabGeneral, "edtAttempts");
  lblSubject = new QLabel(QStringLiteral("Subject:"), tabGeneral);
  lblSubject->setObjectName(QStringLiteral("lblSubject"));
  lblAttempts = new QLabel(QStringLiteral("Attempts:"), tabGeneral);
  lblAttempts->setObjectName(QStringLiteral("lblAttempts"));
  cmbSendingProfile = new QComboBox(tabGeneral);
  cmbSendingProfile->setObjectName(QStringLiteral("cmbSendingProfile"));
  btnSendingProfile = NewButton(tabGeneral, "btnSendingProfile", QStringLiteral("Edit Profile..."));
  btnEditSched = NewButton(tabGeneral, "btnEditSched", QStringLiteral("Edit Settings..."));
  btnRenameTask = NewButton(tabGeneral, "btnRenameTask", QStringLiteral("Rename..."));
  btnShowRecipients = NewButton(tabGeneral, "btnShowRecipients", QStringLiteral("Recipients..."));
  btnUpdateCounts1 = NewButton(tabGeneral, "btnUpdateCounts1", QStringLiteral("Update Counts"));
  btnToggleChart = NewButton(tabGeneral, "btnToggleChart", QStringLiteral("Pie / Bar"));
  sgdProperties = new QTableWidget(tabGeneral);
  sgdProperties->setObjectName(QStringLiteral("sgdProperties"));
  sgdProperties->setColumnCount(2);
  sgdProperties->horizontalHeader()->setVisible(false);
  sgdProperties->verticalHeader()->setVisible(false);
  sgdProperties->horizontalHeader()->setStretchLastSection(true);
  sgdProperties->setEditTriggers(QAbstractItemView::NoEditTriggers);

  // Primary boxes, with the secondary ones a third as wide beside them.
  auto* form = new QFormLayout;
  // The row is returned unfinished, so that callers can append buttons to it, as the name and
  // recipients rows do. With no Secondary the caption is not used either.
  const auto pair = [&](QWidget* Primary, const QString& Caption2, QWidget* Secondary) {
    auto* row = new QHBoxLayout;
    row->addWidget(Primary, 3);
    if (Secondary) {
      row->addWidget(new QLabel(Caption2, tabGeneral));
      row->addWidget(Secondary, 1);
    }
    return row;
  };
  auto* nameRow = pair(edtName, QString(), nullptr);
  nameRow->addWidget(btnRenameTask);
  form->addRow(QStringLiteral("Name:"), nameRow);
  form->addRow(lblSubject, edtSubject);
  form->addRow(QStringLiteral("Type:"), pair(edtMessageType, QStringLiteral("Created:"), edtTaskCreateDate));
  auto* recipientsRow = pair(edtDisplayRecipients, QStringLiteral("Per Message:"), edtRecipientCount);
  recipientsRow->addWidget(btnShowRecipients);
  form->addRow(QStringLiteral("Recipients:"), recipientsRow);
  auto* profileRow = new QHBoxLayout;
  profileRow->addWidget(cmbSendingProfile, 3);
  profileRow->addWidget(btnSendingProfile);
  form->addRow(QStringLiteral("Profile:"), profileRow);
  form->addRow(QStringLiteral("Sender:"), edtMessageSender);
  auto* frequencyRow = pair(edtFrequency, QString(), nullptr);
  frequencyRow->addWidget(lblAttempts);
  frequencyRow->addWidget(edtAttempts, 1);
  frequencyRow->addWidget(btnEditSched);
  form->addRow(QStringLiteral("Frequency:"), frequencyRow);
  form->addRow(QStringLiteral("Status:"), edtStatus);
  form->addRow(QStringLiteral("Progress:"), pair(edtSendProgress, QStringLiteral("Speed:"), edtThroughput));
  form->addRow(QStringLiteral("Remaining:"), pair(edtRemaining, QStringLiteral("Responses:"), edtResponses));
  auto* successRow = pair(edtRecipientSentSuccess, QString(), nullptr);
  successRow->addWidget(btnUpdateCounts1);
  successRow->addWidget(btnToggleChart);
  form->addRow(QStringLiteral("Success:"), successRow);

  fPie = new QPieSeries(this);
  auto* pieChart = new QChart;
  // The chart takes ownership of the series and the view that of the chart. fPie and fBars are
  // kept just to be refilled, and must not be deleted separately.
  pieChart->addSeries(fPie);
  pieChart->legend()->setAlignment(Qt::AlignRight);
  chtProgressPie = new QChartView(pieChart, tabGeneral);
  chtProgressPie->setObjectName(QStringLiteral("chtProgressPie"));
  fBars = new QBarSeries(this);
  auto* barChart = new QChart;
  barChart->addSeries(fBars);
  barChart->legend()->setAlignment(Qt::AlignRight);
  chtProgressBar = new QChartView(barChart, tabGeneral);
  chtProgressBar->setObjectName(QStringLiteral("chtProgressBar"));
  for (QChartView* chart : {chtProgressPie, chtProgressBar}) {
    chart->setRenderHint(QPainter::Antialiasing);
    chart->setMinimumHeight(160);
    chart->installEventFilter(this);
  }
  auto* charts = new QWidget(tabGeneral);
  // Adding the views to this layout makes them children of the charts widget. ShowChosenChart
  // depends on that when it reaches the layout through the pie view's parent.
  auto* stack = new QStackedLayout(charts);
  stack->addWidget(chtProgressPie);
  stack->addWidget(chtProgressBar);
  sgdProperties->setMaximumHeight(180);

  auto* layout = new QVBoxLayout(tabGeneral);
  layout->addLayout(form);
  layout->addWidget(charts, 2);
  layout->addWidget(sgdProperties, 1);
  pgcTask->addWidget(tabGeneral);
}

void TdlgSendTaskProperties::BuildMessagePage() {
  tabMessage = new QWidget(pgcTask);
  tabMessage->setObjectName(QStringLiteral("tabMessage"));
  fraHeader = new TfraViewMessageHeader(tabMessage);
  fraHeader->setObjectName(QStringLiteral("fraHeader"));
  // The editor (with its HTML control) is made when the page is first built.
  fraEditor = nullptr;
  auto* layout = new QVBoxLayout(tabMessage);
  layout->addWidget(fraHeader);
  pgcTask->addWidget(tabMessage);
}

void TdlgSendTaskProperties::BuildRecipientsPage() {
  tabRecipients = new QWidget(pgcTask);
  tabRecipients->setObjectName(QStringLiteral("tabRecipients"));
  lblRecipientCounts = new QLabel(tabRecipients);
  lblRecipientCounts->setObjectName(QStringLiteral("lblRecipientCounts"));
  btnUpdateCounts2 = NewButton(tabRecipients, "btnUpdateCounts2", QStringLiteral("Update Counts"));
  grdRecipients = new QTableView(tabRecipients);
  grdRecipients->setObjectName(QStringLiteral("grdRecipients"));
  grdRecipients->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdRecipients->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grdRecipients->horizontalHeader()->setStretchLastSection(true);
  grdRecipients->setContextMenuPolicy(Qt::ActionsContextMenu);
  cmbRecipientView = new QComboBox(tabRecipients);
  cmbRecipientView->setObjectName(QStringLiteral("cmbRecipientView"));
  cmbRecipientView->addItems({QStringLiteral("Overview"), QStringLiteral("All Recipients"), QStringLiteral("Filter")});
  cbxRecipientsFilter = new QListWidget(tabRecipients);
  cbxRecipientsFilter->setObjectName(QStringLiteral("cbxRecipientsFilter"));
  cbxRecipientsFilter->setMaximumWidth(220);
  // The row number in this list is the index of the recipient class. ApplyRecipientFilter copies
  // row i to Ticks[i], so the rows must stay in the order of RecipientClassCaptions.
  for (const QString& caption : RecipientClassCaptions()) {
    auto* item = new QListWidgetItem(caption, cbxRecipientsFilter);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  cbxRecipientsFilter->setVisible(false);
  edtFindRecipients = new QLineEdit(tabRecipients);
  edtFindRecipients->setObjectName(QStringLiteral("edtFindRecipients"));
  edtFindRecipients->setPlaceholderText(QStringLiteral("Find"));
  const TRecipientStatusSettings settings =
      fServices.RecipientSettings ? fServices.RecipientSettings() : TRecipientStatusSettings();
  // The combo's index is used as the view number. A stored view outside the range from rvOverview
  // to rvFilter falls back to the first entry.
  cmbRecipientView->setCurrentIndex(settings.View >= rvOverview && settings.View <= rvFilter ? settings.View : 0);
  auto* top = new QHBoxLayout;
  top->addWidget(cmbRecipientView);
  top->addWidget(lblRecipientCounts, 1);
  top->addWidget(edtFindRecipients);
  top->addWidget(btnUpdateCounts2);
  auto* body = new QHBoxLayout;
  body->addWidget(cbxRecipientsFilter);
  body->addWidget(grdRecipients, 1);
  auto* layout = new QVBoxLayout(tabRecipients);
  layout->addLayout(top);
  layout->addLayout(body, 1);
  pgcTask->addWidget(tabRecipients);
}

void TdlgSendTaskProperties::BuildLogPage() {
  tabLog = new QWidget(pgcTask);
  tabLog->setObjectName(QStringLiteral("tabLog"));
  lblSendingLog = new QLabel(QStringLiteral("Sending Log: Not Found"), tabLog);
  lblSendingLog->setObjectName(QStringLiteral("lblSendingLog"));
  edtFindLog = new QLineEdit(tabLog);
  edtFindLog->setObjectName(QStringLiteral("edtFindLog"));
  edtFindLog->setPlaceholderText(QStringLiteral("Find"));
  btnFindLog = NewButton(tabLog, "btnFindLog", QStringLiteral("Find"));
  redLogFile = new QTextEdit(tabLog);
  redLogFile->setObjectName(QStringLiteral("redLogFile"));
  redLogFile->setReadOnly(true);
  redLogFile->setLineWrapMode(QTextEdit::NoWrap);
  // Lets eventFilter catch F3 while the log has the focus.
  redLogFile->installEventFilter(this);
  auto* top = new QHBoxLayout;
  top->addWidget(lblSendingLog, 1);
  top->addWidget(edtFindLog);
  top->addWidget(btnFindLog);
  auto* layout = new QVBoxLayout(tabLog);
  layout->addLayout(top);
  layout->addWidget(redLogFile, 1);
  pgcTask->addWidget(tabLog);
}

void TdlgSendTaskProperties::BuildReportPage() {
  tabReport = new QWidget(pgcTask);
  tabReport->setObjectName(QStringLiteral("tabReport"));
  cmbReportPage = new QComboBox(tabReport);
  cmbReportPage->setObjectName(QStringLiteral("cmbReportPage"));
  cmbReportPage->addItems({QStringLiteral("Overview"), QStringLiteral("Recipients"), QStringLiteral("Respondents"),
                           QStringLiteral("Unsubscribers"), QStringLiteral("Bounces")});
  // No report is chosen yet. UpdatePage takes -1 as the sign of a first visit and picks the
  // overview, while later visits keep the chosen report.
  cmbReportPage->setCurrentIndex(-1);
  pnlReport = new QWidget(tabReport);
  pnlReport->setObjectName(QStringLiteral("pnlReport"));
  pnlReport->setAutoFillBackground(true);
  lblReportNote = new QLabel(tabReport);
  lblReportNote->setObjectName(QStringLiteral("lblReportNote"));
  auto* layout = new QVBoxLayout(tabReport);
  layout->addWidget(cmbReportPage);
  layout->addWidget(lblReportNote);
  layout->addWidget(pnlReport, 1);
  pgcTask->addWidget(tabReport);
}

void TdlgSendTaskProperties::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  ShowChosenChart();
}

// Returns true for the events it has dealt with, which stops them there; everything else goes on
// to QDialog.
bool TdlgSendTaskProperties::eventFilter(QObject* Watched, QEvent* Event) {
  if ((Watched == chtProgressPie || Watched == chtProgressBar) && Event->type() == QEvent::MouseButtonRelease) {
    ToggleChart();
    return true;
  }
  if (Watched == edtMessageSender && Event->type() == QEvent::MouseButtonDblClick) {
    ChangeSender();
    return true;
  }
  if (Watched == redLogFile && Event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    // Only F3 without modifiers counts, so Shift+F3 passes through. The key is consumed even when
    // there is nothing to search for.
    if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier) {
      if (!edtFindLog->text().isEmpty()) FindInLog();
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

// Brings the window to the state of task fTaskID: log path, allowed pages, actions and the current
// page. It can run again on the same window, which is why it resets what an earlier load left
// behind. False means the task was not loaded, and in that case nothing in the window has changed.
bool TdlgSendTaskProperties::LoadTask() {
  TdmML* db = DB();
  if (fMode == stwLogOnly && fLogFromCaller) {
    // The log alone needs no task row.
    fLogExists = QFileInfo::exists(fLogFile);
    fPages = SendTaskWindowPages(fMode, false);
    // Clearing the flag makes the UpdatePage call below read the file through LoadLog.
    fLogLoaded = false;
    for (const char* name : {"actPropertiesTab", "actMessageTab", "actRecipientsTab"})
      Action(QLatin1String(name))->setVisible(false);
    for (QToolBar* bar : {tlbActions, tlbNavigate, tlbTools}) bar->setVisible(false);
    pgcTask->setCurrentIndex(stpLog);
    UpdatePage();
    return true;
  }
  if (!db || !PositionTask()) return false;
  // A task that is being sent at this moment is refused unless the window was opened with
  // ActiveTable. The test for a positive ID keeps 0 from counting as a match.
  if (!fActiveTable && TaskServices().ActiveSendingTaskID() == fTaskID && fTaskID > 0) return false;
  // While this is set, ShowPage switches the page without filling it. The UpdatePage call at the
  // end does that once, when the state is complete.
  fLoading = true;
  const int type = TaskInt(*db, "MessageType");
  const int status = TaskInt(*db, "Status");
  const QString table = TaskText(*db, "SendTableFile").trimmed();
  fCreateFrom = IsCreateFromRecipients(table);
  fHasRecipientTable = SendTaskHasRecipientTable(type, status, table, db->DatabaseFolder());
  // The caller's log file wins over the stored one. An empty stored name gives an empty path
  // directly, without a search in the database folder.
  if (!fLogFromCaller) {
    const QString stored = TaskText(*db, "SendLogFile").trimmed();
    fLogFile = stored.isEmpty() ? QString() : LocateSendLogFile(db->DatabaseFolder(), stored);
  }
  fLogExists = !fLogFile.isEmpty() && QFileInfo::exists(fLogFile);
  fPages = SendTaskWindowPages(fMode, fHasRecipientTable);
  // From here on no page counts as loaded, so each one is read again for this task when it is next
  // shown.
  fPropertiesLoaded = fMessageLoaded = fRecipientsLoaded = fLogLoaded = false;
  // fStatus is kept from one load to the next and still holds the previous task's state, so it is
  // reset before recipients are loaded again.
  if (fStatus) fStatus->ResetForTask();
  UpdateTaskActions();
  const TRecipientStatusSettings settings =
      fServices.RecipientSettings ? fServices.RecipientSettings() : TRecipientStatusSettings();
  // A limit of zero or less means 10000. With that value a task of 9,999 recipients is loaded at
  // once with the passes, while one of 10,000 is not.
  const int limit = settings.CountLimit > 0 ? settings.CountLimit : 10000;
  // Runs before LoadProperties on purpose, because the charts there ask fStatus which counts are
  // known. A larger list waits until its page is opened, except in the active-recipients mode,
  // where it is loaded here without the passes.
  if (fMode != stwLogOnly && fHasRecipientTable && TaskInt(*db, "RecipientTotal") < limit) LoadRecipients(true);
  else if (fMode == stwActiveRecipients) LoadRecipients(false);
  if (fMode == stwFull) LoadProperties();
  // The view actions follow the mode and what the task has.
  Action(QStringLiteral("actPropertiesTab"))->setVisible(fMode == stwFull);
  Action(QStringLiteral("actMessageTab"))->setVisible(fMode == stwFull);
  Action(QStringLiteral("actRecipientsTab"))->setVisible(fPages.contains(stpRecipients));
  Action(QStringLiteral("actLogTab"))->setVisible(fMode == stwLogOnly || (fMode == stwFull && fLogExists));
  // The button stands in for the recipients of a task that has no recipient table.
  btnShowRecipients->setVisible(!fHasRecipientTable);
  btnShowRecipients->setEnabled(status != 13);
  const int page = CurrentPage();
  // The page that was open may not suit this task, for instance the log page when the full window
  // moves to a task without a log file. It then goes to the properties page if allowed, else to
  // the first allowed page.
  if ((page == stpLog && fMode == stwFull && !fLogExists) || !fPages.contains(page))
    pgcTask->setCurrentIndex(fPages.contains(stpGeneral) ? stpGeneral : fPages.value(0, stpGeneral));
  fLoading = false;
  UpdatePage();
  return true;
}

// Collects the fields of the task row and the position in the grid, lets SendTaskWindowActions
// decide, and applies the answer. Rules about which command fits which status belong in that
// function; this one adds only the effect of the window's mode.
void TdlgSendTaskProperties::UpdateTaskActions() {
  TdmML* db = DB();
  if (!db || !PositionTask()) return;
  TSendTaskActionInput in;
  in.Status = TaskInt(*db, "Status");
  in.MessageType = TaskInt(*db, "MessageType");
  in.RecipientSent = TaskInt(*db, "RecipientSent");
  in.RecipientSentSuccess = TaskInt(*db, "RecipientSentSuccess");
  in.RecipientTotalExSkipped = TaskInt(*db, "RecipientTotalExSkipped");
  in.SendCountPerBatch = TaskInt(*db, "SendCountPerBatch");
  in.ActiveTable = fActiveTable;
  in.HasGrid = fGrid != nullptr;
  // A missing grid or an unset callback counts as "not at the end", so it is HasGrid that tells
  // the decision that there is nothing to step through.
  in.GridFirst = fGrid && fGrid->IsFirst && fGrid->IsFirst();
  in.GridLast = fGrid && fGrid->IsLast && fGrid->IsLast();
  const TSendTaskActionState s = SendTaskWindowActions(in);
  const auto set = [this](const char* Name, bool Visible, bool Enabled) {
    QAction* a = Action(QLatin1String(Name));
    a->setVisible(Visible);
    a->setEnabled(Enabled);
  };
  // Sending, pausing, deleting and reporting are shown only in the full window, whatever the
  // task's status would allow.
  const bool full = fMode == stwFull;
  set("actSendNowHeader", s.SendNowHeaderVisible && full, s.SendNowHeaderEnabled);
  set("actSendNow", true, s.SendNowEnabled);
  set("actSendToAll", s.SendToAllVisible, s.SendToAllEnabled);
  set("actRestartSending", s.RestartVisible, s.RestartEnabled);
  set("actPauseSending", s.PauseVisible && full, s.PauseEnabled);
  set("actDeleteTask", s.DeleteVisible && full, true);
  set("actPrevious", s.PriorVisible, s.PriorEnabled);
  set("actNext", s.NextVisible, s.NextEnabled);
  set("actSendReportLaunch", full, s.ReportEnabled);
  set("actSendReportEmail", true, s.ReportEnabled);
  set("actSendReportSave", true, s.ReportEnabled);
  btnEditSched->setEnabled(s.EditSettingsEnabled);
  tlbActions->setVisible(full && s.ActionsGroupVisible);
  tlbNavigate->setVisible(s.NavigateGroupVisible);
}

int TdlgSendTaskProperties::CurrentPage() const { return pgcTask->currentIndex(); }

// Two checks guard the switch. A page outside fPages is refused silently, while one that is
// allowed in principle but has nothing to show gives the user a message. In both cases the current
// page stays and the result is false.
bool TdlgSendTaskProperties::ShowPage(int Page) {
  if (!fPages.contains(Page)) return false;
  const QString refusal = SendTaskPageRefusal(Page, fMode, fCreateFrom, fLogExists);
  if (!refusal.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, refusal, TMessageButtons::OK, this);
    return false;
  }
  pgcTask->setCurrentIndex(Page);
  // During LoadTask the page is filled at the end of that method, so filling it here as well would
  // work on half-updated state.
  if (!fLoading) UpdatePage();
  return true;
}

// Fills the current page on demand. The loaded flags are set only at the end of a successful load,
// so a page that failed is tried again the next time it is shown. The report page has no such flag
// and is painted each time.
void TdlgSendTaskProperties::UpdatePage() {
  switch (CurrentPage()) {
    case stpGeneral:
      if (!fPropertiesLoaded) LoadProperties();
      break;
    case stpMessage:
      if (!fMessageLoaded) LoadMessage();
      break;
    case stpRecipients:
      // A list that is already loaded stays as it is; only its counts and captions are brought up
      // to date.
      if (!fRecipientsLoaded) LoadRecipients(false);
      else UpdateRecipientLabels();
      break;
    case stpLog:
      if (!fLogLoaded) LoadLog();
      break;
    case stpReport:
      if (cmbReportPage->currentIndex() < 0) cmbReportPage->setCurrentIndex(0);
      PaintReportPage();
      break;
  }
  UpdateToolbars();
}

// Sets the commands to suit the current page. It runs after each page update and on each change of
// the grid's selection, so it works from state already in memory and leaves the task table alone.
void TdlgSendTaskProperties::UpdateToolbars() {
  const int page = CurrentPage();
  // The recipient commands need a loaded list, so after a failed load the page keeps the Tools
  // group instead. The two groups are never shown together.
  const bool recipients = page == stpRecipients && fRecipientsLoaded;
  tlbRecipients->setVisible(recipients);
  tlbTools->setVisible(!recipients && fMode == stwFull);
  Action(QStringLiteral("actSaveMessage"))->setEnabled(fMessageLoaded);
  Action(QStringLiteral("actPrintMessage"))->setEnabled(fMessageLoaded);
  Action(QStringLiteral("actSaveLog"))->setEnabled(fLogLoaded);
  for (const char* name : {"actForwardLogHeader", "actForwardLog", "actSendLogToSupport"})
    Action(QLatin1String(name))->setEnabled(page == stpLog);
  Action(QStringLiteral("actAddRecipients"))->setEnabled(recipients && !fActiveTable);
  for (const char* name : {"actPropertiesTab", "actMessageTab", "actRecipientsTab", "actLogTab"}) {
    QAction* a = Action(QLatin1String(name));
    a->setChecked(a->data().toInt() == page);
  }
  if (recipients && fStatus) {
    // The grid has no selection model until LoadRecipients gives it a model, so that case counts
    // as nothing selected.
    const int selected = grdRecipients->selectionModel() ? int(grdRecipients->selectionModel()->selectedRows().size()) : 0;
    // fStatus decides from the action and the number of selected rows, which keeps these buttons
    // in step with the rules it applies itself.
    const auto enable = [&](const char* Name, int RecipientAction) {
      Action(QLatin1String(Name))->setEnabled(fStatus->ActionEnabled(RecipientAction, selected, true));
    };
    enable("actMarkSent", raSent);
    enable("actMarkUnsent", raUnsent);
    enable("actMarkUndeliverable", raUndeliverable);
    enable("actMarkRead", raReadMessage);
    enable("actMarkResponded", raResponse);
    enable("actMarkPaused", raPaused);
    enable("actMarkUnsubscribed", raUnsubscribe);
    Action(QStringLiteral("actCopyToClipboard"))->setEnabled(selected > 0);
    Action(QStringLiteral("actEditCurrentRecipient"))->setEnabled(selected > 0 && !fActiveTable);
    Action(QStringLiteral("actSelectAll"))->setEnabled(fRecipientModel && fRecipientModel->rowCount() > 0);
    Action(QStringLiteral("actExportRecipients"))->setEnabled(fRecipientModel && fRecipientModel->rowCount() > 0);
  }
}

// Fills the properties page in two stages: everything is read first, then shown. An exception
// while reading is logged and leaves the old texts in place, with fPropertiesLoaded still false.
// It works in the full mode only.
void TdlgSendTaskProperties::LoadProperties() {
  TdmML* db = DB();
  if (!db || !PositionTask() || fMode != stwFull) return;
  const TSendTaskPropertySettings settings =
      fServices.PropertySettings ? fServices.PropertySettings() : TSendTaskPropertySettings();
  QStringList lines;
  TSendTaskPropertyValues values;
  try {
    TSendTaskPropertyForm form;
    form.Detailed = true;
    GetSendTaskPropertiesText(*db, fTaskID, form, {}, &lines, settings);
    values = ReadSendTaskPropertyValues(*db, fTaskID, settings);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("LoadProperties"), QStringLiteral("Error: ") + ExceptionMessage(E));
    return;
  }
  const QString name = TaskText(*db, "TaskName");
  // An unnamed task shows its default name here, while the caption below is built from the stored
  // name, which may be empty.
  edtName->setText(name.isEmpty() ? GetSendTaskDefaultName(*db) : name);
  // The numbers are positions in the lines from GetSendTaskPropertiesText, which also fill the
  // table below. A line added or moved there shifts them, so both have to change together.
  const std::pair<QLineEdit*, int> rows[] = {
      {edtSubject, 1},          {edtMessageType, 2},   {edtTaskCreateDate, 3}, {edtDisplayRecipients, 5},
      {edtMessageSender, 8},    {edtFrequency, 9},     {edtRecipientCount, 10}, {edtStatus, 11},
      {edtSendProgress, 13},    {edtRemaining, 15},    {edtThroughput, 16},     {edtResponses, 18},
      {edtRecipientSentSuccess, 24}};
  for (const auto& [edit, row] : rows) {
    // value() gives an empty string for a row that does not exist: with 20 lines, row 24 leaves
    // its box empty instead of reading past the list.
    edit->setText(lines.value(row));
    // Shows the beginning of a text too long for its box instead of the end.
    edit->setCursorPosition(0);
  }
  fCreateDateText = DateToShortText(values.TaskCreateDate);
  sgdProperties->setRowCount(int(lines.size()));
  for (int r = 0; r < lines.size(); ++r) {
    sgdProperties->setItem(r, 0, new QTableWidgetItem(SendTaskPropertyCaption(r)));
    sgdProperties->setItem(r, 1, new QTableWidgetItem(lines[r]));
  }
  // Tells the chart functions which counts have really been determined. Without fStatus the struct
  // keeps its defaults.
  TProgressCountsKnown known;
  if (fStatus) {
    known.Undeliverable = fStatus->UndeliverableKnown();
    known.Responded = fStatus->ResponsesKnown();
    known.Unsubscribed = fStatus->UnsubscribedKnown();
    known.Skipped = fStatus->SkippedKnown();
  }
  FillProgressPie(*fPie, ProgressPieSlices(values, known));
  FillProgressBar(*fBars, ProgressBarSlices(values, known));
  // The hint speaks of stale figures only while both counts are unknown. One known count of the
  // two is enough to drop it.
  const bool stale = !(known.Undeliverable || known.Responded);
  chtProgressPie->setToolTip(ProgressPieHint(stale));
  chtProgressBar->setToolTip(ProgressBarHint(stale));
  lblRibbonCaption->setText(SendTaskWindowTitle(name));
  const int type = values.MessageType;
  lblSubject->setText(values.IsSMS ? QStringLiteral("Text:") : QStringLiteral("Subject:"));
  lblAttempts->setText(type == 3 && values.Frequency > 0 ? QStringLiteral("Sent Count:") : QStringLiteral("Attempts:"));
  edtAttempts->setText(QString::number(TaskInt(*db, "SendAttempts")));
  // The profile box: only the SMS profile for SMS tasks; fixed for SMS,
  // automated and archived tasks.
  const QSignalBlocker block(cmbSendingProfile);
  if (values.IsSMS) {
    cmbSendingProfile->clear();
    // The item data is made of three parts joined by "~", with the profile's ID first, so that the
    // selection by ID below has something to match.
    cmbSendingProfile->addItem(values.ProfileName.isEmpty() ? QStringLiteral("SMS") : values.ProfileName,
                               QStringLiteral("%1~0~SMS").arg(kSmsProfileID));
  }
  SetSelectedSendingProfileIDInCombo(cmbSendingProfile, TaskInt(*db, "SendMethod"));
  const bool fixed = values.IsSMS || type == 3 || values.Status == 13;
  cmbSendingProfile->setEnabled(!fixed);
  btnSendingProfile->setEnabled(!fixed);
  // The count update needs a recipient table that is not in use by a running task. Before fStatus
  // exists the button is allowed, as nothing speaks against a refresh yet.
  btnUpdateCounts1->setEnabled(!fActiveTable && fHasRecipientTable && (!fStatus || fStatus->CanRefreshCounts()));
  fPropertiesLoaded = true;
}

// The stored preference decides when the service exists, otherwise the window's own fAsPie does.
void TdlgSendTaskProperties::ShowChosenChart() {
  const bool pie = fServices.ShowProgressAsPie ? fServices.ShowProgressAsPie() : fAsPie;
  chtProgressPie->setVisible(pie);
  chtProgressBar->setVisible(!pie);
  if (auto* stack = qobject_cast<QStackedLayout*>(chtProgressPie->parentWidget()->layout()))
    stack->setCurrentWidget(pie ? static_cast<QWidget*>(chtProgressPie) : chtProgressBar);
}

void TdlgSendTaskProperties::ToggleChart() {
  const bool pie = fServices.ShowProgressAsPie ? fServices.ShowProgressAsPie() : fAsPie;
  if (fServices.SetShowProgressAsPie) fServices.SetShowProgressAsPie(!pie);
  // Kept even when the service stores the choice. Without the service this is the only memory of
  // it, and the next click would not switch back.
  fAsPie = !pie;
  ShowChosenChart();
}

// Fills the header and the editor from the task row, in the full mode only. The editor is created
// at the first call and reused for later tasks. An error is logged and leaves fMessageLoaded
// false, which also keeps saving and printing the message disabled.
void TdlgSendTaskProperties::LoadMessage() {
  TdmML* db = DB();
  if (!db || !PositionTask() || fMode != stwFull) return;
  try {
    if (!fraEditor) {
      fraEditor = new TfraEditor(tabMessage);
      fraEditor->setObjectName(QStringLiteral("fraEditor"));
      // Taken over when the editor is created, so SetPrintWhenLoaded must be called before the
      // message page is first shown.
      fraEditor->PrintWhenReady = fPrintWhenLoaded;
      tabMessage->layout()->addWidget(fraEditor);
      static_cast<QVBoxLayout*>(tabMessage->layout())->setStretchFactor(fraEditor, 1);
    }
    // The viewer setup is done once per editor; later loads only replace the content.
    if (!fraEditor->Initialized()) {
      fraEditor->InitializeViewer(fraHeader->SubjectEdit());
      fraEditor->SetFeatures(0);
      fraEditor->AttachmentFrame()->Setup(QStringLiteral("-"), true, {}, {}, true, false);
    }
    const TSendTaskPropertySettings settings =
        fServices.PropertySettings ? fServices.PropertySettings() : TSendTaskPropertySettings();
    const TSendTaskPropertyValues v = ReadSendTaskPropertyValues(*db, fTaskID, settings);
    fraHeader->SetSentDate(v.TaskCreateDate);
    fraHeader->SetRecipients(v.DisplayRecipients);
    // The sender shown on the properties page is preferred, so both pages agree. The value read
    // from the task is used when that box is empty.
    fraHeader->SetSender(edtMessageSender->text().isEmpty() ? v.SenderText : edtMessageSender->text());
    fraHeader->SetSubject(v.Subject);
    const int exSkipped = TaskInt(*db, "RecipientTotalExSkipped");
    fraHeader->SetRecipientCount(exSkipped);
    fraHeader->SetShowRecipientCount(ShowHeaderRecipientCount(v.RecipientTotal, v.DisplayRecipients));
    fraEditor->SetHTMLBasePath(TaskText(*db, "HTMLBasePath"));
    if (v.HTMLFormat) fraEditor->SetHTMLBody(v.Body);
    else fraEditor->SetPlainTextBody(v.Body);
    fraEditor->AttachmentFrame()->LoadFromMemoField(v.Attachments, true);
    fMessageLoaded = true;
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("LoadMessage"), QStringLiteral("Error: ") + ExceptionMessage(E));
  }
}

// Creates fStatus and the grid model when they are missing, shows the list and updates the labels.
// Passes is handed on to ShowRecipients twice; LoadTask sets it for lists below the count limit.
// If the list cannot be shown, fRecipientsLoaded is not set and the grid keeps what it had.
void TdlgSendTaskProperties::LoadRecipients(bool Passes) {
  TdmML* db = DB();
  if (!db || !PositionTask()) return;
  if (!fStatus) {
    fStatus = std::make_unique<TRecipientStatus>(
        *db, fServices.Effects, fServices.RecipientSettings ? fServices.RecipientSettings() : TRecipientStatusSettings());
    // ActiveTable and View have to be set before ShowRecipients, which works on this object.
    fStatus->ActiveTable = fActiveTable;
    fStatus->View = cmbRecipientView->currentIndex();
  }
  try {
    AddToDebugLog(QStringLiteral("LoadRecipients"), QStringLiteral("Table: ") + fStatus->List().Name());
    if (!fStatus->ShowRecipients(Passes, Passes, false)) return;
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("LoadRecipients"), QStringLiteral("Error: ") + ExceptionMessage(E));
    return;
  }
  fRecipientsLoaded = true;
  if (!fRecipientModel) {
    // The model holds a reference to *fStatus, so it must be gone before fStatus is released;
    // CloseTask sees to that.
    fRecipientModel = new TRecipientListModel(*fStatus, this);
    grdRecipients->setModel(fRecipientModel);
    // setModel gives the view a new selection model, so the connection is made after it and again
    // for each new model.
    connect(grdRecipients->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateToolbars(); });
  }
  fRecipientModel->Refresh();
  grdRecipients->resizeColumnsToContents();
  UpdateRecipientLabels();
}

void TdlgSendTaskProperties::UpdateRecipientLabels() {
  if (!fStatus) return;
  lblRecipientCounts->setText(fStatus->ProgressLabel() + QLatin1Char('\n') + fStatus->SuccessLabel());
  btnUpdateCounts2->setEnabled(!fActiveTable && fStatus->CanRefreshCounts());
  const QStringList captions = fStatus->ClassCaptions();
  // Stops at the shorter of the two lists, so a difference in length neither reads past the
  // captions nor past the rows.
  for (int i = 0; i < cbxRecipientsFilter->count() && i < captions.size(); ++i)
    cbxRecipientsFilter->item(i)->setText(captions[i]);
}

// Changes between overview, all recipients and filter. The list of classes is shown or hidden even
// when no recipients are loaded; the rest needs a loaded list and the task row.
void TdlgSendTaskProperties::ChangeRecipientView(int View) {
  cbxRecipientsFilter->setVisible(View == rvFilter);
  if (!fStatus || !fRecipientsLoaded || !PositionTask()) return;
  AddToDebugLog(QStringLiteral("cmbRecipientViewChange"), QStringLiteral("Table: ") + fStatus->List().Name());
  // Clearing the find text would otherwise signal a text change while the view is still being
  // changed.
  const QSignalBlocker block(edtFindRecipients);
  edtFindRecipients->clear();
  try {
    // Without a service to store the choice, an empty function is passed, so the view still
    // changes but is not remembered.
    fStatus->ChangeView(View, fServices.StoreRecipientView ? fServices.StoreRecipientView : [](int) {});
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("cmbRecipientViewChange"), QStringLiteral("Error: ") + ExceptionMessage(E));
  }
  // Refreshed after an error too, because the list may have changed before the exception.
  fRecipientModel->Refresh();
  UpdateRecipientLabels();
}

// Copies the ticks and the find text into fStatus and has it filter the list again. The loop ends
// at the class count, so extra rows in the box could not write past Ticks.
void TdlgSendTaskProperties::ApplyRecipientFilter() {
  if (!fStatus || !fRecipientsLoaded || !PositionTask()) return;
  for (int i = 0; i < cbxRecipientsFilter->count() && i < kRecipientClassCount; ++i)
    fStatus->Ticks[i] = cbxRecipientsFilter->item(i)->checkState() == Qt::Checked;
  // The find text reaches the filter only as a quoted literal (the status's filter request).
  fStatus->FindText = edtFindRecipients->text();
  try {
    fStatus->UpdateRecipientsListFilter(true);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("UpdateRecipientsListFilter"), QStringLiteral("Error: ") + ExceptionMessage(E));
  }
  fRecipientModel->Refresh();
  UpdateRecipientLabels();
}

void TdlgSendTaskProperties::LoadLog() {
  // Set first, so that each early return below leaves the caption saying that no log was found.
  lblSendingLog->setText(QStringLiteral("Sending Log: Not Found"));
  if (fLogFile.isEmpty()) return;
  // The size is tested before a byte is read. A log of exactly 64 MB is still loaded, one byte
  // more is refused and shows the same text as a read error.
  bool ok = QFileInfo(fLogFile).size() <= kMaxLogBytes;
  const QString text = ok ? ReadTextFile(fLogFile, &ok) : QString();
  if (!ok) {
    redLogFile->setPlainText(QStringLiteral("Unable to load log file: ") + fLogFile);
    // fLogLoaded stays false here, so Save Sending Log remains disabled and the next visit to the
    // page tries again.
    return;
  }
  redLogFile->setPlainText(text);
  lblSendingLog->setText(QStringLiteral("Sending Log as at %1").arg(DateToShortText(GetFileDate(fLogFile, false))));
  // New text makes the old search position meaningless, so the next search begins at the top.
  fSearchFromStart = true;
  fLogLoaded = true;
}

bool TdlgSendTaskProperties::FindInLog() {
  if (edtFindLog->text().isEmpty()) return false;
  const bool found = FindInRichEdit(redLogFile, edtFindLog->text(), fSearchFromStart, false, false);
  redLogFile->ensureCursorVisible();
  // Cleared after a miss as well as a hit, so the next search goes on from the cursor. Loading the
  // log sets it again.
  fSearchFromStart = false;
  return found;
}

// Passes the request on to fStatus and refreshes the grid even when the result is false. Without
// loaded recipients there is nothing to filter, and it returns false.
bool TdlgSendTaskProperties::UpdateRecipientsListFilterEx(int StatusClass, bool Force) {
  if (!fStatus) return false;
  AddToDebugLog(QStringLiteral("UpdateRecipientsListFilterEx"), QStringLiteral("Table: ") + fStatus->List().Name());
  const bool changed = fStatus->UpdateRecipientsListFilterEx(StatusClass, Force);
  if (fRecipientModel) fRecipientModel->Refresh();
  return changed;
}

void TdlgSendTaskProperties::SaveCounts() {
  // PositionTask stands last, so the shared row is moved only when there is something to save.
  // Counts of an active task are not written from this window.
  if (!fStatus || fActiveTable || !fStatus->CountsChanged() || !PositionTask()) return;
  fStatus->SaveSendTasksCounts();
}

// Saves the counts and lets go of the recipient list. The order matters: saving needs fStatus, and
// the model refers to it, so both come before the reset. A second call finds no fStatus and does
// nothing, so it may run from more than one place.
void TdlgSendTaskProperties::CloseTask() {
  TdmML* db = DB();
  SaveCounts();
  if (!db || !fStatus) return;
  try {
    TLORNEXTable& list = fStatus->List();
    if (fRecipientModel) {
      // The view is detached before its model is deleted, so it never holds a pointer to a deleted
      // model.
      grdRecipients->setModel(nullptr);
      delete fRecipientModel;
      fRecipientModel = nullptr;
    }
    if (list.Active()) {
      // The filter set by this window is removed, so that the next user of the list sees all its
      // rows again.
      list.SetFiltered(false);
      list.SetFilter(QString());
    }
    // Closed only if this window loaded the list and the task is not the active one, whose table
    // stays open.
    if (fRecipientsLoaded && !fActiveTable) CloseSendListTable(*db, 0, false);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("FormCloseQuery"), QStringLiteral("Error: ") + ExceptionMessage(E));
  }
  // Outside the try block, so the status object is released even when closing the table has
  // failed.
  fStatus.reset();
  fRecipientsLoaded = false;
}

// Accepting and rejecting a QDialog both end here, so the counts are saved whichever way the
// window closes. CloseTask runs before the base class finishes the dialog.
void TdlgSendTaskProperties::done(int Result) {
  CloseTask();
  QDialog::done(Result);
}

// Opens the window for one task and one purpose. The window lives on the stack and loads its task
// in the constructor, so the page can be chosen before it is shown. The call returns when the
// window is closed, or straight away after a report launch.
void ShowSendTaskWindow(QWidget* Parent, int TaskID, int Mode, const TSendTaskWindowGrid* Grid, bool ActiveTable,
                        const QString& Caption, const QString& LogFile, int Launch,
                        const TSendTaskWindowServices& Services) {
  TdlgSendTaskProperties window(Parent, TaskID, Mode, ActiveTable, Services, Grid, LogFile);
  window.setWindowTitle(Caption);
  switch (Launch) {
    case stlReport:
    case stlEmailReport:
    case stlSaveReport:
      // The difference is the kind of report: stlReport gives 0, and the other two their distance
      // from it. The three constants must therefore keep their order.
      window.SendingReport(Launch - stlReport);
      // The window is never run as a dialog on this path, so done() is not reached and the cleanup
      // has to be called here.
      window.CloseTask();
      return;
    case stlPrintMessage:
      // Must come before ShowPage, which creates the editor, and the editor takes over the flag at
      // that moment.
      window.SetPrintWhenLoaded(true);
      window.ShowPage(stpMessage);
      break;
    default:
      // If the page is not available, ShowPage returns false and the window opens on the page that
      // LoadTask left current.
      window.ShowPage(Mode == stwActiveRecipients ? stpRecipients : Mode == stwLogOnly ? stpLog : stpGeneral);
  }
  window.exec();
}

// Shorter form for callers without a task grid or a log file of their own; the window then has no
// grid to step through.
void ShowSendTaskWindow(QWidget* Parent, int TaskID, int Mode, bool ActiveTable, const QString& Caption,
                        const TSendTaskWindowServices& Services) {
  ShowSendTaskWindow(Parent, TaskID, Mode, nullptr, ActiveTable, Caption, QString(), stlShow, Services);
}

void ShowTaskProperties(QWidget* Parent, const TSendTaskWindowGrid* Grid, int Launch,
                        const TSendTaskWindowServices& Services) {
  TdmML* db = Services.Database ? Services.Database() : nullptr;
  // The display table may be closed or empty when no list is shown, and then there is no selected
  // task to open.
  if (!db || !db->tblSendTasks_Display || !db->tblSendTasks_Display->Active() || db->tblSendTasks_Display->IsEmpty())
    return;
  // The ID comes from the display table, where the user's selection is. The window looks the same
  // ID up in tblSendTasks, whose current row may be a different one.
  const int task = db->tblSendTasks_Display->FieldByName("Index")->AsInteger();
  ShowSendTaskWindow(Parent, task, stwFull, Grid, false, QStringLiteral("Task Properties"), QString(), Launch,
                     Services);
}

// Opens just the log page for a given file. The file is checked here, so a missing log gives a
// message instead of an empty window.
void ShowSendingLogFile(QWidget* Parent, int TaskID, const QString& LogFile, const TSendTaskWindowServices& Services) {
  if (LogFile.isEmpty() || !QFileInfo::exists(LogFile)) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("The log file could not be found!"),
                    TMessageButtons::OK, Parent);
    return;
  }
  // With a log file given in this mode, LoadTask returns before it looks for the task row, so the
  // log can be read even if the task no longer exists.
  ShowSendTaskWindow(Parent, TaskID, stwLogOnly, nullptr, true, QStringLiteral("Sending Log"), LogFile, stlShow,
                     Services);
}

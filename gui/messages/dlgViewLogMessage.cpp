/*
 * Shows a logged message, its header and attachments, and for sent messages the sending log of the
 * task. ShowLogMessageViewer() sets up the window and runs it; the first show then loads the
 * record, which comes from the navigation grid or, without one, from a table of the data module.
 * Loading fills the header and either the letter preview or the editor, while the log text is read
 * later, when it is needed. Commands that concern the main window close the dialog with a result
 * code that ShowLogMessageViewer() acts on. MessageActionListUpdate() brings buttons and groups
 * back in line after changes of page, record or source.
 */
#include "gui/messages/dlgViewLogMessage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "memberdb/SendHistoryAccessors.h"
#include "memberdb/dmML.h"
#include "messages/LogMessageRules.h"
#include "gui/controls/RichEditRoutines.h"
#include "messages/editor/EntryNavigator.h"
#include "tasks/sendmessage/LogMessageEntries.h"
#include "messages/editor/LogMessageViewerHooks.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/fraViewMessageHeader.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// These are the indexes of the tabs in pgcViewer, so they must match the order in which
// BuildPages() adds them.
constexpr int kPageMessage = 0, kPageLog = 1;
// A larger log is not loaded into the edit.
constexpr qint64 kMaxLogBytes = 64 * 1024 * 1024;
// The place holder takes fTaskDateText, the short date of the loaded entry, when the log is
// printed or forwarded.
const QString kLogTitle = QStringLiteral("Sending Log for task of %1");

}  // namespace

// The order counts: the ribbon creates the actions, the pages create the editor and log edit, and
// only then can the actions be connected and a page be shown. No record is read here, because the
// source kind and the grid are set after construction.
TdlgViewLogMessage::TdlgViewLogMessage(TdmML& DM, QWidget* Parent)
    : QDialog(Parent), PartsRoot(SavedMessagePartsRoot()), fDM(DM) {
  AddToDebugLog(QStringLiteral("dlgViewLogMessage.FormCreate"), QStringLiteral("Start"));
  setObjectName(QStringLiteral("dlgViewLogMessage"));
  setWindowTitle(QStringLiteral("View Message"));
  resize(1000, 680);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  BuildRibbon();
  layout->addWidget(lblRibbonCaption);
  layout->addWidget(tmsToolbar);
  BuildPages();
  layout->addWidget(pgcViewer, 1);
  ConnectActions();
  ApplyViewerRibbonAppearance(tmsToolbar, btnFile);
  fEditor->InitializeViewer(fHeader->SubjectEdit());
  fEditor->SetFeatures(0);
  fEditor->AttachmentFrame()->Setup(QStringLiteral("-"), true, {}, {}, true, false);
  SetViewerCaption(QStringLiteral("View Message"));
  ShowViewerPage(kPageMessage);
}

// Runs while the editor still exists; as a child widget it is deleted later, by the QObject base.
TdlgViewLogMessage::~TdlgViewLogMessage() { fEditor->Finalize(); }

// Registers the action under its name, by which the rest of the class looks it up. A null Group
// creates an action without a ribbon button, for use in a menu or under a shortcut.
QAction* TdlgViewLogMessage::AddAction(const char* Name, const QString& Caption, const QString& Hint,
                                       QToolBar* Group) {
  auto* action = new QAction(Caption, this);
  action->setObjectName(QLatin1String(Name));
  action->setToolTip(Hint.isEmpty() ? Caption : Hint);
  action->setStatusTip(Hint);
  // Adding the action to the window itself lets its shortcut work even when no visible button
  // carries it.
  addAction(action);
  if (Group) Group->addAction(action);
  fActions.insert(QLatin1String(Name), action);
  return action;
}

// Page must already have a layout. The group is stored by name so that it can be shown or hidden
// as a whole later.
QToolBar* TdlgViewLogMessage::AddGroup(QWidget* Page, const char* Name, const QString& Title) {
  auto* bar = new QToolBar(Title, Page);
  bar->setObjectName(QLatin1String(Name));
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);  // a group keeps all its buttons in view
  Page->layout()->addWidget(bar);
  fGroups.insert(QLatin1String(Name), bar);
  return bar;
}

void TdlgViewLogMessage::BuildRibbon() {
  lblRibbonCaption = new QLabel(this);
  lblRibbonCaption->setObjectName(QStringLiteral("lblRibbonCaption"));
  lblRibbonCaption->setAlignment(Qt::AlignCenter);
  tmsToolbar = new QTabWidget(this);
  tmsToolbar->setObjectName(QStringLiteral("tmsToolbar"));
  auto* home = new QWidget(tmsToolbar);
  home->setObjectName(QStringLiteral("tabHome"));
  auto* row = new QHBoxLayout(home);
  row->setContentsMargins(2, 2, 2, 2);
  tmsToolbar->addTab(home, QStringLiteral("Home"));

  QToolBar* actions = AddGroup(home, "Actions", QStringLiteral("Actions"));
  AddAction("actResendMessage", "Resend Message", "Resend this message to the recipients displayed in the main window",
            actions);
  AddAction("actFindRecipients", "Find Recipients", "Search for all recipients of this message", nullptr);
  AddAction("actFindResponses", "Find Responses", QString(), nullptr);
  auto* findMenu = new QMenu(this);
  findMenu->setObjectName(QStringLiteral("popFindRecipients"));
  findMenu->addAction(Action("actFindRecipients"));
  findMenu->addAction(Action("actFindResponses"));
  auto* btnFindRecipients = new QToolButton(actions);
  btnFindRecipients->setObjectName(QStringLiteral("btnFindRecipients"));
  btnFindRecipients->setDefaultAction(Action("actFindRecipients"));
  btnFindRecipients->setMenu(findMenu);
  // A click on the button runs the default action, and the arrow beside it opens the menu with
  // both searches.
  btnFindRecipients->setPopupMode(QToolButton::MenuButtonPopup);
  btnFindRecipients->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The action returned by addWidget() is kept because a widget in a tool bar is shown and hidden
  // through that action, not through its own setVisible().
  fFindRecipientsButton = actions->addWidget(btnFindRecipients);
  AddAction("actDelete", "Delete Message", "Delete this message", actions);
  AddAction("actViewRecipient", "View Recipient", QString(), actions);
  QToolBar* navigate = AddGroup(home, "Navigate", QStringLiteral("Navigate"));
  AddAction("actShowNext", "Next", "Show the next message", navigate);
  AddAction("actShowPrevious", "Prior", "Show the previous message", navigate);
  QToolBar* tools = AddGroup(home, "Tools", QStringLiteral("Tools"));
  AddAction("actPrintHeader", "Print", "Print this message", tools);
  AddAction("actSaveHeader", "Save", "Save to file", tools);
  AddAction("actCopyToClipboard", "Copy", "Copy the selection to the clipboard", tools);
  AddAction("actForwardLogHeader", "Forward Log", "Forward sending log", nullptr);
  AddAction("actForwardLog", "Forward Sending Log...", "Forward the sending log to a recipient", nullptr);
  AddAction("actSendLogToSupport", "Send Log to Support...", "Forward the sending log to Vantrel support", nullptr);
  auto* forwardMenu = new QMenu(this);
  forwardMenu->setObjectName(QStringLiteral("popForwardLog"));
  forwardMenu->addAction(Action("actForwardLog"));
  forwardMenu->addAction(Action("actSendLogToSupport"));
  auto* btnForwardLog = new QToolButton(tools);
  btnForwardLog->setObjectName(QStringLiteral("btnForwardLog"));
  btnForwardLog->setDefaultAction(Action("actForwardLogHeader"));
  btnForwardLog->setMenu(forwardMenu);
  // A click opens the menu at once and does not trigger the default action. actForwardLogHeader
  // therefore supplies only the look of the button and needs no slot.
  btnForwardLog->setPopupMode(QToolButton::InstantPopup);
  btnForwardLog->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  fForwardLogButton = tools->addWidget(btnForwardLog);
  QToolBar* view = AddGroup(home, "View", QStringLiteral("View"));
  // Checkable so that the button of the shown page looks pressed; ShowViewerPage() keeps the two
  // in step.
  AddAction("actViewSendingLog", "Sending Log", "Display the sending log of this task", view)->setCheckable(true);
  AddAction("actViewMessage", "Message", "Display the message of this task", view)->setCheckable(true);
  row->addStretch();

  // The actions from here on have no ribbon button and are reached through the File menu or, for
  // closing, Escape too.
  AddAction("actClose", "Close", "Close window", nullptr);
  AddAction("actSaveLogToFile", "Save Sending Log", QString(), nullptr);
  AddAction("actSaveMessageToFile", "Save Message", "Save this message to a file", nullptr);
  AddAction("actPrintLogFile", "Print Sending Log", "Print the sending log", nullptr);
  AddAction("actPrintMessage", "Print Message", "Print the message", nullptr);
  Action("actDelete")->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
  Action("actShowPrevious")->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
  Action("actShowNext")->setShortcut(QKeySequence(QStringLiteral("Ctrl+.")));
  Action("actClose")->setShortcut(QKeySequence(Qt::Key_Escape));

  auto* fileMenu = new QMenu(this);
  fileMenu->setObjectName(QStringLiteral("mnuFile"));
  for (const char* name : {"actSaveMessageToFile", "actSaveLogToFile", "actPrintMessage", "actPrintLogFile"})
    fileMenu->addAction(Action(QLatin1String(name)));
  fileMenu->addSeparator();
  fileMenu->addAction(Action("actClose"));
  btnFile = new QToolButton(this);
  btnFile->setObjectName(QStringLiteral("btnFile"));
  btnFile->setText(QStringLiteral("File"));
  btnFile->setMenu(fileMenu);
  btnFile->setPopupMode(QToolButton::InstantPopup);
  auto* btnHelp = new QToolButton(this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  btnHelp->setText(QStringLiteral("?"));
  btnHelp->setToolTip(QStringLiteral("Help"));
  connect(btnHelp, &QToolButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index1.htm")); });
  tmsToolbar->setCornerWidget(btnFile, Qt::TopLeftCorner);
  tmsToolbar->setCornerWidget(btnHelp, Qt::TopRightCorner);
}

void TdlgViewLogMessage::BuildPages() {
  pgcViewer = new QTabWidget(this);
  pgcViewer->setObjectName(QStringLiteral("pgcViewer"));
  // The tabs are hidden, so pages change only through ShowViewerPage(), which also updates the
  // buttons and loads the log.
  pgcViewer->tabBar()->hide();
  auto* tabMessage = new QWidget(pgcViewer);
  tabMessage->setObjectName(QStringLiteral("tabMessage"));
  auto* message = new QVBoxLayout(tabMessage);
  message->setContentsMargins(0, 0, 0, 0);
  fHeader = new TfraViewMessageHeader(tabMessage);
  message->addWidget(fHeader);
  wpPreview = new QTextEdit(tabMessage);
  wpPreview->setObjectName(QStringLiteral("wpPreview"));
  wpPreview->setReadOnly(true);
  // The preview and the editor share this page, and one of the two is shown at a time: the preview
  // for letters, the editor for other messages.
  wpPreview->hide();
  message->addWidget(wpPreview, 1);
  fEditor = new TfraEditor(tabMessage);
  fEditor->setObjectName(QStringLiteral("Editor"));
  message->addWidget(fEditor, 1);
  pgcViewer->addTab(tabMessage, QStringLiteral("Message"));

  auto* tabLog = new QWidget(pgcViewer);
  tabLog->setObjectName(QStringLiteral("tabLog"));
  auto* log = new QVBoxLayout(tabLog);
  log->setContentsMargins(4, 4, 4, 4);
  auto* top = new QHBoxLayout;
  lblSendingLog = new QLabel(QStringLiteral("Sending Log: Not Found"), tabLog);
  lblSendingLog->setObjectName(QStringLiteral("lblSendingLog"));
  top->addWidget(lblSendingLog, 1);
  edtFindLog = new QLineEdit(tabLog);
  edtFindLog->setObjectName(QStringLiteral("edtFindLog"));
  edtFindLog->setToolTip(QStringLiteral("Specify the text to search for"));
  edtFindLog->setPlaceholderText(QStringLiteral("Specify the text to search for"));
  edtFindLog->setClearButtonEnabled(true);
  edtFindLog->setMaximumWidth(240);
  top->addWidget(edtFindLog);
  auto* btnFindLog = new QPushButton(QStringLiteral("Find"), tabLog);
  btnFindLog->setObjectName(QStringLiteral("btnFindLog"));
  // In a dialog a push button is auto-default, so Enter in the search box could also click it and
  // search a second time.
  btnFindLog->setAutoDefault(false);
  top->addWidget(btnFindLog);
  log->addLayout(top);
  redLogFile = new QTextEdit(tabLog);
  redLogFile->setObjectName(QStringLiteral("redLogFile"));
  redLogFile->setReadOnly(true);
  redLogFile->setAcceptRichText(false);
  redLogFile->setLineWrapMode(QTextEdit::NoWrap);
  QFont mono(QStringLiteral("Courier New"));
  mono.setStyleHint(QFont::Monospace);
  redLogFile->setFont(mono);
  // Lets eventFilter() catch F3 while the log has the focus.
  redLogFile->installEventFilter(this);
  log->addWidget(redLogFile, 1);
  pgcViewer->addTab(tabLog, QStringLiteral("Sending Log"));
  // A changed search text starts again at the top; with the same text, the next search goes on
  // from the last place.
  connect(edtFindLog, &QLineEdit::textChanged, this, [this] { fSearchFromStart = true; });
  connect(edtFindLog, &QLineEdit::returnPressed, this, &TdlgViewLogMessage::FindInLog);
  connect(btnFindLog, &QPushButton::clicked, this, &TdlgViewLogMessage::FindInLog);
  // Copy depends on there being a selection in a letter, so the actions are updated whenever it
  // changes.
  connect(wpPreview, &QTextEdit::selectionChanged, this, &TdlgViewLogMessage::MessageActionListUpdate);
}

void TdlgViewLogMessage::ConnectActions() {
  // Finds the action by name, so the actions must have been created by BuildRibbon() before this
  // runs.
  auto on = [this](const char* Name, auto Slot) { connect(Action(QLatin1String(Name)), &QAction::triggered, this, Slot); };
  // These four end the dialog with their own result code, and the work is done after the window
  // has gone.
  on("actResendMessage", [this] { done(mrResendMessage); });
  on("actFindRecipients", [this] { done(mrFindRecipients); });
  on("actFindResponses", [this] { done(mrFindResponses); });
  on("actViewRecipient", [this] { done(mrViewRecipient); });
  on("actClose", [this] { reject(); });
  on("actDelete", [this] { actDeleteExecute(); });
  on("actShowNext", [this] { ShowAdjacentEntry(true); });
  on("actShowPrevious", [this] { ShowAdjacentEntry(false); });
  on("actViewMessage", [this] { ShowViewerPage(kPageMessage); });
  on("actViewSendingLog", [this] { ShowViewerPage(kPageLog); });
  on("actPrintMessage", [this] { actPrintMessageExecute(); });
  on("actPrintLogFile", [this] { actPrintLogFileExecute(); });
  // The ribbon has one Print and one Save button, which act on the page in view. The File menu
  // entries keep to their own document whatever page is shown.
  on("actPrintHeader", [this] {
    if (ViewerPage() == kPageLog) actPrintLogFileExecute();
    else actPrintMessageExecute();
  });
  on("actSaveMessageToFile", [this] { fEditor->SaveToFile(); });
  on("actSaveLogToFile", [this] { actSaveLogToFileExecute(); });
  on("actSaveHeader", [this] {
    if (ViewerPage() == kPageLog) actSaveLogToFileExecute();
    else fEditor->SaveToFile();
  });
  on("actCopyToClipboard", [this] { actCopyToClipboardExecute(); });
  // The file name and date are read when the action runs, so they belong to the entry loaded at
  // that moment.
  on("actForwardLog", [this] { EmailLogFile(this, fLogFileName, kLogTitle.arg(fTaskDateText)); });
  on("actSendLogToSupport", [this] { SendSupportRequest(this, fLogFileName); });
}

void TdlgViewLogMessage::SetSentMessageActions(bool Visible) {
  fSentMessageActions = Visible;
  Action("actResendMessage")->setVisible(Visible);
  Action("actFindRecipients")->setVisible(Visible);
  Action("actFindResponses")->setVisible(Visible);
  // Hidden for now; LoadSendLogEntry() can show it again when the loaded entry calls for it.
  Action("actViewRecipient")->setVisible(false);
  MessageActionListUpdate();
}

// What is shown depends on the kind and on whether there is a grid, so this method and
// SetNavigationGrid() each take the other's current value. The window goes back to the message
// page, as the new kind may have no View group to leave the log page with.
void TdlgViewLogMessage::SetSourceKind(int Kind) {
  fKind = Kind;
  const TViewerCommands c = ViewerCommandsOf(Kind, fGrid != nullptr);
  fHeader->SetShowRecipientCount(c.ShowCount);
  RibbonGroup("View")->setVisible(c.ViewGroup);
  ShowViewerPage(kPageMessage);
  MessageActionListUpdate();
}

// Without a grid there are no neighbours to step to. The grid is only referred to and must outlive
// the window.
void TdlgViewLogMessage::SetNavigationGrid(IEntryNavigator* Grid) {
  fGrid = Grid;
  const TViewerCommands c = ViewerCommandsOf(fKind, Grid != nullptr);
  Action("actDelete")->setVisible(c.Delete);
  Action("actShowPrevious")->setVisible(c.ShowPrevious);
  Action("actShowNext")->setVisible(c.ShowNext);
  MessageActionListUpdate();
}

// A grid decides by itself, even when it has no record to give. Without one, the kind picks the
// error table or the send log, and null means that the table is missing, closed or empty.
TDataSet* TdlgViewLogMessage::CurrentRecord() const {
  if (fGrid) return fGrid->CurrentRecord();
  TLORNEXTable* table = fKind == lmkUnknownMessage ? fDM.tblErrors.get() : fDM.tblSendLog.get();
  if (!table || !table->Active() || table->IsEmpty()) return nullptr;
  return table;
}

void TdlgViewLogMessage::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // Loading waits for the first show, when kind, grid and action settings are in place. A later
  // show does not load the record again.
  if (fShown) return;
  fShown = true;
  LoadCurrentEntry();  // an entry that cannot be shown leaves the window empty
}

// A kind other than these two loads nothing and counts as success. The update of the actions runs
// after a failed load as well.
bool TdlgViewLogMessage::LoadCurrentEntry() {
  bool result = true;
  if (fKind == lmkSendLog) result = LoadSendLogEntry();
  else if (fKind == lmkUnknownMessage) result = LoadUnknownMessage();
  if (fGrid) {
    // At the first or last entry the matching button is disabled, so stepping past the end is left
    // to cases the grid could not foresee.
    Action("actShowPrevious")->setEnabled(!fGrid->IsOnFirst());
    Action("actShowNext")->setEnabled(!fGrid->IsOnLast());
  }
  MessageActionListUpdate();
  return result;
}

// isHidden() tells whether the preview itself was hidden. isVisible() would also be false while
// the window is not yet shown or the log page is in front, and the wrong view would be taken for
// the current one.
bool TdlgViewLogMessage::PreviewShown() const { return !wpPreview->isHidden(); }

// Returns false when there is no record, when it cannot be turned into a view, or when an
// exception is caught. The callers decide what follows: the first show leaves the window open,
// while stepping and deleting close it.
bool TdlgViewLogMessage::LoadSendLogEntry() {
  try {
    TDataSet* record = CurrentRecord();
    TSendLogEntry entry;
    if (!record || !ReadSendLogEntry(*record, entry)) return false;
    TLogMessageView view;
    if (!MakeSendLogView(entry, fSentMessageActions, view)) return false;
    fHeader->SetSentDate(view.Date);
    fTaskDateText = DateToShortText(view.Date);
    // The visibility chosen by SetSentMessageActions() stands unless the view asks for a change.
    if (view.ChangesRecipientActions) {
      Action("actViewRecipient")->setVisible(view.ViewRecipient);
      Action("actFindRecipients")->setVisible(view.FindRecipients);
    }
    fHeader->SetRecipients(view.Recipients);
    fHeader->SetRecipientCount(view.RecipientCount);
    fHeader->SetSender(view.Sender);
    fHeader->SetSubject(view.Subject);
    if (view.IsLetter) {
      // A letter may be stored as HTML or plain text, and Qt guesses from the content. A body such
      // as "Dear <b>reader</b>" is shown formatted, one without tags as it is.
      if (Qt::mightBeRichText(view.Body)) wpPreview->setHtml(view.Body);
      else wpPreview->setPlainText(view.Body);
      wpPreview->show();
      fEditor->hide();
      fHeader->SetShowSubject(false);
    } else {
      wpPreview->hide();
      fEditor->show();
      fHeader->SetShowSubject(true);
      if (view.HTMLFormat) fEditor->SetHTMLBody(view.Body);
      else fEditor->SetPlainTextBody(view.Body);
      fEditor->SetHTMLBasePath(view.HTMLBasePath);
      fEditor->AttachmentFrame()->Setup(QStringLiteral("-"), true, {}, {}, true, false);
      fEditor->AttachmentFrame()->LoadFromMemoField(view.Attachments, true);
    }
    SetViewerCaption(view.Caption);
    redLogFile->clear();
    // The old text is gone and belonged to another entry, so the log has to be read again when
    // next needed.
    fLogLoaded = false;
    fLogFileName = ResolveViewerLogFile(fDM.DatabaseFolder(), entry.SendLogFile);
    // Must come before the page test below: without a log file this call switches to the message
    // page, and then nothing is loaded.
    EnableSendingLogActions(!fLogFileName.isEmpty());
    // While stepping through entries with the log in view, no page switch takes place to load the
    // new log, so it is done here.
    if (ViewerPage() == kPageLog) LoadSendingLog();
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("dlgViewLogMessage.LoadSendLogEntry"), QStringLiteral("Error: ") + ExceptionMessage(e));
    return false;
  }
}

bool TdlgViewLogMessage::LoadUnknownMessage() {
  try {
    TDataSet* record = CurrentRecord();
    TUnknownMessageEntry entry;
    if (!record || !ReadUnknownMessageEntry(*record, entry)) return false;
    TLogMessageView view;
    if (!MakeUnknownMessageView(entry, PartsRoot, view)) return false;
    SetViewerCaption(view.Caption);
    fHeader->SetSentDate(view.Date);
    fTaskDateText = DateToShortText(view.Date);
    fHeader->SetRecipients(view.Recipients);
    fHeader->SetSender(view.Sender);
    fHeader->SetSubject(view.Subject);
    fHeader->SetShowSubject(true);
    wpPreview->hide();
    fEditor->show();
    if (view.HTMLFormat) fEditor->SetHTMLBody(view.Body);
    else fEditor->SetPlainTextBody(view.Body);
    // A received message's attachments always ask before they open.
    fEditor->AttachmentFrame()->Setup(QStringLiteral("-"), true, {}, {}, true, view.FromOutside);
    fEditor->AttachmentFrame()->LoadFromMemoField(view.Attachments, true);
    // These entries have no sending log. Clearing the name keeps the file of an earlier entry from
    // being used, and the call below leaves the log page if it is shown.
    fLogFileName.clear();
    EnableSendingLogActions(false);
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("dlgViewLogMessage.LoadUnknownMessage"), QStringLiteral("Error: ") + ExceptionMessage(e));
    return false;
  }
}

void TdlgViewLogMessage::SetViewerCaption(const QString& Text) {
  lblRibbonCaption->setText(Text);
  setWindowTitle(Text);
}

QString TdlgViewLogMessage::ViewerCaption() const { return lblRibbonCaption->text(); }

// Closes the window when there is no further entry in that direction or the entry reached cannot
// be shown.
void TdlgViewLogMessage::ShowAdjacentEntry(bool Forward) {
  if (!fGrid) return;
  auto step = [this, Forward] { return Forward ? fGrid->FocusNext() : fGrid->FocusPrior(); };
  if (!step()) {
    reject();
    return;
  }
  // Passes over entries that SkipsEntry() rules out, for unknown messages only. If entries 5 and 6
  // are to be skipped, Next on 4 lands on 7; if the list ends first, the window closes.
  while (true) {
    TDataSet* record = fGrid->CurrentRecord();
    if (!record || fKind != lmkUnknownMessage || !SkipsEntry(fKind, CurrentEntryAction(*record))) break;
    if (!step()) {
      reject();
      return;
    }
  }
  if (!LoadCurrentEntry()) reject();
}

void TdlgViewLogMessage::actDeleteExecute() {
  // A failed deletion has already closed the window itself. After a successful one the entry now
  // current is loaded, and the window closes if there is none to show.
  if (DeleteCurrentEntry() && !LoadCurrentEntry()) reject();
}

bool TdlgViewLogMessage::DeleteCurrentEntry() {
  try {
    // The grid saves its place before the record goes and restores it afterwards, so viewing
    // continues from there. The record is fetched after the saving.
    if (fGrid) fGrid->SavePosition();
    TDataSet* record = CurrentRecord();
    if (!record) throw EError(QStringLiteral("No current message"));
    DeleteLogMessageEntry(*record, fKind, fDM.DatabaseFolder(), PartsRoot);
    if (fGrid) fGrid->RestorePosition();
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("dlgViewLogMessage.DeleteCurrentEntry"), QStringLiteral("Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Information, QStringLiteral("An error was encountered removing the current message."),
                    TMessageButtons::OK, this);
    reject();
    return false;
  }
}

int TdlgViewLogMessage::ViewerPage() const { return pgcViewer->currentIndex(); }

// Showing a page also sets the check marks and the forward button, and reads the log on its first
// use for this entry.
void TdlgViewLogMessage::ShowViewerPage(int Index) {
  // A call made during a switch is dropped, so page, check marks and log are handled once by the
  // outer call.
  if (fInPageSwitch) return;
  fInPageSwitch = true;
  pgcViewer->setCurrentIndex(Index);
  // A click on a checkable action toggles it first, so clicking the button of the page already
  // shown would otherwise leave it unchecked.
  Action("actViewMessage")->setChecked(Index == kPageMessage);
  Action("actViewSendingLog")->setChecked(Index == kPageLog);
  Action("actForwardLogHeader")->setVisible(Index == kPageLog);
  fForwardLogButton->setVisible(Index == kPageLog);
  if (Index == kPageLog && !fLogLoaded) LoadSendingLog();
  fInPageSwitch = false;
  MessageActionListUpdate();
}

void TdlgViewLogMessage::EnableSendingLogActions(bool Enabled) {
  Action("actViewSendingLog")->setEnabled(Enabled);
  Action("actSaveLogToFile")->setEnabled(Enabled);
  Action("actPrintLogFile")->setEnabled(Enabled);
  // With the log commands off, the log page could not be reached again, so it is not left in front
  // either.
  if (!Enabled) ShowViewerPage(kPageMessage);
}

// Reads the file into the log edit and sets fLogLoaded only on success, so a failed read is tried
// again at the next page switch, print or save.
void TdlgViewLogMessage::LoadSendingLog() {
  lblSendingLog->setText(QStringLiteral("Sending Log: Not Found"));
  if (fLogFileName.isEmpty()) return;
  // The size is checked before reading, so an oversized file is not taken into memory. The limit
  // is 67,108,864 bytes; a log of exactly that size is still loaded, one byte more is not. A
  // missing file has size 0 and gets past this test, which leaves it to ReadTextFile() to report.
  bool ok = QFileInfo(fLogFileName).size() <= kMaxLogBytes;
  const QString text = ok ? ReadTextFile(fLogFileName, &ok) : QString();
  if (!ok) {
    redLogFile->setPlainText(QStringLiteral("Unable to load log file: ") + fLogFileName);
    return;
  }
  redLogFile->setPlainText(text);
  lblSendingLog->setText(QStringLiteral("Sending Log as at %1").arg(DateToShortText(GetFileDate(fLogFileName, false))));
  fLogLoaded = true;
}

void TdlgViewLogMessage::FindInLog() {
  // Uses the flag before clearing it: the first search for a text starts at the top, and the ones
  // after it continue.
  FindInRichEdit(redLogFile, edtFindLog->text(), fSearchFromStart, false, false);
  redLogFile->ensureCursorVisible();
  fSearchFromStart = false;
}

bool TdlgViewLogMessage::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == redLogFile && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    // Plain F3 repeats the search and goes no further, even when the search box is empty. With a
    // modifier the key is left to the normal handling.
    if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier) {
      if (!edtFindLog->text().isEmpty()) FindInLog();
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

// Letters are printed from the preview, other messages through the editor. A printer set in
// Printer is used if there is one; otherwise the letter gets a temporary printer and the editor
// runs its own setup.
void TdlgViewLogMessage::actPrintMessageExecute() {
  if (PreviewShown()) {
    // Declared before the setup dialog, so the temporary printer outlives the dialog that points
    // to it.
    std::unique_ptr<QPrinter> own;
    QPrinter* printer = Printer;
    if (!printer) {
      own = std::make_unique<QPrinter>();
      printer = own.get();
    }
    QPrintDialog setup(printer, this);
    setup.setObjectName(QStringLiteral("dlgPrinterSetup"));
    if (setup.exec() == QDialog::Accepted) wpPreview->print(printer);
    return;
  }
  if (!Printer) {
    fEditor->PrintWithSetup(true);
    return;
  }
  QPrintDialog setup(Printer, this);
  setup.setObjectName(QStringLiteral("dlgPrinterSetup"));
  if (setup.exec() == QDialog::Accepted) fEditor->Print(true, Printer);
}

void TdlgViewLogMessage::actPrintLogFileExecute() {
  // The log may not have been read yet when printing starts from the File menu on the message
  // page. Saving makes the same check.
  if (!fLogLoaded) LoadSendingLog();
  try {
    PrintRichEditWithSetup(redLogFile, this, kLogTitle.arg(fTaskDateText), Printer);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, this);
  }
}

void TdlgViewLogMessage::actSaveLogToFileExecute() {
  if (!fLogLoaded) LoadSendingLog();
  QString file;
  SaveRichEditToFile(redLogFile, QStringLiteral("Save Log to File"), QStringLiteral("Log.txt"), file);
}

void TdlgViewLogMessage::actCopyToClipboardExecute() {
  if (ViewerPage() == kPageLog) {
    if (redLogFile->textCursor().hasSelection()) {
      redLogFile->copy();
      return;
    }
    // Without a selection the whole log is copied. The selection made for this is then cleared, so
    // the log does not stay highlighted.
    redLogFile->selectAll();
    redLogFile->copy();
    QTextCursor cursor = redLogFile->textCursor();
    cursor.clearSelection();
    redLogFile->setTextCursor(cursor);
    return;
  }
  if (PreviewShown()) wpPreview->copy();
  else fEditor->CopyToClipboard();
}

// Works out the state from the page and the visible actions, so it can be called at any time after
// the pages are built.
void TdlgViewLogMessage::MessageActionListUpdate() {
  const bool logPage = ViewerPage() == kPageLog;
  // The log page can copy at any time because it falls back to the whole text. The message page
  // asks the view in use, so a letter needs a selection.
  const bool canCopy = logPage || (PreviewShown() ? wpPreview->textCursor().hasSelection() : fEditor->CanCopy());
  Action("actCopyToClipboard")->setEnabled(canCopy);
  Action("actPrintHeader")->setToolTip(logPage ? QStringLiteral("Print the sending log")
                                               : QStringLiteral("Print this message"));
  auto shown = [this](const char* Name) { return Action(QLatin1String(Name))->isVisible(); };
  // A group is hidden when the actions tested for it are hidden, so no empty frame is left in the
  // ribbon. isVisible() on an action gives its own setting and does not depend on the window being
  // shown.
  RibbonGroup("Navigate")->setVisible(shown("actShowPrevious") || shown("actShowNext"));
  RibbonGroup("Actions")->setVisible(shown("actResendMessage") || shown("actFindRecipients") ||
                                     shown("actViewRecipient") || shown("actFindResponses") || shown("actDelete") ||
                                     shown("actForwardLogHeader"));
  fFindRecipientsButton->setVisible(shown("actFindRecipients") || shown("actFindResponses"));
}

// ---- opening the window ----

bool ShowRecipientsOfCurrentSentMessage(TdmML& DM, const QString& Caption, TDataSet* Record) {
  // Without a given record the current one of the send log is used. The search text carries the
  // record's Index, so 42 gives "[MSG:42]".
  TDataSet* record = Record ? Record : DM.tblSendLog.get();
  bool found = false;
  try {
    if (record && record->Active() && !record->IsEmpty()) {
      const QString value =
          QStringLiteral("[MSG:") + record->FieldByName(QStringLiteral("Index"))->AsString() + QLatin1Char(']');
      found = SearchForFieldValue(Caption, value);
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("ShowRecipientsOfCurrentSentMessage"), QStringLiteral("Error: ") + ExceptionMessage(e));
    // An error counts as nothing found, so the user gets the same message and the cause is in the
    // debug log.
    found = false;
  }
  if (!found)
    ShowUserMessage(TMessageKind::Error, QStringLiteral("The recipients of this sending task could not be found."));
  return found;
}

// Runs the viewer and then carries out or passes on the command it was closed with. Closing it
// without one of these commands gives 0.
int ShowLogMessageViewer(TdmML& DM, int Kind, IEntryNavigator* Grid) {
  CheckViewerDHTMLAvailable();
  auto window = std::make_unique<TdlgViewLogMessage>(DM, QApplication::activeWindow());
  window->SetSentMessageActions(Kind == lmkSendLog);
  window->SetSourceKind(Kind);
  window->SetNavigationGrid(Grid);
  const int result = window->exec();
  // Taken while the window exists, since it knows the source. The record belongs to the grid or
  // the data module, so it can be used after the window is deleted.
  TDataSet* record = window->CurrentRecord();
  // The window goes before the search starts, so the results are not hidden behind it.
  window.reset();
  switch (result) {
    case mrResendMessage: return mrResendMessage;
    case mrFindRecipients:
      // Both searches answer mrFindResponses when something was found and 0 when not.
      return ShowRecipientsOfCurrentSentMessage(DM, QStringLiteral("Recipients of Message"), record) ? mrFindResponses
                                                                                                    : 0;
    case mrFindResponses:
      return ShowRecipientsOfCurrentSentMessage(DM, QStringLiteral("Responded to Message"), record) ? mrFindResponses
                                                                                                   : 0;
    case mrViewRecipient: return mrViewRecipient;
  }
  return 0;
}

int ViewSentMessage(TdmML& DM, IEntryNavigator* Grid) { return ShowLogMessageViewer(DM, lmkSendLog, Grid); }

int ViewUnknownMessage(TdmML& DM, IEntryNavigator* Grid) { return ShowLogMessageViewer(DM, lmkUnknownMessage, Grid); }

int ViewSendLogMessage(TdmML& DM, int ID) {
  // No grid is passed on, so the viewer reads the record on which tblSendLog stands. The ID must
  // therefore be located first, and an entry that no longer exists is reported before a window
  // opens.
  if (!LocateSendLogRecord(DM, ID)) {
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("The selected message is no longer available in the Sending Log."));
    return 0;
  }
  return ShowLogMessageViewer(DM, lmkSendLog, nullptr);
}

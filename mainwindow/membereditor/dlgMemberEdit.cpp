#include "mainwindow/membereditor/dlgMemberEdit.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/ProgramSettings.h"
#include "foundation/ShellRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridRoutines.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/dlgGroupEdit.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/PhoneNumberHook.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/fraMemberProperties.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "mainwindow/membereditor/MemberCommandRules.h"
#include "mainwindow/reports/MemberFrameReportLines.h"
#include "memberdb/AdminDeletions.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/UnsubscribeCommand.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kPageGroups = 3, kPageCustomFields = 4, kPageHistory = 6, kPageSubscriptionHistory = 8;
const QString kNewMemberCaption = QStringLiteral("Create New Member");
const QString kReportName = QStringLiteral("Member Report");

QString ControlText(QWidget* Frame, const char* Name) {
  auto* edit = Frame->findChild<QLineEdit*>(QLatin1String(Name));
  return edit ? edit->text().trimmed() : QString();
}

}  // namespace

TdlgMemberEdit::TdlgMemberEdit(QWidget* Parent, TMemberEditServices Services)
    : QDialog(Parent), fServices(std::move(Services)) {
  setObjectName(QStringLiteral("dlgMemberEdit"));
  setWindowTitle(QStringLiteral("Edit Member"));
  tmsRibbon = new QTabWidget(this);
  tmsRibbon->setObjectName(QStringLiteral("tmsRibbon"));
  lblRibbonCaption = new QLabel(this);
  lblRibbonCaption->setObjectName(QStringLiteral("lblRibbonCaption"));
  auto* home = new QWidget(tmsRibbon);
  home->setObjectName(QStringLiteral("tabHome"));
  auto* row = new QHBoxLayout(home);
  row->setContentsMargins(2, 2, 2, 2);
  tmsRibbon->addTab(home, QStringLiteral("Home"));

  QToolBar* actions = AddGroup(home, QStringLiteral("Actions"), QStringLiteral("Actions"));
  AddAction("actSave", "Save and Close", "Save changes to this member and close", actions);
  AddAction("actCancel", "Cancel", "Cancel changes to this member", actions);
  AddAction("actDelete", "Delete", "Remove the current member from your mailing list", actions);
  QToolBar* navigate = AddGroup(home, QStringLiteral("Navigate"), QStringLiteral("Navigate"));
  AddAction("actNext", "Next", "Display the next member", navigate);
  AddAction("actPrevious", "Prior", "Display the previous member", navigate);
  QToolBar* tools = AddGroup(home, QStringLiteral("Tools"), QStringLiteral("Tools"));
  AddAction("actTelephone", "Telephone Member...", "Dial the member's phone number", tools);
  AddAction("actEmail", "Email Member", "Send an email to the member (using your default email software)", tools);
  AddAction("actSMS", "Send SMS", "Send a SMS text to the member", tools);
  AddAction("actExportHeader", "Export", "Export or print this member record", nullptr);
  AddAction("actLaunchReport", "Report", "Display the report for this member (You can also use Ctrl+R to preview)",
            tools);
  AddAction("actSaveReport", "Save to File...", "Save the member report to a file", tools);
  AddAction("actEmailReport", "Email Member Report...", "Forward the member report via email", nullptr);
  AddAction("actReportSettings", "Settings...", "Edit the settings for member reports", nullptr);
  QToolBar* clipboard = AddGroup(home, QStringLiteral("Clipboard"), QStringLiteral("Clipboard"));
  AddAction("actCopy", "Copy", "Copy the selected text", clipboard);
  AddAction("actPaste", "Paste", "Paste text from the clipboard", clipboard);
  QToolBar* history = AddGroup(home, QStringLiteral("History"), QStringLiteral("History"));
  AddAction("actAddHistory", "Add History...", "Add an entry to the history of this member", history);
  AddGroup(home, QStringLiteral("CustomFields"), QStringLiteral("Custom Fields"));
  QToolBar* groups = AddGroup(home, QStringLiteral("Groups"), QStringLiteral("Groups"));
  AddAction("actCreateGroup", "Create Group", "Create a new mailing list group", groups);
  AddAction("actEditGroups", "Edit Groups", "Edit groups of this mailing list", groups);
  AddAction("actHelp", "Help", "Display member editing help", nullptr);
  AddAction("actClose", "Close", "Close dialog", nullptr);
  row->addStretch();
  Action("actLaunchReport")->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
  Action("actHelp")->setShortcut(QKeySequence::HelpContents);
  Action("actCancel")->setShortcut(QKeySequence(Qt::Key_Escape));
  Action("actSave")->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(lblRibbonCaption);
  layout->addWidget(tmsRibbon);
  // The frame joins the window's layout below the ribbon.
  TMemberFrameServices frame{fServices.Database, fServices.Settings};
  // The sent-message viewer's result ends the window, for its opener to act on.
  frame.ActOnViewerResult = [this](int Result) {
    fSavedMember = fFrame->MemberID();
    done(Result);
  };
  frame.SetUpPrinter = fServices.SetUpPrinter;
  fFrame = TfraMemberProperties::CreateMemberPropertiesFrame(
      this, false, [this](TfraMemberProperties&) { MarkModified(); }, std::move(frame));
  layout->setStretchFactor(fFrame, 1);
  if (auto* pages = fFrame->findChild<QTabWidget*>(QStringLiteral("pgcMember")))
    connect(pages, &QTabWidget::currentChanged, this, &TdlgMemberEdit::MemberPropertiespgcMemberChange);
  if (auto* email = fFrame->findChild<QLineEdit*>(QStringLiteral("edtEmail")))
    connect(email, &QLineEdit::textChanged, this, &TdlgMemberEdit::MemberActionListUpdate);
  for (const char* name : {"edtPhone", "edtMobile"})
    if (auto* edit = fFrame->findChild<QLineEdit*>(QLatin1String(name)))
      connect(edit, &QLineEdit::textChanged, this, &TdlgMemberEdit::MemberActionListUpdate);

  // The custom-field commands of the frame's page, also on the ribbon.
  for (const char* name : {"actEditCustomField", "actClearCustomField", "actEditCustomFieldList", "actImportCustomFields"})
    if (auto* a = fFrame->findChild<QAction*>(QLatin1String(name))) RibbonGroup(QStringLiteral("CustomFields"))->addAction(a);
  connect(Action("actAddHistory"), &QAction::triggered, this, &TdlgMemberEdit::actAddHistoryExecute);

  connect(Action("actSave"), &QAction::triggered, this, [this] { SaveAndClose(QDialog::Accepted); });
  connect(Action("actCancel"), &QAction::triggered, this, &QDialog::reject);
  connect(Action("actClose"), &QAction::triggered, this, &QDialog::reject);
  connect(Action("actDelete"), &QAction::triggered, this, &TdlgMemberEdit::actDeleteExecute);
  connect(Action("actNext"), &QAction::triggered, this, [this] { Navigate(1); });
  connect(Action("actPrevious"), &QAction::triggered, this, [this] { Navigate(-1); });
  connect(Action("actEmail"), &QAction::triggered, this, [this] { SaveAndClose(merEmailMember); });
  connect(Action("actSMS"), &QAction::triggered, this, [this] { SaveAndClose(merSendSMS); });
  connect(Action("actTelephone"), &QAction::triggered, this, [this] { SaveAndClose(merTelephone); });
  connect(Action("actLaunchReport"), &QAction::triggered, this, [this] { actLaunchReportExecute(false); });
  connect(Action("actSaveReport"), &QAction::triggered, this, [this] { actLaunchReportExecute(true); });
  connect(Action("actHelp"), &QAction::triggered, this, [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index67.htm")); });
  connect(Action("actCopy"), &QAction::triggered, this, [this] {
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) edit->copy();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget())) memo->copy();
  });
  connect(Action("actPaste"), &QAction::triggered, this, [this] {
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) edit->paste();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget())) memo->paste();
  });
  connect(Action("actCreateGroup"), &QAction::triggered, this, [this] {
    TdmML* db = Database();
    auto* tree = fFrame->findChild<TXjvCheckTreeView*>(QStringLiteral("trvGroups"));
    if (!db || !tree) return;
    const TSettingsRecords& r = fServices.Settings();
    QString name;
    EditGroupInTree(*db, tree, r.MemberSending.AllowMemberSending, r.OptIn.SubscribeDoubleOptIn, -1,
                    r.OptIn.UnsubscribeDoubleOptIn, name);
  });
  connect(Action("actEditGroups"), &QAction::triggered, this, [this] {
    if (fServices.EditGroups) fServices.EditGroups();
    fFrame->LoadGroupsTree();
  });
  // The report lives in a later subsystem: disabled with a hint until it is there.
  for (const char* name : {"actLaunchReport", "actSaveReport", "actEmailReport", "actReportSettings"})
    if (!MemberReportProvided())
      Action(QLatin1String(name))->setToolTip(QStringLiteral("The member report is not available in this version."));
  Action("actEmailReport")->setEnabled(false);
  Action("actReportSettings")->setEnabled(MemberReportSettingsProvided());
  connect(Action("actReportSettings"), &QAction::triggered, this,
          [this] { RunMemberReportSettings(QStringLiteral("Settings..."), this); });
  SetCaption(QStringLiteral("Edit Member"));
  resize(760, 640);
}

TdlgMemberEdit::~TdlgMemberEdit() = default;

QAction* TdlgMemberEdit::AddAction(const QString& Name, const QString& Caption, const QString& Hint,
                                   QToolBar* Group) {
  auto* action = new QAction(Caption, this);
  action->setObjectName(Name);
  action->setToolTip(Hint);
  action->setStatusTip(Hint);
  addAction(action);
  if (Group) Group->addAction(action);
  fActions.insert(Name, action);
  return action;
}

QToolBar* TdlgMemberEdit::AddGroup(QWidget* Page, const QString& Name, const QString& Title) {
  auto* group = new QToolBar(Title, Page);
  group->setObjectName(QStringLiteral("grp") + Name);
  group->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  Page->layout()->addWidget(group);
  fGroups.insert(Name, group);
  return group;
}

QToolBar* TdlgMemberEdit::RibbonGroup(const QString& Name) const { return fGroups.value(Name); }

TdmML* TdlgMemberEdit::Database() const { return fServices.Database ? fServices.Database() : nullptr; }

void TdlgMemberEdit::SetMode(int Mode) {
  fMode = Mode;
  fFrame->SetMode(Mode == memNew || Mode == memNewCopy ? TMemberEditMode(Mode) : memEdit);
  const bool isNew = Mode == memNew || Mode == memNewCopy;
  for (const char* name : {"actPrevious", "actNext", "actDelete"}) Action(QLatin1String(name))->setVisible(!isNew);
  RibbonGroup(QStringLiteral("Navigate"))->setVisible(!isNew);
  if (isNew) {
    for (const char* name : {"actLaunchReport", "actSaveReport", "actEmailReport", "actReportSettings"})
      Action(QLatin1String(name))->setEnabled(false);
    SetCaption(kNewMemberCaption);
  }
  Action("actCancel")->setVisible(true);
}

int TdlgMemberEdit::GetMode() const { return fFrame->Mode() == memEdit ? fMode : int(fFrame->Mode()); }

int TdlgMemberEdit::GetSavedMemberResult() const { return fSavedMember; }

void TdlgMemberEdit::SetCaption(const QString& Text) {
  lblRibbonCaption->setText(Text);
  setWindowTitle(Text);
}

QString TdlgMemberEdit::Caption() const { return windowTitle(); }

void TdlgMemberEdit::MarkModified() {
  if (!windowTitle().contains(u'*')) SetCaption(windowTitle() + QStringLiteral(" *"));
}

void TdlgMemberEdit::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (fShown) return;
  fShown = true;
  FormShow();
}

void TdlgMemberEdit::FormShow() {
  if (fMode == memNew) {
    fFrame->PrepareNewMember();
  } else {
    try {
      LoadCurrentMember(false);
    } catch (const std::exception& E) {
      ShowUserMessage(TMessageKind::Error, QString::fromUtf8(E.what()), TMessageButtons::OK, this);
    }
  }
  MemberPropertiespgcMemberChange(fFrame->GetActivePage());
  MemberActionListUpdate();
  // The address is what a member is entered by.
  if (auto* email = fFrame->findChild<QLineEdit*>(QStringLiteral("edtEmail")); email && email->isEnabled())
    QTimer::singleShot(0, email, [email] { email->setFocus(Qt::OtherFocusReason); });
  if (fPrintOnly)
    QTimer::singleShot(0, this, [this] {
      QPrinter printer(QPrinter::HighResolution);
      const bool ready = fServices.SetUpPrinter ? fServices.SetUpPrinter(printer, this)
                                                : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
      if (ready && !PrintMemberRecord(printer))
        ShowUserMessage(TMessageKind::Error, QStringLiteral("The member record could not be printed."),
                        TMessageButtons::OK, this);
      fCloseQueried = true;
      QDialog::done(QDialog::Rejected);
    });
}

bool TdlgMemberEdit::PrintMemberRecord(QPrinter& Printer) {
  QPainter painter;
  if (!painter.begin(&Printer)) return false;
  const QRect page = painter.viewport();
  const QSize size = fFrame->size();
  const double scale = std::min(double(page.width()) / std::max(1, size.width()),
                                double(page.height()) / std::max(1, size.height()));
  painter.scale(scale, scale);
  fFrame->render(&painter);
  return painter.end();
}

bool TdlgMemberEdit::LoadCurrentMember(bool FromNavigation) {
  TdmML* db = Database();
  TLORNEXTable* main = db ? db->tblMain.get() : nullptr;
  if (!main || !main->Active() || main->IsEmpty()) {
    if (FromNavigation) {
      fCloseQueried = true;
      QDialog::done(QDialog::Rejected);
    } else {
      ShowUserMessage(TMessageKind::Information, QStringLiteral("No members were found."), TMessageButtons::OK, this);
    }
    return false;
  }
  if (fMode != memNewCopy)
    SetCaption(QStringLiteral("Edit Member Record - %1").arg(main->FieldByName(QStringLiteral("Email"))->AsString()));
  fFrame->ShowMember(-1);
  UpdateNavigation();
  return true;
}

bool TdlgMemberEdit::GridActive() const {
  return fServices.Grid && fServices.Grid->DataSourceAttached() && fServices.Grid->DataModule() == Database() &&
         fServices.Grid->Grid()->model() && fServices.Grid->Grid()->model()->rowCount() > 0;
}

void TdlgMemberEdit::UpdateNavigation() {
  bool prior = false, next = false;
  if (GridActive()) {
    TXDataGrid* grid = fServices.Grid->Grid();
    QAbstractItemModel* model = grid->model();
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    // A grouped grid's rows are steps through its groups: either way may go on.
    prior = grid->IsGrouped() || row > 0;
    next = grid->IsGrouped() || row < model->rowCount() - 1 || model->canFetchMore(QModelIndex());
  } else if (TdmML* db = Database()) {
    prior = !db->tblMain->Bof();
    next = !db->tblMain->Eof();
  }
  Action("actPrevious")->setEnabled(prior);
  Action("actNext")->setEnabled(next);
}

void TdlgMemberEdit::Navigate(int Step) {
  TdmML* db = Database();
  if (!db) return;
  if (fFrame->Modified() && !fFrame->SaveMember()) return;
  try {
    if (GridActive()) {
      TXDataGrid* grid = fServices.Grid->Grid();
      if (grid->IsGrouped() && grid->model() != grid->SourceModel()) {
        if (!(Step > 0 ? GridFocusNext(grid) : GridFocusPrior(grid))) return;
        fServices.Grid->PositionDBAtNode(grid->FocusedSourceRow());
        LoadCurrentMember(true);
        MemberActionListUpdate();
        return;
      }
      QAbstractItemModel* model = grid->model();
      const int row = (grid->currentIndex().isValid() ? grid->currentIndex().row() : 0) + Step;
      if (row >= model->rowCount() && model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
      if (row < 0 || row >= model->rowCount()) return;
      grid->setCurrentIndex(model->index(row, qMax(0, grid->currentIndex().column())));
      fServices.Grid->PositionDBAtNode(row);
    } else if (Step > 0) {
      db->tblMain->Next();
    } else {
      db->tblMain->Prior();
    }
    LoadCurrentMember(true);
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(E.what()), TMessageButtons::OK, this);
  }
  MemberActionListUpdate();
}

void TdlgMemberEdit::SaveAndClose(int Result) {
  if (!fFrame->SaveMember()) return;
  fSavedMember = fFrame->MemberID();
  done(Result);
}

void TdlgMemberEdit::actDeleteExecute() {
  TdmML* db = Database();
  if (!db) return;
  const int mode = ConfirmMemberRemoval(1, GetCurrentMemberCaption(*db));
  if (mode == kRemovalCancelled) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  db->BulkOperation = true;
  try {
    fFrame->RelocateMember();
    const TSettingsRecords& r = fServices.Settings();
    TListCommandSettings commands;
    commands.Subscribe = SubscribeSettingsOf(r, true);
    commands.AddFailedUnsubscribesToRemovedList = r.Flags.AddFailedUnsubscribesToRemovedList;
    commands.AckManualEntries = r.Automated.AckManualEntries;
    commands.DoubleOptInManualEntries = r.OptIn.DoubleOptInManualEntries;
    TUnsubscribeCommand unsubscribe(*db, commands);
    DeleteCurrentMemberByAdmin(*db, unsubscribe, mode, true);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("MemberEdit"), QStringLiteral("Delete failed: ") + QString::fromUtf8(E.what()));
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(E.what()), TMessageButtons::OK, this);
  }
  db->BulkOperation = false;
  QApplication::restoreOverrideCursor();
  fClosingAfterDelete = true;
  done(merDeleted);
}

void TdlgMemberEdit::actLaunchReportExecute(bool Save) {
  TdmML* db = Database();
  if (!db) return;
  QString file;
  if (Save) {
    file = QFileDialog::getSaveFileName(this, QStringLiteral("Save Member Report"), QString(),
                                        QStringLiteral("Adobe Acrobat (*.pdf)"));
    if (file.isEmpty()) return;
  } else {
    file = MakeDatedFileName(GetTempFolder() + kReportName + QStringLiteral(".pdf"), QStringLiteral("_"),
                             CurrentDateTime());
  }
  TMemberFrameReportLines lines(*fFrame);
  if (!CreateMemberReport(QStringLiteral("Report"), *db, fFrame->MemberID(), file, &lines)) return;
  if (!Save) ShellOpen(this, file);
}

void TdlgMemberEdit::MemberActionListUpdate() {
  Action("actEmail")->setEnabled(IsValidEmailFormat(ControlText(fFrame, "edtEmail")));
  const QString phone = ControlText(fFrame, "edtPhone"), mobile = ControlText(fFrame, "edtMobile");
  const bool mobileValid = !mobile.isEmpty() && ValidPhoneNumber(mobile);
  const bool sms = fServices.Settings && fServices.Settings().Flags.EnableSMSSending;
  Action("actSMS")->setVisible(sms);
  Action("actSMS")->setEnabled(mobileValid);
  Action("actTelephone")->setEnabled(mobileValid || (!phone.isEmpty() && ValidPhoneNumber(phone)));
  Action("actAddHistory")->setEnabled(fFrame->MemberID() > 0);
  const bool report = MemberReportProvided() && fMode != memNew && fMode != memNewCopy;
  Action("actLaunchReport")->setEnabled(report);
  Action("actSaveReport")->setEnabled(report);
}

void TdlgMemberEdit::MemberPropertiespgcMemberChange(int Page) {
  const bool groups = Page == kPageGroups, custom = Page == kPageCustomFields,
             history = Page == kPageHistory || Page == kPageSubscriptionHistory;
  RibbonGroup(QStringLiteral("Groups"))->setVisible(groups);
  RibbonGroup(QStringLiteral("CustomFields"))->setVisible(custom);
  RibbonGroup(QStringLiteral("History"))->setVisible(history);
  RibbonGroup(QStringLiteral("Tools"))->setVisible(!groups && !custom && !history);
}

void TdlgMemberEdit::actAddHistoryExecute() { fFrame->actAddHistoryExecute(); }

bool TdlgMemberEdit::FormCloseQuery() {
  if (fClosingAfterDelete || !fFrame->Modified()) return true;
  switch (ShowUserMessage(TMessageKind::Question, QStringLiteral("Save changes to this member?"),
                          TMessageButtons::YesNoCancel, this)) {
    case TMessageAnswer::Yes:
      if (!fFrame->SaveMember()) return false;
      fSavedMember = fFrame->MemberID();
      return true;
    case TMessageAnswer::No: return true;
    default: return false;
  }
}

void TdlgMemberEdit::done(int Result) {
  if (!fCloseQueried && !FormCloseQuery()) return;
  fCloseQueried = true;
  QDialog::done(Result);
}

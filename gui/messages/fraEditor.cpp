#include "gui/messages/fraEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/SystemRoutines.h"
#include "foundation/UserMessages.h"
#include "foundation/VersionRoutines.h"
#include "messages/EditorSettings.h"
#include "messages/ImageReset.h"
#include "messages/ImageUndo.h"
#include "messages/PictureToolFiles.h"
#include "messages/RecentMessageFiles.h"
#include "messages/SpellCheckSettings.h"
#include "messages/SpellChecker.h"
#include "messages/editor/EditorFrameRules.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/XUrlRichEdit.h"
#include "gui/messages/fraAttachment.h"

int TfraEditor::IgnoreModifiesMs = 2700;

namespace {
const char* kPrintError = "An error was encountered printing your document.";

QString BoolText(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

TfraEditor::TfraEditor(QWidget* Owner) : QWidget(Owner) {
  setObjectName(QStringLiteral("fraEditor"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  fSplAttach = new QSplitter(Qt::Vertical, this);
  fSplAttach->setObjectName(QStringLiteral("splAttach"));
  layout->addWidget(fSplAttach, 1);
  fPnlEditor = new QWidget(fSplAttach);
  fPnlEditor->setObjectName(QStringLiteral("pnlEditor"));
  auto* editors = new QVBoxLayout(fPnlEditor);
  editors->setContentsMargins(0, 0, 0, 0);
  fTextEditor = new TXUrlRichEdit(fPnlEditor);
  fTextEditor->setObjectName(QStringLiteral("TextEditor"));
  fTextEditor->setAcceptRichText(false);
  QFont mono(QStringLiteral("Courier New"));
  mono.setPixelSize(13);
  fTextEditor->setFont(mono);
  fTextEditor->setTextColor(Qt::black);
  fTextEditor->hide();
  editors->addWidget(fTextEditor);
  fHTMLEditor = CreateHtmlEditor(fPnlEditor);
  if (fHTMLEditor) {
    fHTMLEditor->setObjectName(QStringLiteral("HTMLEditor"));
    fHTMLEditor->Widget()->setObjectName(QStringLiteral("HTMLEditorView"));
    editors->addWidget(fHTMLEditor->Widget());
    connect(fHTMLEditor, &IHtmlEditor::Created, this, &TfraEditor::HTMLEditorCreate);
    connect(fHTMLEditor, &IHtmlEditor::DocumentReady, this, &TfraEditor::HTMLEditorCanGetDOM);
    connect(fHTMLEditor, &IHtmlEditor::Changed, this, &TfraEditor::HTMLEditorChange);
  } else {
    AddToDebugLog(QStringLiteral("Create"), QLatin1String(kNoHtmlEditor));
    ShowUserMessage(TMessageKind::Error, QLatin1String(kNoHtmlEditor), TMessageButtons::OK, this);
  }
  fAttachments = new TfraAttachment(fSplAttach);
  fAttachments->setObjectName(QStringLiteral("Attachments"));
  fAttachments->setMinimumHeight(54);
  fAttachments->hide();
  fFooterText = new QLabel(this);
  fFooterText->setObjectName(QStringLiteral("pnlFooterText"));
  fFooterText->hide();
  layout->addWidget(fFooterText);
  fTmrLiveCheck = new QTimer(this);
  fTmrLiveCheck->setObjectName(QStringLiteral("tmrLiveCheck"));
  fTmrLiveCheck->setInterval(2500);
  fTmrIgnoreModifies = new QTimer(this);
  fTmrIgnoreModifies->setObjectName(QStringLiteral("tmrIgnoreModifies"));
  fTmrIgnoreModifies->setSingleShot(true);  // switches itself off on its first tick
  fPopEncoding = new QMenu(this);
  fPopEncoding->setObjectName(QStringLiteral("popEncoding"));
  connect(fPopEncoding, &QMenu::aboutToShow, this, [this] { FillEncodingMenu(fPopEncoding); });
  connect(fTextEditor, &QTextEdit::textChanged, this, &TfraEditor::TextEditorChange);

  NewAction(this, "actSendHeader", tr("Send"));
  connect(NewAction(this, "actSend", tr("Send Now")), &QAction::triggered, this,
          [this] { if (fEvents.OnSend) fEvents.OnSend(this, 0); });
  connect(NewAction(this, "actSendScheduled", tr("Send Scheduled...")), &QAction::triggered, this,
          [this] { if (fEvents.OnSend) fEvents.OnSend(this, 1); });
  connect(NewAction(this, "actSendTestBatch", tr("Send Test Message...")), &QAction::triggered, this,
          [this] { if (fEvents.OnSend) fEvents.OnSend(this, 2); });
  // Without a sending host the frame sends the test copy itself.
  connect(NewAction(this, "actSendTestNonBatch", tr("Send Test Message...")), &QAction::triggered, this, [this] {
    if (fEvents.OnSend) fEvents.OnSend(this, 2);
    else SendTestMessage(0, {});
  });
  connect(NewAction(this, "actPreview", tr("Preview")), &QAction::triggered, this,
          [this] { if (fEvents.OnPreview) fEvents.OnPreview(this); });
  connect(NewAction(this, "actSaveChanges", tr("Save Changes")), &QAction::triggered, this,
          [this] { if (fEvents.OnClose) fEvents.OnClose(this, 1); });
  connect(NewAction(this, "actCancelChanges", tr("Cancel Changes")), &QAction::triggered, this,
          [this] { if (fEvents.OnClose) fEvents.OnClose(this, 2); });
  connect(NewAction(this, "actPrint", tr("Print...")), &QAction::triggered, this,
          [this] { PrintWithSetup(fSubjectEdit != nullptr); });
  connect(NewAction(this, "actOpen", tr("Open...")), &QAction::triggered, this, &TfraEditor::OpenMessage);
  connect(NewAction(this, "actSaveToFile", tr("Save")), &QAction::triggered, this, [this] { SaveToFile(); });
  for (QAction* a : actions()) a->setVisible(false);
  findChild<QAction*>(QStringLiteral("actPrint"))->setVisible(true);
  findChild<QAction*>(QStringLiteral("actOpen"))->setVisible(true);
  findChild<QAction*>(QStringLiteral("actSaveToFile"))->setVisible(true);
  fPopSignature = new QMenu(this);
  fPopSignature->setObjectName(QStringLiteral("popSignature"));
  CreateFormatActions();
  CreatePasteActions();
  CreateImageActions();
  CreatePersonalizationActions();
  CreateSpellingActions();
  CreateSendingActions();
  CreateFileActions();
  CreateInsertActions();
  CreateCommandActions();
  CreatePictureToolActions();
  fTextEditor->installEventFilter(this);
  if (fHTMLEditor) fHTMLEditor->Widget()->installEventFilter(this);
}

TfraEditor::~TfraEditor() {
  fImageUndo->Clear();  // while the document can still be read
  if (!fRecentFiles->Save())
    AddToDebugLog(QStringLiteral("Destroy"), QStringLiteral("Cannot write ") + fRecentFiles->ListFileName());
}

QAction* TfraEditor::NewAction(QWidget* Owner, const char* Name, const QString& Text) {
  auto* action = new QAction(Text, Owner);
  action->setObjectName(QLatin1String(Name));
  Owner->addAction(action);
  return action;
}

void TfraEditor::InitializeEditor(quint8 Kind, QLineEdit* SubjectEdit, const TEvents& Events, quint8 FieldGroups) {
  _Initialize(Kind, false, Events, FieldGroups, SubjectEdit);
}

void TfraEditor::InitializeViewer(QLineEdit* SubjectEdit) { _Initialize(0, true, TEvents{}, 0, SubjectEdit); }

void TfraEditor::_Initialize(quint8 Kind, bool ReadOnly, const TEvents& Events, quint8 FieldGroups,
                             QLineEdit* SubjectEdit) {
  const QString tag = QStringLiteral("_Initialize");
  AddToDebugLog(tag, QStringLiteral("Start: ") + (ReadOnly ? "True" : "False"));
  const TEditorSettings settings = EditorSettings();
  if (settings.LazyResetOfDivisionByZeroFix) MaskFPUExceptions();
  fAttachmentList.clear();
  fEditorKind = Kind;
  fPersonalized = false;
  UsedFields.clear();
  FieldDefaults.clear();
  DateFormat = settings.PersonalizationCustomDateFormat;
  DateCurrentYear = settings.PersonalizationCustomDateCurrentYearText;
  fIsBlank = true;
  fSubjectEdit = SubjectEdit;
  fFieldGroups = FieldGroups;
  // The host controls' event stays when the window initialises the frame after making its bar.
  TNotifyEvent controlsUpdate = fEvents.OnControlsUpdate;
  fEvents = Events;
  if (!fEvents.OnControlsUpdate) fEvents.OnControlsUpdate = std::move(controlsUpdate);
  fAttachments->OnVisibilityChange = [this](QObject*) {
    if (fAttachments->isVisible()) fSplAttach->setSizes({fSplAttach->height() - fAttachments->height(),
                                                         fAttachments->height()});
  };
  if (fHTMLEditor) {
    fHTMLEditor->SetSourceCodePreservation(settings.HtmlSourceCodePreservation);
    AddToDebugLog(tag, QStringLiteral("HTMLEditor.SourceCodePreservation =") +
                           (settings.HtmlSourceCodePreservation ? "True" : "False"));
  }
  setFocusPolicy(Qt::NoFocus);
  fCharSet.PendingCharSet = settings.OverrideCharSet.isEmpty() ? QStringLiteral("-") : settings.OverrideCharSet;
  fPendingHTML.clear();
  fPendingInsert.clear();
  fPendingSignature.clear();
  fPendingBasePath.clear();
  fPendingCaret = -1;
  fDefaultFontsPending = true;
  SetHTMLMode(false, false);
  fReadOnly = true;  // so that SetReadOnly applies the value either way
  SetReadOnly(false);
  SetReadOnly(ReadOnly);
  ConfigureSpellChecker(*fSpell, false);
  fSpell->SetLiveSpelling(false);
  fSpell->SetLiveCorrect(false);
  UpdateLiveSpellControl();
  ApplyHostActions();
  fInitialized = true;
  fPrintPending = PrintWhenReady;
  AddToDebugLog(tag, QStringLiteral("End"));
}

void TfraEditor::ApplyHostActions() {
  const THostActionVisibility v =
      HostActionVisibility(bool(fEvents.OnPreview), bool(fEvents.OnSend), bool(fEvents.OnClose), fReadOnly);
  const auto show = [this](const char* name, bool visible) {
    findChild<QAction*>(QLatin1String(name))->setVisible(visible);
  };
  show("actPreview", v.Preview);
  show("actSendHeader", v.SendHeader);
  show("actSend", v.SendHeader);
  show("actSendScheduled", v.SendScheduled);
  show("actSendTestBatch", v.SendTestBatch);
  show("actSendTestNonBatch", v.SendTestNonBatch);
  show("actSaveChanges", v.SaveChanges);
  show("actCancelChanges", v.SaveChanges);
}

void TfraEditor::SetHostControls(QMenu* RecentMenu, bool RecentFromSendLog, TNotifyEvent OnControlsUpdate, bool SaveCloseMode,
                                 QToolButton* BackColourButton, QToolButton* FontColourButton,
                                 QComboBox* FontSizeCombo, QComboBox* FontNameCombo) {
  fRecentMenu = RecentMenu;
  if (!RecentFromSendLog) FillRecentMenu();
  fEvents.OnControlsUpdate = std::move(OnControlsUpdate);
  fBackColourButton = BackColourButton;
  fFontColourButton = FontColourButton;
  fFontSizeCombo = FontSizeCombo;
  fFontNameCombo = FontNameCombo;
  if (QAction* recent = CommandAction("actOpenRecent")) recent->setMenu(RecentMenu);
  if (fFontNameCombo) connect(fFontNameCombo, &QComboBox::textActivated, this, &TfraEditor::cmbFontNameChange);
  if (fFontSizeCombo) connect(fFontSizeCombo, &QComboBox::textActivated, this, &TfraEditor::cmbFontSizeChange);
  SetSaveCloseMode(SaveCloseMode);
  UpdateEditorButtons();
}

void TfraEditor::SetSaveCloseMode(bool Value) {
  findChild<QAction*>(QStringLiteral("actSaveChanges"))->setVisible(Value);
  findChild<QAction*>(QStringLiteral("actCancelChanges"))->setVisible(Value);
  findChild<QAction*>(QStringLiteral("actSendHeader"))->setVisible(!Value);
  findChild<QAction*>(QStringLiteral("actSend"))->setVisible(!Value);
}

void TfraEditor::SetReadOnly(bool Value) {
  if (Value == fReadOnly) return;
  fReadOnly = Value;
  fTextEditor->setReadOnly(Value);
  if (fHTMLEditor) {
    fHTMLEditor->SetBrowseMode(Value);
    fHTMLEditor->Widget()->setFocusPolicy(Value ? Qt::ClickFocus : Qt::StrongFocus);
  }
  fTextEditor->setFocusPolicy(Value ? Qt::ClickFocus : Qt::StrongFocus);
  fSplAttach->handle(1)->setVisible(!Value);
  fAttachments->SetReadOnly(Value);
}

void TfraEditor::SetModified(bool Value) {
  fModified = Value;
  fMessageModified = MessageModifiedAfter(Value, fHTMLMode, fControlCreated, fTmrIgnoreModifies->isActive(),
                                          fMessageModified);
}

void TfraEditor::SetHTMLMode(bool Value, bool Convert) { _SetHTMLMode(Value, Convert); }

QWidget* TfraEditor::GetActiveEditor() const {
  if (fSubjectEdit && fSubjectEdit->hasFocus()) return fSubjectEdit;
  if (fHTMLMode && fHTMLEditor) return fHTMLEditor->Widget();
  return fTextEditor;
}

void TfraEditor::FocusEditor() {
  if (fHTMLMode && fHTMLEditor) fHTMLEditor->Widget()->setFocus();
  else fTextEditor->setFocus();
}

void TfraEditor::Undo() {
  QWidget* active = GetActiveEditor();
  if (active == fSubjectEdit) fSubjectEdit->undo();
  else if (active == fTextEditor) fTextEditor->undo();
  else fHTMLEditor->ExecCommand(THtmlCommand::Undo);
}

void TfraEditor::Redo() {
  if (fHTMLMode && fHTMLEditor) fHTMLEditor->ExecCommand(THtmlCommand::Redo);
}

void TfraEditor::CutToClipboard() {
  QWidget* active = GetActiveEditor();
  if (active == fSubjectEdit) fSubjectEdit->cut();
  else if (active == fTextEditor) fTextEditor->cut();
  else fHTMLEditor->ExecCommand(THtmlCommand::Cut);
}

void TfraEditor::CopyToClipboard() {
  QWidget* active = GetActiveEditor();
  if (active == fSubjectEdit) fSubjectEdit->copy();
  else if (active == fTextEditor) fTextEditor->copy();
  else fHTMLEditor->ExecCommand(THtmlCommand::Copy);
}

bool TfraEditor::CanCopy() const {
  QWidget* active = GetActiveEditor();
  if (active == fSubjectEdit) return fSubjectEdit->hasSelectedText();
  if (active == fTextEditor) return fTextEditor->textCursor().hasSelection();
  return IsEditorReady() && !fHTMLEditor->SelectedText().isEmpty();
}

void TfraEditor::SetZoom(int Percent) {
  if (fHTMLMode && fHTMLEditor) fHTMLEditor->SetZoom(Percent);
  else fTextEditor->SetZoom(Percent);
  StoreSettings([Percent](TEditorSettings& s) { s.DefaultHtmlZoom = Percent; });
}

int TfraEditor::GetZoom() const {
  return fHTMLMode && fHTMLEditor ? fHTMLEditor->Zoom() : fTextEditor->Zoom();
}

void TfraEditor::SetFooterText(const QString& Text) {
  fFooterText->setText(Text);
  fFooterText->setVisible(!Text.isEmpty());
}

void TfraEditor::StoreSettings(const std::function<void(TEditorSettings&)>& Change) {
  TEditorSettings settings = EditorSettings();
  Change(settings);
  StoreEditorSettings(settings);
}

void TfraEditor::HTMLEditorCreate() {
  const QString tag = QStringLiteral("HTMLEditorCreate");
  AddToDebugLog(tag, QStringLiteral("Start"));
  const THourglass hourglass = ShowHourglass();
  try {
    const TEditorSettings settings = EditorSettings();
    fDefaultFontsPending = true;
    if (settings.RightToLeftMode) {
      fTextEditor->setLayoutDirection(Qt::RightToLeft);
      fHTMLEditor->Widget()->setLayoutDirection(Qt::RightToLeft);
    }
    const QString command = PendingHostCommand;
    PendingHostCommand.clear();
    if (!command.isEmpty()) {
      // The task and log commands, and the file names, are the host's to load.
      if (fEvents.OnOpenFile) fEvents.OnOpenFile(this, command);
      else AddToDebugLog(tag, QStringLiteral("No host for the command ") + command);
    }
    fHTMLEditor->SetBrowseMode(fReadOnly);
    if (settings.DefaultHtmlZoom > 0 && !fReadOnly) fHTMLEditor->SetZoom(settings.DefaultHtmlZoom);
    AddToDebugLog(tag, QStringLiteral("Set Modified = False"));
    SetModified(false);
    fMessageModified = false;
    fLiveOptionsPending = true;
    fTmrIgnoreModifies->start(IgnoreModifiesMs);
    fControlCreated = true;
    if (fStationeryRequested) _LoadStationeryFile();
    AddToDebugLog(tag, QStringLiteral("Doc editable: ") + (fReadOnly ? "False" : "True"));
    if (fHTMLEditor->IsDocumentReady()) HTMLEditorCanGetDOM();
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("ERROR: ") + QString::fromUtf8(e.what()));
  }
  AddToDebugLog(tag, QStringLiteral("End"));
}

void TfraEditor::HTMLEditorChange() {
  DropSourceCache();
  fIsBlank = false;
  SetModified(true);
  if (fEvents.OnChange) fEvents.OnChange(this);
  if (fControlCreated && fHTMLMode && fSpell->LiveSpelling()) {
    AddToDebugLog(QStringLiteral("HTMLEditorChange"), QStringLiteral("Enable live spelling"));
    fLiveTimerTag = 0;
    fTmrLiveCheck->start(750);
  }
}

void TfraEditor::TextEditorChange() {
  if (fHTMLMode && fHTMLEditor) return;
  fIsBlank = fTextEditor->toPlainText().isEmpty();
  SetModified(true);
  if (fEvents.OnChange) fEvents.OnChange(this);
  if (fPrintPending && fInitialized) {
    fPrintPending = PrintWhenReady = false;
    QTimer::singleShot(0, this, [this] { PrintWithSetup(true); });
  }
}

void TfraEditor::Print(bool WithSubject, QPrinter* Printer, std::function<void(bool)> Done) {
  const QString subject = WithSubject && fSubjectEdit ? fSubjectEdit->text() : QString();
  const THourglass hourglass = ShowHourglass();
  auto finished = [this, Done](bool ok) {
    if (!ok) ShowUserMessage(TMessageKind::Error, QLatin1String(kPrintError), TMessageButtons::OK, this);
    if (Done) Done(ok);
    emit PrintFinished(ok);
  };
  std::unique_ptr<QPrinter> own;
  if (!Printer) {
    own = std::make_unique<QPrinter>();
    Printer = own.get();
  }
  try {
    if (fHTMLMode && fHTMLEditor) {
      Printer->setDocName(subject);
      const QString leading = subject.isEmpty() ? QString()
                              : QStringLiteral("<html><body><strong>") + subject.toHtmlEscaped() +
                                    QStringLiteral("</strong><p></body></html>");
      // The printer is the caller's (or lives until the pages are out).
      auto* kept = own.release();
      fHTMLEditor->Print(*Printer, leading, [finished, kept](bool ok) {
        delete kept;
        finished(ok);
      });
      return;
    }
    // The plain text, the subject as title and bold first line.
    QTextDocument document;
    QString html;
    if (!subject.isEmpty()) html = QStringLiteral("<p><b>") + subject.toHtmlEscaped() + QStringLiteral("</b></p>");
    html += QStringLiteral("<pre>") + fTextEditor->toPlainText().toHtmlEscaped() + QStringLiteral("</pre>");
    document.setHtml(html);
    document.setMetaInformation(QTextDocument::DocumentTitle, subject);
    Printer->setDocName(subject);
    document.print(Printer);
    finished(Printer->printerState() != QPrinter::Error);
  } catch (const std::exception&) {
    finished(false);
  }
}

void TfraEditor::PrintWithSetup(bool WithSubject) {
  auto printer = std::make_shared<QPrinter>();
  if (fHTMLMode && fHTMLEditor) {
    QPageSetupDialog setup(printer.get(), this);
    if (setup.exec() != QDialog::Accepted) return;
  } else {
    QPrintDialog setup(printer.get(), this);
    setup.setObjectName(QStringLiteral("dlgPrinterSetup"));
    if (setup.exec() != QDialog::Accepted) return;
  }
  Print(WithSubject, printer.get(), [printer](bool) {});
}

void TfraEditor::ShowEditorStatus() {
  QString profile, sender;
  bool isDefault = false;
  if (fEvents.OnGetProfile) fEvents.OnGetProfile(this, profile, sender, isDefault);
  const bool ready = IsEditorReady();
  const QString docCharSet = ready ? fHTMLEditor->CharSet() : QString();
  const QString defCharSet = fHTMLEditor ? fHTMLEditor->DefaultCharSet() : QString();
  const bool preserve = fHTMLEditor && fHTMLEditor->SourceCodePreservation();
  QString text = QStringLiteral("EDITOR STATUS:\r\n\r\nVersion:  %1\r\nWindows:  %2\r\nHTML Mode:  %3\r\n"
                                "HTML Source Preservation:  %4\r\nSource Cache Active:  %5\r\nHTML Charset:  %6\r\n"
                                "Default Charset:  %7\r\nSend Charset: %8\r\nSending Profile: %9")
                     .arg(GetAppVersionStr(), GetWindowsVersionName(), BoolText(fHTMLMode), BoolText(preserve),
                          BoolText(IsSourceCached()), docCharSet, defCharSet, GetCharSet(), profile);
  QString body;
  if (IsSourceCached()) body = fSourceCache;
  else {
    try {
      body = GetMessageBody(true, false);
    } catch (const EError& e) {
      body = e.MessageText();
    }
  }
  text += QStringLiteral("\r\nHTML: ") + body;
  QApplication::clipboard()->setText(text);
  ShowUserMessage(TMessageKind::Information, text + QStringLiteral("\r\n\r\n(This information has been copied to the clipboard)"),
                  TMessageButtons::OK, this);
}

void TfraEditor::AskSourceCodePreservation() {
  if (!fHTMLEditor) return;
  const bool on = fHTMLEditor->SourceCodePreservation();
  const QString text = on ? QStringLiteral("Source code preservation is enabled.\r\n\r\nKeep it enabled?")
                          : QStringLiteral("Source code preservation is DISABLED.\r\n\r\nDo you want to enable it?");
  // Three answers: the user-message routine offers two, so the box is shown here.
  QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  box.setObjectName(QStringLiteral("dlgSourceCodePreservation"));
  const int answer = box.exec();
  if (answer != QMessageBox::Yes && answer != QMessageBox::No) return;
  const bool value = answer == QMessageBox::Yes;
  fHTMLEditor->SetSourceCodePreservation(value);
  StoreSettings([value](TEditorSettings& s) { s.HtmlSourceCodePreservation = value; });
}

void TfraEditor::AskOverrideCharSet() {
  if (!fHTMLEditor) return;
  const QString def = fHTMLEditor->DefaultCharSet();
  const TMessageAnswer answer =
      ShowUserMessage(TMessageKind::Question, QStringLiteral("Override the default character set with: %1").arg(def),
                      TMessageButtons::YesNo, this);
  SetCharSet(answer == TMessageAnswer::Yes ? def : QStringLiteral("Default"));
}

void TfraEditor::EditorKeyUp(int& Key, Qt::KeyboardModifiers Shift) {
  const Qt::KeyboardModifiers mods = Shift & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
  const auto is = [mods](Qt::KeyboardModifiers m) { return mods == m; };
  if (Key == Qt::Key_F7 && is(Qt::NoModifier)) {
    CheckSpelling(fSubjectEdit, true);
    Key = 0;
  } else if (Key == Qt::Key_H && is(Qt::ControlModifier)) {
    if (!fReadOnly) SwitchEditorMode();
  } else if (Key == Qt::Key_O && is(Qt::ControlModifier)) {
    OpenMessage();
  } else if (Key == Qt::Key_P && is(Qt::ControlModifier)) {
    PrintWithSetup(true);
  } else if (Key == Qt::Key_S && is(Qt::ControlModifier)) {
    SaveToFile();
  } else if (Key == Qt::Key_E && is(Qt::ShiftModifier | Qt::AltModifier)) {
    EditHTMLSource();
  } else if (Key == Qt::Key_L && is(Qt::ControlModifier | Qt::AltModifier)) {
    AskOverrideCharSet();
  } else if (Key == Qt::Key_D && is(Qt::ControlModifier | Qt::ShiftModifier)) {
    ShowEditorStatus();
  } else if (Key == Qt::Key_D && is(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) {
    AskSourceCodePreservation();
  }
}


void TfraEditor::Finalize() {
  fAttachmentList.clear();
  if (EditorSettings().LazyResetOfDivisionByZeroFix) RestoreFPUControlWord();
}

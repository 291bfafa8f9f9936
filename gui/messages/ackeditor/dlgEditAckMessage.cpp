/*
 * Builds the dialog around the message editor frame, with a heading, a subject line, a command bar
 * and OK and Cancel, and decides when it may close. The owner constructs it, calls
 * InitializeEditor, fills in the message and runs exec; the dialog itself writes no file. OK, the
 * frame's close event and the window's close button use the same check, CanSave, before the result
 * becomes Accepted. Two flags, fSaved and ClosedWithoutSaving, record the decision so that the
 * question about unsaved changes is not repeated. Previews and profiles are fetched through the
 * hooks, with a fallback when no source answers.
 */
#include "gui/messages/ackeditor/dlgEditAckMessage.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/UserMessages.h"
#include "messages/EditorSettings.h"
#include "messages/PreviewRules.h"
#include "gui/messages/ackeditor/AckEditorHooks.h"
#include "messages/editor/EditorCommandBarHook.h"
#include "gui/messages/fraEditor.h"
#include "foundation/XMessage.h"

namespace {

// The frame's commands the toolbar offers, by object name.
const char* const kToolbarActions[] = {"actRichText", "actPlainText", "actStationery", "actImportant"};

}  // namespace

// Builds the widgets only. The frame gets its events, fields and commands later from
// InitializeEditor.
TdlgEditAckMessage::TdlgEditAckMessage(QWidget* Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("dlgEditAckMessage"));
  setWindowTitle(QStringLiteral("Quorvant"));
  resize(860, 640);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  lblRibbonCaption = new QLabel(QStringLiteral("Edit Message"), this);
  lblRibbonCaption->setObjectName(QStringLiteral("lblRibbonCaption"));
  QFont bold = lblRibbonCaption->font();
  bold.setBold(true);
  lblRibbonCaption->setFont(bold);
  layout->addWidget(lblRibbonCaption);

  pnlTop = new QWidget(this);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  auto* top = new QVBoxLayout(pnlTop);
  top->setContentsMargins(8, 4, 8, 4);
  lblHeading = new QLabel(pnlTop);
  lblHeading->setObjectName(QStringLiteral("lblHeading"));
  lblHeading->setWordWrap(true);
  top->addWidget(lblHeading);
  auto* subjectRow = new QHBoxLayout;
  auto* subjectLabel = new QLabel(QStringLiteral("Subject:"), pnlTop);
  edtSubject = new QLineEdit(pnlTop);
  edtSubject->setObjectName(QStringLiteral("edtSubject"));
  subjectLabel->setBuddy(edtSubject);
  subjectRow->addWidget(subjectLabel);
  subjectRow->addWidget(edtSubject, 1);
  // The subject ends 10 pixels before the panel's edge, the heading at its margin.
  subjectRow->setContentsMargins(0, 0, 2, 0);
  top->addLayout(subjectRow);
  layout->addWidget(pnlTop);

  pnlBody = new QWidget(this);
  pnlBody->setObjectName(QStringLiteral("pnlBody"));
  auto* body = new QVBoxLayout(pnlBody);
  body->setContentsMargins(0, 0, 0, 0);
  Editor = new TfraEditor(pnlBody);
  Editor->setObjectName(QStringLiteral("Editor"));
  body->addWidget(Editor);
  layout->addWidget(pnlBody, 1);
  // The command bar needs the finished frame, so it is created after the body panel although it is
  // shown above it.
  TEditorCommandBarOptions options;
  options.SaveCloseMode = true;
  tmsToolbar = CreateEditorCommandBar(*Editor, this, options);
  // Without a command bar a plain toolbar takes its place, so tmsToolbar is set either way and
  // SetCaption can use it unchecked. A command the frame does not have is left out.
  if (!tmsToolbar) {
    auto* fallback = new QToolBar(this);
    fallback->setObjectName(QStringLiteral("tmsToolbar"));
    for (const char* name : kToolbarActions)
      if (auto* a = Editor->findChild<QAction*>(QLatin1String(name))) fallback->addAction(a);
    tmsToolbar = fallback;
  }
  tmsToolbar->setWindowTitle(QStringLiteral("Edit Message"));
  // Position 1 is directly below the caption label at 0, which moves the subject panel and the
  // body down by one.
  layout->insertWidget(1, tmsToolbar);
  Editor->AddHostControl(edtSubject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  // OK goes to Save and not straight to accept, so the checks run before the window closes.
  connect(btnOK, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnCancel, &QPushButton::clicked, this, &TdlgEditAckMessage::reject);
}

// Runs while the frame still exists: Qt deletes child widgets only in the base class destructor,
// after this body.
TdlgEditAckMessage::~TdlgEditAckMessage() { Editor->Finalize(); }

void TdlgEditAckMessage::SetCaption(const QString& Caption) {
  lblRibbonCaption->setText(Caption);
  tmsToolbar->setWindowTitle(Caption);
}

void TdlgEditAckMessage::SetHeading(const QString& Heading) { lblHeading->setText(Heading); }

QString TdlgEditAckMessage::Subject() const { return edtSubject->text(); }

// Connects the frame to the dialog. The callbacks capture this, which holds because the frame is a
// child of the dialog and ends with it.
void TdlgEditAckMessage::InitializeEditor(quint8 Features, quint8 FieldGroups) {
  TfraEditor::TEvents events;
  events.OnClose = [this](QObject*, int Result) {
    // A close result of 1 asks to save and goes through the same checks as OK; any other value
    // discards.
    if (Result == 1) {
      Save();
    } else {
      reject();
    }
  };
  events.OnPreview = [this](QObject*) { PreviewAckMessage(false); };
  events.OnGetProfile = [this](QObject*, QString& Profile, QString& Sender, bool& IsDefault) {
    GetProfile(Profile, Sender, IsDefault);
  };
  Editor->InitializeEditor(1, edtSubject, events, FieldGroups);
  Editor->SetSaveCloseMode(true);
  Editor->SetFeatures(Features);
}

// The frame sees the key first, and the dialog handles only what the frame did not take.
void TdlgEditAckMessage::keyReleaseEvent(QKeyEvent* Event) {
  if (!Editor->HostKeyUp(Event)) QDialog::keyReleaseEvent(Event);
}

// Loading a message before exec may mark it as changed. Clearing both marks here means that only
// later edits lead to the question about saving.
void TdlgEditAckMessage::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  Editor->SetModified(false);
  edtSubject->setModified(false);
}

void TdlgEditAckMessage::Save() {
  if (!CanSave()) return;
  // Set before accepting, so that a close query arriving from here on passes without asking.
  fSaved = true;
  QDialog::accept();
}

// The checks run from loading state to empty parts, spelling and personalization. The first
// refusal returns false and the window stays open with its text.
bool TdlgEditAckMessage::CanSave() {
  // A body read while the document loads would be half or empty: no save then.
  if (Editor->HTMLMode() && !Editor->IsEditorReady()) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("The HTML editor is loading.  Please wait until the document has loaded before "
                                   "continuing."),
                    TMessageButtons::OK, this);
    return false;
  }
  try {
    // An empty subject settles the test without reading the body. With the subject "Hello" the
    // body is read, and the question comes only if that is empty too.
    if (edtSubject->text().isEmpty() || Editor->GetMessageBody(true, true).isEmpty()) {
      if (ShowUserMessage(TMessageKind::Question,
                          QStringLiteral("You have not specified a subject or body. Are you sure you want to continue?"),
                          TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
        return false;
    }
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered:\r\n") + QString::fromUtf8(e.what()),
                    TMessageButtons::OK, this);
  }
  // The order of the conditions matters: with the setting off no spell check starts, and the
  // question appears only when a check was cancelled.
  if (EditorSettings().CheckSpellingBeforeSending && !Editor->CheckSpelling(edtSubject, false) &&
      ShowUserMessage(TMessageKind::Question,
                      QStringLiteral("You cancelled your spell check. Do you still want to save this message?"),
                      TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return false;
  return Editor->CheckPersonalization(true);
}

// True lets the window close. It asks only while there are unsaved changes and no decision has
// been made yet.
bool TdlgEditAckMessage::FormCloseQuery() {
  if (fSaved || ClosedWithoutSaving || !(Editor->Modified() || edtSubject->isModified())) return true;
  switch (ShowUserMessage(TMessageKind::Question, QStringLiteral("Do you want to save your changes?"),
                          TMessageButtons::YesNoCancel, this)) {
    case TMessageAnswer::Yes:
      // Yes must pass the same checks as OK; if one refuses, the window stays open as it does
      // after Cancel.
      if (!CanSave()) return false;
      fSaved = true;
      return true;
    case TMessageAnswer::No:
      ClosedWithoutSaving = true;
      return true;
    default:
      return false;
  }
}

// Reached from Cancel, the Escape key and the frame's close event. It discards without a question,
// and the flag keeps a following close query from asking.
void TdlgEditAckMessage::reject() {
  ClosedWithoutSaving = true;
  QDialog::reject();
}

void TdlgEditAckMessage::closeEvent(QCloseEvent* Event) {
  if (!FormCloseQuery()) {
    Event->ignore();
    return;
  }
  Event->accept();
  // Answering Yes has set fSaved, so the caller sees Accepted and saves just as after OK. After
  // No, or with nothing changed, it sees Rejected.
  QDialog::done(fSaved ? QDialog::Accepted : QDialog::Rejected);
}

// Builds the message once and shows it over the first recipient source that answers. Ask turns on
// the preview's confirm mode.
bool TdlgEditAckMessage::PreviewAckMessage(bool Ask) {
  // The fields in use are found first, so the preview shows each recipient's values.
  if (!Editor->CheckPersonalization(true)) return false;
  TXMessage message;
  try {
    message = Editor->MakeMessageForSending();
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered:\r\n") + QString::fromUtf8(e.what()),
                    TMessageButtons::OK, this);
    return false;
  }
  // Holds message by reference, so it may be called only while this function runs; a hook must not
  // keep it for later.
  const TAckPreviewRun run = [this, Ask, &message](const TAckPreviewSource& Source) {
    TPreviewModes modes;
    modes.ConfirmMode = Ask;
    // Without a recipient source there is nothing to step through, so navigation is off.
    modes.CanNavigate = Source.Recipients != nullptr;
    // Shown as a request that succeeded: the text most recipients receive.
    modes.FixedValues = {QStringLiteral("SUCCESS=True")};
    return Editor->PreviewMessage(modes, message, Source.RecipientsPerMessage, Source.RecipientCount,
                                  Source.Description, Source.Recipients);
  };
  bool result = false;
  // An open campaign window goes first, then the selected groups' members. The hooks return
  // whether they ran the preview, so a campaign preview that ended with false is returned as false
  // and the members are not tried.
  if (RunAckCampaignPreview(run, result) || RunAckMemberPreview(run, result)) return result;
  // The defaults stand for no recipients: a count of 0 and a null source, with the label as the
  // only description.
  TAckPreviewSource none;
  none.Description = RecipientLabel;
  return run(none);
}

// The campaign window's choice wins while one is open. Otherwise the automated messages' profile
// is used, without a sender override and marked as the default.
void TdlgEditAckMessage::GetProfile(QString& Profile, QString& Sender, bool& IsDefault) {
  if (AckCampaignProfile(Profile, Sender, IsDefault)) return;
  Profile = AckAutomatedProfile();
  Sender.clear();
  IsDefault = true;
}

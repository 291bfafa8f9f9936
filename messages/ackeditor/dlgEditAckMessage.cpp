/*
 * Builds the window in which one message is edited and turns both its own buttons and the editor's
 * close event into the dialog's accept or reject. The constructor creates the frame before the
 * toolbar, because the command bar, or the small toolbar that stands in for it, is made from that
 * frame. It leaves the frame uninitialised: InitializeEditor does that with the opener's choices.
 * Key releases pass through the editor first, and the destructor finalizes the frame while it
 * still exists.
 */
#include "messages/ackeditor/dlgEditAckMessage.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "messages/editor/EditorCommandBarHook.h"
#include "messages/editor/fraEditor.h"

namespace {

// The frame's commands the toolbar offers, by object name.
const char* const kToolbarActions[] = {"actRichText", "actPlainText", "actStationery", "actImportant"};

}  // namespace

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
  top->addLayout(subjectRow);
  layout->addWidget(pnlTop);

  pnlBody = new QWidget(this);
  pnlBody->setObjectName(QStringLiteral("pnlBody"));
  auto* body = new QVBoxLayout(pnlBody);
  body->setContentsMargins(0, 0, 0, 0);
  Editor = new TfraEditor(pnlBody);
  Editor->setObjectName(QStringLiteral("Editor"));
  body->addWidget(Editor);
  // The stretch of 1 gives the body the extra height when the window grows.
  layout->addWidget(pnlBody, 1);
  TEditorCommandBarOptions options;
  options.SaveCloseMode = true;
  tmsToolbar = CreateEditorCommandBar(*Editor, this, options);
  // Without a command bar the fallback takes the actions of kToolbarActions from the frame by
  // object name and skips a name it does not find. After this block tmsToolbar is not null, which
  // SetCaption relies on.
  if (!tmsToolbar) {
    auto* fallback = new QToolBar(this);
    fallback->setObjectName(QStringLiteral("tmsToolbar"));
    for (const char* name : kToolbarActions)
      if (auto* a = Editor->findChild<QAction*>(QLatin1String(name))) fallback->addAction(a);
    tmsToolbar = fallback;
  }
  tmsToolbar->setWindowTitle(QStringLiteral("Edit Message"));
  // The layout already holds the caption, pnlTop and pnlBody, so index 1 puts the bar between
  // caption and heading although it is made last.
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
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// This body runs before the base class deletes the child widgets, so Editor is still valid here.
// It also runs when InitializeEditor was never called.
TdlgEditAckMessage::~TdlgEditAckMessage() { Editor->Finalize(); }

void TdlgEditAckMessage::SetCaption(const QString& Caption) {
  lblRibbonCaption->setText(Caption);
  tmsToolbar->setWindowTitle(Caption);
}

void TdlgEditAckMessage::SetHeading(const QString& Heading) { lblHeading->setText(Heading); }

void TdlgEditAckMessage::InitializeEditor(quint8 Features, quint8 FieldGroups) {
  TfraEditor::TEvents events;
  // A Result of 1 ends the dialog as OK does, and any other value as Cancel does.
  events.OnClose = [this](QObject*, int Result) {
    if (Result == 1) accept();
    else reject();
  };
  Editor->InitializeEditor(1, edtSubject, events, FieldGroups);
  Editor->SetSaveCloseMode(true);
  Editor->SetFeatures(Features);
}

// The dialog's own handling follows only when HostKeyUp returns false, so a key the editor has
// taken is not handled twice.
void TdlgEditAckMessage::keyReleaseEvent(QKeyEvent* Event) {
  if (!Editor->HostKeyUp(Event)) QDialog::keyReleaseEvent(Event);
}

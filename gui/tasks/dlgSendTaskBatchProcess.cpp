/*
 * Collects a list of e-mail addresses plus an action and applies that action to a task's
 * recipients. Addresses reach the memo by typing, by Paste or through AddLines from the three "Get
 * From..." sources, and Lines() turns the text into trimmed entries. BatchProcessAddresses runs
 * the dialog modally and passes the lines and the two chosen indexes to TRecipientStatus. The
 * indexes also live in two file-level variables, which accept() writes and the constructor reads,
 * so the next dialog opens with the last confirmed choice.
 */
#include "gui/tasks/dlgSendTaskBatchProcess.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/AddressPickerHooks.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/AddressText.h"
#include "tasks/RecipientStatus.h"

namespace {

// Positions in cmbAction and cmbBounceType, shared by successive dialogs. They are plain indexes,
// so they keep their meaning only while the order of the combo items stays the same.
int gAction = 0, gBounceType = 0;  // kept for the program's run

const QString kBounceHint = QStringLiteral(
    "Specify the bounce type:\r\nTemporary failure: Increase the member's bounce count\r\nPermanent failure: Increase "
    "the member's bounce count by three\r\nRemove from mailing list: The members will be processed as permanently "
    "undeliverable and removed from the mailing list");

}  // namespace

void TdlgSendTaskBatchProcess::ResetRememberedIndexes() { gAction = gBounceType = 0; }

TdlgSendTaskBatchProcess::TdlgSendTaskBatchProcess(QWidget* Parent, bool ShowEmailFolder) : QDialog(Parent) {
  setObjectName(QStringLiteral("dlgSendTaskBatchProcess"));
  setWindowTitle(QStringLiteral("Specify E-mail Addresses..."));
  // Sets the object name and hands back a QWidget*, which is why the calls below cast the result
  // to the type they have just created.
  const auto named = [](QWidget* W, const char* Name) {
    W->setObjectName(QLatin1String(Name));
    return W;
  };
  lblPrompt = static_cast<QLabel*>(
      named(new QLabel(QStringLiteral("Load or paste a list of e-mail addresses to update their send status:"), this),
            "lblPrompt"));
  memAddresses = static_cast<QPlainTextEdit*>(named(new QPlainTextEdit(this), "memAddresses"));
  // The filter sees key events before the memo does, which lets eventFilter replace the memo's own
  // paste.
  memAddresses->installEventFilter(this);
  lblExample = static_cast<QLabel*>(
      named(new QLabel(QStringLiteral("Example: ann@example.com, or Ann Lee <ann@example.com>"), this), "lblExample"));
  btnPaste = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("&Paste"), this), "btnPaste"));
  btnGetFrom = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("&Get From..."), this), "btnGetFrom"));
  mnuGetFrom = new QMenu(this);
  mnuGetFrom->setObjectName(QStringLiteral("mnuGetFrom"));
  QAction* file = mnuGetFrom->addAction(QStringLiteral("Import from File..."));
  file->setObjectName(QStringLiteral("actImportFromFile"));
  QAction* folder = mnuGetFrom->addAction(QStringLiteral("Addresses from Email Folder..."));
  folder->setObjectName(QStringLiteral("actAddressesFromEmailFolder"));
  folder->setVisible(ShowEmailFolder);
  QAction* members = mnuGetFrom->addAction(QStringLiteral("Members or Groups..."));
  members->setObjectName(QStringLiteral("actMembersOrGroups"));
  btnGetFrom->setMenu(mnuGetFrom);
  connect(file, &QAction::triggered, this, [this] {
    QStringList lines;
    // The memo changes only when the source reports success. The same holds for the folder and
    // member sources below.
    if (LoadAddressesFromFileDialog(this, lines, false)) AddLines(lines);
  });
  connect(folder, &QAction::triggered, this, [this] {
    QStringList lines;
    if (MailFolderAddressesInto(this, false, lines)) AddLines(lines);
  });
  connect(members, &QAction::triggered, this, [this] {
    QStringList lines;
    if (SelectMembersInto(this, false, lines)) AddLines(lines);
  });
  // Holding Shift while clicking pastes just the addresses found in the clipboard text, not the
  // whole text.
  connect(btnPaste, &QPushButton::clicked, this,
          [this] { Paste(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)); });

  cmbAction = static_cast<QComboBox*>(named(new QComboBox(this), "cmbAction"));
  // The item's position is the action code handed to SetSendStatusOfAddressList, and
  // UpdateBounceType tests for position 2. Inserting or reordering items changes what gets
  // applied.
  cmbAction->addItems({QStringLiteral("Mark Unsent"), QStringLiteral("Mark Sent"), QStringLiteral("Mark as Undeliverable"),
                       QStringLiteral("Read Message"), QStringLiteral("Response Received"), QStringLiteral("Unsubscribe"),
                       QStringLiteral("Pause Recipient")});
  lblBounceType = static_cast<QLabel*>(named(new QLabel(QStringLiteral("&Bounce type:"), this), "lblBounceType"));
  cmbBounceType = static_cast<QComboBox*>(named(new QComboBox(this), "cmbBounceType"));
  cmbBounceType->addItems(
      {QStringLiteral("Temporary failure"), QStringLiteral("Permanent failure"), QStringLiteral("Remove from mailing list")});
  cmbBounceType->setToolTip(kBounceHint);
  lblBounceType->setBuddy(cmbBounceType);
  // The remembered indexes are set before the signal is connected, so the bounce box is brought in
  // line by the direct UpdateBounceType call below.
  cmbAction->setCurrentIndex(gAction);
  cmbBounceType->setCurrentIndex(gBounceType);
  connect(cmbAction, &QComboBox::currentIndexChanged, this, [this] { UpdateBounceType(); });
  UpdateBounceType();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  btnOK = static_cast<QPushButton*>(named(buttons->button(QDialogButtonBox::Ok), "btnOK"));
  btnCancel = static_cast<QPushButton*>(named(buttons->button(QDialogButtonBox::Cancel), "btnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblPrompt);
  layout->addWidget(memAddresses, 1);
  layout->addWidget(lblExample);
  auto* sources = new QHBoxLayout;
  sources->addWidget(btnPaste);
  sources->addWidget(btnGetFrom);
  sources->addStretch();
  layout->addLayout(sources);
  auto* choice = new QGridLayout;
  choice->addWidget(new QLabel(QStringLiteral("&Action:"), this), 0, 0);
  choice->addWidget(cmbAction, 0, 1);
  choice->addWidget(lblBounceType, 1, 0);
  choice->addWidget(cmbBounceType, 1, 1);
  layout->addLayout(choice);
  layout->addWidget(buttons);
  resize(460, 400);
}

int TdlgSendTaskBatchProcess::GetAction() const { return cmbAction->currentIndex(); }
int TdlgSendTaskBatchProcess::GetBounceType() const { return cmbBounceType->currentIndex(); }

QStringList TdlgSendTaskBatchProcess::Lines() const {
  QStringList lines;
  for (const QString& l : memAddresses->toPlainText().split(QLatin1Char('\n')))
    if (!l.trimmed().isEmpty()) lines << l.trimmed();
  return lines;
}

// Inserts at the cursor and replaces a selection, unlike AddLines, which appends. With Extract,
// the addresses found are joined one per line; if none is found, empty text is inserted.
void TdlgSendTaskBatchProcess::Paste(bool Extract) {
  QString text = QApplication::clipboard()->text();
  if (Extract) {
    QStringList found;
    ExtractEmailAddresses(text, found);
    text = found.join(QLatin1Char('\n'));
  }
  memAddresses->insertPlainText(text);
}

bool TdlgSendTaskBatchProcess::eventFilter(QObject* Watched, QEvent* Event) {
  bool extractOnly = false;
  if (Watched == memAddresses && IsAddressPasteKey(Event, extractOnly)) {
    Paste(extractOnly);
    // Returning true consumes the key, otherwise the memo would paste the same text a second time.
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

// Only OK passes through here, so cancelling leaves the remembered indexes as they were.
void TdlgSendTaskBatchProcess::accept() {
  gAction = GetAction();
  gBounceType = GetBounceType();
  QDialog::accept();
}

// Appends below the existing text and adds a line break only if one is missing: "a" plus "b" and
// "c" gives three lines. Without that break the last typed address would merge with the first new
// one.
void TdlgSendTaskBatchProcess::AddLines(const QStringList& Lines) {
  if (Lines.isEmpty()) return;
  QString text = memAddresses->toPlainText();
  if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
  memAddresses->setPlainText(text + Lines.join(QLatin1Char('\n')));
}

// Only greys the bounce type out. Its index is still read by GetBounceType and passed on with the
// other actions.
void TdlgSendTaskBatchProcess::UpdateBounceType() {
  const bool bounce = cmbAction->currentIndex() == 2;
  lblBounceType->setEnabled(bounce);
  cmbBounceType->setEnabled(bounce);
}

// False means cancelled, no usable line, or a status call that returned false; a caller cannot
// tell these apart.
bool BatchProcessAddresses(QWidget* Parent, TRecipientStatus& Status, bool ShowEmailFolder) {
  TdlgSendTaskBatchProcess dialog(Parent, ShowEmailFolder);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList lines = dialog.Lines();
  if (lines.isEmpty()) return false;
  return Status.SetSendStatusOfAddressList(dialog.GetAction(), lines, quint8(dialog.GetBounceType()));
}

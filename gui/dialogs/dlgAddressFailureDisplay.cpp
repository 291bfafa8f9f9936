/*
 * Lists rejected address lines in a read-only editor, either as a plain notice or as a question
 * whether to go on. The editor is the one place the lines are kept: Lines() reads them back from
 * it, and saving writes what Lines() returns. ShowAddressFailures turns the way the window closed
 * into the caller's answer.
 */
#include "gui/dialogs/dlgAddressFailureDisplay.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/AddressListRules.h"
#include "foundation/FileRoutines.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"

TdlgAddressFailureDisplay::TdlgAddressFailureDisplay(QWidget* Parent, const QStringList& Rejected,
                                                     bool AskToContinue)
    : QDialog(Parent) {
  setObjectName(QStringLiteral("TdlgAddressFailureDisplay"));
  setWindowTitle(QStringLiteral("Processing Summary"));
  lblHeading = new QLabel(AddressFailuresHeading(Rejected.size(), AskToContinue), this);
  lblHeading->setObjectName(QStringLiteral("lblHeading"));
  lblHeading->setWordWrap(true);
  memFailures = new QPlainTextEdit(this);
  memFailures->setObjectName(QStringLiteral("memFailures"));
  memFailures->setReadOnly(true);
  memFailures->setPlainText(Rejected.join('\n'));
  auto* lblSave = new QLabel(QStringLiteral("<a href=\"save\">Save to File</a>"), this);
  lblSave->setObjectName(QStringLiteral("lblSaveToFile"));
  lblSave->setToolTip(QStringLiteral("Save the log details to a file"));
  connect(lblSave, &QLabel::linkActivated, this, [this] { SaveToFileClick(); });
  auto* buttons = new QDialogButtonBox(this);
  if (AskToContinue) {
    buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  } else {
    // Close carries the reject role, so this form ends as Rejected even though nothing was
    // refused; ShowAddressFailures makes up for that.
    buttons->setStandardButtons(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
  }
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeading);
  layout->addWidget(memFailures);
  layout->addWidget(lblSave);
  layout->addWidget(buttons);
  resize(460, 320);
}

// Splitting empty text yields one empty string, so the result has one item even when no line was
// rejected.
QStringList TdlgAddressFailureDisplay::Lines() const { return memFailures->toPlainText().split('\n'); }

bool TdlgAddressFailureDisplay::SaveToFile(const QString& FileName) {
  if (WriteTextLines(FileName, Lines())) return true;
  // The failure is reported here, so a caller needs the result just to decide what to do next.
  ShowUserMessage(TMessageKind::Error, QStringLiteral("Could not save the file \"%1\".").arg(FileName),
                  TMessageButtons::OK, this);
  return false;
}

void TdlgAddressFailureDisplay::SaveToFileClick() {
  TSaveDialog dialog;
  dialog.Filter = QStringLiteral("Text Files (*.txt)|*.txt");
  dialog.DefaultExt = QStringLiteral("txt");
  // Cancelling the file dialog or declining to overwrite ends the save quietly and leaves the
  // summary open.
  if (!RunSaveDialog(dialog) || !ConfirmOverwrite(dialog.FileName)) return;
  SaveToFile(dialog.FileName);
}

bool ShowAddressFailures(QWidget* Owner, const QStringList& Rejected, bool AskToContinue) {
  TdlgAddressFailureDisplay dlg(Owner, Rejected, AskToContinue);
  const bool ok = dlg.exec() == QDialog::Accepted;
  // Without a question there is no answer to pass on, so closing the notice counts as true;
  // otherwise true needs OK.
  return AskToContinue ? ok : true;
}

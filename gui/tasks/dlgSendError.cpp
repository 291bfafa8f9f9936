#include "gui/tasks/dlgSendError.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/UserMessages.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendRunWindowServices.h"

namespace {
TdlgSendError* gOpen = nullptr;
}  // namespace

TdlgSendError::TdlgSendError(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("dlgSendError"));
  setWindowTitle(QStringLiteral("Sending Error"));
  lblHeading = new QLabel(QStringLiteral("Sending Error Encountered!"), this);
  lblHeading->setObjectName(QStringLiteral("lblHeading"));
  QFont bold = lblHeading->font();
  bold.setBold(true);
  lblHeading->setFont(bold);
  memError = new QPlainTextEdit(this);
  memError->setObjectName(QStringLiteral("memError"));
  memError->setReadOnly(true);
  cmbShowErrors = new QComboBox(this);
  cmbShowErrors->setObjectName(QStringLiteral("cmbShowErrors"));
  cmbShowErrors->addItems({QStringLiteral("Always show send errors"), QStringLiteral("Don't show for this task"),
                           QStringLiteral("Never show send errors")});
  btnContinue = new QPushButton(QStringLiteral("Continue Sending"), this);
  btnContinue->setObjectName(QStringLiteral("btnContinue"));
  btnContinue->setDefault(true);
  btnAbort = new QPushButton(QStringLiteral("Abort"), this);
  btnAbort->setObjectName(QStringLiteral("btnAbort"));
  btnAbort->setAutoDefault(false);
  btnViewRecipients = new QPushButton(QStringLiteral("View Recipients"), this);
  btnViewRecipients->setObjectName(QStringLiteral("btnViewRecipients"));
  btnViewRecipients->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnViewRecipients);
  buttons->addWidget(cmbShowErrors);
  buttons->addStretch();
  buttons->addWidget(btnContinue);
  buttons->addWidget(btnAbort);
  auto* main = new QVBoxLayout(this);
  main->addWidget(lblHeading);
  main->addWidget(memError);
  main->addLayout(buttons);
  resize(480, 260);
  connect(btnContinue, &QPushButton::clicked, this, [this] { done(srContinue); });
  connect(btnAbort, &QPushButton::clicked, this, [this] { btnAbortClick(); });
  connect(btnViewRecipients, &QPushButton::clicked, this, [this] {
    if (ShowActiveTaskRecipientsHook.Provided()) ShowActiveTaskRecipientsHook(this);
  });
  gOpen = this;
}

TdlgSendError::~TdlgSendError() {
  if (gOpen == this) gOpen = nullptr;
}

TdlgSendError* TdlgSendError::Open() { return gOpen; }

void TdlgSendError::SetErrorText(const QString& Text) { memError->setPlainText(Text); }
void TdlgSendError::AppendErrorText(const QString& Text) { memError->appendPlainText(Text); }
int TdlgSendError::ShowErrorsChoice() const { return cmbShowErrors->currentIndex(); }

void TdlgSendError::btnAbortClick() {
  if (ShowUserMessage(TMessageKind::Question, QStringLiteral("Are you sure you want to abort sending of your messages?"),
                      TMessageButtons::YesNo, this) == TMessageAnswer::Yes)
    done(srAbort);
}

void TdlgSendError::reject() { done(srContinue); }

void TdlgSendError::showEvent(QShowEvent* Event) {
  TdmML* dm = SendRunWindow::Database();
  btnViewRecipients->setVisible(ShowActiveTaskRecipientsHook.Installed() && dm && dm->tblSendList_Send &&
                                dm->tblSendList_Send->Active());
  QDialog::showEvent(Event);
}

int ShowSendErrorDialog(const QString& Text, int& ShowErrorsChoice) {
  TdlgSendError dialog(SendRunWindow::MainForm());
  dialog.SetErrorText(Text);
  const int result = dialog.exec();
  ShowErrorsChoice = dialog.ShowErrorsChoice();
  return result;
}

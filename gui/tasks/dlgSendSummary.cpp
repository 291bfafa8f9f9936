/*
 * Builds and runs the window that reports how a sending task ended. The constructor copies the
 * summary into fSummary and fills the labels from it once, and the button and link handlers later
 * take the task index and log file name from that copy. Yes restarts the task and Delete Task
 * removes it. Both close the window only after the work succeeded, so a refused or failed action
 * leaves it open for another try. ShowSendingSummaryDialog creates the window on the heap, and
 * closing it frees it.
 */
#include "gui/tasks/dlgSendSummary.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/UserMessages.h"
#include "tasks/SendRunWindowServices.h"
#include "tasks/SendTaskStart.h"

TdlgSendSummary::TdlgSendSummary(const TSendingSummaryWindow& S) : QDialog(nullptr, Qt::Window), fSummary(S) {
  setObjectName(QStringLiteral("dlgSendSummary"));
  // Closing deletes the object, so it has to be created with new, and a pointer to it must not be
  // used after the window has closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  static const char* const kCaptions[] = {"Sending Summary - Success", "Sending Summary - Errors Encountered",
                                          "Sending Summary - Failed"};
  static const char* const kHeadings[] = {"A Sending Task has Completed Successfully",
                                          "A Sending Task has Completed with Errors", "A Sending Task has Failed!"};
  // Kind indexes both caption arrays, so it is clamped to 0..2: a Kind of 5 reads as "Failed" and
  // -1 as "Success".
  const int kind = qBound(0, S.Kind, 2);
  setWindowTitle(QString::fromLatin1(kCaptions[kind]));
  const auto label = [this](const char* Name, const QString& Text) {
    auto* l = new QLabel(Text, this);
    l->setObjectName(QString::fromLatin1(Name));
    return l;
  };
  lblHeading = label("lblHeading", QString::fromLatin1(kHeadings[kind]));
  QFont bold = lblHeading->font();
  bold.setBold(true);
  lblHeading->setFont(bold);
  // A task name that is empty or equals the subject, ignoring case, adds nothing, so the subject
  // is shown under its own caption. "News" with the subject "news" gives "Task Subject: news".
  const bool bySubject = S.TaskName.isEmpty() || S.TaskName.compare(S.Subject, Qt::CaseInsensitive) == 0;
  lblTaskCaption = label("lblTaskCaption", bySubject ? QStringLiteral("Task Subject:") : QStringLiteral("Task Name:"));
  lblTask = label("lblTask", bySubject ? S.Subject : S.TaskName);
  lblSuccessRate = label("lblSuccessRate", S.SuccessRate);
  lblCreated = label("lblCreated", S.CreationDate);
  lblRecipients = label("lblRecipients", S.RecipientsText);
  lblProfile = label("lblProfile", S.ProfileName);
  lblLogFileCaption = label("lblLogFileCaption", QStringLiteral("Log File:"));
  // The name goes into rich text and is escaped, so "a&b.log" keeps its ampersand. The target
  // "log" is just a marker: the click handler ignores it and uses fSummary.LogFileName.
  lnkLogFile = label("lnkLogFile", QStringLiteral("<a href=\"log\">%1</a>").arg(S.LogFileName.toHtmlEscaped()));
  lnkLogFile->setTextFormat(Qt::RichText);
  lnkLogFile->setToolTip(S.LogFileName);
  lblLogFileCaption->setVisible(!S.LogFileName.isEmpty());
  lnkLogFile->setVisible(!S.LogFileName.isEmpty());
  // These values hold free text. Plain format shows a subject such as "<b>Sale</b>" literally,
  // where QLabel's automatic detection would render it as markup.
  for (QLabel* l : {lblTask, lblSuccessRate, lblCreated, lblRecipients, lblProfile}) l->setTextFormat(Qt::PlainText);
  lblReattempt = label("lblReattempt", QStringLiteral("Do you want to re-attempt delivery to failed recipients now?"));
  lblReattempt->setVisible(S.OfferReattempt);
  const auto button = [this](const char* Name, const QString& Text) {
    auto* b = new QPushButton(Text, this);
    b->setObjectName(QString::fromLatin1(Name));
    // Without this, a focused button in a QDialog becomes the default one. Enter stays with
    // btnClose unless another button is pressed deliberately.
    b->setAutoDefault(false);
    return b;
  };
  btnYes = button("btnYes", QStringLiteral("Yes"));
  btnYes->setVisible(S.OfferReattempt);
  btnDeleteTask = button("btnDeleteTask", QStringLiteral("Delete Task"));
  btnDeleteTask->setToolTip(QStringLiteral("Remove this item from our sending task list"));
  btnClose = button("btnClose", S.OfferReattempt ? QStringLiteral("No") : QStringLiteral("Close"));
  btnClose->setDefault(true);

  auto* form = new QFormLayout;
  form->addRow(lblTaskCaption, lblTask);
  form->addRow(QStringLiteral("Success Rate:"), lblSuccessRate);
  form->addRow(QStringLiteral("Created:"), lblCreated);
  form->addRow(QStringLiteral("Recipients:"), lblRecipients);
  form->addRow(QStringLiteral("Profile:"), lblProfile);
  form->addRow(lblLogFileCaption, lnkLogFile);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnDeleteTask);
  buttons->addStretch();
  buttons->addWidget(btnYes);
  buttons->addWidget(btnClose);
  auto* main = new QVBoxLayout(this);
  main->addWidget(lblHeading);
  main->addLayout(form);
  main->addWidget(lblReattempt);
  main->addLayout(buttons);

  connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
  connect(btnDeleteTask, &QPushButton::clicked, this, [this] { btnDeleteTaskClick(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  connect(lnkLogFile, &QLabel::linkActivated, this, [this] { lnkLogFileClick(); });
}

void TdlgSendSummary::btnYesClick() {
  TdmML* dm = SendRunWindow::Database();
  if (!dm) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("No mailing list is open."), TMessageButtons::OK, this);
    return;
  }
  // A false result ends here with the window still open. The timer is started only for a task that
  // did start.
  if (!StartSendingTask(*dm, fSummary.TaskIndex, false, false, false)) return;
  SendRunWindow::CommenceTimer();
  close();
}

void TdlgSendSummary::btnDeleteTaskClick() {
  // The question comes only while a re-attempt is on offer. In the other cases the click deletes
  // without asking.
  if (fSummary.OfferReattempt &&
      ShowUserMessage(TMessageKind::Question, QStringLiteral("Are you sure you want to delete this sending tasks"),
                      TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return;
  // The deletion is a service that has to be installed at run time, so its presence is tested
  // before the call.
  if (!DeleteSendingTaskHook.Provided()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Deleting sending tasks is not available."),
                    TMessageButtons::OK, this);
    return;
  }
  if (!DeleteSendingTaskHook(fSummary.TaskIndex)) return;
  SendRunWindow::RefreshTasksGrid();
  close();
}

void TdlgSendSummary::lnkLogFileClick() {
  if (!ShowSendingLogFileHook.Provided()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("The sending log cannot be shown here yet: ") +
                                             fSummary.LogFileName, TMessageButtons::OK, this);
    return;
  }
  ShowSendingLogFileHook(fSummary.LogFileName);
}

// The returned pointer is good only while the window is open, since closing it frees the dialog.
TdlgSendSummary* ShowSendingSummaryDialog(const TSendingSummaryWindow& Summary) {
  auto* dialog = new TdlgSendSummary(Summary);
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  return dialog;
}

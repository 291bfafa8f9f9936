/*
 * Runs one mail retrieval behind a progress window and controls how the user can leave it. Showing
 * the window starts a short timer that calls Start, which blocks in fRun.Run while a callback
 * feeds progress and counters back to the labels. fBusy marks that stretch: while it is set,
 * Cancel, Esc and the close box only ask the run to stop, and tmrCancel watches how long that
 * takes. The application title carries the progress and is restored by the destructor.
 */
#include "gui/incoming/dlgGetMessages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLocale>
#include <QTimer>

#include "foundation/DebugLogHook.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "incoming/retrieval/RetrievalRun.h"
#include "ui_dlgGetMessages.h"
#include "memberdb/GroupStatistics.h"

namespace {
const QString kProduct = QStringLiteral("Quorvant");
}

TdlgGetMessages::TdlgGetMessages(TRetrievalRun& Run, QWidget* Parent)
    : QDialog(Parent),
      ui(std::make_unique<Ui::TdlgGetMessages>()),
      fRun(Run),
      fOldTitle(QApplication::applicationDisplayName()) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("TdlgGetMessages"));
  fDisplay = TRetrievalDisplay::For(Run.Request());
  tmrStart = new QTimer(this);
  tmrStart->setObjectName(QStringLiteral("tmrStart"));
  tmrStart->setInterval(333);
  tmrStart->setSingleShot(true);
  connect(tmrStart, &QTimer::timeout, this, &TdlgGetMessages::Start);
  tmrCancel = new QTimer(this);
  tmrCancel->setObjectName(QStringLiteral("tmrCancel"));
  tmrCancel->setInterval(20000);
  tmrCancel->setSingleShot(true);
  connect(tmrCancel, &QTimer::timeout, this, &TdlgGetMessages::tmrCancelTimer);
  connect(ui->btnCancelProgress, &QPushButton::clicked, this, &TdlgGetMessages::btnCancelProgressClick);
  ui->lblHeading->setText(fDisplay.Heading);
  QLabel* captions[] = {ui->lblCaption1, ui->lblCaption2, ui->lblCaption3, ui->lblCaption4};
  QLabel* counts[] = {ui->lblCount1, ui->lblCount2, ui->lblCount3, ui->lblCount4};
  for (int i = 0; i < 4; ++i) {
    // value(i) gives an empty string past the end of the list, so a layout with two captions hides
    // pairs three and four.
    const QString caption = fDisplay.Captions.value(i);
    captions[i]->setText(caption);
    captions[i]->setVisible(!caption.isEmpty());
    counts[i]->setVisible(!caption.isEmpty());
  }
  // Set once, because outside the list layout SetCounters writes only the first two counts.
  if (!fDisplay.ListLayout) ui->lblCount3->setText(fDisplay.AccountText);
  SetCounters();
}

TdlgGetMessages::~TdlgGetMessages() { QApplication::setApplicationDisplayName(fOldTitle); }

void TdlgGetMessages::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  QApplication::setApplicationDisplayName(kProduct + QStringLiteral(" (Preparing...)"));
  // The window can be shown more than once; fStarted keeps a later show from scheduling the run
  // again.
  if (StartOnShow && !fStarted) tmrStart->start();
}

void TdlgGetMessages::SetCounters() {
  if (fDisplay.ListLayout) {
    const TStatsCounters& c = MailCheckCounters();
    ui->lblCount1->setText(FormatStatsSubscribes(c));
    ui->lblCount2->setText(FormatStatsBounces(c));
    ui->lblCount3->setText(FormatStatsUnsubscribes(c));
    ui->lblCount4->setText(FormatStatsMovement(c));
  } else {
    const QLocale english(QLocale::English);
    ui->lblCount1->setText(english.toString(fRun.Pipeline().ProcessedCount()));
    ui->lblCount2->setText(english.toString(fRun.Pipeline().UnprocessedCount()));
  }
}

void TdlgGetMessages::UpdateProgressDisplay(int Value, int Of) {
  const int percent = ProgressPercent(Value, Of);
  // A maximum of 0 is the busy bar that Start sets for kEmailSoftwareAccount, which has no
  // percentage to show.
  if (Value >= 0 && ui->pbProgress->maximum() > 0) ui->pbProgress->setValue(percent);
  const QString task = fRun.Request().TaskCaption;
  QApplication::setApplicationDisplayName(task.isEmpty()
                                              ? QStringLiteral("%1 (Processing Messages - %2%)").arg(kProduct).arg(percent)
                                              : QStringLiteral("%1 (Processing Task %2)").arg(kProduct, task));
  setWindowTitle(QStringLiteral("%1% Complete").arg(percent));
  ui->lblHeading->setText(fDisplay.HeadingAt(percent));
  SetCounters();
}

// Runs the retrieval to its end on the calling thread, once per window. Cancel and the timers can
// act only while something inside Run processes events, so fBusy is set just before it and cleared
// straight after.
void TdlgGetMessages::Start() {
  if (fStarted) return;
  fStarted = true;
  tmrStart->stop();
  AddToDebugLog(QStringLiteral("StartRetrieval"), QStringLiteral("begin"));
  ui->pbProgress->setRange(0, 100);
  ui->lblDetail->setText(ConnectingText(fRun.Request().Account.GetAccountType()));
  if (fRun.Request().Account.GetAccountType() == kEmailSoftwareAccount) ui->pbProgress->setRange(0, 0);
  // The accessor returns a reference, so this resets the shared counters that SetCounters reads.
  MailCheckCounters() = TStatsCounters();
  fRun.Pipeline().SetAttended(isVisible(), this);
  fBusy = true;
  {
    const THourglass hourglass = ShowHourglass();
    // A negative Number changes only the detail text and leaves the progress as it is.
    fRun.Run([this](int Number, int Count, const QString& Detail) {
      if (!Detail.isEmpty()) ui->lblDetail->setText(Detail);
      if (Number >= 0) UpdateProgressDisplay(Number, Count);
    });
  }
  fBusy = false;
  SetCounters();
  tmrCancel->stop();
  AddToDebugLog(QStringLiteral("StartRetrieval"), QStringLiteral("end"));
  // The window is already hidden if the user gave up waiting; accepting then would turn that
  // cancel into an OK.
  if (isVisible()) accept();
}

void TdlgGetMessages::btnCancelProgressClick() {
  if (!fBusy) {
    QDialog::reject();
    return;
  }
  RetrievalServices().SetAborted(true);
  QApplication::beep();
  ui->lblHeading->setText(QStringLiteral("Closing..."));
  ui->btnCancelProgress->setEnabled(false);
  tmrCancel->setInterval(20000);
  tmrCancel->start();
}

void TdlgGetMessages::tmrCancelTimer() {
  tmrCancel->stop();
  if (!fBusy) return;
  const TMessageAnswer answer = ShowUserMessage(
      TMessageKind::Question,
      QStringLiteral("This window is taking a long time to close safely. Do you want to continue waiting?"),
      TMessageButtons::YesNo, this);
  if (answer == TMessageAnswer::Yes) {
    // Each Yes adds a minute to the wait: 20 s at first, then 80 s, then 140 s.
    tmrCancel->setInterval(tmrCancel->interval() + 60000);
    tmrCancel->start();
  } else {
    // The walk stops at the next message; the window goes now.
    fRun.Pipeline().SetAttended(false, nullptr);
    // Calls the base class because this class's own reject would lead back to
    // btnCancelProgressClick while fBusy is set.
    QDialog::reject();
  }
}

void TdlgGetMessages::reject() {
  if (fBusy) btnCancelProgressClick();
  else QDialog::reject();
}

void TdlgGetMessages::closeEvent(QCloseEvent* Event) {
  if (fBusy) {
    btnCancelProgressClick();
    // Without ignore the window would close while the retrieval is still running.
    Event->ignore();
    return;
  }
  QDialog::closeEvent(Event);
}

#include "gui/dialogs/dlgProgress.h"

#include <QApplication>
#include <QCloseEvent>

#include <algorithm>

#include "foundation/UserMessages.h"
#include "ui_dlgProgress.h"

namespace {
// The bar's colour for a state (normal: the style's own).
QString BarStyle(TProgressWindow::TState State) {
  switch (State) {
    case TProgressWindow::psError: return QStringLiteral("QProgressBar::chunk { background-color: #c42b1c; }");
    case TProgressWindow::psPaused: return QStringLiteral("QProgressBar::chunk { background-color: #d8a800; }");
    default: return QString();
  }
}
}  // namespace

TdlgProgress::TdlgProgress(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TdlgProgress>()) {
  ui->setupUi(this);
  ui->prbProgress->setRange(0, 100);
  connect(ui->btnCancelProgress, &QPushButton::clicked, this, &TdlgProgress::CancelClicked);
  SetBarState(psNormal);
}

TdlgProgress::~TdlgProgress() = default;

void TdlgProgress::Prepare(bool AllowCancel) {
  ui->btnCancelProgress->setEnabled(AllowCancel);
  fCancelRequested = false;
  fPosition = 0;
  ui->prbProgress->setValue(0);
  SetBarState(psNormal);
}

void TdlgProgress::Show() {
  fThrottle.Reset();
  RefreshCaptions();
  show();
  PumpNow();
}

void TdlgProgress::SetHeading(const QString& Heading) {
  fHeading = Heading;
  RefreshCaptions();
}

void TdlgProgress::SetDetail(const QString& Detail) {
  fDetail = Detail;
  RefreshCaptions();
}

void TdlgProgress::SetPosition(int Percent) {
  fPosition = std::clamp(Percent, 0, 100);
  ui->prbProgress->setValue(fPosition);
  RefreshCaptions();
}

void TdlgProgress::SetBarState(TState State) {
  if (State == fState && ui->prbProgress->property("barState").isValid()) return;
  fState = State;
  ui->prbProgress->setProperty("barState", int(State));
  ui->prbProgress->setStyleSheet(BarStyle(State));
}

void TdlgProgress::RefreshCaptions() {
  setWindowTitle(QStringLiteral("%1% Complete").arg(fPosition));
  ui->lblHeading->setText(QStringLiteral("%1 - %2% Complete").arg(fHeading).arg(fPosition));
  ui->lblDetail->setText(fDetail);
}

bool TdlgProgress::PumpThrottled() {
  if (!fThrottle.Due()) return false;
  QCoreApplication::processEvents();
  return true;
}

void TdlgProgress::PumpNow() {
  fThrottle.Record();
  QCoreApplication::processEvents();
}

void TdlgProgress::CancelClicked() {
  if (fCancelRequested || !ui->btnCancelProgress->isEnabled()) return;
  SetBarState(psPaused);
  QApplication::beep();
  if (ShowUserMessage(TMessageKind::Question, QStringLiteral("Are you sure you want to cancel processing?"),
                      TMessageButtons::YesNo, this) == TMessageAnswer::Yes) {
    fCancelRequested = true;
    if (OnCancel) OnCancel();
  } else {
    SetBarState(psNormal);
  }
}

// Esc acts as the Cancel button; the batch closes the window when it stops.
void TdlgProgress::reject() { CancelClicked(); }

void TdlgProgress::closeEvent(QCloseEvent* Event) {
  CancelClicked();
  if (fCancelRequested) Event->accept();
  else Event->ignore();
}

#include "gui/tasks/SendProgressWindow.h"

#include "tasks/SendRunWindowServices.h"
#include "gui/tasks/dlgSendProgress.h"

namespace {
QPointer<TdlgSendProgress> gCurrent;
}  // namespace

TSendProgressWindow::TSendProgressWindow() : fDialog(new TdlgSendProgress(SendRunWindow::MainForm())) {
  gCurrent = fDialog;
  QObject::connect(fDialog, &QDialog::finished, [this] { fClosed = true; });
  fDialog->setModal(false);
  fDialog->show();
}

TSendProgressWindow::~TSendProgressWindow() {
  if (fDialog) {
    QObject::disconnect(fDialog, &QDialog::finished, nullptr, nullptr);
    delete fDialog.data();
  }
}

void TSendProgressWindow::Update(const TBatchProgressValues& V) {
  if (!fDialog) return;
  TSendProgressValues values;
  values.Task = V.Task;
  values.Status = V.Status;
  values.Progress = V.Progress;
  values.TimeTaken = V.TimeTaken;
  values.Remaining = V.Remaining;
  values.SendSpeed = V.SendSpeed;
  values.Subject = V.Subject;
  values.SuccessRate = V.SuccessRate;
  values.Percent = V.Percent;
  fDialog->SetValues(values);
}

TdlgSendProgress* TSendProgressWindow::Current() { return gCurrent; }

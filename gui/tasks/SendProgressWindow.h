#pragma once

#include <QPointer>

#include "sending/batch/BatchProgressWindow.h"
#include "gui/tasks/dlgSendProgress.h"


// The batch delivery's progress window: a TdlgSendProgress over the main
// form, shown without blocking the run and freed with the run.
class TSendProgressWindow : public IBatchProgressWindow {
public:
  TSendProgressWindow();
  ~TSendProgressWindow() override;
  void Update(const TBatchProgressValues& Values) override;
  bool ClosedByUser() const override { return fClosed; }
  TdlgSendProgress* Dialog() const { return fDialog; }
  // The window of the run in progress, or nullptr.
  static TdlgSendProgress* Current();

private:
  QPointer<TdlgSendProgress> fDialog;
  bool fClosed = false;
};

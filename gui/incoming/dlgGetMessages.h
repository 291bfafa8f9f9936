#pragma once

#include <QDialog>

#include <memory>

#include "incoming/retrieval/RetrievalDisplay.h"

class QTimer;
class TRetrievalRun;
namespace Ui {
class TdlgGetMessages;
}

// The retrieval window "Accessing Messages...": shows one run of an account
// with its progress and counters; Cancel stops the walk after the current
// message.
class TdlgGetMessages : public QDialog {
  Q_OBJECT
public:
  // Run: the prepared run, kept by the caller for the window's life.
  TdlgGetMessages(TRetrievalRun& Run, QWidget* Parent = nullptr);
  ~TdlgGetMessages() override;

  // Set by the creator: tmrStart runs Start once the window shows.
  bool StartOnShow = true;
  // Reads the account; closes the window with OK when done.
  void Start();
  void UpdateProgressDisplay(int Value, int Of);
  bool Busy() const { return fBusy; }

  QTimer* tmrStart = nullptr;
  QTimer* tmrCancel = nullptr;

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void reject() override;

private:
  void btnCancelProgressClick();
  void tmrCancelTimer();
  void SetCounters();

  std::unique_ptr<Ui::TdlgGetMessages> ui;
  TRetrievalRun& fRun;
  TRetrievalDisplay fDisplay;
  bool fBusy = false;
  bool fStarted = false;
  QString fOldTitle;  // the application title before the run
};

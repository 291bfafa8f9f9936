#pragma once

#include <QObject>

class QSocketNotifier;

// The requests to end the program that come as signals (SIGTERM at a logout
// or shutdown, SIGINT from Ctrl+C, SIGHUP when the terminal goes): while an
// object exists each arrives as Received in the event loop, where the
// program can end in order, instead of ending the process on the spot. One
// object at a time; the destructor restores the signals' default action.
class TTerminationSignals : public QObject {
  Q_OBJECT
public:
  explicit TTerminationSignals(QObject* Owner = nullptr);
  ~TTerminationSignals() override;
  TTerminationSignals(const TTerminationSignals&) = delete;
  TTerminationSignals& operator=(const TTerminationSignals&) = delete;

  // The handlers are in place.
  bool Active() const { return fNotifier != nullptr; }

signals:
  void Received(int Signal);

private:
  void ReadSignals();

  int fPipe[2] = {-1, -1};  // the handler writes the signal number, the loop reads it
  QSocketNotifier* fNotifier = nullptr;
};

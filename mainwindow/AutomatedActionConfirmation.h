#pragma once

#include <QString>

class QWidget;

// The question asked before each automated action while [Toolbox]
// ConfirmAllAutomatedActions is on (or "/SAFE" forced it on). "All" lets
// every later automated action of this run go on without asking; it is not
// written back to the settings, and it never answers the questions asked for
// every single request (EveryRequest: domain-wide list requests, the
// administrator's approval of subscriptions, remote group commands).
class TAutomatedActionConfirmation {
public:
  // Confirm is the setting in effect for this run.
  explicit TAutomatedActionConfirmation(bool Confirm = false) : fConfirm(Confirm) {}
  void SetConfirm(bool Confirm) { fConfirm = Confirm; }
  bool Confirming() const { return fConfirm; }
  bool AllowedForRun() const { return fAllForRun; }

  // True when the action may go on; asks through the user-message routine.
  bool Confirm(const QString& Text, bool EveryRequest = false, QWidget* Parent = nullptr);

private:
  bool fConfirm = false;
  bool fAllForRun = false;
};

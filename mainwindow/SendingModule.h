#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"
#include "sending/SendingProfile.h"

// What the automated sending of the main window asks of the sending module
// (connect, disconnect, POP before SMTP, one message, the last error, the
// internet check). The sending module installs its implementation at
// start-up; until then the default logs the missing service once, fails
// every send with a last error that says so, and answers the internet check
// from the machine's own state.

// One message of an automated task.
struct TAutomatedMessage {
  TSmtpAddress Sender;
  QStringList To, Cc, Bcc;  // addresses as the task stores them
  TXMessage Message;
  QStringList Attachments;  // file names
  QStringList ExtraHeaders;  // further header lines, "Name: value"
};

class TSendingModule {
public:
  virtual ~TSendingModule() = default;
  // Opens the SMTP connection of the profile; false on failure (LastError).
  virtual bool Connect(TSendingProfile& Profile) = 0;
  // Closes the connection, if any.
  virtual void Disconnect() = 0;
  virtual bool Connected() const = 0;
  // Logs on to the profile's POP account for POP-before-SMTP; false on failure.
  virtual bool PopBeforeSmtp(TSendingProfile& Profile) = 0;
  // Sends one message through the profile, over the open connection when
  // there is one (else it connects for this message); false on failure.
  virtual bool SendMessage(TSendingProfile& Profile, const TAutomatedMessage& Message) = 0;
  virtual QString LastError() const = 0;
  virtual void ClearLastError() = 0;
  // The machine can reach the servers of sending method Method.
  virtual bool InternetConnected(int Method) = 0;
  // While Take is set, a SendMessage over a kept connection may return true
  // before the server's reply to its message (OutcomeDue); the outcomes
  // then reach Take in the order sent, by a later SendMessage,
  // FlushOutcomes or Disconnect. By default every outcome is known at once.
  virtual void SetLateOutcomes(std::function<void(bool Sent, const QString& Error)> Take) { Q_UNUSED(Take); }
  virtual bool OutcomeDue() const { return false; }
  // Waits for the outcomes still due and hands them on; never raises.
  virtual void FlushOutcomes() {}
};

// The installed module, else the default described above.
TSendingModule& SendingModule();
// Installs the module (not owned; nullptr restores the default).
void SetSendingModule(TSendingModule* Module);

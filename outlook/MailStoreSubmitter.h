#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

#include <functional>

// The store's submitter, in place of the mail client's own sending: every
// message of the default store's Outbox is delivered over SMTP with the
// account it names ("X-QVT-Account", else the first account of the store),
// then moved to Sent Items, or deleted when it asked for that. A message
// the server refuses stays in the Outbox with the reason in its
// "X-QVT-Submit-Error" value and in the log. AUTH goes only over TLS or to
// loopback; passwords are never logged.
struct TSubmitOptions {
  std::function<void(const QString& Line)> Log;  // the sending log; '' for none
  QList<QSslCertificate> CaCertificates;          // trusted besides the system's roots
  int SubmissionPort = 587;                       // the port that means STARTTLS
};

struct TSubmitResult {
  int Delivered = 0;
  int Failed = 0;
  QString Error;  // a failure before any message (no store)
};

TSubmitResult DeliverOutbox(const TSubmitOptions& Options);

// Asks the store to send and receive at once: DeliverOutbox with the
// options installed for the program (SetSubmitOptions).
void OutlookDeliverNow();
void SetSubmitOptions(const TSubmitOptions& Options);

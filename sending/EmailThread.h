#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include "sending/DnsQuery.h"
#include "sending/EmailServerTypes.h"
#include "sending/SmtpCli.h"

class TEmailServer;

// One delivery session of the internal SMTP server: carries one recipient at
// a time through MX (or relay) look-up, connection, greeting (STARTTLS when
// offered), optional AUTH, MAIL FROM, RCPT, DATA and QUIT, and reports each
// step to the server's events as a result code. Mail exchangers are tried in
// order of preference; host names are resolved through the server's DNS
// server. Created, owned and freed by TEmailServer.
class TEmailThread : public QObject {
  Q_OBJECT
public:
  TEmailThread(TEmailServer& Owner, int Slot);
  ~TEmailThread() override;

  // Takes the next recipient from the shared cursor and starts it.
  void Execute();
  // Sends again to Recipient in this slot (counts towards the limit of 10).
  void exe2(const QString& Recipient);
  // Domain check of Recipient at MailIndex (validation without SMTP).
  void DnsLookup(int MailIndex, const QString& Recipient);
  // Tries the current recipient at the next mail exchanger.
  void MXRetry1();
  // Stops everything in progress; no event fires afterwards.
  void Shutdown();

  Te_SmtpCli& Client() { return fClient; }
  int MailIndex() const { return fMailIndex; }
  bool Done() const { return fDone; }
  void SetDone(bool Value) { fDone = Value; }
  // A recipient is under way (from its start until its final result).
  bool Delivering() const { return fDelivering; }
  void SetDelivering(bool Value) { fDelivering = Value; }
  qint64 MillisecondsSinceRecipientStart() const { return fRecipientStart.elapsed(); }
  int ElapsedSeconds() const { return fElapsedSeconds; }
  void UpdateElapsed() { fElapsedSeconds = static_cast<int>(fRecipientStart.elapsed() / 1000); }
  void ResetCounters() { fMXIndex = 0; fRCIndex = 0; }
  void MailFromAgain();
  void RcptOnOpenConnection();

private:
  bool GetNextEmaiL();
  void StartTaken();
  bool TakeDomain();
  void StartLookup();
  void PrepareData();
  void DnsQueryDone(int Error, const QList<TDnsAnswer>& Answers);
  void DNSLookupDone(const QString& Host);
  void Connect(const QString& Host);
  void ConnectResolved(const QString& Address);
  void SmtpClientRequestDone(TSmtpRequest Request, int Error);
  void Issue(void (Te_SmtpCli::*Request)(), int FailCode, const QString& Trace = QString());
  // MAIL FROM of the message in hand (see the .cpp for when it is combined).
  void StartMessage();
  // The message was accepted: reported, then the next one or QUIT.
  void MessageSent();
  void Commit(int Code);
  void NextInProgressive();
  void Trace(const QString& Step);

  TEmailServer& fOwner;
  int fSlot;
  int fMailIndex = -1;
  QString fRecipient, fDomain;
  int fRCIndex = 0;   // starts of the current recipient
  int fMXIndex = 0;   // position in fMX; -1 when no further exchanger
  QStringList fMX;    // exchangers of the domain, by preference
  QString fHost;      // host name of the current exchanger or relay
  QStringList fBody, fCc, fBcc;
  bool fDone = false, fDelivering = false, fInDns = false, fResolving = false, fStopped = false;
  bool fDomainCheck = false;  // the pending look-up is a domain check
  QElapsedTimer fRecipientStart;
  int fElapsedSeconds = 0;
  Te_SmtpCli fClient;
  TDnsQuery fDns;
};

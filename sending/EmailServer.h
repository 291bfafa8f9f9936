#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "sending/EmailServerTypes.h"
#include "sending/SmtpCli.h"

class QTimer;
class TEmailThread;

// The internal SMTP server: delivers each recipient's copy straight to the
// mail exchanger of the recipient's domain (MX look-ups against one DNS
// server), or relays every copy through given hosts (htExternal), over
// several delivery sessions at once, one per slot. No thread is started:
// sessions are driven by socket, DNS and timer events on the caller's thread.
// A watchdog ends sessions whose recipient takes longer than TimeOut.
//
// The setters named Set* throw TEmailServerException "Component is still
// busy" while a run is active.
class TEmailServer : public QObject {
  Q_OBJECT
public:
  explicit TEmailServer(QObject* Owner = nullptr);
  ~TEmailServer() override;

  // Starts a run: min(Connections, recipients) sessions. Throws
  // TEmailServerException "The email FROM property is empty" or "No DNS
  // SERVER Available"; nothing starts then.
  void Start();
  // Reports 608 for every live session, ends them all; OnFinished(True) follows.
  void Abort();
  bool Busy() const { return fBusy; }
  // Sessions alive now.
  int LiveSessions() const { return fLive; }

  // Slot operations of the Selective style; each does nothing for an empty slot.
  void SendToRecipient(int Slot, bool AbortFirst);
  void ValidateRecipient(int Slot);
  void RetryNextMX(int Slot);
  void SendMailFromAgain(int Slot);
  void AbortSession(int Slot);
  void ResetSessionCounters(int Slot);
  void MarkSessionDone(int Slot);
  int SessionElapsedSeconds(int Slot) const;
  // The slot's session holds a connection kept for its next message: a
  // relay host with OnlyConnectOnce, the client connected and ready.
  bool KeepsConnection(int Slot) const;

  static QString ResultCodeToText(int Code) { return ::ResultCodeToText(Code); }
  // The relay of the next session from comma lists of hosts, user names and
  // passwords ("-" for none), rotating through the hosts with one counter
  // for the whole process.
  static void NextRelay(const QString& Hosts, const QString& Users, const QString& Passwords, QString& Host,
                        QString& User, QString& Password);

  // Guarded settings.
  int Connections() const { return fConnections; }
  void SetConnections(int Value);  // below 1 becomes 1
  int TimeOut() const { return fTimeOut; }
  void SetTimeOut(int Value);      // seconds; below 1 becomes 60
  bool TimeOutEnable() const { return fTimeOutEnable; }
  void SetTimeOutEnable(bool Value);
  TServerAction ServerAction() const { return fServerAction; }
  void SetServerAction(TServerAction Value);
  TSendStyle SendStyle() const { return fSendStyle; }
  void SetSendStyle(TSendStyle Value);
  THostType HostType() const { return fHostType; }
  void SetHostType(THostType Value);
  TAuthType AuthType() const { return fAuthType; }
  void SetAuthType(TAuthType Value);
  TPriorityType Priority() const { return fPriority; }
  void SetPriority(TPriorityType Value);
  QString Subject() const { return fSubject; }
  void SetSubject(const QString& Value);
  QString MultiPartHeader() const { return fMultiPartHeader; }
  void SetMultiPartHeader(const QString& Value);
  QString Dns() const { return fDns; }
  void SetDns(const QString& Value);  // trimmed; blank-separated addresses, the first is used
  const QStringList& Recipients() const { return fRecipients; }
  void SetRecipients(const QStringList& Value);
  // The slot's line of Recipients, also during a run (the Selective style
  // hands a slot its next recipient so).
  void SetSlotRecipient(int Slot, const QString& Value);
  const QStringList& Body() const { return fBody; }
  void SetBody(const QStringList& Value);
  const QStringList& Attachments() const { return fAttachments; }
  void SetAttachments(const QStringList& Value);
  const QStringList& HtmlGraphicFiles() const { return fHtmlGraphicFiles; }
  void SetHtmlGraphicFiles(const QStringList& Value);

  QString Signon;
  QString From;
  QString HeaderFrom;
  QString Username, Password;
  bool RequestReadReceipt = false;
  QString CharSet = QStringLiteral("iso-8859-1");
  QString XMailer = QStringLiteral("Microsoft Outlook Express 6.00.2600.0000");
  QString ExtraHeader;
  TContentType ContentType = ctPlainText;
  QString Host;
  QString Port = QStringLiteral("smtp");  // SMTP port of exchangers and relays
  int DnsPort = 53;                       // port of the DNS server
  int DnsTimeOutMs = 3000;                // a DNS try without an answer is sent again after this
  int WatchdogMs = 1000;                  // the watchdog's tick, and the idle time after which done sessions end
  bool OnlyConnectOnce = false;
  TSmtpTlsMode RelayTlsMode = smtpTlsWhenOffered;  // TLS to relay hosts (htExternal)
  TValidateType ValidateType = TValidateType::FullMXValidate;
  bool UseMXForDomainChecks = false;      // domain checks ask for MX instead of A records
  QList<QSslCertificate> CaCertificates;  // trusted besides the system's roots (TLS to exchangers)

  std::function<void(int MailIndex, const QString& Recipient, int Err, int MXIndex, int RCIndex,
                     const QString& SMTPHost)> OnEMailProcessed;
  std::function<void(bool Aborted)> OnFinished;
  std::function<void(int MailIndex, QString& HeaderTo, QString& HeaderCC, QString& Subject, QString& MultiPartHeader,
                     QString& ExtraHeader, QStringList& Body, TContentType& ContentType, QStringList& Cc,
                     QStringList& BCc)> OnPrepareData;
  std::function<void(int MailIndex, const QString& Msg)> OnDisplayMsg;
  std::function<void(int MailIndex)> OnEMailValid, OnEmailMailFrom, OnEmailConnected, OnEmailSent, OnEmailQuit;
  std::function<void(int MailIndex, const QString& ReSendType)> OnSendRetry;

private:
  friend class TEmailThread;
  void CheckIdle() const;
  void StartSessions();
  void Watchdog();
  // Takes the session out of its slot and deletes it later; the last one
  // ends the run.
  void FreeSession(int Slot);
  TEmailThread* SessionAt(int Slot) const;

  int fConnections = 1;
  int fTimeOut = 60;
  bool fTimeOutEnable = true;
  TServerAction fServerAction = TServerAction::SendMail;
  TSendStyle fSendStyle = TSendStyle::Progressive;
  THostType fHostType = htInternal;
  TAuthType fAuthType = atAuthNone;
  TPriorityType fPriority = ptNormal;
  QString fSubject, fMultiPartHeader, fDns;
  QStringList fRecipients, fBody, fAttachments, fHtmlGraphicFiles;

  bool fBusy = false, fAborted = false, fAllDone = false;
  std::vector<TEmailThread*> fSessions;  // one per slot; null for a freed slot
  int fCursor = 0;                       // next index of Recipients to take
  int fLive = 0;
  QStringList fDnsServers;
  QTimer* fWatchdog;
  QTimer* fFinishTimer;
};

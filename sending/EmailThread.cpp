#include "sending/EmailThread.h"

#include <QHostAddress>
#include <QTimer>

#include <algorithm>

#include "sending/EmailServer.h"

using namespace EmailResult;

TEmailThread::TEmailThread(TEmailServer& Owner, int Slot) : QObject(&Owner), fOwner(Owner), fSlot(Slot) {
  fClient.OnRequestDone = [this](TSmtpRequest Request, int Error) { SmtpClientRequestDone(Request, Error); };
  fClient.OnResponse = [this](const QString& Line) {
    if (fOwner.OnDisplayMsg) fOwner.OnDisplayMsg(fMailIndex, Line);
  };
  fClient.OnGetData = [this](int LineNum, QString& Line, int, bool& More) {
    if (LineNum > fBody.size())
      More = false;
    else
      Line = fBody[LineNum - 1];
  };
  static const TSmtpContentType contentTypes[] = {smtpHtml, smtpPlainText, smtpMultiPart};
  static const TSmtpAuthType authTypes[] = {smtpAuthNone, smtpAuthPlain, smtpAuthLogin, smtpAuthCramMD5,
                                            smtpAuthAutoSelect};
  static const TSmtpPriority priorities[] = {smtpPriorityHigh, smtpPriorityNormal, smtpPriorityLow};
  fClient.ContentType = contentTypes[fOwner.ContentType];
  fClient.AuthType = authTypes[fOwner.AuthType()];
  fClient.HdrPriority = priorities[fOwner.Priority()];
  fClient.Port = fOwner.Port.trimmed().isEmpty() ? QStringLiteral("smtp") : fOwner.Port;
  fClient.SignOn = fOwner.Signon;
  fClient.FromName = fOwner.From;
  fClient.HdrFrom = fOwner.HeaderFrom;
  fClient.HdrSubject = fOwner.Subject();
  fClient.MultiPartHeader = fOwner.MultiPartHeader();
  fClient.CharSet = fOwner.CharSet;
  fClient.XMailer = fOwner.XMailer;
  fClient.ExtraHeader = fOwner.ExtraHeader;
  fClient.RRR = fOwner.RequestReadReceipt;
  fClient.CaCertificates = fOwner.CaCertificates;
  // The watchdog ends stalled recipients; the client's own limit only backs it up.
  fClient.TimeOut = 2 * fOwner.TimeOut();
  if (fOwner.HostType() == htInternal) {
    // Mail exchangers: TLS when offered; without AUTH a failed certificate
    // check falls back to plain delivery, as mail servers do.
    fClient.TlsMode = smtpTlsWhenOffered;
    fClient.PlainFallback = true;
  }
  if (fOwner.HostType() == htExternal) {
    // Relays: the TLS of the profile, certificate verified, no plain fallback.
    fClient.TlsMode = fOwner.RelayTlsMode;
    fClient.PlainFallback = false;
    if (fOwner.Host.contains(QLatin1Char(',')))
      TEmailServer::NextRelay(fOwner.Host, fOwner.Username, fOwner.Password, fClient.Host, fClient.Username,
                              fClient.Password);
    else {
      fClient.Host = fOwner.Host.trimmed();
      fClient.Username = fOwner.Username;
      fClient.Password = fOwner.Password;
    }
  }
  fClient.SetEmailFiles(fOwner.Attachments());
  fDns.Server = fOwner.fDnsServers.value(0);
  fDns.ServerPort = static_cast<quint16>(fOwner.DnsPort);
  fDns.TimeOutMs = fOwner.DnsTimeOutMs;
  fDns.OnDone = [this](int Error, const QList<TDnsAnswer>& Answers) {
    if (!fResolving) {
      DnsQueryDone(Error, Answers);
    } else if (Error == 0 && !Answers.isEmpty()) {
      ConnectResolved(Answers.first().Data);
    } else {
      fResolving = false;
      fDelivering = false;
      Commit(Error != 0 ? Error : DnsErrorNameNotFound);
      NextInProgressive();
    }
  };
  fRecipientStart.start();
  ++fOwner.fLive;
}

TEmailThread::~TEmailThread() = default;

void TEmailThread::Shutdown() {
  fStopped = true;
  fDns.Cancel();
  fClient.OnRequestDone = nullptr;
  fClient.OnResponse = nullptr;
  if (fOwner.HostType() == htExternal && fOwner.OnlyConnectOnce && fClient.Connected() &&
      fClient.State() == smtpReady) {
    try {
      fClient.Quit();
    } catch (const std::exception&) {
    }
  }
  fClient.Abort();
}

void TEmailThread::Trace(const QString& Step) {
  if (fOwner.OnDisplayMsg) fOwner.OnDisplayMsg(fMailIndex, "[" + QString::number(fMailIndex) + "] " + Step);
}

bool TEmailThread::GetNextEmaiL() {
  const int count = static_cast<int>(fOwner.fRecipients.size());
  const bool taken = fOwner.fCursor < count;
  if (taken) {
    fMailIndex = fOwner.fCursor;
    fRecipient = fOwner.fRecipients[fMailIndex].trimmed();
    fBody = fOwner.fBody;
    fClient.HdrSubject = fOwner.Subject();
    fClient.HdrTo = fRecipient;
    PrepareData();
  }
  ++fOwner.fCursor;
  return taken;
}

void TEmailThread::PrepareData() {
  if (!fOwner.OnPrepareData) return;
  QString to = fClient.HdrTo, cc = fClient.HdrCc, subject = fClient.HdrSubject, header = fClient.MultiPartHeader,
          extra = fClient.ExtraHeader;
  TContentType type = fOwner.ContentType;
  fOwner.OnPrepareData(fMailIndex, to, cc, subject, header, extra, fBody, type, fCc, fBcc);
  fClient.HdrTo = to;
  fClient.HdrCc = cc;
  fClient.HdrSubject = subject;
  fClient.MultiPartHeader = header;
  fClient.ExtraHeader = extra;
  static const TSmtpContentType contentTypes[] = {smtpHtml, smtpPlainText, smtpMultiPart};
  fClient.ContentType = contentTypes[type];
}

void TEmailThread::Execute() {
  Trace(QStringLiteral("execute"));
  if (!GetNextEmaiL()) {
    fDelivering = false;
    if (fOwner.SendStyle() == TSendStyle::Selective)
      Commit(DnsNotResponding);
    else
      fDone = true;
    return;
  }
  fRecipientStart.start();
  fDelivering = true;
  StartTaken();
}

bool TEmailThread::TakeDomain() {
  const QString address = ExtractAngleAddress(fRecipient);
  const qsizetype at = address.indexOf(QLatin1Char('@'));
  if (at < 0) return false;
  fDomain = address.mid(at + 1).trimmed();
  return !fDomain.isEmpty();
}

void TEmailThread::StartTaken() {
  if (!TakeDomain()) {
    Commit(AddressError);
    NextInProgressive();
    return;
  }
  StartLookup();
}

void TEmailThread::StartLookup() {
  fInDns = true;
  fDomainCheck = false;
  if (fOwner.HostType() == htExternal) {
    // An empty relay host is reported, not left to the time-out.
    if (fClient.Host.trimmed().isEmpty()) {
      fInDns = false;
      Trace(QStringLiteral("The HOST is empty! External HostType needs a HOST name."));
      Commit(NeedHost);
      NextInProgressive();
      return;
    }
    DNSLookupDone(fClient.Host.trimmed());
    return;
  }
  fMXIndex = 0;
  fResolving = false;
  fDns.Lookup(fDomain, DnsTypeMX);
}

void TEmailThread::exe2(const QString& Recipient) {
  Trace(QStringLiteral("exe2"));
  fRecipientStart.start();
  ++fRCIndex;
  if (fRCIndex >= 10) {
    fRCIndex = -1;
    fDelivering = false;
    Commit(RcRetryComplete);
    return;
  }
  fDelivering = true;
  fRecipient = Recipient.trimmed();
  if (fMailIndex >= 0 && fMailIndex < fOwner.fRecipients.size()) fOwner.fRecipients[fMailIndex] = fRecipient;
  if (!TakeDomain()) {
    fDelivering = false;
    Commit(AddressError);
    return;
  }
  fClient.HdrTo = fRecipient;
  fClient.HdrSubject = fOwner.Subject();
  fBody = fOwner.fBody;
  if (fOwner.OnSendRetry) fOwner.OnSendRetry(fMailIndex, QStringLiteral("Normal"));
  if (fStopped) return;
  PrepareData();
  const int mx = fMXIndex;
  StartLookup();
  if (fOwner.HostType() == htInternal) fMXIndex = mx;  // a re-send keeps its place among the exchangers
}

void TEmailThread::DnsLookup(int MailIndex, const QString& Recipient) {
  Trace(QStringLiteral("DnsLookup"));
  fRecipientStart.start();
  fMailIndex = MailIndex;
  fRecipient = Recipient.trimmed();
  if (MailIndex >= 0 && MailIndex < fOwner.fRecipients.size()) fOwner.fRecipients[MailIndex] = fRecipient;
  if (!TakeDomain()) {
    Commit(AddressError);
    return;
  }
  fInDns = true;
  fMXIndex = 0;
  fDomainCheck = true;
  fResolving = false;
  if (fOwner.HostType() == htInternal) fDns.Lookup(fDomain, fOwner.UseMXForDomainChecks ? DnsTypeMX : DnsTypeA);
}

void TEmailThread::DnsQueryDone(int Error, const QList<TDnsAnswer>& Answers) {
  fHost.clear();
  if (fDomainCheck) {
    fInDns = false;
    const int error = Error == 0 && Answers.isEmpty() ? DnsErrorNameNotFound : Error;
    if (fOwner.OnEMailProcessed) fOwner.OnEMailProcessed(fMailIndex, fRecipient, error, fMXIndex, fRCIndex, QString());
    return;
  }
  if (Error != 0 || Answers.isEmpty()) {
    // No exchanger known: the domain itself, with no further one to try.
    fMX = QStringList{fDomain};
    fMXIndex = -1;
    DNSLookupDone(fDomain);
    return;
  }
  // Exchangers in order of preference (RFC 5321 5.1); equal ones keep the answer's order.
  QList<TDnsAnswer> sorted = Answers;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TDnsAnswer& A, const TDnsAnswer& B) { return A.Preference < B.Preference; });
  fMX.clear();
  for (const TDnsAnswer& a : sorted) fMX << a.Data;
  if (fMXIndex < 0 || fMXIndex >= fMX.size()) fMXIndex = 0;
  DNSLookupDone(fMX[fMXIndex]);
}

void TEmailThread::DNSLookupDone(const QString& Host) {
  fInDns = false;
  if (Host.trimmed().isEmpty()) {
    Commit(DnsNotResponding);
    NextInProgressive();
    return;
  }
  fClient.RcptName = QStringList{fRecipient};
  PrepareData();
  if (fStopped) return;
  for (const QString& c : fCc)
    if (!c.trimmed().isEmpty()) fClient.RcptName << c.trimmed();
  for (const QString& b : fBcc)
    if (!b.trimmed().isEmpty()) fClient.RcptName << b.trimmed();
  Connect(Host.trimmed());
}

void TEmailThread::Connect(const QString& Host) {
  Trace(QStringLiteral("Action Connecting"));
  fHost = Host;
  if (fOwner.HostType() == htExternal && fClient.Connected() && fOwner.OnlyConnectOnce) {
    StartMessage();
    return;
  }
  if (fOwner.HostType() == htExternal || !QHostAddress(Host).isNull()) {
    ConnectResolved(Host);
    return;
  }
  // Exchanger names are resolved through the server's DNS server, like the MX records.
  fResolving = true;
  fDns.Lookup(Host, DnsTypeA);
}

void TEmailThread::ConnectResolved(const QString& Address) {
  fResolving = false;
  if (fClient.Connected()) fClient.Abort();
  if (fOwner.HostType() == htInternal) {
    fClient.Host = Address;
    fClient.PeerName = fHost;
  }
  try {
    fClient.Connect();
  } catch (const std::exception& e) {
    Trace("_abort " + QString::number(ConnectFailed) + ": " + ExceptionMessage(e));
    Commit(ConnectFailed);
    NextInProgressive();
  }
}

void TEmailThread::Issue(void (Te_SmtpCli::*Request)(), int FailCode, const QString& TraceText) {
  if (!TraceText.isEmpty()) Trace(TraceText);
  try {
    (fClient.*Request)();
  } catch (const std::exception& e) {
    Trace("_abort " + QString::number(FailCode) + ": " + ExceptionMessage(e));
    Commit(FailCode);
    NextInProgressive();
  }
}

void TEmailThread::MailFromAgain() {
  fClient.HdrFrom = fOwner.HeaderFrom;
  Issue(&Te_SmtpCli::MailFrom, MailFromFailed, "Action MailFrom : " + fClient.HdrFrom);
}

void TEmailThread::RcptOnOpenConnection() {
  fClient.RcptName = QStringList{fRecipient};
  Issue(&Te_SmtpCli::RcptTo, RcptFailed, "Action RCPT : " + fClient.HdrTo);
}

void TEmailThread::SmtpClientRequestDone(TSmtpRequest Request, int Error) {
  if (fStopped) return;
  if (Error != 0) {
    fDelivering = false;
    Commit(Error);
    if (fStopped) return;
    if (fOwner.SendStyle() == TSendStyle::Progressive) {
      fClient.Abort();
      NextInProgressive();
    }
    return;
  }
  const TServerAction action = fOwner.ServerAction();
  switch (Request) {
    case smtpConnect:
      Issue(&Te_SmtpCli::Helo, HeloFailed, QStringLiteral("HELO"));
      break;
    case smtpHelo:
      Commit(ConnectOk);
      if (fStopped) return;
      if (fOwner.AuthType() != atAuthNone)
        Issue(&Te_SmtpCli::Ehlo, AuthFailed, QStringLiteral("EHLO"));
      else
        StartMessage();
      break;
    case smtpEhlo:
      Issue(&Te_SmtpCli::Auth, AuthFailed, QStringLiteral("AUTH"));
      break;
    case smtpAuth:
      StartMessage();
      break;
    case smtpMail:
      // MAIL, RCPT and DATA as one request: their steps reported in order.
      Commit(MailFromOk);
      if (fStopped) return;
      Commit(RcptOk);
      if (fStopped) return;
      MessageSent();
      break;
    case smtpMailFrom:
      Commit(MailFromOk);
      if (fStopped) return;
      if (action != TServerAction::Manual) Issue(&Te_SmtpCli::RcptTo, RcptFailed, "Action RCPT : " + fClient.HdrTo);
      break;
    case smtpRcptTo:
      Commit(RcptOk);
      if (fStopped) return;
      if (action == TServerAction::SendMail)
        Issue(&Te_SmtpCli::Data, DataFailed, QStringLiteral("Action Sending Mail ......."));
      else if (action == TServerAction::ValidateMail)
        Issue(&Te_SmtpCli::Quit, QuitFailed, QStringLiteral("Action Quit"));
      break;
    case smtpData:
      if (action == TServerAction::SendMail) MessageSent();
      break;
    case smtpQuit:
      fDelivering = false;
      Commit(QuitOk);
      if (!fStopped) NextInProgressive();
      break;
    default:
      break;
  }
}

// Through a relay a message to send goes as the client's combined request:
// MAIL, RCPT and DATA in one write where the relay announced PIPELINING.
// Delivery to exchangers and validation take the steps one by one.
void TEmailThread::StartMessage() {
  const QString trace = "Action MailFrom : " + fClient.HdrFrom;
  if (fOwner.HostType() == htExternal && fOwner.ServerAction() == TServerAction::SendMail)
    Issue(&Te_SmtpCli::Mail, MailFromFailed, trace);
  else
    Issue(&Te_SmtpCli::MailFrom, MailFromFailed, trace);
}

void TEmailThread::MessageSent() {
  fMXIndex = 0;
  fRCIndex = 0;
  Commit(MailSentOk);
  if (fStopped) return;
  if (fOwner.HostType() == htExternal && fOwner.OnlyConnectOnce) {
    fDelivering = false;
    Commit(QuitOk);
    if (!fStopped) NextInProgressive();
  } else {
    Issue(&Te_SmtpCli::Quit, QuitFailed, QStringLiteral("Action Quit"));
  }
}

void TEmailThread::MXRetry1() {
  Trace(QStringLiteral("MXRetry1"));
  ++fRCIndex;
  if (fMXIndex != -1 && ++fMXIndex >= fMX.size()) fMXIndex = -1;
  if (fMXIndex == -1) {
    fClient.Abort();
    fDelivering = false;
    Commit(MxRetryComplete);
    return;
  }
  fDelivering = true;
  fRecipientStart.start();
  if (fOwner.OnSendRetry) fOwner.OnSendRetry(fMailIndex, QStringLiteral("MX"));
  if (fStopped) return;
  fClient.RcptName = QStringList{fRecipient};
  Connect(fMX[fMXIndex].trimmed());
}

void TEmailThread::Commit(int Code) {
  Trace("Commit " + QString::number(Code));
  const int index = fMailIndex;
  if (fOwner.OnEMailProcessed) fOwner.OnEMailProcessed(index, fRecipient, Code, fMXIndex, fRCIndex, fHost);
  if (fStopped) return;
  switch (Code) {
    case QuitOk: if (fOwner.OnEmailQuit) fOwner.OnEmailQuit(index); break;
    case MailSentOk: if (fOwner.OnEmailSent) fOwner.OnEmailSent(index); break;
    case RcptOk: if (fOwner.OnEMailValid) fOwner.OnEMailValid(index); break;
    case MailFromOk: if (fOwner.OnEmailMailFrom) fOwner.OnEmailMailFrom(index); break;
    case ConnectOk:
    case OpenOk: if (fOwner.OnEmailConnected) fOwner.OnEmailConnected(index); break;
    default: break;
  }
}

// The next recipient starts on a later turn of the event loop, so a long run
// of failing recipients does not nest calls.
void TEmailThread::NextInProgressive() {
  if (fStopped || fOwner.SendStyle() != TSendStyle::Progressive) return;
  fDelivering = false;
  QTimer::singleShot(0, this, [this] {
    if (!fStopped) Execute();
  });
}

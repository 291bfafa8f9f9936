#include "sending/EmailServer.h"

#include <QTimer>

#include <algorithm>

#include "sending/EmailThread.h"

namespace {

// Shared by every server of the process, so successive runs go on rotating.
int RelayRotation = 0;

QStringList CommaItems(const QString& S) {
  QStringList items;
  for (const QString& item : S.split(QLatin1Char(',')))
    if (!item.trimmed().isEmpty()) items << item.trimmed();
  return items;
}

}  // namespace

TEmailServer::TEmailServer(QObject* Owner) : QObject(Owner), fWatchdog(new QTimer(this)), fFinishTimer(new QTimer(this)) {
  connect(fWatchdog, &QTimer::timeout, this, &TEmailServer::Watchdog);
  fFinishTimer->setInterval(100);
  fFinishTimer->setSingleShot(true);
  connect(fFinishTimer, &QTimer::timeout, this, [this] {
    fWatchdog->stop();
    if (OnFinished) OnFinished(fAborted);
  });
}

TEmailServer::~TEmailServer() {
  for (TEmailThread* session : fSessions)
    if (session) session->Shutdown();
}

void TEmailServer::NextRelay(const QString& Hosts, const QString& Users, const QString& Passwords, QString& Host,
                             QString& User, QString& Password) {
  const QStringList hosts = CommaItems(Hosts), users = CommaItems(Users), passwords = CommaItems(Passwords);
  if (RelayRotation < 0 || RelayRotation >= hosts.size()) RelayRotation = 0;
  const auto pick = [](const QStringList& List, int I) {
    const QString item = I < List.size() ? List[I] : List.value(0);
    return item == QLatin1String("-") ? QString() : item;
  };
  Host = pick(hosts, RelayRotation);
  User = pick(users, RelayRotation);
  Password = pick(passwords, RelayRotation);
  ++RelayRotation;
}

void TEmailServer::CheckIdle() const {
  if (fBusy) throw TEmailServerException(QStringLiteral("Component is still busy"));
}

void TEmailServer::SetConnections(int Value) { CheckIdle(); fConnections = Value < 1 ? 1 : Value; }
void TEmailServer::SetTimeOut(int Value) { CheckIdle(); fTimeOut = Value < 1 ? 60 : Value; }
void TEmailServer::SetTimeOutEnable(bool Value) { CheckIdle(); fTimeOutEnable = Value; }
void TEmailServer::SetServerAction(TServerAction Value) { CheckIdle(); fServerAction = Value; }
void TEmailServer::SetSendStyle(TSendStyle Value) { CheckIdle(); fSendStyle = Value; }
void TEmailServer::SetHostType(THostType Value) { CheckIdle(); fHostType = Value; }
void TEmailServer::SetAuthType(TAuthType Value) { CheckIdle(); fAuthType = Value; }
void TEmailServer::SetPriority(TPriorityType Value) { CheckIdle(); fPriority = Value; }
void TEmailServer::SetSubject(const QString& Value) { CheckIdle(); fSubject = Value; }
void TEmailServer::SetMultiPartHeader(const QString& Value) { CheckIdle(); fMultiPartHeader = Value; }
void TEmailServer::SetDns(const QString& Value) { CheckIdle(); fDns = Value.trimmed(); }
void TEmailServer::SetRecipients(const QStringList& Value) { CheckIdle(); fRecipients = Value; }
void TEmailServer::SetSlotRecipient(int Slot, const QString& Value) {
  if (Slot < 0) return;
  while (fRecipients.size() <= Slot) fRecipients << QString();
  fRecipients[Slot] = Value;
}
void TEmailServer::SetBody(const QStringList& Value) { CheckIdle(); fBody = Value; }
void TEmailServer::SetAttachments(const QStringList& Value) { CheckIdle(); fAttachments = Value; }
void TEmailServer::SetHtmlGraphicFiles(const QStringList& Value) { CheckIdle(); fHtmlGraphicFiles = Value; }

void TEmailServer::Start() {
  if (From.trimmed().isEmpty()) throw TEmailServerException(QStringLiteral("The email FROM property is empty"));
  fDnsServers = fDns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (fDnsServers.isEmpty()) throw TEmailServerException(QStringLiteral("No DNS SERVER Available"));
  fBusy = true;
  fAborted = false;
  fLive = 0;
  fFinishTimer->stop();
  fWatchdog->setInterval(std::max(WatchdogMs, 1));
  if (fTimeOutEnable) fWatchdog->start();
  try {
    StartSessions();
  } catch (...) {
    fBusy = false;
    throw;
  }
  fAllDone = false;
}

void TEmailServer::StartSessions() {
  for (TEmailThread* session : fSessions)
    if (session) session->deleteLater();
  fSessions.clear();
  fCursor = 0;
  const int n = std::min(fConnections, static_cast<int>(fRecipients.size()));
  for (int slot = 0; slot < n; ++slot) fSessions.push_back(new TEmailThread(*this, slot));
  if (fServerAction == TServerAction::ValidateMail && ValidateType == TValidateType::DomainValidateOnly) return;
  for (int slot = 0; slot < n; ++slot)
    if (TEmailThread* session = SessionAt(slot)) session->Execute();
}

TEmailThread* TEmailServer::SessionAt(int Slot) const {
  return Slot >= 0 && Slot < static_cast<int>(fSessions.size()) ? fSessions[Slot] : nullptr;
}

// Sessions whose recipient has taken longer than TimeOut are ended without a
// result; once every session is done and idle, all are ended.
void TEmailServer::Watchdog() {
  for (int slot = 0; slot < static_cast<int>(fSessions.size()); ++slot) {
    TEmailThread* session = fSessions[slot];
    if (!session) continue;
    session->UpdateElapsed();
    if (session->MillisecondsSinceRecipientStart() / 1000 > fTimeOut || fAllDone) FreeSession(slot);
  }
  bool allDone = !fSessions.empty();
  bool anyOld = false;
  for (TEmailThread* session : fSessions) {
    if (!session || !session->Done() || session->Delivering()) allDone = false;
    if (session && session->MillisecondsSinceRecipientStart() > WatchdogMs) anyOld = true;
  }
  fAllDone = allDone && anyOld;
}

void TEmailServer::FreeSession(int Slot) {
  TEmailThread* session = SessionAt(Slot);
  if (!session) return;
  fSessions[Slot] = nullptr;
  session->Shutdown();
  session->deleteLater();
  if (--fLive == 0) {
    fBusy = false;
    fFinishTimer->start();
  }
}

void TEmailServer::Abort() {
  fAborted = true;
  for (int slot = 0; slot < static_cast<int>(fSessions.size()); ++slot) {
    if (!fSessions[slot]) continue;
    if (OnEMailProcessed) OnEMailProcessed(slot, QStringLiteral("R"), EmailResult::UserAborted, 0, 0, QString());
    FreeSession(slot);
  }
  fBusy = false;
  if (fLive == 0) fFinishTimer->start();
}

void TEmailServer::SendToRecipient(int Slot, bool AbortFirst) {
  TEmailThread* session = SessionAt(Slot);
  if (!session) return;
  if (AbortFirst) session->Client().Abort();
  const QString recipient = fRecipients.value(Slot);
  session->Client().HdrTo = recipient;
  session->Client().HdrFrom = HeaderFrom;
  session->Client().HdrSubject = fSubject;
  session->Client().MultiPartHeader = fMultiPartHeader;
  session->exe2(recipient);
}

void TEmailServer::ValidateRecipient(int Slot) {
  TEmailThread* session = SessionAt(Slot);
  if (!session) return;
  const QString recipient = fRecipients.value(Slot);
  session->Client().HdrTo = recipient;
  if (ValidateType == TValidateType::DomainValidateOnly)
    session->DnsLookup(Slot, recipient);
  else
    session->RcptOnOpenConnection();
}

void TEmailServer::RetryNextMX(int Slot) {
  TEmailThread* session = SessionAt(Slot);
  if (!session) return;
  session->Client().Abort();
  session->MXRetry1();
}

void TEmailServer::SendMailFromAgain(int Slot) {
  if (TEmailThread* session = SessionAt(Slot)) session->MailFromAgain();
}

void TEmailServer::AbortSession(int Slot) {
  if (TEmailThread* session = SessionAt(Slot)) session->Client().Abort();
}

bool TEmailServer::KeepsConnection(int Slot) const {
  TEmailThread* session = SessionAt(Slot);
  return session && fHostType == htExternal && OnlyConnectOnce && session->Client().Connected() &&
         session->Client().State() == smtpReady;
}

void TEmailServer::ResetSessionCounters(int Slot) {
  if (TEmailThread* session = SessionAt(Slot)) session->ResetCounters();
}

void TEmailServer::MarkSessionDone(int Slot) {
  if (TEmailThread* session = SessionAt(Slot)) {
    session->SetDone(true);
    session->SetDelivering(false);
  }
}

int TEmailServer::SessionElapsedSeconds(int Slot) const {
  const TEmailThread* session = SessionAt(Slot);
  return session ? session->ElapsedSeconds() : 0;
}

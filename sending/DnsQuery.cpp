#include "sending/DnsQuery.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>

#include <arpa/nameser.h>
#include <resolv.h>

TDnsQuery::TDnsQuery(QObject* Owner) : QObject(Owner), fTimer(new QTimer(this)) {
  fTimer->setSingleShot(true);
  connect(fTimer, &QTimer::timeout, this, [this] {
    if (fTriesLeft > 0)
      SendTry();
    else
      Finish(DnsErrorNotResponding, {});
  });
}

TDnsQuery::~TDnsQuery() = default;

QByteArray TDnsQuery::BuildQuery(const QString& Name, int Type, quint16 Id) {
  QByteArray q;
  q += char(Id >> 8);
  q += char(Id & 255);
  q += char(0x01);  // recursion desired
  q += char(0);
  q += QByteArray("\0\x01\0\0\0\0\0\0", 8);  // one question
  const QByteArray name = QUrl::toAce(Name.trimmed());
  if (name.isEmpty() || name.size() > 253) return {};
  for (const QByteArray& label : name.split('.')) {
    if (label.isEmpty()) continue;
    if (label.size() > 63) return {};
    q += char(label.size());
    q += label;
  }
  q += char(0);
  q += char(Type >> 8);
  q += char(Type & 255);
  q += QByteArray("\0\x01", 2);  // class IN
  return q;
}

bool TDnsQuery::ParseReply(const QByteArray& Packet, quint16 Id, int Type, int& Error, QList<TDnsAnswer>& Answers) {
  Answers.clear();
  ns_msg msg;
  if (ns_initparse(reinterpret_cast<const unsigned char*>(Packet.constData()), static_cast<int>(Packet.size()), &msg) < 0)
    return false;
  if (ns_msg_id(msg) != Id || !ns_msg_getflag(msg, ns_f_qr)) return false;
  switch (ns_msg_getflag(msg, ns_f_rcode)) {
    case ns_r_noerror: Error = 0; break;
    case ns_r_nxdomain: Error = DnsErrorNameNotFound; return true;
    case ns_r_servfail: Error = DnsErrorServerFailure; return true;
    default: Error = DnsErrorNonRecoverable; return true;
  }
  const int count = ns_msg_count(msg, ns_s_an);
  for (int i = 0; i < count && Answers.size() < 50; ++i) {
    ns_rr rr;
    if (ns_parserr(&msg, ns_s_an, i, &rr) < 0) break;
    if (ns_rr_type(rr) != Type || ns_rr_class(rr) != ns_c_in) continue;
    TDnsAnswer answer;
    answer.Type = Type;
    const unsigned char* data = ns_rr_rdata(rr);
    if (Type == DnsTypeMX && ns_rr_rdlen(rr) > 2) {
      answer.Preference = (data[0] << 8) | data[1];
      char name[NS_MAXDNAME];
      if (ns_name_uncompress(ns_msg_base(msg), ns_msg_end(msg), data + 2, name, sizeof name) < 0) continue;
      answer.Data = QString::fromLatin1(name);
    } else if (Type == DnsTypeA && ns_rr_rdlen(rr) == 4) {
      answer.Data = QHostAddress((quint32(data[0]) << 24) | (quint32(data[1]) << 16) | (quint32(data[2]) << 8) | data[3]).toString();
    } else {
      continue;
    }
    Answers << answer;
  }
  return true;
}

void TDnsQuery::Cancel() {
  ++fGeneration;
  fTimer->stop();
  if (fSocket) {
    fSocket->disconnect(this);
    fSocket->deleteLater();
    fSocket = nullptr;
  }
}

void TDnsQuery::Lookup(const QString& Name, int Type) {
  Cancel();
  const quint64 generation = fGeneration;
  const auto failLater = [this, generation](int Error) {
    QMetaObject::invokeMethod(this, [this, generation, Error] {
      if (generation == fGeneration) Finish(Error, {});
    }, Qt::QueuedConnection);
  };
  if (QHostAddress(Server.trimmed()).isNull()) {
    failLater(DnsErrorInvalidServer);
    return;
  }
  fId = static_cast<quint16>(QRandomGenerator::global()->bounded(65536));
  fType = Type;
  fQuery = BuildQuery(Name, Type, fId);
  if (fQuery.isEmpty()) {
    failLater(DnsErrorNameNotFound);
    return;
  }
  fSocket = new QUdpSocket(this);
  const QHostAddress server(Server.trimmed());
  fSocket->bind(server.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::AnyIPv6 : QHostAddress::AnyIPv4, 0);
  connect(fSocket, &QUdpSocket::readyRead, this, &TDnsQuery::OnReadyRead);
  fTriesLeft = qMax(1, Tries);
  SendTry();
}

void TDnsQuery::SendTry() {
  --fTriesLeft;
  if (!fSocket || fSocket->writeDatagram(fQuery, QHostAddress(Server.trimmed()), ServerPort) != fQuery.size()) {
    Finish(DnsErrorCannotStart, {});
    return;
  }
  fTimer->start(TimeOutMs);
}

void TDnsQuery::OnReadyRead() {
  while (fSocket && fSocket->hasPendingDatagrams()) {
    const QNetworkDatagram datagram = fSocket->receiveDatagram(65536);
    // Only the server asked may answer.
    if (!datagram.senderAddress().isEqual(QHostAddress(Server.trimmed()), QHostAddress::TolerantConversion) ||
        datagram.senderPort() != ServerPort)
      continue;
    int error = 0;
    QList<TDnsAnswer> answers;
    if (ParseReply(datagram.data(), fId, fType, error, answers)) {
      Finish(error, answers);
      return;
    }
  }
}

void TDnsQuery::Finish(int Error, const QList<TDnsAnswer>& Answers) {
  Cancel();
  if (OnDone) OnDone(Error, Answers);
}

QString GetSystemDnsServer(int N) {
  if (N != 1 && N != 2) return {};
  QFile f(QStringLiteral("/etc/resolv.conf"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList servers;
  while (!f.atEnd() && servers.size() < 10) {
    const QStringList words = QString::fromLatin1(f.readLine()).simplified().split(QLatin1Char(' '));
    if (words.size() >= 2 && words[0] == QLatin1String("nameserver") && !QHostAddress(words[1]).isNull())
      servers << words[1];
  }
  return servers.value(N - 1);
}

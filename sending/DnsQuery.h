#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class QUdpSocket;

// Record types asked for.
constexpr int DnsTypeA = 1;
constexpr int DnsTypeMX = 15;

// Error words of a look-up (the result codes of the internal SMTP server).
constexpr int DnsErrorNotResponding = 609;  // no answer from the DNS server
constexpr int DnsErrorInvalidServer = 671;  // the DNS server address is not an address
constexpr int DnsErrorCannotStart = 673;    // the query could not be sent
constexpr int DnsErrorNameNotFound = 11001;
constexpr int DnsErrorServerFailure = 11002;
constexpr int DnsErrorNonRecoverable = 11003;

// One answer record: an MX exchange with its preference, or an A address.
struct TDnsAnswer {
  int Type = 0;
  int Preference = 0;  // MX only
  QString Data;        // MX: exchange host name; A: dotted address
};

// A DNS query over UDP to one given server and port (recursion requested),
// driven by the event loop. A new Lookup abandons the one in progress.
// OnDone gets the error word (0 when an answer arrived, also with no records)
// and the answer records of the type asked for.
class TDnsQuery : public QObject {
  Q_OBJECT
public:
  explicit TDnsQuery(QObject* Owner = nullptr);
  ~TDnsQuery() override;

  void Lookup(const QString& Name, int Type);
  // Abandons the look-up in progress; OnDone is not called for it.
  void Cancel();

  QString Server;
  quint16 ServerPort = 53;
  int TimeOutMs = 3000;  // per try
  int Tries = 2;
  std::function<void(int Error, const QList<TDnsAnswer>& Answers)> OnDone;

  // The query packet for Name and Type with identifier Id; empty for a name
  // that cannot be put into a query.
  static QByteArray BuildQuery(const QString& Name, int Type, quint16 Id);
  // Error word and records of Type in a reply to query Id; false when the
  // packet is not such a reply.
  static bool ParseReply(const QByteArray& Packet, quint16 Id, int Type, int& Error, QList<TDnsAnswer>& Answers);

private:
  void SendTry();
  void Finish(int Error, const QList<TDnsAnswer>& Answers);
  void OnReadyRead();

  QUdpSocket* fSocket = nullptr;
  QTimer* fTimer;
  QByteArray fQuery;
  quint16 fId = 0;
  int fType = 0;
  int fTriesLeft = 0;
  quint64 fGeneration = 0;  // bumps with each look-up so late completions vanish
};

// The machine's n-th DNS server (1 or 2) from the system resolver settings;
// '' when there is none.
QString GetSystemDnsServer(int N);

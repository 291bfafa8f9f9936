#include <gtest/gtest.h>

#include <QEventLoop>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <memory>

#include "sending/DnsQuery.h"
#include "sending/EmailServer.h"
#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/TestCertificateAuthority.h"

using namespace qvt::test;
using namespace EmailResult;

namespace {

// The watchdog's tick in these tests: a run whose sessions are all done ends
// once one has been idle this long, not after the program's second.
constexpr int kWatchdogMs = 50;

struct TResult {
  int Index, Err, MX, RC;
  QString Recipient, Host;
};

// Runs the event loop until Done or 60 s.
bool Wait(const std::function<bool()>& Done, int Ms = 60000) {
  QEventLoop loop;
  QTimer poll, limit;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (Done()) loop.quit();
  });
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  poll.start(10);
  limit.start(Ms);
  if (!Done()) loop.exec();
  return Done();
}

// Exchangers of the test domains, on loopback addresses that share one port:
//   pref.test   mxb (preference 20, listed first) on 127.0.0.3, mxa (10) on 127.0.0.2
//   retry.test  mx1 (10) on 127.0.0.4 where nothing listens, mx2 (20) on 127.0.0.3
//   other.test  mx (5) on 127.0.0.3
//   nomx.test   no MX, address 127.0.0.5
//   tls.test    mx (10) on 127.0.0.6
class DirectDelivery : public ::testing::Test {
protected:
  DirectDelivery()
      : fPort(FreeLoopbackPort("127.0.0.2")),
        fDns({{"pref.test", "mxb.pref.test", 20}, {"pref.test", "mxa.pref.test", 10},
              {"retry.test", "mx1.retry.test", 10}, {"retry.test", "mx2.retry.test", 20},
              {"other.test", "mx.other.test", 5}, {"tls.test", "mx.tls.test", 10}},
             {{"mxa.pref.test", "127.0.0.2"}, {"mxb.pref.test", "127.0.0.3"}, {"mx1.retry.test", "127.0.0.4"},
              {"mx2.retry.test", "127.0.0.3"}, {"mx.other.test", "127.0.0.3"}, {"nomx.test", "127.0.0.5"},
              {"mx.tls.test", "127.0.0.6"}}) {
    fServer.From = "sender@example.org";
    fServer.HeaderFrom = "Sender <sender@example.org>";
    fServer.Signon = "client.test";
    fServer.SetDns(fDns.Address());
    fServer.DnsPort = fDns.Port();
    fServer.Port = QString::number(fPort);
    fServer.SetTimeOut(30);
    fServer.WatchdogMs = kWatchdogMs;
    fServer.SetSubject("Subject");
    fServer.SetBody({"Body line"});
    fServer.OnEMailProcessed = [this](int Index, const QString& Recipient, int Err, int MX, int RC,
                                      const QString& Host) {
      fResults.push_back({Index, Err, MX, RC, Recipient, Host});
      if (OnResult) OnResult(fResults.back());
    };
    fServer.OnFinished = [this](bool Aborted) {
      fFinished = true;
      fAborted = Aborted;
    };
  }

  // Sinks on 127.0.0.2, .3 and .5 (an argument list for each, or none).
  void StartSinks(const QStringList& ArgsFor2 = {}) {
    fSink2 = std::make_unique<SmtpSink>(ArgsFor2, "127.0.0.2", true, fPort);
    fSink3 = std::make_unique<SmtpSink>(QStringList{}, "127.0.0.3", true, fPort);
    fSink5 = std::make_unique<SmtpSink>(QStringList{}, "127.0.0.5", true, fPort);
  }
  int CodeCount(int Code) const {
    int n = 0;
    for (const TResult& r : fResults) n += r.Err == Code;
    return n;
  }
  const TResult* Find(int Code) const {
    for (const TResult& r : fResults)
      if (r.Err == Code) return &r;
    return nullptr;
  }
  bool RunToFinish() {
    fServer.Start();
    return Wait([this] { return fFinished; });
  }

  quint16 fPort;
  DnsmasqServer fDns;
  std::unique_ptr<SmtpSink> fSink2, fSink3, fSink5;
  TEmailServer fServer;
  std::vector<TResult> fResults;
  std::function<void(const TResult&)> OnResult;
  bool fFinished = false, fAborted = false;
};

}  // namespace

TEST(EmailServerRoutines, ResultTextsAndClasses) {
  EXPECT_EQ(TEmailServer::ResultCodeToText(-150), "Quit OK");
  EXPECT_EQ(TEmailServer::ResultCodeToText(10061), "Connection attempt was forcefully rejected");
  EXPECT_EQ(TEmailServer::ResultCodeToText(777), "Error #777");
  EXPECT_TRUE(IsPermanentError(550, false));
  EXPECT_FALSE(IsPermanentError(450, true));
  EXPECT_FALSE(IsPermanentError(10060, false));
  EXPECT_TRUE(IsPermanentError(10060, true));
  EXPECT_TRUE(IsMajorError(609));
  EXPECT_FALSE(IsPermanentError(609, true));
  EXPECT_EQ(ExtractAngleAddress("John <j@example.org>"), "j@example.org");
  EXPECT_EQ(ExtractAngleAddress("j@example.org"), "j@example.org");
  EXPECT_EQ(ExtractNameBeforeAngle("\"John Smith\" <j@example.org>"), "John Smith");
  EXPECT_EQ(ExtractNameBeforeAngle("j@example.org"), "");
  EXPECT_EQ(CharsetParameter("utf-8"), "; charset=\"utf-8\"");
  EXPECT_EQ(CharsetParameter("-"), "");
}

TEST(EmailServerRoutines, RelayRotationWithShortUserList) {
  QString host, user, password;
  TEmailServer::NextRelay("A, B", "U", "-", host, user, password);
  const QString first = host;
  ASSERT_TRUE(first == "A" || first == "B");
  EXPECT_EQ(user, "U");
  EXPECT_EQ(password, "");
  TEmailServer::NextRelay("A, B", "U", "-", host, user, password);
  EXPECT_NE(host, first);
  EXPECT_EQ(user, "U");
  TEmailServer::NextRelay("A, B", "U", "-", host, user, password);
  EXPECT_EQ(host, first);
}

TEST(EmailServerSettings, GuardsAndBounds) {
  TEmailServer server;
  server.SetConnections(0);
  EXPECT_EQ(server.Connections(), 1);
  server.SetTimeOut(-5);
  EXPECT_EQ(server.TimeOut(), 60);
  EXPECT_THROW(server.Start(), TEmailServerException);  // no sender
  server.From = "s@example.org";
  EXPECT_THROW(server.Start(), TEmailServerException);  // no DNS server
  EXPECT_FALSE(server.Busy());
  // No recipients: nothing starts, the run stays busy until aborted.
  server.SetDns("127.0.0.1 127.0.0.9");
  bool finished = false, aborted = false;
  server.OnFinished = [&](bool A) { finished = true; aborted = A; };
  server.Start();
  EXPECT_TRUE(server.Busy());
  EXPECT_EQ(server.LiveSessions(), 0);
  EXPECT_THROW(server.SetSubject("x"), TEmailServerException);
  server.Abort();
  EXPECT_TRUE(Wait([&] { return finished; }));
  EXPECT_TRUE(aborted);
}

TEST_F(DirectDelivery, DnsQueryGivesExchangersWithPreferences) {
  TDnsQuery query;
  query.Server = fDns.Address();
  query.ServerPort = fDns.Port();
  int error = -1;
  QList<TDnsAnswer> answers;
  query.OnDone = [&](int E, const QList<TDnsAnswer>& A) { error = E; answers = A; };
  query.Lookup("pref.test", DnsTypeMX);
  ASSERT_TRUE(Wait([&] { return error >= 0; }));
  EXPECT_EQ(error, 0);
  ASSERT_EQ(answers.size(), 2);
  QSet<QString> got;
  for (const TDnsAnswer& a : answers) got << a.Data + "/" + QString::number(a.Preference);
  EXPECT_EQ(got, (QSet<QString>{"mxa.pref.test/10", "mxb.pref.test/20"}));
  error = -1;
  query.Lookup("nosuch.test", DnsTypeA);
  ASSERT_TRUE(Wait([&] { return error >= 0; }));
  EXPECT_EQ(error, DnsErrorNameNotFound);
}

TEST_F(DirectDelivery, ExchangersAreTriedInOrderOfPreference) {
  StartSinks();
  fServer.SetSendStyle(TSendStyle::Selective);
  fServer.SetRecipients({"someone@pref.test"});
  int quits = 0;
  OnResult = [&](const TResult& R) {
    if (R.Err != QuitOk) return;
    // After the preferred exchanger took it, the next one is tried on an MX retry.
    if (++quits == 1)
      fServer.RetryNextMX(R.Index);
    else
      fServer.MarkSessionDone(R.Index);
  };
  ASSERT_TRUE(RunToFinish());
  ASSERT_EQ(quits, 2);
  std::vector<QString> hosts;
  for (const TResult& r : fResults)
    if (r.Err == QuitOk) hosts.push_back(r.Host);
  EXPECT_EQ(hosts, (std::vector<QString>{"mxa.pref.test", "mxb.pref.test"}));
  EXPECT_EQ(fSink2->Messages().size(), 1);
  EXPECT_EQ(fSink3->Messages().size(), 1);
  EXPECT_FALSE(fAborted);
}

TEST_F(DirectDelivery, RefusingExchangerIsFollowedByTheNext) {
  StartSinks();
  fServer.SetSendStyle(TSendStyle::Selective);
  fServer.SetRecipients({"someone@retry.test"});
  OnResult = [&](const TResult& R) {
    if (R.Err == 10061) fServer.RetryNextMX(R.Index);
    if (R.Err == QuitOk || R.Err == MxRetryComplete) fServer.MarkSessionDone(R.Index);
  };
  ASSERT_TRUE(RunToFinish());
  ASSERT_NE(Find(10061), nullptr);
  EXPECT_EQ(Find(10061)->Host, "mx1.retry.test");
  ASSERT_NE(Find(QuitOk), nullptr);
  EXPECT_EQ(Find(QuitOk)->Host, "mx2.retry.test");
  EXPECT_EQ(Find(QuitOk)->MX, 0);  // counters reset after the data was taken
  EXPECT_TRUE(fSink3->WaitForMessages(1));
}

TEST_F(DirectDelivery, DomainWithoutMxGoesToItsAddressAndHasNoFurtherExchanger) {
  StartSinks();
  fServer.SetSendStyle(TSendStyle::Selective);
  fServer.SetRecipients({"someone@nomx.test"});
  OnResult = [&](const TResult& R) {
    if (R.Err == QuitOk) fServer.RetryNextMX(R.Index);
    if (R.Err == MxRetryComplete) fServer.MarkSessionDone(R.Index);
  };
  ASSERT_TRUE(RunToFinish());
  EXPECT_EQ(CodeCount(QuitOk), 1);
  EXPECT_EQ(CodeCount(MxRetryComplete), 1);
  EXPECT_EQ(fSink5->Messages().size(), 1);
}

TEST_F(DirectDelivery, LookupFailuresAreReportedWithTheirCode) {
  fServer.SetRecipients({"someone@nosuch.test", "no-at-sign"});
  ASSERT_TRUE(RunToFinish());
  EXPECT_EQ(CodeCount(DnsErrorNameNotFound), 1);
  EXPECT_EQ(CodeCount(AddressError), 1);

  TEmailServer silent;
  silent.From = "s@example.org";
  silent.SetDns("127.0.0.1");
  silent.DnsPort = FreeLoopbackPort();  // nothing answers there
  silent.DnsTimeOutMs = 50;
  silent.WatchdogMs = kWatchdogMs;
  silent.SetRecipients({"someone@pref.test"});
  int code = 0;
  bool finished = false;
  silent.OnEMailProcessed = [&](int, const QString&, int Err, int, int, const QString&) { code = Err; };
  silent.OnFinished = [&](bool) { finished = true; };
  silent.Start();
  ASSERT_TRUE(Wait([&] { return finished; }));
  EXPECT_EQ(code, DnsErrorNotResponding);
}

TEST_F(DirectDelivery, SlotsAreTheLesserOfConnectionsAndRecipients) {
  StartSinks();
  fServer.SetConnections(5);
  fServer.SetRecipients({"a@pref.test", "b@pref.test", "c@pref.test"});
  fServer.Start();
  EXPECT_EQ(fServer.LiveSessions(), 3);
  ASSERT_TRUE(Wait([this] { return fFinished; }));
  EXPECT_EQ(CodeCount(QuitOk), 3);
  EXPECT_TRUE(fSink2->WaitForMessages(3));
}

TEST_F(DirectDelivery, WatchdogEndsAStalledSessionWithoutAResult) {
  StartSinks({"-W", "DATA:120"});
  fServer.SetTimeOut(2);
  fServer.SetRecipients({"stalled@pref.test"});
  ASSERT_TRUE(RunToFinish());
  EXPECT_FALSE(fAborted);
  EXPECT_EQ(CodeCount(RcptOk), 1);
  EXPECT_EQ(CodeCount(MailSentOk), 0);
  EXPECT_EQ(fResults.back().Err, RcptOk);
  EXPECT_EQ(fServer.LiveSessions(), 0);
}

TEST_F(DirectDelivery, AbortEndsEveryLiveSession) {
  StartSinks({"-W", "MAIL:120"});
  fServer.SetConnections(2);
  fServer.SetRecipients({"a@pref.test", "b@pref.test", "c@pref.test"});
  fServer.Start();
  ASSERT_TRUE(Wait([this] { return CodeCount(ConnectOk) == 2; }));
  fServer.Abort();
  EXPECT_EQ(CodeCount(UserAborted), 2);
  EXPECT_FALSE(fServer.Busy());
  ASSERT_TRUE(Wait([this] { return fFinished; }));
  EXPECT_TRUE(fAborted);
}

TEST_F(DirectDelivery, RelayHostsRotateBetweenSessions) {
  StartSinks();
  fServer.SetHostType(htExternal);
  fServer.Host = "127.0.0.2, 127.0.0.3";
  fServer.SetConnections(2);
  fServer.SetRecipients({"a@example.net", "b@example.net", "c@example.net", "d@example.net"});
  ASSERT_TRUE(RunToFinish());
  EXPECT_EQ(CodeCount(QuitOk), 4);
  EXPECT_GE(fSink2->Messages().size(), 1);
  EXPECT_GE(fSink3->Messages().size(), 1);
  EXPECT_EQ(fSink2->Messages().size() + fSink3->Messages().size(), 4);
}

TEST_F(DirectDelivery, EmptyRelayHostIsReported) {
  fServer.SetHostType(htExternal);
  fServer.Host = "";
  fServer.SetRecipients({"a@example.net"});
  ASSERT_TRUE(RunToFinish());
  EXPECT_EQ(CodeCount(NeedHost), 1);
}

// 200 personalized copies over 5 sessions: each arrives once, at its
// domain's exchanger, with its own subject and body.
TEST_F(DirectDelivery, PersonalizedMessagesArriveExactlyOnce) {
  StartSinks();
  const QStringList domains = {"pref.test", "other.test", "nomx.test"};
  QStringList recipients;
  for (int i = 0; i < 200; ++i) recipients << QStringLiteral("member%1@%2").arg(i).arg(domains[i % 3]);
  fServer.SetConnections(5);
  fServer.SetRecipients(recipients);
  fServer.OnPrepareData = [](int MailIndex, QString&, QString&, QString& Subject, QString&, QString&,
                             QStringList& Body, TContentType&, QStringList&, QStringList&) {
    Subject = QStringLiteral("Message for member %1").arg(MailIndex);
    Body = QStringList{QStringLiteral("Dear member %1,").arg(MailIndex), "."};
  };
  ASSERT_TRUE(RunToFinish());
  EXPECT_EQ(CodeCount(QuitOk), 200);
  QMap<int, int> seen;
  int count = 0;
  for (SmtpSink* sink : {fSink2.get(), fSink3.get(), fSink5.get()}) {
    for (const QByteArray& dump : sink->Messages()) {
      ++count;
      const auto m = QRegularExpression("X-Rcpt-Args: <member(\\d+)@([a-z.]+)>\\n(?:.|\\n)*Subject: Message for member (\\d+)\\n(?:.|\\n)*Dear member (\\d+),")
                         .match(QString::fromLatin1(dump));
      ASSERT_TRUE(m.hasMatch()) << dump.toStdString();
      const int n = m.captured(1).toInt();
      EXPECT_EQ(m.captured(3).toInt(), n);
      EXPECT_EQ(m.captured(4).toInt(), n);
      EXPECT_EQ(m.captured(2), domains[n % 3]);
      seen[n]++;
    }
  }
  EXPECT_EQ(count, 200);
  EXPECT_EQ(seen.size(), 200);
  for (int n : seen) EXPECT_EQ(n, 1);
  EXPECT_EQ(fSink2->Messages().size(), 67);
}

// Exchangers that offer STARTTLS get TLS; a certificate that fails the check
// (here one of an authority not trusted) is followed by plain delivery.
TEST_F(DirectDelivery, StartTlsIsUsedWhenTheExchangerOffersIt) {
  TestCertificateAuthority trusted(QStringLiteral("Trusted Test CA"), {"mx.tls.test"});
  TestCertificateAuthority untrusted(QStringLiteral("Untrusted Test CA"), {"mx.tls.test"});
  for (const TestCertificateAuthority* ca : {&trusted, &untrusted}) {
    PythonSmtpServer::TOptions options;
    options.Tls = ca;
    options.Address = "127.0.0.6";
    options.Port = fPort;
    PythonSmtpServer exchanger(options);
    TEmailServer server;
    server.From = "sender@example.org";
    server.SetDns(fDns.Address());
    server.DnsPort = fDns.Port();
    server.Port = QString::number(fPort);
    server.CaCertificates = trusted.CaCertificates();
    server.WatchdogMs = kWatchdogMs;
    server.SetRecipients({"someone@tls.test"});
    int code = 0;
    bool finished = false;
    server.OnEMailProcessed = [&](int, const QString&, int Err, int, int, const QString&) {
      if (Err > 0 || Err == QuitOk) code = Err;
    };
    server.OnFinished = [&](bool) { finished = true; };
    server.Start();
    ASSERT_TRUE(Wait([&] { return finished; }));
    EXPECT_EQ(code, QuitOk);
    const QString expected = ca == &trusted ? "MAIL tls sender@example.org someone@tls.test"
                                            : "MAIL plain sender@example.org someone@tls.test";
    EXPECT_EQ(exchanger.Journal(), QStringList{expected});
  }
}

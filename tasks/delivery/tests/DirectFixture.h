#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <memory>

#include "sending/direct/DirectDelivery.h"
#include "sending/direct/DirectDeliveryHooks.h"
#include "tasks/delivery/tests/BatchFixture.h"
#include "testsupport/mail/MailTestServers.h"

namespace qvt::test {

// Runs the event loop until Done or Ms passed.
inline bool WaitFor(const std::function<bool()>& Done, int Ms = 60000) {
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

// A task's send list in a real database and the exchangers of the test
// domains on loopback addresses that share one port, named by dnsmasq:
//   a.test, fixed.test  mx on 127.0.0.2 (smtp-sink, started by the fixture)
//   b.test              mx on 127.0.0.3 (the Python server, started by a test)
//   r.test              mx1 (10) on 127.0.0.4 where nothing listens, mx2 (20) on 127.0.0.2
//   c.test              only mx1 of r.test
//   ok.test             an address record, no MX
class DirectTest : public BatchTest {
protected:
  DirectTest()
      : port(FreeLoopbackPort("127.0.0.2")),
        dns({{"a.test", "mx.a.test", 10}, {"fixed.test", "mx.a.test", 10}, {"b.test", "mx.b.test", 10},
             {"r.test", "mx1.r.test", 10}, {"r.test", "mx2.r.test", 20}, {"c.test", "mx1.r.test", 10}},
            {{"mx.a.test", "127.0.0.2"}, {"mx.b.test", "127.0.0.3"}, {"mx1.r.test", "127.0.0.4"},
             {"mx2.r.test", "127.0.0.2"}, {"ok.test", "127.0.0.9"}}) {}

  void SetUp() override {
    BatchTest::SetUp();
    sink = std::make_unique<SmtpSink>(QStringList{}, "127.0.0.2", true, port);
    options.DeliveryPort = QString::number(port);
    options.DnsPort = dns.Port();
    options.ConnectRetry = false;
    SetRecordUndeliverableHook([this](const TSmtpAddress& A, const QString& Diagnostic, TDateTime) {
      bounces << A.Email + " | " + Diagnostic;
      return true;
    });
  }
  void TearDown() override {
    SetRecordUndeliverableHook({});
    delivery.reset();
    BatchTest::TearDown();
  }
  // A driver of the send list, straight to the exchangers over Connections slots.
  TDirectDelivery& Make(int Connections, bool RecordBounces = true) {
    delivery = std::make_unique<TDirectDelivery>(*mail, dm.get(), batchServices);
    delivery->SetOptions(options);
    delivery->OnDebug = [this](const QString& Tag, const QString& Text) { debug << Tag + ": " + Text; };
    delivery->InitializeSettings(true, dns.Address(), QString(), "client.test", Sender(), {}, Connections, 30, 60,
                                 false, RecordBounces, 0);
    return *delivery;
  }
  // A driver of a fresh send list of Recipients (the message "S", "Body")
  // through the relay on 127.0.0.1:Port over two connections, kept between
  // messages when Persistent.
  TDirectDelivery& MakeRelay(quint16 Port, bool Persistent, const QStringList& Recipients) {
    CloseSendListTable(*dm, 1, false);
    EXPECT_FALSE(CreateOrLoadSendMailTable(*dm, 1, QString(), true).isEmpty());
    MakeBatch();
    for (const QString& r : Recipients) AddRecipient(r);
    PrepareText("S", "Body");
    options.PersistentMultiSMTPSend = Persistent;
    delivery = std::make_unique<TDirectDelivery>(*mail, dm.get(), batchServices);
    TDirectDelivery& d = *delivery;
    d.SetOptions(options);
    d.OnDebug = [this](const QString& Tag, const QString& Text) { debug << Tag + ": " + Text; };
    d.InitializeSettings(false, QString(), "127.0.0.1", QString(), Sender(), {}, 2, 30, 60, false, false, 0);
    d.SetRelayConnection(QString::number(Port), QString(), QString(), atAuthNone, smtpTlsNone);
    d.SetRecipients(true, {}, QString(), {}, {}, {}, 0, 0, 2, 1);
    d.SetMessage(mail->Message, {}, false);
    return d;
  }
  // Starts the run and ticks the row clock until it ends.
  bool Run(TDirectDelivery& D, int Ms = 60000) {
    D.StartSending();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&D] { D.Tick(); });
    tick.start(100);
    return WaitFor([&D] { return D.Finished(); }, Ms);
  }
  // The message as the task runner stores it.
  void PrepareText(const QString& Subject, const QString& Body, const QStringList& Fields = {},
                   const QStringList& To = {}) {
    ASSERT_TRUE(mail->LogSendingParameters(RowCount(), To, 5, "Direct", LogFile(), Sender(), "", "", {}, Fields,
                                           !Fields.isEmpty(), {}, MakeTextXMessage(Subject, Body, "", false), {}, {}));
  }
  // Header lines named Name in a received message.
  static QStringList HeaderLines(const QByteArray& Message, const QString& Name) {
    QStringList out;
    const QString text = QString::fromUtf8(Message);
    const qsizetype end = text.indexOf("\n\n");
    for (const QString& line : text.left(end).split('\n'))
      if (line.startsWith(Name + ":", Qt::CaseInsensitive)) out << line.mid(Name.size() + 1).trimmed();
    return out;
  }

  // "True", "False" or "" for the member's Validated field.
  QString ValidatedOf(const QString& Email) {
    TLORNEXTable& m = *dm->tblMain;
    for (m.First(); !m.Eof(); m.Next())
      if (m.FieldByName("Email")->AsString() == Email)
        return m.FieldByName("Validated")->IsNull() ? QString()
               : m.FieldByName("Validated")->AsBoolean() ? QStringLiteral("True")
                                                          : QStringLiteral("False");
    return QStringLiteral("(no member)");
  }

  quint16 port;
  DnsmasqServer dns;
  std::unique_ptr<SmtpSink> sink;
  TDirectDeliveryOptions options;
  std::unique_ptr<TDirectDelivery> delivery;
  QStringList debug, bounces;
};

}  // namespace qvt::test

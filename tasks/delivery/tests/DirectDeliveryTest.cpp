#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "sending/ListHeaders.h"
#include "tasks/delivery/tests/DirectFixture.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace qvt::test {
namespace {

using namespace EmailResult;

TEST_F(DirectTest, ForwardedMailCarriesTheListHeadersInEveryCopy) {
  for (int i = 0; i < 3; ++i) AddRecipient(QStringLiteral("m%1@a.test").arg(i));
  PrepareText("Club news", "Hello.", {});
  TDirectDelivery& d = Make(5);
  d.SetRecipients(true, {}, QString(), {}, {}, {}, 0, 0, 2, 1);
  d.SetMessage(mail->Message, {}, false);
  d.SetExtraHeaderLines(ForwardedMessageHeaderLines("Book Club") << "Broken line\r\nBcc: evil@a.test");
  ASSERT_TRUE(Run(d)) << debug.join("\n").toStdString();
  ASSERT_TRUE(sink->WaitForMessages(3));
  const QString loop = ListLoopHeaderLine("Book Club");
  for (const QByteArray& m : sink->Messages()) {
    EXPECT_EQ(HeaderLines(m, "List-Id"), QStringList{ListIdOf("Book Club")}) << m.toStdString();
    EXPECT_EQ(HeaderLines(m, loop.section(':', 0, 0)), QStringList{loop.section(':', 1).trimmed()});
    EXPECT_TRUE(HeaderLines(m, "Bcc").isEmpty());
  }
}

TEST_F(DirectTest, PersonalizedRecipientsArriveOnceEachWithTheirOwnBodyAndHeaderLines) {
  for (int i = 0; i < 20; ++i)
    AddRecipient(QStringLiteral("m%1@a.test").arg(i), 0, QStringLiteral("FIRSTNAME=Name%1").arg(i));
  PrepareText("Hi %FirstName%", "Dear %FirstName%,\nnews.", {"%FirstName%"});
  options.AddUserIDToHeader = true;
  options.CustomHeaderField = "X-Campaign";
  options.CustomHeaderValue = "c-%MemberID%\r\nBcc: evil@a.test";
  options.UndeliverableMessagesAddress = {"", "bounces@example.org"};
  options.MemberIDText = [](const QString& Email, bool) { return "ID-" + Email.section('@', 0, 0); };
  TDirectDelivery& d = Make(5);
  d.SetRecipients(true, {}, QString(), {}, {}, {}, 0, 0, 2, 1);
  d.SetMessage(mail->Message, {}, true);
  // The extra header lines each copy is given.
  QMap<QString, QString> extra;
  auto prepare = d.Server().OnPrepareData;
  d.Server().OnPrepareData = [&](int Slot, QString& To, QString& Cc, QString& Subject, QString& Header, QString& Extra,
                                 QStringList& Body, TContentType& Type, QStringList& CcList, QStringList& BccList) {
    prepare(Slot, To, Cc, Subject, Header, Extra, Body, Type, CcList, BccList);
    extra[To] = Extra;
  };
  ASSERT_TRUE(Run(d)) << debug.join("\n").toStdString();
  ASSERT_EQ(extra.size(), 20);
  for (auto it = extra.begin(); it != extra.end(); ++it) {
    const QString local = it.key().section('@', 0, 0);
    EXPECT_EQ(it.value(), "X-Mailer-UID: ID-" + local + "\r\nX-Campaign: c-ID-" + local + "Bcc: evil@a.test");
  }
  EXPECT_FALSE(d.Failed());
  EXPECT_EQ(d.SuccessCount(), 20);
  EXPECT_EQ(d.FailureCount(), 0);
  EXPECT_EQ(d.TakenCount(), 20);
  ASSERT_TRUE(sink->WaitForMessages(20));
  const QList<QByteArray> messages = sink->Messages();
  ASSERT_EQ(messages.size(), 20);
  QSet<QString> seen, ids;
  for (const QByteArray& m : messages) {
    const QString to = HeaderLines(m, "To").value(0);
    const QString local = to.section('@', 0, 0).remove('<').trimmed();
    const QString n = local.mid(1);
    seen << local;
    EXPECT_TRUE(m.contains(QStringLiteral("Dear Name%1,").arg(n).toUtf8())) << m.toStdString();
    EXPECT_EQ(HeaderLines(m, "Subject"), QStringList{"Hi Name" + n});
    ASSERT_EQ(HeaderLines(m, "X-Mailer-UID").size(), 1);
    EXPECT_TRUE(HeaderLines(m, "X-Mailer-UID").first().startsWith("ID-" + local)) << m.toStdString();
    // CR LF inside a value cannot start a header line of its own.
    EXPECT_TRUE(HeaderLines(m, "Bcc").isEmpty());
    EXPECT_TRUE(HeaderLines(m, "Return-Path").isEmpty());
    const QStringList id = HeaderLines(m, "Message-ID");
    ASSERT_EQ(id.size(), 1);
    ids << id.first();
    EXPECT_TRUE(m.contains("X-Mail-Args: FROM:<bounces@example.org>") || m.contains("bounces@example.org"));
  }
  EXPECT_EQ(seen.size(), 20);
  EXPECT_EQ(ids.size(), 20);
  for (int status : Statuses()) EXPECT_EQ(status, 5);
  EXPECT_TRUE(LogText().contains("Success Count: 20"));
}

TEST_F(DirectTest, FewerRecipientsThanConnectionsLeaveEmptiedRowsAndEndTheRun) {
  for (const char* a : {"x@a.test", "y@a.test", "z@a.test"}) AddRecipient(a);
  PrepareText("S", "Body");
  TDirectDelivery& d = Make(10);
  d.SetRecipients(true, {}, QString(), {}, {}, {}, 0, 0, 2, 1);
  d.SetMessage(mail->Message, {}, false);
  d.StartSending();
  EXPECT_EQ(d.Rows().size(), 3u);
  for (const TDirectDeliveryRow& r : d.Rows()) {
    EXPECT_EQ(r.Status, "Connecting...");
    EXPECT_EQ(r.Image, DirectRowImage::Connecting);
    EXPECT_GT(r.RecordID, 0);
  }
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&d] { d.Tick(); });
  tick.start(100);
  ASSERT_TRUE(WaitFor([&d] { return d.Finished(); }, 10000)) << debug.join("\n").toStdString();
  EXPECT_FALSE(d.Failed());
  EXPECT_EQ(d.SuccessCount(), 3);
  for (const TDirectDeliveryRow& r : d.Rows()) EXPECT_TRUE(r.Caption.isEmpty());
  EXPECT_TRUE(sink->WaitForMessages(3));
  EXPECT_EQ(Statuses(), (QMap<QString, int>{{"x@a.test", 5}, {"y@a.test", 5}, {"z@a.test", 5}}));
}

TEST_F(DirectTest, RefusalsSkipsAndTheNextExchangerAreHandledPerRecipient) {
  PythonSmtpServer::TOptions o;
  o.Address = "127.0.0.3";
  o.Port = port;
  PythonSmtpServer exchanger(o);
  AddRecipient("reject-me@b.test");   // 550: failed, undeliverable report
  AddRecipient("defer-me@b.test");    // 451: failed only
  AddRecipient("nosend@a.test");      // skip list: failed, row left pending
  AddRecipient("via-next@r.test");    // mx1 refuses the connection, mx2 takes it
  AddRecipient("fine@b.test");
  PrepareText("S", "Body");
  options.MXRetry = true;
  TDirectDelivery& d = Make(2);
  d.SetRecipients(true, {}, "nosend@a.test, *@never.test", {}, {}, {}, 0, 0, 2, 1);
  d.SetMessage(mail->Message, {}, false);
  ASSERT_TRUE(Run(d)) << debug.join("\n").toStdString();
  EXPECT_EQ(Statuses(), (QMap<QString, int>{{"reject-me@b.test", 2},
                                            {"defer-me@b.test", 2},
                                            {"nosend@a.test", 0},
                                            {"via-next@r.test", 5},
                                            {"fine@b.test", 5}}))
      << LogText().toStdString();
  EXPECT_EQ(d.SuccessCount(), 2);
  EXPECT_EQ(d.FailureCount(), 3);
  EXPECT_EQ(d.TakenCount(), 5);
  ASSERT_EQ(bounces.size(), 1);
  EXPECT_TRUE(bounces.first().startsWith("reject-me@b.test | ")) << bounces.first().toStdString();
  EXPECT_TRUE(bounces.first().contains("(550)"));
  const QString log = LogText();
  EXPECT_TRUE(log.contains("Skipping address from no send list: nosend@a.test"));
  EXPECT_TRUE(log.contains("Mail Delivery Error for reject-me@b.test"));
  EXPECT_TRUE(log.contains("Delivery Error for defer-me@b.test"));
  EXPECT_TRUE(sink->WaitForMessages(1));
  EXPECT_EQ(sink->Messages().size(), 1);
}

TEST_F(DirectTest, AFailedConnectionIsRetriedOnceAtTheSameRecipient) {
  AddRecipient("first@c.test");
  AddRecipient("second@c.test");  // handed out later: its first attempt counts the same
  PrepareText("S", "Body");
  options.ConnectRetry = true;
  options.MXRetry = false;
  TDirectDelivery& d = Make(1);
  d.SetRecipients(true, {}, QString(), {}, {}, {}, 0, 0, 2, 1);
  d.SetMessage(mail->Message, {}, false);
  ASSERT_TRUE(Run(d)) << debug.join("\n").toStdString();
  const QString log = LogText();
  EXPECT_EQ(log.count("Reconnecting to server for delivery of first@c.test"), 1) << log.toStdString();
  EXPECT_EQ(log.count("Reconnecting to server for delivery of second@c.test"), 1);
  EXPECT_EQ(debug.filter(QRegularExpression("Process status for first@c.test: .*\\(10061\\)")).size(), 2);
  EXPECT_EQ(Statuses(), (QMap<QString, int>{{"first@c.test", 2}, {"second@c.test", 2}}));
  EXPECT_TRUE(bounces.size() == 2);  // a refused connection is permanent
}

TEST_F(DirectTest, WithOneConnectionEachNextRecipientWaitsTheStaggerAndItsPauseStopsTheRun) {
  for (const char* a : {"s1@a.test", "s2@a.test", "s3@a.test", "s4@a.test"}) AddRecipient(a);
  PrepareText("S", "Body");
  options.StaggerDelay = 7;
  TDirectDelivery& d = Make(1);
  QList<int> waits;
  d.DelaySendingOfNextMessage = [&](int Seconds) {
    waits << Seconds;
    return waits.size() == 2 ? 111 : 1;  // the second wait is ended with Pause
  };
  d.SetRecipients(true, {}, QString(), {}, {}, {}, 0, 0, 2, 1);
  d.SetMessage(mail->Message, {}, false);
  ASSERT_TRUE(Run(d));
  EXPECT_EQ(waits, QList<int>({7, 7}));
  EXPECT_EQ(d.SuccessCount(), 2);  // the first, and the one after the first wait
  EXPECT_EQ(Statuses().values().count(0), 2);  // nothing taken after the pause
  EXPECT_EQ(SendCancelFlag(), 1);
}

TEST_F(DirectTest, TheMaximumSendCountIsTakenExactly) {
  for (int i = 0; i < 8; ++i) AddRecipient(QStringLiteral("n%1@a.test").arg(i));
  PrepareText("S", "Body");
  TDirectDelivery& d = Make(3);
  d.SetRecipients(true, {}, QString(), {}, {}, {}, 5, 0, 2, 1);
  d.SetMessage(mail->Message, {}, false);
  ASSERT_TRUE(Run(d));
  EXPECT_EQ(d.TakenCount(), 5);
  EXPECT_EQ(d.SuccessCount(), 5);
  const QList<int> statuses = Statuses().values();
  EXPECT_EQ(statuses.count(5), 5);
  EXPECT_EQ(statuses.count(0), 3);
  EXPECT_TRUE(debug.filter("Exceeded Max Send Count: 5").size() >= 1);
}

TEST_F(DirectTest, GroupedBccRecipientsAreGivenOnlyInRcptAndToHoldsTheFixedLines) {
  for (const char* a : {"g1@a.test", "g2@a.test", "g3@a.test", "g4@a.test"}) AddRecipient(a);
  PrepareText("S", "Body", {}, {"List <list@fixed.test>"});
  TDirectDelivery& d = Make(1);
  // Grouping is a relay's: straight to the exchangers each copy has one recipient.
  d.InitializeSettings(false, QString(), "127.0.0.2", QString(), Sender(), {}, 1, 30, 60, false, false, 0);
  d.SetRelayConnection(QString::number(port), QString(), QString(), atAuthNone, smtpTlsNone);
  d.SetRecipients(true, {}, QString(), {"List <list@fixed.test>"}, {}, {}, 0, 0, 2, 3);
  d.SetMessage(mail->Message, {}, false);
  ASSERT_TRUE(Run(d)) << debug.join("\n").toStdString();
  EXPECT_EQ(d.TotalMessages(), 2);
  ASSERT_TRUE(sink->WaitForMessages(2)) << debug.join("\n").toStdString();
  const QList<QByteArray> messages = sink->Messages();
  ASSERT_EQ(messages.size(), 2);
  QStringList rcpts;
  for (const QByteArray& m : messages) {
    EXPECT_EQ(HeaderLines(m, "To"), QStringList{"List <list@fixed.test>"}) << m.toStdString();
    EXPECT_FALSE(m.contains("placeholder.invalid"));
    rcpts << HeaderLines(m, "X-Rcpt-Args");
  }
  const QString all = rcpts.join(' ');
  for (const char* a : {"g1@a.test", "g2@a.test", "g3@a.test", "g4@a.test", "list@fixed.test"})
    EXPECT_TRUE(all.contains(a)) << all.toStdString();
  for (int status : Statuses()) EXPECT_EQ(status, 5);
}

TEST_F(DirectTest, PauseDrainsTheSlotsAndAbortEndsAtOnce) {
  for (int i = 0; i < 6; ++i) AddRecipient(QStringLiteral("p%1@a.test").arg(i));
  PrepareText("S", "Body");
  TDirectDelivery& d = Make(2);
  d.SetRecipients(true, {}, QString(), {}, {}, {}, 0, 0, 2, 1);
  d.SetMessage(mail->Message, {}, false);
  d.StartSending();
  d.SetState(1);  // the two rows taken finish; nothing more is handed out
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&d] { d.Tick(); });
  tick.start(100);
  ASSERT_TRUE(WaitFor([&d] { return d.Finished(); }));
  EXPECT_EQ(d.TakenCount(), 2);
  EXPECT_EQ(d.SuccessCount(), 2);
  EXPECT_EQ(Statuses().values().count(0), 4);

  // Abort: the run ends in the call, as failed; the rows in flight are not recorded.
  SetSendCancelFlag(0);
  MakeBatch();
  TDirectDelivery& e = Make(2);
  e.SetRecipients(true, {}, QString(), {}, {}, {}, 0, 0, 2, 1);
  e.SetMessage(mail->Message, {}, false);
  e.StartSending();
  e.SetState(2);
  EXPECT_TRUE(e.Finished());
  EXPECT_TRUE(e.Failed());
  EXPECT_TRUE(e.Aborted());
  EXPECT_EQ(e.SuccessCount(), 0);
  EXPECT_EQ(Statuses().values().count(5), 2);
}

TEST_F(DirectTest, TheRowClockTimesOutAStalledRecipientOnTheProgramsClock) {
  PythonSmtpServer::TOptions o;
  o.Address = "127.0.0.3";
  o.Port = port;
  PythonSmtpServer exchanger(o);
  AddRecipient("stall-here@b.test");
  PrepareText("S", "Body");
  TDirectDelivery& d = Make(1);
  d.SetRecipients(true, {}, QString(), {}, {}, {}, 0, 0, 2, 1);
  d.SetMessage(mail->Message, {}, false);
  d.StartSending();
  ASSERT_TRUE(WaitFor([&d] { return d.Rows()[0].Image == DirectRowImage::Sending; }));
  clock.Set(kNow.addSecs(5));
  d.Tick();
  EXPECT_EQ(d.Rows()[0].Time, "5 sec.");
  EXPECT_EQ(d.Rows()[0].Image, DirectRowImage::Sending);
  clock.Set(kNow.addSecs(30 + 60 + 1));  // beyond connect + send time-out
  d.Tick();
  EXPECT_EQ(d.FailureCount(), 1);
  EXPECT_EQ(Statuses().value("stall-here@b.test"), 2);
  EXPECT_TRUE(LogText().contains("(10060)")) << LogText().toStdString();
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&d] { d.Tick(); });
  tick.start(100);
  ASSERT_TRUE(WaitFor([&d] { return d.Finished(); }));
  EXPECT_TRUE(d.Failed());  // nothing was delivered
}

TEST_F(DirectTest, RelayModeUsesStartTlsAndAuthOverEightConnectionsAndRefusesAnUntrustedCertificate) {
  TestCertificateAuthority trusted;
  TestCertificateAuthority untrusted(QStringLiteral("Untrusted Test CA"));
  for (const TestCertificateAuthority* ca : {&trusted, &untrusted}) {
    PythonSmtpServer::TOptions o;
    o.User = "relayuser";
    o.Password = "relay-secret-9";
    o.Tls = ca;
    PythonSmtpServer relay(o);
    CloseSendListTable(*dm, 1, false);
    ASSERT_FALSE(CreateOrLoadSendMailTable(*dm, 1, QString(), true).isEmpty());
    MakeBatch();
    for (int i = 0; i < 16; ++i) AddRecipient(QStringLiteral("r%1@anywhere.test").arg(i));
    PrepareText("S", "Body");
    options.CaCertificates = trusted.CaCertificates();
    delivery = std::make_unique<TDirectDelivery>(*mail, dm.get(), batchServices);
    TDirectDelivery& d = *delivery;
    d.SetOptions(options);
    d.OnDebug = [this](const QString& Tag, const QString& Text) { debug << Tag + ": " + Text; };
    d.InitializeSettings(false, QString(), "127.0.0.1", QString(), Sender(), {}, 8, 30, 60, false, false, 0);
    d.SetRelayConnection(QString::number(relay.Port()), "relayuser", "relay-secret-9", atAuthAutoDetect,
                         smtpTlsRequired);
    d.SetRecipients(true, {}, QString(), {}, {}, {}, 0, 0, 2, 1);
    d.SetMessage(mail->Message, {}, false);
    ASSERT_TRUE(Run(d)) << debug.join("\n").toStdString();
    const QStringList journal = relay.Journal();
    if (ca == &trusted) {
      EXPECT_EQ(d.SuccessCount(), 16) << LogText().toStdString();
      EXPECT_EQ(journal.filter(QRegularExpression("^MAIL tls ")).size(), 16) << journal.join("\n").toStdString();
      EXPECT_FALSE(journal.filter(QRegularExpression("^AUTH \\S+ tls ok")).isEmpty());
      EXPECT_TRUE(journal.filter(QRegularExpression(" plain")).isEmpty());
    } else {
      EXPECT_EQ(d.SuccessCount(), 0);
      EXPECT_TRUE(d.Failed());
      EXPECT_TRUE(journal.isEmpty()) << journal.join("\n").toStdString();
    }
    EXPECT_FALSE(debug.join("\n").contains("relay-secret-9"));
    EXPECT_FALSE(LogText().contains("relay-secret-9"));
  }
}

TEST_F(DirectTest, ARelayConnectionIsKeptForTheNextMessageOnlyWhenPersistentAndTheRunEndsWithoutTheRowClock) {
  const struct {
    bool persistent;
    int sessions;
  } cases[] = {{false, 6}, {true, 2}};
  for (const auto& c : cases) {
    PythonSmtpServer relay(PythonSmtpServer::TOptions{});
    QStringList recipients;
    for (int i = 0; i < 6; ++i) recipients << QStringLiteral("k%1@anywhere.test").arg(i);
    TDirectDelivery& d = MakeRelay(relay.Port(), c.persistent, recipients);
    // No tick of the row clock: the last slot done ends the run.
    d.StartSending();
    ASSERT_TRUE(WaitFor([&d] { return d.Finished(); }, 20000)) << debug.join("\n").toStdString();
    EXPECT_EQ(d.SuccessCount(), 6) << c.persistent;
    EXPECT_EQ(relay.Journal().filter(QRegularExpression("^MAIL ")).size(), 6) << c.persistent;
    EXPECT_EQ(relay.Sessions().size(), c.sessions) << c.persistent << relay.Sessions().join("\n").toStdString();
    for (int status : Statuses()) EXPECT_EQ(status, 5) << c.persistent;
  }
}

// Through a relay that announces PIPELINING a message's MAIL, RCPT and DATA
// go together; a refused recipient and a message refused at its end fail
// only their own rows, as one step at a time, and the others arrive once.
TEST_F(DirectTest, ThroughAPipeliningRelayRefusalsFailOnlyTheirOwnRecipients) {
  const QStringList recipients{"k0@anywhere.test", "reject1@anywhere.test", "k2@anywhere.test",
                               "refusedata3@anywhere.test", "k4@anywhere.test", "k5@anywhere.test"};
  for (bool pipelining : {false, true}) {
    SCOPED_TRACE(pipelining ? "pipelined" : "one step at a time");
    PythonSmtpServer::TOptions relayOptions;
    relayOptions.Pipelining = pipelining;
    PythonSmtpServer relay(relayOptions);
    TDirectDelivery& d = MakeRelay(relay.Port(), true, recipients);
    d.StartSending();
    ASSERT_TRUE(WaitFor([&d] { return d.Finished(); }, 20000)) << debug.join("\n").toStdString();
    EXPECT_EQ(d.SuccessCount(), 4);
    const QStringList mails = relay.Journal().filter(QRegularExpression("^MAIL "));
    EXPECT_EQ(mails.size(), 4) << mails.join("\n").toStdString();
    for (const char* r : {"k0@", "k2@", "k4@", "k5@"}) EXPECT_EQ(mails.filter(r).size(), 1) << r;
    EXPECT_EQ(Statuses(), (QMap<QString, int>{{"k0@anywhere.test", 5},
                                               {"reject1@anywhere.test", 2},
                                               {"k2@anywhere.test", 5},
                                               {"refusedata3@anywhere.test", 2},
                                               {"k4@anywhere.test", 5},
                                               {"k5@anywhere.test", 5}}));
  }
}

}  // namespace
}  // namespace qvt::test

#pragma once

#include <QJsonArray>

#include "sending/AmazonSes.h"
#include "sending/SendingLimits.h"
#include "sending/ses/AmazonSender.h"
#include "sending/tests/SesTestEndpoint.h"
#include "tasks/delivery/tests/BatchFixture.h"

namespace qvt::test {

// A send list in a temporary folder with its batch (BatchTest) and the
// Python endpoint of the query interface, shared by the suite.
class SesSenderTest : public BatchTest, public SesEndpointSuite {
public:
  using SesEndpointSuite::SetUpTestSuite;
  using SesEndpointSuite::TearDownTestSuite;

protected:
  void SetUp() override {
    BatchTest::SetUp();
    // The endpoint refuses requests signed more than 15 minutes off its own time.
    now = QDateTime::currentDateTime();
    clock.Set(now);
    endpoint->Use(*ca);
    endpoint->Configure({});
    AmazonSesPacing() = TAmazonSesPacing{};
    SendingLimits().Amazon.RecipientsPerSecond = 1000;
    SendingLimits().Amazon.RecipientsPerDay = 100000;
    SendingLimits().AmazonSmtpMaxRecipPerMessage = 50;
    seen = int(endpoint->Journal().size());
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      questions << Text;
      return answer;
    });
  }
  void TearDown() override {
    SetUserMessageHook({});
    ResetAmazonSesEndpoint();
    AmazonSesPacing() = TAmazonSesPacing{};
    SetSendCancelFlag(0);
    BatchTest::TearDown();
  }
  // The requests since the test began.
  QList<QJsonObject> Requests() const { return endpoint->Journal().mid(seen); }
  // The parsed raw messages accepted since the test began.
  QList<QJsonObject> Sent() const {
    QList<QJsonObject> out;
    for (const QJsonObject& r : Requests())
      if (r.value("action").toString() == "SendRawEmail" && r.value("status").toInt() == 200) out << ParseMessageWithPython(SesTestEndpoint::Message(r));
    return out;
  }
  static QString Header(const QJsonObject& Parsed, const QString& Name) {
    return Parsed.value("headers").toObject().value(Name).toString();
  }
  static QString PlainText(const QJsonObject& Parsed) {
    for (const QJsonValue& p : Parsed.value("parts").toArray())
      if (p.toObject().value("type").toString() == "text/plain") return QString::fromUtf8(PartPayload(p.toObject()));
    return QString();
  }
  // A driver over the send list and batch (FromList) or over addresses only.
  std::unique_ptr<TAmazonSender> MakeSender(bool FromList, int ErrorMode = 0) {
    auto s = FromList ? std::make_unique<TAmazonSender>(*mail, batch.get(), dm.get())
                      : std::make_unique<TAmazonSender>(*mail, nullptr, nullptr);
    s->InitializeSettings(SesTestEndpoint::Keys(), Sender(), ErrorMode, TSendingSignature{});
    return s;
  }

  // Moves the program's clock on by Ms.
  void Advance(qint64 Ms) {
    now = now.addMSecs(Ms);
    clock.Set(now);
  }

  QDateTime now;
  int seen = 0;
  QStringList questions;
  TMessageAnswer answer = TMessageAnswer::Yes;
};

}  // namespace qvt::test

#pragma once

#include "sending/sms/SmsDelivery.h"
#include "sending/sms/tests/SmsGateway.h"
#include "tasks/delivery/tests/BatchFixture.h"

namespace qvt::test {

inline const QString kGatewayKey = QStringLiteral("GatewayKey-7f3a9c51");

// A task's send list in a real database, a sending module logging to the
// database folder and a fake gateway on loopback.
class SmsTest : public BatchTest {
protected:
  static QStringList Template() {
    return {"api_key=" + kGatewayKey, "to=%Recipient%", "text=%Text%", "from=%Sender%"};
  }
  // The batch as the task runner stores it, for an SMS.
  void PrepareSms(const QString& Text, const QStringList& Fields = {}) {
    ASSERT_TRUE(mail->LogSendingParameters(RowCount(), {}, 2, "SMS", LogFile(), Sender(), "", "", {}, Fields,
                                           !Fields.isEmpty(), {}, MakeTextXMessage("", Text, "", false), {}, {}));
  }
  // The numbers of every post, in order.
  static QStringList PostedNumbers(const SmsGateway& Gateway) {
    QStringList out;
    for (const SmsGateway::TPost& p : Gateway.Posts()) out << p.Field("to");
    return out;
  }
  bool DebugLogHasKey() const { return log.join("\n").contains(kGatewayKey); }
  bool SendLogHasKey() const { return LogText().contains(kGatewayKey); }
};

}  // namespace qvt::test

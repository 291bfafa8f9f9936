#pragma once

#include <QFile>

#include "incoming/MimeMessage.h"
#include "incoming/listreplies/ListReplyServices.h"
#include "memberdb/ListCommands.h"
#include "tasks/automated/tests/AutomatedTestSupport.h"

namespace qvt::test {

// The program's settings and open database as the list-reply routines see
// them; a confirmed request runs the real list commands.
class TTestListReplyProgram : public TListReplyProgram {
public:
  TdmML* Database() override { return dm; }
  TBounceSettings BounceSettings() override { return bounce; }
  TDoubleOptInProgram DoubleOptInProgram() override {
    TDoubleOptInProgram p = optIn;
    p.ProcessSubscribeOrUnsubscribe = [this](bool Subscribe, const TSubscribeRequest& Request) {
      carriedOut << QStringLiteral("%1 %2 %3").arg(Subscribe ? "subscribe" : "unsubscribe",
                                                    Request.Address.Email, Request.Group);
      TListCommands lists(*dm, commands);
      return lists.ProcessSubscribeOrUnsubscribe(Subscribe, Request);
    };
    p.ChangeEmailAddress = [this](const TSmtpAddress& Old, const TSmtpAddress& New, TDateTime Date) {
      carriedOut << QStringLiteral("change %1 %2").arg(Old.Email, New.Email);
      TListCommands lists(*dm, commands);
      return lists.AddressChange().ChangeEmailAddress(Old, New, false, false, true, Date, false);
    };
    return p;
  }
  int MaximumVacationDays() override { return maximumVacationDays; }

  TdmML* dm = nullptr;
  TBounceSettings bounce;
  TDoubleOptInProgram optIn;
  TListCommandSettings commands;
  int maximumVacationDays = 90;
  QStringList carriedOut;
};

// A new database with the automated messages' services and the list-reply
// services installed over it, the clock fixed at 16 Dec 2026 10:00.
class ListRepliesTest : public AutomatedMessagesTest {
protected:
  void SetUp() override {
    AutomatedMessagesTest::SetUp();
    program.dm = dm.get();
    program.commands.Subscribe.UserCanBeAsked = false;
    InstallListReplyServices(&program);
  }
  void TearDown() override {
    InstallListReplyServices(nullptr);
    AutomatedMessagesTest::TearDown();
  }

  static TDateTime At(int y, int m, int d, int hour = 10) {
    return QDateTimeToDateTime(QDateTime(QDate(y, m, d), QTime(hour, 0)));
  }
  void SetNow(TDateTime value) { clock.Set(DateTimeToQDateTime(value)); }

  TTestListReplyProgram program;
};

// A fixture message of tests/data (Name may hold a subfolder) with CR LF
// line ends; empty when it cannot be read.
inline QByteArray ReadFixtureBytes(const QString& Name) {
  QFile f(QStringLiteral(QVT_LISTREPLIES_DATA "/") + Name);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray raw = f.readAll();
  raw.replace("\r\n", "\n");
  raw.replace("\n", "\r\n");
  return raw;
}

// A fixture message of tests/data taken apart as the retrieval reads it:
// the first plain text as the body, the other parts' texts as PartsText.
inline TUndeliverableMessage ReadFixtureMessage(const QString& Name) {
  const QByteArray raw = ReadFixtureBytes(Name);
  if (raw.isEmpty()) return {};
  const TMimeMessage m = ParseMimeMessage(raw);
  TUndeliverableMessage u;
  u.Subject = m.Subject;
  u.Sender = m.From;
  u.BodyText = m.PlainBody.isEmpty() ? m.Body : m.PlainBody;
  QStringList parts;
  bool bodySeen = false;
  for (const TMimePart& p : m.Parts) {
    if (!bodySeen && p.ContentType == u"text/plain" && p.Text == u.BodyText) {
      bodySeen = true;
      continue;
    }
    if (p.IsText()) parts << p.Text;
  }
  u.PartsText = parts.join(QLatin1Char('\n'));
  for (const TSmtpAddress& a : m.To) u.Recipients << a.Email;
  u.MessageDate = m.DateTime.isValid() ? QDateTimeToDateTime(m.DateTime.toLocalTime()) : 0;
  return u;
}

}  // namespace qvt::test

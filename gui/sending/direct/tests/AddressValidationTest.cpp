#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "tasks/delivery/tests/DirectFixture.h"

namespace qvt::test {
namespace {

class AddressValidationTest : public DirectTest {
protected:
  // Members and their send-list rows.
  void AddMembers(const QStringList& Emails) {
    for (const QString& e : Emails) {
      AddMemberWith(e);
      AddRecipient(e);
    }
  }
  TDirectDelivery& MakeValidation(int Method, int Connections = 1) {
    options.SettingsFolder = Folder();
    TDirectDelivery& d = Make(Connections);
    d.SetValidationMode(true);
    d.SetValidateMethod(Method);
    d.SetRecipients(true, {}, options.ServerNoSendDomains, {}, {}, {}, 0, 0, 0, 1);
    return d;
  }
  QStringList HistoryOf(int Code) {
    QStringList out;
    TLORNEXTable& h = *dm->tblHistory;
    for (h.First(); !h.Eof(); h.Next())
      if (h.FieldByName("HistoryCode")->AsInteger() == Code) out << h.FieldByName("Detail")->AsString();
    return out;
  }
};

TEST_F(AddressValidationTest, DomainValidationLooksUpEachDomainOnceAndRecordsTheMembersMarks) {
  AddMembers({"m1@ok.test", "m2@ok.test", "m3@OK.test", "x@nx.test", "y@a.test"});
  TDirectDelivery& d = MakeValidation(1);
  ASSERT_TRUE(Run(d)) << debug.join("\n").toStdString();
  EXPECT_EQ(ValidatedOf("m1@ok.test"), "True");
  EXPECT_EQ(ValidatedOf("m2@ok.test"), "True");
  EXPECT_EQ(ValidatedOf("m3@OK.test"), "True");
  EXPECT_EQ(ValidatedOf("x@nx.test"), "False");
  EXPECT_EQ(ValidatedOf("y@a.test"), "False");  // exchangers only, and the MX setting is off
  // One look-up answers the other members of the domain.
  EXPECT_EQ(debug.filter(QRegularExpression("Process status for m\\d@ok.test")).size(), 1) << debug.join("\n").toStdString();
  EXPECT_EQ(log.filter("Skipping domain that is already confirmed: ").size(), 2);
  // Three failed attempts, then the member's history names the reason.
  EXPECT_EQ(debug.filter("Process status for x@nx.test").size(), 3);
  EXPECT_EQ(HistoryOf(2006).count("Domain not Found!"), 2);
  EXPECT_EQ(HistoryOf(2005).size(), 3);
  EXPECT_EQ(d.SuccessCount(), 3);
  EXPECT_EQ(d.FailureCount(), 2);
  for (int status : Statuses()) EXPECT_EQ(status, 0);  // the send list rows stay as they are
  // One valid domain: its file is not written; the invalid ones are.
  EXPECT_FALSE(QFile::exists(QDir(Folder()).filePath("ValidateValidDomains.txt")));
  EXPECT_TRUE(QFile::exists(QDir(Folder()).filePath("ValidateInvalidDomains.txt")));
  EXPECT_EQ(d.Texts().Task, "Validating 5 e-mail addresses");
  EXPECT_EQ(d.Texts().Subject, "60% of the 5 addresses were validated");
}

TEST_F(AddressValidationTest, WithTheMxSettingAnExchangerDomainPassesAndQuickValidationReadsTheCache) {
  AddMembers({"y@a.test", "z@nx.test"});
  options.UseMXLookUpForDomainValidation = true;
  TDirectDelivery& d = MakeValidation(1);
  ASSERT_TRUE(Run(d));
  EXPECT_EQ(ValidatedOf("y@a.test"), "True");
  EXPECT_EQ(ValidatedOf("z@nx.test"), "False");

  // A cache file naming a.test as failed answers the quick method without a look-up.
  QFile f(QDir(Folder()).filePath("ValidateInvalidDomains.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_GT(f.write("A.test\nNx.test\n"), 0);
  f.close();
  debug.clear();
  MakeBatch();
  TDirectDelivery& quick = MakeValidation(0);
  ASSERT_TRUE(Run(quick));
  EXPECT_EQ(ValidatedOf("y@a.test"), "False");
  EXPECT_TRUE(LogHas("Skipping domain that is already FAILED: y@a.test"));
  EXPECT_TRUE(debug.filter("Process status for").isEmpty()) << debug.join("\n").toStdString();
}

TEST_F(AddressValidationTest, EmailValidationAsksTheExchangerWithRcptAndSendsNothing) {
  PythonSmtpServer::TOptions o;
  o.Address = "127.0.0.3";
  o.Port = port;
  PythonSmtpServer exchanger(o);
  AddMembers({"fine@b.test", "reject-me@b.test", "busy-me@b.test", "also@b.test", "more@b.test"});
  // Validated before: a temporary refusal leaves the mark as it was.
  ASSERT_TRUE(dm->SetMemberValidated(TSmtpAddress{"", "busy-me@b.test"}, true, QString()));
  const int before2005 = static_cast<int>(HistoryOf(2005).size());
  TDirectDelivery& d = MakeValidation(2, 2);
  ASSERT_TRUE(Run(d)) << debug.join("\n").toStdString();
  EXPECT_EQ(ValidatedOf("fine@b.test"), "True");
  EXPECT_EQ(ValidatedOf("also@b.test"), "True");
  EXPECT_EQ(ValidatedOf("more@b.test"), "True");
  EXPECT_EQ(ValidatedOf("reject-me@b.test"), "False");
  EXPECT_EQ(ValidatedOf("busy-me@b.test"), "True");
  EXPECT_EQ(HistoryOf(2006), QStringList{"MailBox Unavailable (550)"});
  EXPECT_EQ(HistoryOf(2005).size(), before2005 + 3);
  EXPECT_EQ(d.SuccessCount(), 3);
  EXPECT_EQ(d.FailureCount(), 2);
  EXPECT_TRUE(LogHas("Mail Delivery Error for reject-me@b.test: MailBox Unavailable (550)"));
  EXPECT_TRUE(LogHas("Delivery Error for busy-me@b.test"));
  // Every address was asked on a connection of its own and no message was sent.
  EXPECT_TRUE(exchanger.Journal().isEmpty()) << exchanger.Journal().join("\n").toStdString();
  EXPECT_TRUE(exchanger.Messages().isEmpty());
  EXPECT_EQ(debug.filter("Thread Valid: ").size(), 3);
  for (int status : Statuses()) EXPECT_EQ(status, 0);
  // E-mail validation keeps no domain caches.
  EXPECT_FALSE(QFile::exists(QDir(Folder()).filePath("ValidateValidDomains.txt")));
  EXPECT_FALSE(QFile::exists(QDir(Folder()).filePath("ValidateInvalidDomains.txt")));
}

}  // namespace
}  // namespace qvt::test

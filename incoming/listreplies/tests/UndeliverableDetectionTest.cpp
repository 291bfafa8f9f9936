#include <gtest/gtest.h>

#include "foundation/ListOptions.h"
#include "incoming/listreplies/ConfirmationToken.h"
#include "incoming/UndeliverableDetection.h"
#include "incoming/listreplies/tests/ListRepliesFixture.h"

namespace qvt::test {
namespace {

TBounceOptions OptionsWithPhrases() {
  TBounceOptions o;
  o.UndeliverableSubjects.Assign({"Undelivered Mail", "failure notice", "Mail delivery failed", "Returned mail",
                                  "Delivery Status Notification (Failure)", "Delayed Mail"});
  return o;
}

// "address|kind|diagnostic" of each failure.
QStringList Describe(const TReportScan& Scan) {
  QStringList out;
  for (const TFailedRecipient& f : Scan.Failures)
    out << QStringLiteral("%1|%2|%3").arg(f.AddressText).arg(f.Kind).arg(f.Diagnostic);
  return out;
}

TEST(UndeliverableDetection, EachFixtureReportGivesItsFailedRecipientsKindsAndDiagnostics) {
  struct Case {
    const char* file;
    bool deliveryStatus;  // recognised by its delivery-status fields
    int knownFormat;      // else the marker format, 0 none
    QStringList failures;
  };
  const Case cases[] = {
      {"postfix-failed.eml", true, 0,
       {"gone@example.com|1|550 5.1.1 <gone@example.com>: Recipient address rejected: User unknown"}},
      // A warning: the delivery is still being retried.
      {"postfix-delayed.eml", true, 0, {}},
      {"multi-recipient.eml", true, 0,
       {"nobody@example.com|1|550 5.1.1 <nobody@example.com>... User unknown",
        "full@example.com|0|552 5.2.2 Mailbox is full",
        "busy@example.com|0|451 4.3.0 Temporary system problem, try again later"}},
      // The one recipient named in both recipient fields counts once.
      {"both-fields.eml", true, 0,
       {"alias@example.org|1|550 5.1.10 RESOLVER.ADR.RecipientNotFound; Recipient not found by SMTP address "
        "lookup"}},
      {"qmail-format.eml", false, 2, {"left@example.com|-1|Sorry, no mailbox here by that name. (#5.1.1)"}},
      {"exim-format.eml", false, 3, {"quota@example.com|-1|mailbox is full: retry timeout exceeded"}},
      {"ordinary-message.eml", false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const TUndeliverableMessage m = ReadFixtureMessage(c.file);
    ASSERT_FALSE(m.Subject.isEmpty());
    const TReportScan status = ScanDeliveryStatus(m.PartsText);
    EXPECT_EQ(status.Recognised, c.deliveryStatus);
    EXPECT_FALSE(ScanDeliveryStatus(m.BodyText).Recognised);
    if (c.deliveryStatus) {
      EXPECT_EQ(Describe(status), c.failures);
      continue;
    }
    int format = 0;
    const TReportScan known = ScanKnownFormat(m.BodyText, &format);
    EXPECT_EQ(known.Recognised, c.knownFormat != 0);
    EXPECT_EQ(format, c.knownFormat);
    EXPECT_EQ(Describe(known), c.failures);
  }
}

TEST(UndeliverableDetection, ReportsAreToldFromOrdinaryMailBySenderSubjectOrReportText) {
  const TBounceOptions options = OptionsWithPhrases();
  for (const char* file : {"postfix-failed.eml", "postfix-delayed.eml", "multi-recipient.eml", "both-fields.eml",
                           "qmail-format.eml", "exim-format.eml"}) {
    const TUndeliverableMessage m = ReadFixtureMessage(file);
    EXPECT_TRUE(IsUndeliverableMessage(m.Subject, QString(), m.Sender, options, false)) << file;
  }
  const TUndeliverableMessage ordinary = ReadFixtureMessage("ordinary-message.eml");
  EXPECT_FALSE(IsUndeliverableMessage(ordinary.Subject, QString(), ordinary.Sender, options, false));
  // A kept report attachment with an address decides, whatever the rest looks like.
  EXPECT_TRUE(IsUndeliverableMessage(ordinary.Subject, "Failed: carol@example.com", ordinary.Sender, options, false));
  EXPECT_TRUE(IsUndeliverableMessage("Hello", QString(), TSmtpAddress{"Remote Mail Delivery System", "x@example.com"},
                                     options, false));
  EXPECT_FALSE(IsUndeliverableMessage("Hello", QString(), TSmtpAddress{"Mailer", "mailer@example.com"}, options, false));
}

TEST(UndeliverableDetection, TheKnownFormatScanUsesOnlyAddressesAboveAMarkerInTheFirst61Lines) {
  const QString marker = "--- Below this line is a copy of the message.";
  const QString report = "<a@example.com>:\n550 user unknown\n<a@example.com>:\nagain\n" + marker +
                         "\nTo: b@example.com\n";
  const TReportScan scan = ScanKnownFormat(report);
  EXPECT_EQ(Describe(scan), QStringList{"a@example.com|-1|550 user unknown"});  // repeated address once
  QString late = "<c@example.com>:\nno such user\n";
  for (int i = 0; i < 60; ++i) late += "line\n";
  EXPECT_FALSE(ScanKnownFormat(late + marker + "\n").Recognised);
  EXPECT_FALSE(ScanKnownFormat("<d@example.com>:\nno such user\n").Recognised);  // no marker at all
}

TEST(UndeliverableDetection, TheUnknownFormatHarvestListsEveryAddressOnceAndSkipsSystemAddresses) {
  const QStringList list = HarvestUnknownFormatAddresses(
      "Failed: Bob@example.com", "to bob@example.com and UID42", "X: postmaster@example.net carol@example.com",
      {"list@example.net"}, TSmtpAddress{"Dan", "dan@example.com"});
  EXPECT_EQ(list, (QStringList{"Bob@example.com", "carol@example.com", "Dan <dan@example.com>", "list@example.net",
                               "postmaster@example.net", "UID42"}));
  QStringList taken;
  for (const QString& e : list)
    if (!IsSkippedHarvestEntry(e)) taken << e;
  EXPECT_EQ(taken, (QStringList{"Bob@example.com", "carol@example.com", "Dan <dan@example.com>", "list@example.net"}));
}

TEST(UndeliverableDetection, HardDiagnosticsByThePhrasesAndCodes) {
  struct Case {
    QString text;
    bool hard;
  };
  std::vector<Case> cases = {
      {"", false},
      {"552 5.2.2 mailbox is full", false},
      {"550 5.1.1 <a@example.com>: user unknown", true},
      {"QUOTA exceeded, 5.1.1", true},  // the phrase at the start is not caught by the quota rule
      {"Mailbox is full", false},
      {"550 user over quota; user unknown", false},  // quota wins
      {"THIS USER DOESN'T HAVE A MAIL ACCOUNT", true},
      {"this user doesn't have a " + QString(15, 'x') + " account", true},
      {"this user doesn't have a " + QString(25, 'x') + " account", false},  // " ACCOUNT" too far away
      {"511 sorry, no mailbox", true},
      {"5110 something else", false},  // "511 " needs its blank
      {"421 4.4.2 try again later", false},
      {"Recipient address rejected: No Such User here", true},
  };
  for (const char* phrase :
       {"5.1.0", "5.1.2", "5.3.0", "510 ", "5.2.1", "NOT A KNOWN USER", "NO SUCH ADDRESS", "NO SUCH RECIPIENT",
        "UNKNOWN USER", "554 DELIVERY ERROR", "INVALID DOMAIN", "INVALID RECIPIENT", "NOT OUR CUSTOMER",
        "MAILBOX UNAVAILABLE", "ACCOUNT IS UNAVAILABLE", "EMAIL ADDRESS IS NOT KNOWN TO THIS SYSTEM",
        "ACCOUNT HAS BEEN DISABLED OR DISCONTINUED", "ADDRESS NO LONGER ACCEPTS MAIL", "USER NOT FOUND",
        "MAILBOX NOT FOUND"})
    cases.push_back({"smtp; " + QString::fromLatin1(phrase).toLower() + "(in reply to RCPT TO)", true});
  for (const Case& c : cases) EXPECT_EQ(IsHardBounceDiagnostic(c.text), c.hard) << c.text.toStdString();
}

TEST(UndeliverableDetection, CommandWordsReportNamesAndDiagnosticTrimming) {
  EXPECT_EQ(GetBounceKindFromCommand("bounceremove"), bkRemove);
  EXPECT_EQ(GetBounceKindFromCommand("BOUNCEHARD"), bkHard);
  EXPECT_EQ(GetBounceKindFromCommand("Bounce"), bkSoft);
  EXPECT_TRUE(IsDetailsReportName("Message_details.TXT"));
  EXPECT_FALSE(IsDetailsReportName("Detail.txt"));
  EXPECT_EQ(TrimBounceDiagnostic(" :550 user unknown.;\r\n"), "550 user unknown");
}

TEST(ConfirmationToken, TagsCarryTheNumberAndATokenThatBindsEveryField) {
  const QByteArray secret(32, '\x5a');
  const QString token = MakeConfirmationToken(secret, 15001, "Ann@Example.com", 11, 1);
  EXPECT_EQ(token.size(), 32);
  EXPECT_TRUE(VerifyConfirmationToken(secret, 15001, "ann@example.com", 11, 1, token.toUpper()));
  EXPECT_FALSE(VerifyConfirmationToken(secret, 15002, "ann@example.com", 11, 1, token));
  EXPECT_FALSE(VerifyConfirmationToken(secret, 15001, "bob@example.com", 11, 1, token));
  EXPECT_FALSE(VerifyConfirmationToken(secret, 15001, "ann@example.com", 12, 1, token));
  EXPECT_FALSE(VerifyConfirmationToken(secret, 15001, "ann@example.com", 11, -1, token));
  EXPECT_FALSE(VerifyConfirmationToken(QByteArray(32, '\x5b'), 15001, "ann@example.com", 11, 1, token));
  EXPECT_FALSE(VerifyConfirmationToken(secret, 15001, "ann@example.com", 11, 1, token.left(31)));

  struct Case {
    QString subject;
    bool found, valid;
    int number;
    QString token;
  };
  const Case cases[] = {
      {"Re: Please confirm  (QVT-ID:15001-" + token + ")", true, true, 15001, token},
      {"Re: Please confirm  (QVT-ID:15001)", true, true, 15001, QString()},
      {"Re: (qvt-id: 15001 - abc", true, true, 15001, "abc"},
      {"Re: (QVT-ID:15x01)", true, false, 0, QString()},
      {"Re: (QVT-ID:15001-)", true, false, 15001, QString()},
      {"Re: (QVT-ID:-5)", true, true, -5, QString()},  // refused by the confirmation as no request number
      {"Re: Please confirm", false, false, 0, QString()},
  };
  for (const Case& c : cases) {
    const TConfirmationTag t = ParseConfirmationTag(c.subject);
    EXPECT_EQ(t.Found, c.found) << c.subject.toStdString();
    EXPECT_EQ(t.ValidNumber, c.valid) << c.subject.toStdString();
    if (c.valid) {
      EXPECT_EQ(t.Number, c.number) << c.subject.toStdString();
    }
    EXPECT_EQ(t.Token, c.token) << c.subject.toStdString();
  }
}

}  // namespace
}  // namespace qvt::test

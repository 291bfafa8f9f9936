/*
 * These tests pin down how a returned mail is recognised, how the failed recipients are read from
 * it, and how each diagnostic is sorted into hard or soft. Fixture messages are parsed and handed
 * to the scanners: the one for delivery-status fields reads the report parts, the one for known
 * marker formats reads the body text. The yes-or-no decision about a message is tested apart from
 * the scans, first with sender and subject, then with a structure read beforehand that can
 * overrule both. The expected strings fix exact wording, so a change in trimming, ordering or rule
 * precedence shows up here. The last tests cover command words and the signed tags of confirmation
 * mails.
 */
#include <gtest/gtest.h>

#include "foundation/ListOptions.h"
#include "foundation/UndeliverablePhrases.h"
#include "incoming/BounceKindRules.h"
#include "incoming/ReportStructure.h"
#include "incoming/listreplies/ConfirmationToken.h"
#include "incoming/UndeliverableDetection.h"
#include "incoming/listreplies/tests/ListRepliesFixture.h"

namespace qvt::test {
namespace {

// A short list made for these tests. Unlike the shipped list it contains "Delayed Mail", so the
// delayed fixture counts as a report here, while the shipped list must let such subjects pass.
TBounceOptions OptionsWithPhrases() {
  TBounceOptions o;
  o.UndeliverableSubjects.Assign({"Undelivered Mail", "failure notice", "Mail delivery failed", "Returned mail",
                                  "Delivery Status Notification (Failure)", "Delayed Mail"});
  return o;
}

// "address|kind|diagnostic" of each failure.
QStringList Describe(const TReportScan& Scan) {
  // The kind appears as its number: 1 for hard, 0 for soft. The diagnostic is filled in last, so a
  // percent sign in it cannot be taken for a placeholder.
  QStringList out;
  for (const TFailedRecipient& f : Scan.Failures)
    out << QStringLiteral("%1|%2|%3").arg(f.AddressText).arg(f.Kind).arg(f.Diagnostic);
  return out;
}

// A report with delivery-status fields is judged by those alone; only the others go on to the
// marker scan. The order of the failures counts, because whole lists are compared.
TEST(UndeliverableDetection, EachFixtureReportGivesItsFailedRecipientsKindsAndDiagnostics) {
  struct Case {
    const char* file;
    bool deliveryStatus;  // recognised by its delivery-status fields
    int knownFormat;      // else the marker format, 0 none
    QStringList failures;
  };
  // Being recognised and having failures are separate results: the delayed report must be
  // recognised and still yield an empty list. Rows with delivery-status fields carry format 0 only
  // as a filler, since the loop leaves before reading it.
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
      {"qmail-format.eml", false, 2, {"left@example.com|1|Sorry, no mailbox here by that name. (#5.1.1)"}},
      {"exim-format.eml", false, 3, {"quota@example.com|0|mailbox is full: retry timeout exceeded"}},
      {"ordinary-message.eml", false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const TUndeliverableMessage m = ReadFixtureMessage(c.file);
    // An empty subject ends the whole test, later rows included, because ASSERT returns from the
    // function. Each fixture listed here therefore needs a subject.
    ASSERT_FALSE(m.Subject.isEmpty());
    const TReportScan status = ScanDeliveryStatus(m.PartsText);
    EXPECT_EQ(status.Recognised, c.deliveryStatus);
    // The body text alone must not pass as delivery-status fields, even for a report that has
    // them. They count only in the text of the parts.
    EXPECT_FALSE(ScanDeliveryStatus(m.BodyText).Recognised);
    if (c.deliveryStatus) {
      EXPECT_EQ(Describe(status), c.failures);
      continue;
    }
    // Starts at 0, so the row of the ordinary message holds whether or not the scan writes to it.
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
    // The second argument is the text of a kept report attachment. It is empty here, which leaves
    // the decision to subject and sender.
    const TUndeliverableMessage m = ReadFixtureMessage(file);
    EXPECT_TRUE(IsUndeliverableMessage(m.Subject, QString(), m.Sender, options, false)) << file;
  }
  const TUndeliverableMessage ordinary = ReadFixtureMessage("ordinary-message.eml");
  EXPECT_FALSE(IsUndeliverableMessage(ordinary.Subject, QString(), ordinary.Sender, options, false));
  // A kept report attachment with an address decides, whatever the rest looks like.
  EXPECT_TRUE(IsUndeliverableMessage(ordinary.Subject, "Failed: carol@example.com", ordinary.Sender, options, false));
  // The sender's name is enough by itself: "Hello" matches no phrase and the address is a plain
  // one. The counterpart below shows that a mere "Mailer" is not enough.
  EXPECT_TRUE(IsUndeliverableMessage("Hello", QString(), TSmtpAddress{"Remote Mail Delivery System", "x@example.com"},
                                     options, false));
  EXPECT_FALSE(IsUndeliverableMessage("Hello", QString(), TSmtpAddress{"Mailer", "mailer@example.com"}, options, false));
}

TEST(UndeliverableDetection, TheKnownFormatScanUsesOnlyAddressesAboveAMarkerInTheFirst61Lines) {
  const QString marker = "--- Below this line is a copy of the message.";
  const QString report = "<a@example.com>:\n550 user unknown\n<a@example.com>:\nagain\n" + marker +
                         "\nTo: b@example.com\n";
  const TReportScan scan = ScanKnownFormat(report);
  EXPECT_EQ(Describe(scan), QStringList{"a@example.com|1|550 user unknown"});  // repeated address once
  QString late = "<c@example.com>:\nno such user\n";
  for (int i = 0; i < 60; ++i) late += "line\n";
  EXPECT_FALSE(ScanKnownFormat(late + marker + "\n").Recognised);
  EXPECT_FALSE(ScanKnownFormat("<d@example.com>:\nno such user\n").Recognised);  // no marker at all
}

TEST(UndeliverableDetection, TheUnknownFormatHarvestListsEveryAddressOnceAndSkipsSystemAddresses) {
  // Where no format fits, the candidates come from three texts, a list of addresses and the
  // sender. This step leaves nothing out but repeats; unsuitable entries are sorted out afterwards
  // by IsSkippedHarvestEntry.
  const QStringList list = HarvestUnknownFormatAddresses(
      "Failed: Bob@example.com", "to bob@example.com and UID42", "X: postmaster@example.net carol@example.com",
      {"list@example.net"}, TSmtpAddress{"Dan", "dan@example.com"});
  // Bob and bob are one address, and the first spelling stays. The order is alphabetical without
  // regard to case, which is why UID42 comes last. The sender keeps the name in front of the
  // address.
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
  // A vector, because one row per phrase is appended below. The rows with 15 and 25 filler letters
  // enclose the greatest distance allowed between the start of the phrase and " ACCOUNT"; a change
  // of that distance within these bounds goes unnoticed here.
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
  // Each phrase is put in lower case and in the middle of a text, so the match must ignore case
  // and position. "510 " ends in a blank that is part of the phrase: the row reads "smtp; 510 (in
  // reply to RCPT TO)".
  for (const char* phrase :
       {"5.1.0", "5.1.2", "5.3.0", "510 ", "5.2.1", "NOT A KNOWN USER", "NO SUCH ADDRESS", "NO SUCH RECIPIENT",
        "UNKNOWN USER", "554 DELIVERY ERROR", "INVALID DOMAIN", "INVALID RECIPIENT", "NOT OUR CUSTOMER",
        "MAILBOX UNAVAILABLE", "ACCOUNT IS UNAVAILABLE", "EMAIL ADDRESS IS NOT KNOWN TO THIS SYSTEM",
        "ACCOUNT HAS BEEN DISABLED OR DISCONTINUED", "ADDRESS NO LONGER ACCEPTS MAIL", "USER NOT FOUND",
        "MAILBOX NOT FOUND"})
    cases.push_back({"smtp; " + QString::fromLatin1(phrase).toLower() + "(in reply to RCPT TO)", true});
  for (const Case& c : cases) EXPECT_EQ(IsHardBounceDiagnostic(c.text), c.hard) << c.text.toStdString();
}

// Several rules lead to the same kind, so the rule is checked along with it. Otherwise a text
// could be caught by the wrong rule and still pass.
TEST(UndeliverableDetection, EachRuleOfTheKindTableDecidesItsCase) {
  struct Case {
    // The status field of the report, empty where the report gave none. The rules then have only
    // the text to go by.
    const char* status;
    const char* text;
    TBounceRule rule;
    quint8 kind;
  };
  // Many rows fit more than one rule and so fix which one wins. Quota and policy refusals beat the
  // hard phrases: status 5.1.0 with a content policy text stays soft. A hard phrase beats a
  // temporary code: "450 4.2.0 ... User unknown" is hard. A size limit softens a permanent 5.3.4,
  // and "does not exist" hardens a temporary 4.4.7. Codes must match whole: 5.1.10 begins with the
  // listed 5.1.1, yet falls to the general permanent rule.
  const Case cases[] = {
      {"", "", TBounceRule::NoText, bkSoft},
      {"", "552 5.2.2 mailbox is full", TBounceRule::QuotaAfterStart, bkSoft},
      {"5.2.2", "552 user over quota; user unknown", TBounceRule::QuotaAfterStart, bkSoft},
      {"5.7.1", "550 5.7.1 Message rejected due to poor sender reputation", TBounceRule::PolicyRefusal, bkSoft},
      {"5.1.0", "550 5.1.0 Message rejected: content policy violation", TBounceRule::PolicyRefusal, bkSoft},
      {"", "554 5.7.1 Client host blocked using a DNSBL", TBounceRule::PolicyRefusal, bkSoft},
      {"", "553 5.1.8 Sender address rejected: Domain not found", TBounceRule::PolicyRefusal, bkSoft},
      {"", "QUOTA exceeded 5.1.1", TBounceRule::HardPhrase, bkHard},  // a text beginning with the phrase
      {"", "550 5.1.1 <a@example.com>: user unknown", TBounceRule::HardPhrase, bkHard},
      {"4.2.0", "450 4.2.0 <a@example.com>: Recipient address rejected: User unknown", TBounceRule::HardPhrase,
       bkHard},
      {"", "THIS USER DOESN'T HAVE A MAIL ACCOUNT", TBounceRule::NoMailAccount, bkHard},
      {"5.3.4", "552 5.3.4 Message size exceeds fixed maximum message size", TBounceRule::PermanentButTemporary,
       bkSoft},
      {"5", "mailbox is full: retry timeout exceeded", TBounceRule::PermanentButTemporary, bkSoft},
      {"", "550 5.7.26 Unauthenticated mail is not accepted", TBounceRule::PermanentButTemporary, bkSoft},
      {"", "421 greylisted, try again in 5 minutes 550", TBounceRule::Temporary, bkSoft},
      {"5.0.0", "User Dom Gone (dm@example.com) not listed in Domino Directory", TBounceRule::Permanent, bkHard},
      {"", "550 5.1.10 RESOLVER.ADR.RecipientNotFound", TBounceRule::Permanent, bkHard},
      // An IP address that holds a listed code is no code.
      {"", "550 host [10.5.1.12] refused the message", TBounceRule::Permanent, bkHard},
      {"4.4.7", "Delivery expired: the recipient does not exist", TBounceRule::TemporaryButNoSuchRecipient, bkHard},
      {"", "451 4.4.0 the domain example.invalid does not exist", TBounceRule::TemporaryButNoSuchRecipient,
       bkHard},
      {"4.4.1", "connect to mail.example.org[192.0.2.1]:25: Connection timed out", TBounceRule::Temporary, bkSoft},
      {"", "this user doesn't have a yahoo.example account, really not", TBounceRule::NoMailAccount, bkHard},
      {"", "retry timeout exceeded", TBounceRule::NoClass, bkSoft},
  };
  for (const Case& c : cases) {
    const TBounceVerdict v = ClassifyBounce(c.status, c.text);
    // Compared as int so that a mismatch prints the rule as a number.
    EXPECT_EQ(int(v.Rule), int(c.rule)) << c.text;
    EXPECT_EQ(v.Kind, c.kind) << c.text;
  }
  // The status class: the status, else an enhanced code, else a reply code.
  EXPECT_EQ(BounceStatusClass("4.4.7 (delayed)", "550 5.1.1"), 4);
  // The code may stand anywhere in the text, and a dash right after the reply code, as in
  // "550-5.1.1", does not hide it. A colon after it, as in the next check, does no harm either.
  EXPECT_EQ(BounceStatusClass("", "host said: 550-5.1.1 no"), 5);
  EXPECT_EQ(BounceStatusClass("", "554: delivery error"), 5);
  // Digits of an IP address or a date are no status, and 0 stands for no class found.
  EXPECT_EQ(BounceStatusClass("", "at 127.0.0.1 on 2026-12-15"), 0);
  // The result is the offset of the first digit: "host x said: " has 13 characters. An enhanced
  // code such as 5.1.1 is no reply code, hence -1 below.
  EXPECT_EQ(IndexOfSmtpReplyCode("host x said: 550 5.1.1 no"), 13);
  EXPECT_EQ(IndexOfSmtpReplyCode("(#5.1.1)"), -1);
}

// The type before the semicolon is dropped, whatever it is called, and the spelling of the address
// is kept. An empty result means that the value holds no usable address.
TEST(UndeliverableDetection, ReportAddressesAreCleanedAndCheckedForSyntax) {
  // Where delivery went to a command, the address behind the command counts; a quoted command
  // before the @ gives nothing. A route such as "@relay.example:" is removed, but a route without
  // an address behind it gives nothing. Quotes around a plain name and a final dot go as well.
  const std::pair<const char*, const char*> cases[] = {
      {"rfc822; Ann@Example.com", "Ann@Example.com"},
      {"RFC822;<ann@example.com>", "ann@example.com"},
      {"utf-8; \"ann\"@example.com", "ann@example.com"},
      {"rfc822; |/usr/local/bin/procmail -a news ann@example.com", "ann@example.com"},
      {"rfc822; \"|/usr/bin/procmail\"@host.example.org", ""},
      {"rfc822; @mx.example.org", ""},
      {"rfc822; @relay.example:ann@example.com", "ann@example.com"},
      {"Ann Lee <ann@example.com>", "ann@example.com"},
      {"ann@example.com.", "ann@example.com"},
      {"rfc822; ann", ""},
      {"", ""},
  };
  for (const auto& [value, address] : cases) EXPECT_EQ(CleanReportAddress(value), address) << value;
}

TEST(UndeliverableDetection, TheNearestAnswerBelowAnAddressIsItsDiagnostic) {
  // The answer two lines below the address, a second address with its own.
  const QString exim =
      "This is a permanent error. The following address(es) failed:\n\n"
      "  a@example.com\n    host mx.example.com [192.0.2.1]\n"
      "    SMTP error from remote mail server after RCPT TO:<a@example.com>:\n"
      "    550 5.1.1 <a@example.com>: Recipient address rejected: User unknown\n"
      "  b@example.com\n    retry timeout exceeded\n\n"
      "------ This is a copy of the message, including all the headers. ------\n"
      "To: a@example.com, c@example.com\n";
  const TReportScan scan = ScanKnownFormat(exim);
  // For the first address, the host line and the "SMTP error" line are passed over and the
  // diagnostic begins at the reply code 550. The second has no code. In the kind table its text
  // alone is soft; only the opening words of the report make it hard here.
  EXPECT_EQ(Describe(scan),
            (QStringList{"a@example.com|1|550 5.1.1 <a@example.com>: Recipient address rejected: User unknown",
                         "b@example.com|1|retry timeout exceeded"}));  // a permanent error by the report's words
  // An address named on its own line and again in a remote host's answer is one failure.
  const QString qmail = "<q@example.com>:\n192.0.2.9 does not like recipient.\n"
                        "Remote host said: 550 5.1.1 <q@example.com>... User unknown\n\n"
                        "--- Below this line is a copy of the message.\n";
  // The diagnostic starts at the reply code, so "Remote host said: " is cut off and the line about
  // the disliked recipient is skipped.
  EXPECT_EQ(Describe(ScanKnownFormat(qmail)), QStringList{"q@example.com|1|550 5.1.1 <q@example.com>... User unknown"});
  // Addresses deeper in a recipient's lines are details of its failure, not failures.
  const QString sendmail = "<alias@example.com>\n    (reason: 550 5.1.1 <real@mail.example.com>... User unknown)\n"
                           "    (expanded from: <alias@example.com>)\n<big@example.com>\n"
                           "    (reason: 552 5.3.4 Message size exceeds fixed maximum message size)\n\n"
                           "--- Below this line is a copy of the message.\nTo: alias@example.com\n";
  EXPECT_EQ(Describe(ScanKnownFormat(sendmail)),
            (QStringList{"alias@example.com|1|550 5.1.1 <real@mail.example.com>... User unknown) (expanded from: "
                         "<alias@example.com>)",
                         "big@example.com|0|552 5.3.4 Message size exceeds fixed maximum message size)"}));
  // A recipient of a failed-recipients header, found in prose.
  const TFailedRecipient f = FailureNamedInText(
      "Delivery failed.\n  m@example.com on 15.12.2026\n   The account does not exist.\n"
      "   <mx.example #5.1.1 smtp;550 5.1.1 User unknown>\n\nother@example.com: 452 4.2.2 full\n",
      "m@example.com");
  EXPECT_EQ(f.Diagnostic, "550 5.1.1 User unknown>");
  EXPECT_EQ(f.Kind, bkHard);
  // An empty diagnostic tells the caller that the text does not name the address.
  EXPECT_TRUE(FailureNamedInText("nothing here", "m@example.com").Diagnostic.isEmpty());
  // Only the address as a whole is named: not inside a longer one.
  EXPECT_TRUE(FailureNamedInText("xm@example.com: 550 no\n", "m@example.com").Diagnostic.isEmpty());
}

// The structure is read from the parsed message first and then passed to the decision, which can
// thereby overrule what sender and subject suggest.
TEST(UndeliverableDetection, TheStructureDecidesBeforeSenderAndSubject) {
  struct Case {
    const char* file;
    TReportType type;
    // Set for automatic replies, but a delivery report may carry it too. In the gmail row both are
    // present and the report type wins.
    bool autoReply;
    // Recipients known from the structure itself. In the first exim row they go with a message
    // that has no report type and still counts as undeliverable.
    QStringList failedRecipients;
    QString senderName;
    bool undeliverable;  // with the shipped list
  };
  // No report type does not mean ordinary mail: four of these rows have type None and are
  // undeliverable all the same. The reverse holds for the feedback report, which has a type but
  // tells of no failed delivery.
  const Case cases[] = {
      {"reports/gmail.eml", TReportType::DeliveryStatus, true, {"gm.gone@gmail.example"}, "", true},
      {"reports/exim-plain.eml", TReportType::None, false, {"ex.plain@exim.example", "ex.full@exim.example"}, "",
       true},
      {"reports/feedback-report.eml", TReportType::FeedbackReport, false, {}, "", false},
      {"reports/autoreply-vacation.eml", TReportType::None, true, {}, "", false},
      {"reports/autoreply-exchange.eml", TReportType::None, true, {}, "", false},
      {"reports/gateway-plain-empty-sender.eml", TReportType::None, false, {}, "Mail Delivery System", true},
      {"reports/mailer-daemon-no-domain.eml", TReportType::None, false, {}, "", true},
      {"reports/exchange-legacy-german.eml", TReportType::None, false, {}, "", true},
      {"reports/ordinary-mail.eml", TReportType::None, false, {}, "", false},
  };
  TBounceOptions shipped;
  shipped.UndeliverableSubjects.Assign(DefaultUndeliverablePhrases());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const TMimeMessage m = ParseMimeMessage(ReadFixtureBytes(c.file));
    const TReportStructure s = ReadReportStructure(m);
    EXPECT_EQ(int(s.Type), int(c.type));
    EXPECT_EQ(s.AutoReply, c.autoReply);
    EXPECT_EQ(s.FailedRecipients, c.failedRecipients);
    EXPECT_EQ(s.SenderName, c.senderName);
    EXPECT_EQ(IsUndeliverableMessage(m.Subject, QString(), m.From, shipped, false, s), c.undeliverable);
  }
  // An automatic reply is no failure even with a report's subject; a
  // delivery report is one whatever its sender and subject.
  TReportStructure autoReply;
  // Only this flag differs from a default structure. The subject begins with a word the shipped
  // list knows, so the flag alone must turn the decision.
  autoReply.AutoReply = true;
  EXPECT_FALSE(IsUndeliverableMessage("Undeliverable: news", QString(), {"Ann", "ann@example.com"}, shipped, false,
                                      autoReply));
  TReportStructure report;
  report.Type = TReportType::DeliveryStatus;
  // The options are empty and the subject says nothing, so no phrase can help: the report type
  // alone must decide.
  EXPECT_TRUE(IsUndeliverableMessage("Hello", QString(), {"Ann", "ann@example.com"}, TBounceOptions{}, false, report));
}

TEST(UndeliverableDetection, TheShippedListKnowsReportSubjectsAndSendersButNoDelays) {
  TBounceOptions o;
  // One list serves both checks below, the subjects and the senders, though an entry meant for one
  // must not match the other.
  o.UndeliverableSubjects.Assign(DefaultUndeliverablePhrases());
  for (const char* subject :
       {"Undelivered Mail Returned to Sender", "Delivery Status Notification (Failure)", "failure notice",
        "Mail delivery failed: returning message to sender", "Returned mail: see transcript for details",
        "Undeliverable: December news", "Unzustellbar: Neuigkeiten", "Non remis : Nouvelles",
        "No se puede entregar: Noticias", "DELIVERY FAILURE: User x not listed"})
    EXPECT_TRUE(o.SubjectMatchesUndeliverables(subject)) << subject;
  // Delay notices share their opening words with failure reports, so "Delivery Status
  // Notification" must not match without "(Failure)". The last row puts a sender's name into the
  // subject, which does not count as a subject match.
  for (const char* subject : {"Delayed Mail (still being retried)", "Delivery Status Notification (Delay)",
                              "Automatic reply: December news", "Re: December news", "SENDER: MAILER-DAEMON"})
    EXPECT_FALSE(o.SubjectMatchesUndeliverables(subject)) << subject;
  // A sender matches by the part before the @, with or without a domain and in any case, or by the
  // display name when there is no address.
  for (const TSmtpAddress& a : {TSmtpAddress{"", "MAILER-DAEMON"}, TSmtpAddress{"", "Postmaster@example.org"},
                                TSmtpAddress{"Mail Delivery System", ""}, TSmtpAddress{"", "mailer-daemon@x.example"}})
    EXPECT_TRUE(o.SenderMatchesUndeliverables(a)) << a.Email.toStdString();
  // A partial match is not enough: "ann.postmaster" only ends in the word, and "Mail Delivery
  // System fan" only begins with the name.
  for (const TSmtpAddress& a : {TSmtpAddress{"", "ann.postmaster@example.org"},
                                TSmtpAddress{"Mail Delivery System fan", "fan@example.org"}})
    EXPECT_FALSE(o.SenderMatchesUndeliverables(a)) << a.Email.toStdString();
  // Either the subject or the body can give a delay away. In the next check the subject "Mail"
  // says nothing and the warning in the body decides.
  EXPECT_TRUE(IsDelayNotice("Warning: message 1wA delayed 24 hours", QString()));
  EXPECT_TRUE(IsDelayNotice("Mail", "# THIS IS A WARNING ONLY.  YOU DO NOT NEED TO RESEND YOUR MESSAGE. #"));
  EXPECT_FALSE(IsDelayNotice("failure notice", "This is a permanent error; I've given up."));
}

TEST(UndeliverableDetection, CommandWordsReportNamesAndDiagnosticTrimming) {
  // Command words are matched without regard to case, and the plain word without a suffix means
  // soft.
  EXPECT_EQ(GetBounceKindFromCommand("bounceremove"), bkRemove);
  EXPECT_EQ(GetBounceKindFromCommand("BOUNCEHARD"), bkHard);
  EXPECT_EQ(GetBounceKindFromCommand("Bounce"), bkSoft);
  EXPECT_TRUE(IsDetailsReportName("Message_details.TXT"));
  EXPECT_FALSE(IsDetailsReportName("Detail.txt"));
  // Blanks and punctuation go at both ends, line breaks included, while those inside the text
  // stay.
  EXPECT_EQ(TrimBounceDiagnostic(" :550 user unknown.;\r\n"), "550 user unknown");
}

TEST(ConfirmationToken, TagsCarryTheNumberAndATokenThatBindsEveryField) {
  // A fixed secret of 32 equal bytes; the check with a different byte further down shows that the
  // token depends on it.
  const QByteArray secret(32, '\x5a');
  const QString token = MakeConfirmationToken(secret, 15001, "Ann@Example.com", 11, 1);
  EXPECT_EQ(token.size(), 32);
  EXPECT_TRUE(VerifyConfirmationToken(secret, 15001, "ann@example.com", 11, 1, token.toUpper()));
  // From here each check alters a single argument and leaves the rest as they were, so every
  // refusal points to one field. In the last one the token is one character short: a matching
  // beginning is not accepted.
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
  // A tag is found by its opening alone; the number and the token are judged afterwards. The token
  // may be absent, as in an "ID:15001" tag, but a dash with nothing behind it makes the tag
  // invalid. Blanks around the dash, lower case and a missing closing bracket are tolerated. A
  // dash directly after the colon is a minus sign, so "-5" is read as a number and not as a token.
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
    // The number has a meaning only in a valid tag, so it is not compared for the others. The
    // token is compared in every row and must be empty when the tag is invalid.
    if (c.valid) {
      EXPECT_EQ(t.Number, c.number) << c.subject.toStdString();
    }
    EXPECT_EQ(t.Token, c.token) << c.subject.toStdString();
  }
}

}  // namespace
}  // namespace qvt::test

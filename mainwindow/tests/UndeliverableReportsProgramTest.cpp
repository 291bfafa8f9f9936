/*
 * Feeds six messages to a local POP server, lets the freshly installed program retrieve them, and
 * checks what each did to the member it names. The server and its mailbox are filled before the
 * program starts; the members are added inside the run, before retrieval, so that the reports find
 * them. Each member is then reduced to one string of address, bounce count and history codes, and
 * the strings are compared after the run. Last, the list of recognised reports must have been
 * written to the settings folder.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "incoming/listreplies/BounceProcessing.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/mail/DovecotServer.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace {

// The program started for the first time (no settings folder) reads its
// list account, in which delivery reports of common forms wait.
using UndeliverableReportsProgramTest = MainWindowTest;

// Expects bare line feeds; text that already holds CRLF would end up with a doubled carriage
// return.
QByteArray Crlf(QByteArray Text) {
  Text.replace("\n", "\r\n");
  return Text;
}

// Builds a delivery-status report that names the failed address twice, in the readable part and as
// Final-Recipient. The status and the diagnostic are passed separately, so a caller has to keep
// their codes in agreement.
QByteArray StandardReport(const QByteArray& From, const QByteArray& Subject, const QByteArray& Address,
                          const QByteArray& Status, const QByteArray& Diagnostic) {
  return Crlf("From: " + From + "\nTo: list@example.net\nSubject: " + Subject +
              "\nDate: Wed, 16 Dec 2026 10:00:00 +0000\nMIME-Version: 1.0\n"
              "Content-Type: multipart/report; report-type=delivery-status; boundary=\"r\"\n\n"
              "--r\nContent-Type: text/plain\n\nDelivery to the following recipient failed permanently:\n\n     " +
              Address + "\n\n--r\nContent-Type: message/delivery-status\n\nReporting-MTA: dns; mx.example.org\n\n"
              "Final-Recipient: rfc822; " + Address + "\nAction: failed\nStatus: " + Status +
              "\nDiagnostic-Code: smtp; " + Diagnostic + "\n\n--r--\n");
}

TEST_F(UndeliverableReportsProgramTest, OnAFreshInstallCommonReportsCountTheirMembersAndOthersNothing) {
  qvt::test::TestCertificateAuthority authority;
  DovecotServer pop(authority);
  pop.AddUser("listbox", "pw-listbox");
  ASSERT_TRUE(pop.Started()) << pop.StartError().toStdString();
  // Must hold before the run, or the check at the end could be met by a file that was there
  // already.
  ASSERT_FALSE(QFile::exists(Path(Settings("Failed.txt"))));
  pop.AddMessage("listbox", 1,
                 StandardReport("postmaster@mail.example.org", "Delivery Status Notification (Failure)",
                                "dsn@members-mail.net", "5.1.1",
                                "550 5.1.1 The email account that you tried to reach does not exist"));
  // No MIME parts and no status field: address and reason can come only from the plain text.
  pop.AddMessage("listbox", 2,
                 Crlf("From: MAILER-DAEMON\nTo: list@example.net\nSubject: Returned mail: User unknown\n"
                      "Date: Wed, 16 Dec 2026 10:01:00 +0000\n\n"
                      "   ----- The following addresses had permanent fatal errors -----\n"
                      "<daemon@members-mail.net>\n    (reason: 550 5.1.1 <daemon@members-mail.net>... User unknown)\n"));
  // Names the failed address four times, the last in the returned copy of the message, and must
  // still leave a single history row.
  pop.AddMessage("listbox", 3,
                 Crlf("From: Mail Delivery System <Mailer-Daemon@mx.example.com>\nTo: list@example.net\n"
                      "Subject: Mail delivery failed: returning message to sender\n"
                      "Date: Wed, 16 Dec 2026 10:02:00 +0000\n\n"
                      "This message was created automatically by mail delivery software.\n\n"
                      "A message that you sent could not be delivered to one or more of its\n"
                      "recipients. This is a permanent error. The following address(es) failed:\n\n"
                      "  exim@members-mail.net\n"
                      "    SMTP error from remote mail server after RCPT TO:<exim@members-mail.net>:\n"
                      "    550 5.1.1 <exim@members-mail.net>: Recipient address rejected: User unknown\n\n"
                      "------ This is a copy of the message, including all the headers. ------\n\n"
                      "From: list@example.net\nTo: exim@members-mail.net\nSubject: News\n"));
  // Same form as the first report, but a full mailbox, which is expected to weigh less: count 1
  // and code 2000 in place of 3 and 1999.
  pop.AddMessage("listbox", 4,
                 StandardReport("MAILER-DAEMON@mx.example.org (Mail Delivery System)",
                                "Undelivered Mail Returned to Sender", "full@members-mail.net", "5.2.2",
                                "552 5.2.2 mailbox full"));
  // An automatic reply that gives the member's own address in its body; finding an address alone
  // must not count as a bounce.
  pop.AddMessage("listbox", 5,
                 Crlf("From: Ann Away <away@members-mail.net>\nTo: list@example.net\nSubject: Out of the office\n"
                      "Auto-Submitted: auto-replied\nDate: Wed, 16 Dec 2026 10:04:00 +0000\n\n"
                      "I am away until January; mail to away@members-mail.net waits for me.\n"));
  // Also a multipart/report, but of type feedback-report, so the outer content type is not enough
  // to make it a bounce.
  pop.AddMessage("listbox", 6,
                 Crlf("From: postmaster@isp.example\nTo: list@example.net\nSubject: complaint about message\n"
                      "Date: Wed, 16 Dec 2026 10:05:00 +0000\nMIME-Version: 1.0\n"
                      "Content-Type: multipart/report; report-type=feedback-report; boundary=\"f\"\n\n"
                      "--f\nContent-Type: text/plain\n\nAn abuse report.\n\n"
                      "--f\nContent-Type: message/feedback-report\n\nFeedback-Type: abuse\nVersion: 1\n"
                      "Original-Rcpt-To: <complains@members-mail.net>\n\n"
                      "--f\nContent-Type: message/rfc822\n\nFrom: list@example.net\nTo: complains@members-mail.net\n"
                      "Subject: News\n\nnews\n--f--\n"));
  const QStringList members = {"dsn@members-mail.net",  "daemon@members-mail.net", "exim@members-mail.net",
                               "full@members-mail.net", "away@members-mail.net",   "complains@members-mail.net"};
  QStringList outcome;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain&) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    // A failed ASSERT leaves only this callback; the outcome list then stays empty and the
    // comparison after the run fails too.
    ASSERT_TRUE(db && db->DatabaseOpen);
    TLORNEXTable& m = *db->tblMain;
    for (const QString& email : members)
      AppendAndPost(m, [&] {
        m.FieldByName("Email")->SetAsString(email);
        m.FieldByName("GroupMembership")->SetAsInteger(0);
        m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
      });
    // Comes after the members are posted and before anything is read back, since the counts and
    // history rows below result from this retrieval.
    qvt::test::RetrieveListAccount(pop.PlainPort(), "listbox", "pw-listbox");
    TLORNEXTable& h = *db->tblHistory;
    for (const QString& email : members) {
      QStringList codes;
      // The table is shared with the program, so a filter left on it could hide rows from the
      // scan. The scan keeps only codes from bhHardCounted to bhRemoved, leaving other history
      // out.
      h.SetFiltered(false);
      for (h.First(); !h.Eof(); h.Next())
        if (h.FieldByName("Email")->AsString().compare(email, Qt::CaseInsensitive) == 0 &&
            h.FieldByName("HistoryCode")->AsInteger() >= bhHardCounted &&
            h.FieldByName("HistoryCode")->AsInteger() <= bhRemoved)
          codes << h.FieldByName("HistoryCode")->AsString();
      m.SetFiltered(false);
      // -1 marks a member that was not found, which keeps it apart from one with no bounces.
      const int count = m.Locate("Email", email, 0) ? m.FieldByName("BounceCount")->AsInteger() : -1;
      // Without codes the string ends in a blank, as in the last two expected values.
      outcome << QStringLiteral("%1 %2 %3").arg(email).arg(count).arg(codes.join(u','));
    }
  });
  EXPECT_EQ(result, 0);
  // In the order of the members list. One permanent failure already brings the count to 3, and
  // each counted report leaves exactly one code.
  EXPECT_EQ(outcome, (QStringList{"dsn@members-mail.net 3 1999", "daemon@members-mail.net 3 1999",
                                  "exim@members-mail.net 3 1999", "full@members-mail.net 1 2000",
                                  "away@members-mail.net 0 ", "complains@members-mail.net 0 "}))
      << log.filter("Undeliverable").join("\n").toStdString();
  // The shipped list was written where the user can edit it.
  QFile failed(Path(Settings("Failed.txt")));
  ASSERT_TRUE(failed.open(QIODevice::ReadOnly));
  // Opened without the Text flag, so the bytes come unchanged, and the checks below also require
  // lines that end in a bare line feed.
  const QString text = QString::fromUtf8(failed.readAll());
  EXPECT_TRUE(text.contains("Delivery Status Notification (Failure)\n"));
  EXPECT_TRUE(text.contains("SENDER: MAILER-DAEMON\n"));
}

}  // namespace

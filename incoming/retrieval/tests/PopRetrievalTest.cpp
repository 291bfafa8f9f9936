/*
 * Tests whole POP checks against a test server, followed by the decision rules on their own. A
 * server test fills the mailbox with Add, sets the classifier that stands in for list-mail
 * processing, and calls RunOnce. It then compares the subjects the classifier saw with what is
 * left on the server. The two must be read together, since a message may be seen and stay, or be
 * deleted without being seen again. The RetrievalRules tests call static functions and need no
 * server.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <QTimeZone>

#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/tests/MessageRecorder.h"
#include "incoming/retrieval/PopRetrieval.h"
#include "incoming/retrieval/ProcessedMessages.h"
#include "incoming/retrieval/tests/RetrievalTestSupport.h"
#include "memberdb/DatabaseInformation.h"

using namespace qvt::test;

namespace {

// A message of exactly Bytes bytes.
QByteArray MailOfSize(const QString& Subject, int Bytes) {
  // Starts from the headers with an empty body, so Bytes must be at least their size plus 2.
  QByteArray m = MailText(Subject, QByteArray());
  while (m.size() + 100 <= Bytes) m += "A line of text that fills the message.\r\n";
  // Each filler line has 40 bytes and the loop stops with fewer than 100 missing. Once a line has
  // been added, 60 to 99 bytes are left, which makes 58 to 97 letters and the line end.
  m += QByteArray(Bytes - m.size() - 2, 'x') + "\r\n";
  return m;
}

}  // namespace

TEST_F(RetrievalTest, OnlyTheProcessedMessagesAreDeletedAfterQuit) {
  Add(1, MailText("please process one"));
  Add(2, MailText("unknown two"));
  Add(3, MailText("process three"));
  Add(4, MailText("unknown four"));
  ASSERT_TRUE(RunOnce()) << run->LastError().toStdString();
  // All four reach the classifier in server order; the deletion depends on its answer and not on
  // the reading.
  EXPECT_EQ(seen, QStringList({"please process one", "unknown two", "process three", "unknown four"}));
  EXPECT_EQ(run->Pipeline().ProcessedCount(), 2);
  EXPECT_EQ(run->Pipeline().UnprocessedCount(), 2);
  EXPECT_EQ(server->MessageCount(user), 2);

  // The next check finds only the two that stayed.
  seen.clear();
  // Now nothing counts as processed, so the two messages are read again and must both stay.
  classify = [](TMessageState&) { return false; };
  ASSERT_TRUE(RunOnce());
  EXPECT_EQ(seen, QStringList({"unknown two", "unknown four"}));
  EXPECT_EQ(server->MessageCount(user), 2);
}

TEST_F(RetrievalTest, ClosingTheRunSavesTheDatabaseInformation) {
  Add(1, MailText("process one"));
  ASSERT_TRUE(RunOnce());
  // Changed in memory only. The file is read before and after Close to show that closing is what
  // writes the value.
  dm->DatabaseProperties.DBRecords = 4321;
  const TDatabaseProperties before = ReadDatabaseInformation(dm->DatabaseFolder(), QString());
  EXPECT_NE(before.DBRecords, 4321);
  run->Close();
  EXPECT_EQ(ReadDatabaseInformation(dm->DatabaseFolder(), QString()).DBRecords, 4321);
}

TEST_F(RetrievalTest, TheDownloadCapReadsTheFirstMessagesOfTheServer) {
  struct Case {
    int choke, expectRead;
  };
  // A cap of 3 reads three of five messages. 1 and 0 lie below the smallest cap of 2 and read
  // everything, and 9 is more than the mailbox holds.
  for (const Case c : {Case{3, 3}, Case{1, 5}, Case{0, 5}, Case{9, 5}}) {
    SCOPED_TRACE(c.choke);
    // Later cases get a mailbox of their own, because the first one leaves two messages behind
    // that would spoil the counts.
    if (c.choke != 3) {
      user = QStringLiteral("box%1").arg(++userCount);
      request.Account.Pop.Username = user;
      request.Account.Pop.Password = "pw-" + user;
    }
    for (int n = 1; n <= 5; ++n) Add(n, MailText(QStringLiteral("process %1").arg(n)));
    retrieval.settings.ChokeDownload = c.choke;
    seen.clear();
    ASSERT_TRUE(RunOnce());
    EXPECT_EQ(seen.size(), c.expectRead);
    EXPECT_EQ(seen.value(0), "process 1");
    // What was read was also processed and deleted: with the cap of 3, 5 - 3 = 2 messages remain.
    EXPECT_EQ(server->MessageCount(user), 5 - c.expectRead);
  }
}

TEST_F(RetrievalTest, AMessageAboveTheSizeLimitStaysUntouched) {
  options.PopMaxMessageSize = 2;  // KB
  // The limit is inclusive: 2 KB is 2048 bytes, so 2048 is read and 2049 is not.
  Add(1, MailOfSize("process at the limit", 2048));
  Add(2, MailOfSize("process one byte over", 2049));
  ASSERT_TRUE(RunOnce());
  EXPECT_EQ(seen, QStringList({"process at the limit"}));
  EXPECT_EQ(server->MessageCount(user), 1);
  // It is skipped at every check.
  seen.clear();
  ASSERT_TRUE(RunOnce());
  EXPECT_TRUE(seen.isEmpty());
  EXPECT_EQ(server->MessageCount(user), 1);
}

TEST_F(RetrievalTest, AnUnknownMessageUnderTheErrorLogActionIsLoggedThenDeleted) {
  request.Account.UnknownMessageAction = 1;
  Add(1, MailText("unknown request", "Please add me.\r\n", "Ann Lee <ann@example.org>"));
  ASSERT_TRUE(RunOnce());
  const QStringList rows = ErrorRows();
  ASSERT_EQ(rows.size(), 1);
  // The row holds the sender's address, the error code, the subject and then the message text,
  // which is what remains once the server's copy is deleted.
  EXPECT_TRUE(rows[0].startsWith("ann@example.org | -111 | unknown request | ")) << rows[0].toStdString();
  EXPECT_TRUE(rows[0].contains("Please add me.")) << rows[0].toStdString();
  EXPECT_EQ(server->MessageCount(user), 0);
}

TEST_F(RetrievalTest, AnUnknownMessagesSavedFilesStayForItsErrorRow) {
  request.Account.UnknownMessageAction = 1;
  Add(1, MailText("unknown with a file",
                  "--b1\r\nContent-Type: text/plain\r\n\r\nSee the file.\r\n--b1\r\n"
                  "Content-Type: text/plain; name=\"notes.txt\"\r\nContent-Disposition: attachment; "
                  "filename=\"notes.txt\"\r\n\r\nthe notes\r\n--b1--\r\n",
                  "Ann Lee <ann@example.org>",
                  "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n"));
  ASSERT_TRUE(RunOnce());
  // Close deletes the run's temporary files, so the check has to come after it: the file named in
  // the error row must outlive the run.
  run->Close();
  TLORNEXTable& t = *dm->tblErrors;
  t.SetFiltered(false);
  t.First();
  ASSERT_FALSE(t.Eof());
  const QStringList files = t.FieldByName("CustomFields")->AsString().split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts);
  ASSERT_EQ(files.size(), 1) << t.FieldByName("CustomFields")->AsString().toStdString();
  // An entry begins with the file's path and goes on after a "|".
  const QString path = files[0].section(u'|', 0, 0);
  EXPECT_TRUE(path.endsWith("notes.txt")) << path.toStdString();
  EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(RetrievalTest, WithoutADatabaseTheErrorLogActionLeavesTheMessage) {
  request.Account.UnknownMessageAction = 1;
  // With no database there is no error log to write to. Deleting the message would lose it, so it
  // counts as failed and stays.
  retrieval.dm = nullptr;
  Add(1, MailText("unknown request"));
  ASSERT_TRUE(RunOnce());
  EXPECT_EQ(run->Pipeline().FailedCount(), 1);
  EXPECT_EQ(server->MessageCount(user), 1);
}

TEST_F(RetrievalTest, ForwardThenDeleteAndAFailedForwardLeavesTheMessage) {
  // Action 3 forwards a message and then deletes it from the server.
  request.Account.AfterProcessingAction = 3;
  request.Account.AfterProcessingForwardEmail = "archive@example.net";
  Add(1, MailText("process and forward", "Body to pass on.\r\n"));
  ASSERT_TRUE(RunOnce());
  EXPECT_EQ(server->MessageCount(user), 0);
  const auto tasks = Tasks();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].TaskName, "Forwarded POP message to archive@example.net");
  EXPECT_TRUE(tasks[0].To.contains("archive@example.net")) << tasks[0].To.toStdString();
  EXPECT_EQ(tasks[0].Subject, "process and forward");
  EXPECT_TRUE(tasks[0].Body.contains("Body to pass on.")) << tasks[0].Body.toStdString();

  // A forward that cannot be queued: the message stays, with a history row.
  Add(2, MailText("process but sender unknown", "Body.\r\n", "no address here"));
  ASSERT_TRUE(RunOnce());
  EXPECT_EQ(server->MessageCount(user), 1);
  bool failure = false;
  for (const auto& h : History()) failure = failure || (h.Code == -102 && h.Detail == "Delivery Failure");
  EXPECT_TRUE(failure);
  // Still the task of the first message: the failed forward left nothing in the queue.
  EXPECT_EQ(Tasks().size(), 1u);
}

TEST_F(RetrievalTest, AProcessedDeliveryNoticeIsNotForwardedWhenBouncesAreNot) {
  request.Account.AfterProcessingAction = 3;
  request.Account.AfterProcessingForwardEmail = "archive@example.net";
  options.POPDontForwardBounces = true;
  classify = [](TMessageState& S) {
    // The classifier sets the notice flag itself, so the outcome rests on the flag and the option
    // and not on how notices are recognised.
    S.IsDeliveryNotice = S.Subject.contains("Undeliverable");
    return true;
  };
  int forwards = 0;
  Add(1, MailText("Undeliverable: news"));
  Add(2, MailText("subscribe news"));
  ASSERT_TRUE(RunOnce([&](TRetrievalRun& R) {
    // Replaces the real forwarder before the check starts, so forwards are counted and no task is
    // queued.
    R.Pop().SetForwarder([&](const QString&, TMessagePipeline& P) {
      ++forwards;
      EXPECT_EQ(P.State().Subject, "subscribe news");
      return true;
    });
  }));
  EXPECT_EQ(forwards, 1);
  // The notice is deleted without a forward, the other message after one; neither stays.
  EXPECT_EQ(server->MessageCount(user), 0);
}

TEST_F(RetrievalTest, AMessageProcessedBeforeTheConnectionDroppedIsNotProcessedAgain) {
  for (int n = 1; n <= 3; ++n) Add(n, MailText(QStringLiteral("process %1").arg(n)));
  // The classifier receives just the message state, so the running check is handed to it through
  // this pointer, set before reading begins.
  TRetrievalRun* current = nullptr;
  classify = [&](TMessageState& S) {
    // The line drops while the second message is being processed.
    if (S.Subject == "process 2") current->Client().Abort();
    return true;
  };
  // Message 2 is still finished after the line has dropped; message 3 can no longer be fetched and
  // the run reports failure.
  EXPECT_FALSE(RunOnce([&](TRetrievalRun& R) { current = &R; }));
  EXPECT_EQ(seen, QStringList({"process 1", "process 2"}));
  EXPECT_EQ(server->MessageCount(user), 3);  // no QUIT: nothing deleted

  seen.clear();
  classify = {};
  ASSERT_TRUE(RunOnce()) << run->LastError().toStdString();
  // Messages 1 and 2 are still on the server but recorded as processed. They are deleted this time
  // without reaching the classifier, and message 3 is handled normally.
  EXPECT_EQ(seen, QStringList({"process 3"}));
  EXPECT_EQ(server->MessageCount(user), 0);
  // Confirmed deletions are forgotten.
  TProcessedMessages processed(IncludeTrailingSlash(Folder()) + "processed.txt");
  processed.Load();
  // Once the server has confirmed the deletions the record is of no more use, so the file must be
  // empty.
  EXPECT_EQ(processed.Count(), 0);
}

TEST_F(RetrievalTest, AMessageDatedBefore1950GetsTheCurrentDate) {
  QByteArray old = MailText("process old");
  // Relies on the exact date line that MailText writes; with another date nothing would be
  // replaced and the first message would keep a valid date.
  old.replace("Tue, 15 Dec 2026 09:00:00 +0000", "Sat, 1 Jan 1949 09:00:00 +0000");
  Add(1, old);
  Add(2, MailText("process new"));
  QList<TDateTime> dates;
  classify = [&](TMessageState& S) {
    dates << S.MessageDate;
    return true;
  };
  ASSERT_TRUE(RunOnce());
  ASSERT_EQ(dates.size(), 2);
  // An exact match is possible only while Now() gives the same value here as it did during the
  // run.
  EXPECT_DOUBLE_EQ(dates[0], Now());
  // The header's UTC time is expected as local time. The tolerance is in days, so 1e-6 is under a
  // tenth of a second.
  EXPECT_NEAR(dates[1], QDateTimeToDateTime(QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC).toLocalTime()),
              1e-6);
}

TEST_F(RetrievalTest, AnErrorInOneMessageLeavesItAndTheUnattendedWalkGoesOn) {
  // Would answer No and so stop the walk if a question came up; the empty list further down shows
  // that an unattended run asks nothing.
  MessageRecorder boxes(TMessageAnswer::No);
  request.Account.UnknownMessageAction = 1;
  Add(1, MailText("process raises"));
  // Cannot be read as a message, so it never reaches the classifier and is absent from seen.
  Add(2, "this is no message at all, no header, no blank line");
  Add(3, MailText("process fine"));
  classify = [](TMessageState& S) -> bool {
    if (S.Subject == "process raises") throw EError("the classifier failed");
    return true;
  };
  ASSERT_TRUE(RunOnce());
  EXPECT_EQ(seen, QStringList({"process raises", "process fine"}));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();
  EXPECT_EQ(server->MessageCount(user), 2);
  // Action 1 logs unknown messages, but a message that raised an error is a failed one: it stays
  // on the server and gets no row.
  EXPECT_TRUE(ErrorRows().isEmpty());
  EXPECT_FALSE(RetrievalServices().Aborted());
}

TEST_F(RetrievalTest, AnAttendedRunAsksAndNoStopsTheWalk) {
  MessageRecorder boxes(TMessageAnswer::No);
  Add(1, MailText("process raises"));
  Add(2, MailText("process fine"));
  classify = [](TMessageState& S) -> bool {
    if (S.Subject == "process raises") throw EError("the classifier failed");
    return true;
  };
  // Attended mode is what turns the same error into a question; the recorder answers No.
  ASSERT_TRUE(RunOnce([](TRetrievalRun& R) { R.Pipeline().SetAttended(true, nullptr); }));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0],
            "Error processing the entry, sender@example.org. Do you want to continue processing?");
  // The answer ends the walk before message 2 is read, and the message that failed stays as well.
  EXPECT_EQ(seen, QStringList({"process raises"}));
  EXPECT_EQ(server->MessageCount(user), 2);
}

TEST_F(RetrievalTest, WithoutAClassifierListMailIsNotProcessedAndStays) {
  SetListMailProcessorHook({});
  request.Account.UnknownMessageAction = 0;
  Add(1, MailText("process me"));
  ASSERT_TRUE(RunOnce());
  // A missing classifier counts as "not processed" and not as a failure, so the account's
  // unknown-message action applies; 0 leaves the message.
  EXPECT_EQ(run->Pipeline().UnprocessedCount(), 1);
  EXPECT_EQ(server->MessageCount(user), 1);
}

TEST_F(RetrievalTest, TheMessagePartsGoToTheReportTheBodyAndSafeAttachmentNames) {
  request.ProcessMemberMessages = false;
  retrieval.settings.FailedMail = true;  // attachments are needed
  // Eight parts with different targets. The first plain text is the body, the scanner's
  // certificate is dropped and the HTML goes to its own lines. The delivery status and the
  // returned headers form the report, and the nested message and the two named files become
  // attachments.
  const QByteArray body =
      "--b1\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\nThe plain body.\r\n"
      "--b1\r\nContent-Type: text/plain; x-avg=cert; charset=us-ascii\r\n\r\nCertified clean.\r\n"
      "--b1\r\nContent-Type: text/html\r\n\r\n<p>The html body.</p>\r\n"
      "--b1\r\nContent-Type: message/delivery-status\r\n\r\nReporting-MTA: dns; mx.example.org\r\n\r\n"
      "Final-Recipient: rfc822; gone@example.org\r\nAction: failed\r\n"
      "--b1\r\nContent-Type: text/rfc822-headers\r\n\r\nSubject: the original\r\n"
      "--b1\r\nContent-Type: message/rfc822\r\n\r\nFrom: a@example.org\r\nSubject: inner\r\n\r\nInner text.\r\n"
      "--b1\r\nContent-Type: text/plain; name=\"../../evil.txt\"\r\nContent-Disposition: attachment; "
      "filename=\"../../evil.txt\"\r\n\r\nEvil text.\r\n"
      "--b1\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; "
      "filename=\"C:\\\\temp\\\\data.bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\nAAEC\r\n"
      "--b1--\r\n";
  Add(1, MailText("process parts", body, "Sender <sender@example.org>",
                  "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n"));
  TMessageState captured;
  classify = [&](TMessageState& S) {
    // Copied, because the checks below run after the check has finished with its state.
    captured = S;
    for (const QString& a : S.Attachments) EXPECT_TRUE(QFileInfo::exists(a.section('|', 0, 0))) << a.toStdString();
    return true;
  };
  ASSERT_TRUE(RunOnce());
  EXPECT_EQ(captured.BodyLines.join("\n").trimmed(), "The plain body.");
  EXPECT_TRUE(captured.IsHtml);
  EXPECT_TRUE(captured.HtmlBodyLines.join("\n").contains("The html body.")) << captured.HtmlBodyLines.join("\n").toStdString();
  const QString report = captured.ReportLines.join("\n");
  EXPECT_TRUE(report.contains("Final-Recipient: rfc822; gone@example.org")) << report.toStdString();
  EXPECT_TRUE(report.contains("Subject: the original")) << report.toStdString();
  QStringList names;
  for (const QString& a : captured.Attachments) {
    const QString path = a.section('|', 0, 0);
    names << QFileInfo(path).fileName();
    EXPECT_TRUE(QFileInfo(path).absolutePath() + "/" == captured.AttachmentsFolder ||
                QFileInfo(path).absolutePath() == QFileInfo(captured.AttachmentsFolder).absolutePath())
        << path.toStdString();
    // The names in the mail try to climb out of the folder with "../../" or name a drive; the
    // saved paths must still begin with the run's folder.
    EXPECT_TRUE(path.startsWith(captured.AttachmentsFolder)) << path.toStdString();
  }
  names.sort();
  // Sorted first, as the order is not under test. The nested message has no name of its own and is
  // saved as "message.eml".
  EXPECT_EQ(names, QStringList({"data.bin", "evil.txt", "message.eml"}));
  EXPECT_TRUE(captured.AttachmentsFolder.contains("~qvt"));
  // The run's temporary files go when it closes.
  const QString folder = captured.AttachmentsFolder;
  // The files outlast the check itself, so they can be used until Close removes the whole folder.
  EXPECT_TRUE(QFileInfo::exists(folder));
  run->Close();
  EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(RetrievalRules, TheMemberIDHeaderDecodesToTheAddressThatWasEncoded) {
  // In this form "%" stands for "@", "+" for a dot and "=2B" for a real plus. The plus signs must
  // become dots before "=2B" is decoded, or "ann+lists" would turn into "ann.lists".
  EXPECT_EQ(TPopRetrieval::HeaderSenderOf("ann=2Blists%example+org").Email, "ann+lists@example.org");
  EXPECT_EQ(TPopRetrieval::HeaderSenderOf(" bob%mail+example+com ").Email, "bob@mail.example.com");
  // Nothing stands before the "%", so there is no mailbox name and the result is empty, as it is
  // for text that is no address.
  EXPECT_EQ(TPopRetrieval::HeaderSenderOf("%example+org").Email, "");
  EXPECT_EQ(TPopRetrieval::HeaderSenderOf("not an address").Email, "");
  EXPECT_EQ(TPopRetrieval::HeaderSenderOf("").Email, "");
}

TEST(RetrievalRules, TheDispositionFollowsTheAccountsActions) {
  struct Case {
    TMessageOutcome outcome;
    int after, unknown;
    bool notice, dontForwardBounces;
    TPopDisposition expect;
    QString to;
  };
  const TMessageOutcome P = TMessageOutcome::Processed, N = TMessageOutcome::NotProcessed, F = TMessageOutcome::Failed;
  // The columns are outcome, after-processing action, unknown-message action, notice flag, bounce
  // option, expected disposition and forward address. A failed message is kept whatever the
  // actions say. An unprocessed one stays under action 0 or 2, follows the after-processing action
  // under 1 and goes to its own address under 3.
  const Case cases[] = {
      {P, 1, 0, false, false, TPopDisposition::Delete, ""},
      {P, 0, 0, false, false, TPopDisposition::Delete, ""},  // every action but 3 deletes on POP
      {P, 3, 0, false, false, TPopDisposition::ForwardThenDelete, "after@x.org"},
      {P, 3, 0, true, true, TPopDisposition::Delete, ""},
      {P, 3, 0, true, false, TPopDisposition::ForwardThenDelete, "after@x.org"},
      {N, 1, 0, false, false, TPopDisposition::Keep, ""},
      {N, 1, 1, false, false, TPopDisposition::Delete, ""},
      {N, 3, 1, false, false, TPopDisposition::ForwardThenDelete, "after@x.org"},
      {N, 1, 2, false, false, TPopDisposition::Keep, ""},
      {N, 1, 3, false, false, TPopDisposition::ForwardThenDelete, "unknown@x.org"},
      {F, 1, 1, false, false, TPopDisposition::Keep, ""},
      {F, 3, 3, false, false, TPopDisposition::Keep, ""},
  };
  for (const Case& c : cases) {
    TRetrievalAccount a;
    a.AfterProcessingAction = c.after;
    a.UnknownMessageAction = c.unknown;
    // Different addresses show which of the two settings a forward was taken from.
    a.AfterProcessingForwardEmail = "after@x.org";
    a.UnknownMessageForwardEmail = "unknown@x.org";
    const TDispositionChoice d = PopDisposition(c.outcome, a, c.notice, c.dontForwardBounces);
    EXPECT_EQ(d.Disposition, c.expect) << int(c.outcome) << " " << c.after << " " << c.unknown;
    EXPECT_EQ(d.ForwardTo, c.to) << int(c.outcome) << " " << c.after << " " << c.unknown;
  }
}

TEST(RetrievalRules, TheBodyRules) {
  QStringList plain, html;
  bool isHtml = false;
  // The calls build on one another, since the three variables carry over; an empty part must leave
  // them alone.
  TPopRetrieval::AddBody(plain, html, isHtml, "", "text/plain");
  EXPECT_TRUE(plain.isEmpty());
  TPopRetrieval::AddBody(plain, html, isHtml, "first", "text/plain");
  // The x-avg=cert parameter marks a virus scanner's note, which must not replace the text already
  // there.
  TPopRetrieval::AddBody(plain, html, isHtml, "scanner", "text/plain; x-avg=cert; charset=us-ascii");
  EXPECT_EQ(plain, QStringList({"first"}));
  TPopRetrieval::AddBody(plain, html, isHtml, "<b>", "text/html");
  EXPECT_FALSE(isHtml);  // shorter than 5 characters
  // The content type is compared without regard to case, and these 8 characters are enough to
  // count as HTML.
  TPopRetrieval::AddBody(plain, html, isHtml, "<p>x</p>", "TEXT/HTML");
  EXPECT_TRUE(isHtml);
  TPopRetrieval::AddBody(plain, html, isHtml, "second", "text/plain");
  // A later plain text replaces the earlier one and is not appended to it.
  EXPECT_EQ(plain, QStringList({"second"}));
}

TEST(RetrievalRules, SessionErrorTexts) {
  // A connection that was simply closed gives no useful wording, so the text names the host
  // instead.
  EXPECT_EQ(TPopRetrieval::SessionErrorText("Connection Closed Gracefully.", "pop.example.org"),
            "An error was encountered connecting to your POP Server: pop.example.org");
  // The empty text keeps TRetrievalRun::Run from showing a message box for this error.
  EXPECT_EQ(TPopRetrieval::SessionErrorText("You were disconnected from the POP server", "h"), "");
  EXPECT_EQ(TPopRetrieval::SessionErrorText("-ERR bad login", "h"),
            "An error was encountered accessing your POP Server: -ERR bad login");
}

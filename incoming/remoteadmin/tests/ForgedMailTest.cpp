/*
 * Runs whole mail exchanges end to end: Deliver writes raw messages into a test mailbox and makes
 * one retrieval run over it, and the services installed by the fixture carry the messages out on
 * the test database. A true result from Deliver says only that the run worked, so the tests judge
 * the outcome by Left() for unconsumed messages, the queued mail, the log lines and the member
 * rows. Queue, counters and mailbox build up within a test, so the order of deliveries matters.
 * SetNow moves the clock where a limit or a repeat is counted by day.
 */
#include <gtest/gtest.h>

#include "incoming/remoteadmin/tests/ForgedMailFixture.h"

#include "foundation/DatabaseSecret.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MemberIDTag.h"
#include "incoming/MimeMessage.h"
#include "incoming/Pop3Client.h"
#include "incoming/retrieval/PopRetrieval.h"
#include "memberdb/EventCounts.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MemberLookups.h"
#include "sending/mailsend/SmtpHeaderSet.h"

namespace qvt::test {
namespace {

// Requests are numbered in the order they are processed, so mallory's message must come first: she
// gets 15001 and the victim 15002, the number the replies below name.
TEST_F(ForgedMailTest, AConfirmationWithoutTheTokenChangesNobodyAndTheTokenedReplyStillWorks) {
  // The attacker's own request shows the counter; the victim's is the next number.
  ASSERT_TRUE(Deliver({Mail("mallory@outside.example", "subscribe Club"),
                       Mail("victim@members.example", "subscribe Club")}));
  const QString own = TagSentTo("mallory@outside.example");
  // The rest of the test relies on this prefix: "15001-" is six characters, so own.mid(6) is
  // mallory's bare token and 15002 is the victim's request.
  ASSERT_TRUE(own.startsWith("15001-")) << own.toStdString();
  ASSERT_FALSE(TagSentTo("victim@members.example").isEmpty());
  // The first reply has the right number and no token, the second the right number with the token
  // of request 15001. A token must therefore belong to the very request it is sent with.
  ASSERT_TRUE(Deliver({Mail("victim@members.example", "Re: Please confirm  (QVT-ID:15002)"),
                       Mail("victim@members.example", "Re: Please confirm  (QVT-ID:15002-" + own.mid(6) + ")")}));
  EXPECT_FALSE(InClub("victim@members.example"));
  // The two subscribe requests were consumed by the first run, so the two messages left are
  // exactly these replies.
  EXPECT_EQ(Left(), 2);  // neither forged reply was processed
  // A removal is confirmed the same way: the member stays.
  ASSERT_TRUE(Deliver({Mail("Member <member@members.example>", "subscribe Club")}));
  // The tag can be read only after the run above has queued the request, which is why request and
  // reply are separate deliveries.
  ASSERT_TRUE(Deliver({Mail("member@members.example", "Re: Please confirm  (QVT-ID:" +
                                                          TagSentTo("member@members.example") + ")")}));
  ASSERT_TRUE(InClub("member@members.example"));
  ASSERT_TRUE(Deliver({Mail("member@members.example", "unsubscribe Club")}));
  // TagSentTo searches the queue from its end, so this is the tag of the removal and not that of
  // the earlier subscription. The reply below keeps just the part before the hyphen, the number.
  const QString removal = TagSentTo("member@members.example");
  ASSERT_TRUE(Deliver({Mail("member@members.example", "Re: Please confirm  (QVT-ID:" + removal.section('-', 0, 0) + ")")}));
  EXPECT_TRUE(InClub("member@members.example"));
  // The victim's own tokened reply subscribes her in one pass.
  ASSERT_TRUE(Deliver({Mail("victim@members.example", "Re: Please confirm  (QVT-ID:" +
                                                          TagSentTo("victim@members.example") + ")")}));
  // Her request outlives the two refused replies: a failed confirmation must not use it up.
  EXPECT_TRUE(InClub("victim@members.example"));
  // Mallory's request was never confirmed, so asking alone has not made her a member.
  EXPECT_FALSE(InClub("mallory@outside.example"));
}

// The member's row (every field) as text.
QString MemberSnapshot(TdmML& DM, const QString& Email) {
  // A missing member gives "none", so comparing two snapshots also notices a deleted row. The
  // locate call comes first because the fields are read from the current record of tblMain.
  if (!LocateMemberByEmail(DM, TSmtpAddress{"", Email}, 0, true)) return "none";
  QString text;
  for (int i = 0; i < DM.tblMain->FieldCount(); ++i)
    text += DM.tblMain->Field(i)->FieldName() + "=" + DM.tblMain->Field(i)->AsString() + "\n";
  return text;
}

// Nine form actions that name ann arrive from a stranger's address. Each may queue one question to
// her and must leave her row and groups alone; the change happens when she answers with the tag.
TEST_F(ForgedMailTest, AWebFormAboutAnotherMemberOnlyAsksThatMemberAndHerTokenedReplyCarriesItOut) {
  settings.Classify.WebForms.ProcessWebForms = true;
  settings.Classify.WebForms.WebFormSubjects = {"Submission from your web site"};
  const int support = Group("Support");
  const int other = Group("Other");
  const int ann = AddMemberWith("ann@members.example", [](TLORNEXTable& m) { m.FieldByName("FullName")->SetAsString("Ann Lee"); });
  for (int g : {sales, support}) AddUserToGroup(*dm, true, ann, g, 0, QString(), false, false, false, QString(), true, true);
  // The sender is the form's address, and the member is named only in the body, one "Name: value"
  // pair a line.
  const auto form = [this](const QString& action, const QStringList& more) {
    return Mail("forms@outside.example", "Submission from your web site",
                (QStringList{"Action: " + action, "E-mail: ann@members.example"} + more).join("\r\n"));
  };
  // Taken once, after the groups are set up, so a change made by one case still shows in the cases
  // after it.
  const QString before = MemberSnapshot(*dm, "ann@members.example");
  // UpdateUserDetailsAndGroups has to stay last: the reply after the loop answers the newest
  // queued message, and the checks there expect this form's name and group.
  const struct {
    QString action;
    QStringList more;
  } cases[] = {
      {"UpdateUserDetails", {"Full Name: Mallory", "City: Nowhere"}},
      {"UpdateUserGroups", {"Group: Other"}},
      {"Vacation", {"Full Name: 30"}},
      {"VacationEnable", {}},
      {"VacationDisable", {}},
      {"ProcessResponse", {"Comment: yes"}},
      {"ProcessRead", {"Comment: Spring news"}},
      {"Remove", {"Group: Sales"}},
      {"UpdateUserDetailsAndGroups", {"Full Name: Mallory", "Group: Other"}},
  };
  int day = 16;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action.toStdString());
    // The cases run on 17 to 25 December. On a single day the limit on questions to one member,
    // checked at the end of the test, would stop the later ones.
    SetNow(At(2026, 12, ++day));  // a request of its own each day
    const int queued = QueuedTo("ann@members.example");
    ASSERT_TRUE(Deliver({form(c.action, c.more)})) << lastError.toStdString();
    EXPECT_EQ(QueuedTo("ann@members.example"), queued + 1);
    EXPECT_EQ(MemberSnapshot(*dm, "ann@members.example"), before);
    EXPECT_TRUE(InGroup(sales, "ann@members.example") && InGroup(support, "ann@members.example"));
    EXPECT_EQ(Left(), 0);
  }
  // Her tokened reply to the last one: the groups are Other only, the name is the form's.
  ASSERT_TRUE(Deliver({Mail("Ann Lee <ann@members.example>", "Re: " + Tasks().back().Subject)}));
  EXPECT_EQ(Left(), 0);
  EXPECT_TRUE(InGroup(other, "ann@members.example"));
  // A confirmed group list replaces the old membership: Other is added and Sales is dropped.
  EXPECT_FALSE(InGroup(sales, "ann@members.example"));
  EXPECT_TRUE(MemberSnapshot(*dm, "ann@members.example").contains("FullName=Mallory"));
  // A flood of different forms in one day asks her a few times only.
  SetNow(At(2026, 12, ++day));
  // Counted anew, because the confirmation above may have queued mail of its own.
  const int queued = QueuedTo("ann@members.example");
  QList<QByteArray> flood;
  for (int n = 0; n < 6; ++n) flood << form("UpdateUserDetails", {QStringLiteral("City: Town %1").arg(n)});
  ASSERT_TRUE(Deliver(flood));
  // The six forms differ in City, so they are six requests and not repeats. Three lead to a
  // question and the other three are consumed without one.
  EXPECT_EQ(QueuedTo("ann@members.example"), queued + 3);
  EXPECT_EQ(Left(), 0);
}

// A request that names two groups is split into one confirmation for each, whether it came as a
// mail command or as a web form.
TEST_F(ForgedMailTest, SeveralGroupsInOneRequestAskForEachGroupAndAFailureLeavesTheMessage) {
  settings.Classify.WebForms.ProcessWebForms = true;
  settings.Classify.WebForms.WebFormSubjects = {"Submission from your web site"};
  const int support = Group("Support");
  const int john = AddMemberWith("john@members.example");
  for (int g : {sales, support}) AddUserToGroup(*dm, true, john, g, 0, QString(), false, false, false, QString(), true, true);
  // Counts the removal questions in the whole queue, so the totals below add up over both days: 2,
  // then 4.
  const auto removals = [this] { return Queued().filter("john@members.example: Please confirm your removal").size(); };
  ASSERT_TRUE(Deliver({Mail("mallory@outside.example", "unsubscribe john@members.example Sales, Support")}));
  EXPECT_EQ(Left(), 0);
  EXPECT_EQ(removals(), 2);
  // The web form's Remove for the two groups, a day later.
  SetNow(At(2026, 12, 17, 11));
  ASSERT_TRUE(Deliver({Mail("forms@outside.example", "Submission from your web site",
                            "Action: Remove\r\nE-mail: john@members.example\r\nGroup: Sales,Support")}));
  EXPECT_EQ(Left(), 0);
  EXPECT_EQ(removals(), 4);
  EXPECT_TRUE(InGroup(sales, "john@members.example") && InGroup(support, "john@members.example"));
  // Each request confirms its own group.
  QStringList tags;
  // The tags are collected before any reply is sent, in queue order: 0 and 1 belong to the mail
  // command, 2 and 3 to the web form.
  for (const auto& t : Tasks())
    if (t.To.contains("john@members.example")) tags << t.Subject;
  ASSERT_TRUE(Deliver({Mail("john@members.example", "Re: " + tags.value(2))}));
  // Exactly one of the two memberships is gone. Comparing them for inequality avoids relying on
  // which group was asked about first.
  EXPECT_NE(InGroup(sales, "john@members.example"), InGroup(support, "john@members.example"));
  ASSERT_TRUE(Deliver({Mail("john@members.example", "Re: " + tags.value(3))}));
  EXPECT_FALSE(InGroup(sales, "john@members.example") || InGroup(support, "john@members.example"));
  // A list naming a group that does not exist asks for nothing usable: the message stays.
  ASSERT_TRUE(Deliver({Mail("forms@outside.example", "Submission from your web site",
                            "Action: Remove\r\nE-mail: john@members.example\r\nGroup: Sales,Nowhere")}));
  EXPECT_EQ(Left(), 1);
}

// The limit follows the address that would receive the mail, not the number of requests made in
// its name.
TEST_F(ForgedMailTest, TwentyFiveRequestsForOneAddressSendItOneMessageADay) {
  QList<QByteArray> flood;
  // Mail gives every message its own Message-ID, so the copies are not dropped as repeats of one
  // message; it is the repeated request that is held back.
  for (int n = 0; n < 25; ++n) flood << Mail("mallory@outside.example", "subscribe Club target@outside.example");
  ASSERT_TRUE(Deliver(flood));
  EXPECT_EQ(QueuedTo("target@outside.example"), 1);
  // The request stands: her tokened reply still confirms it.
  const QString tag = TagSentTo("target@outside.example");
  // Another day, another single message with the same request.
  SetNow(At(2026, 12, 17, 11));
  ASSERT_TRUE(Deliver(flood.mid(0, 5)));
  EXPECT_EQ(QueuedTo("target@outside.example"), 2);
  // The second message repeats the open request with its number and token instead of starting a
  // new one, so a reply to either message carries the same tag.
  EXPECT_EQ(TagSentTo("target@outside.example"), tag);
  ASSERT_TRUE(Deliver({Mail("target@outside.example", "Re: Please confirm  (QVT-ID:" + tag + ")")}));
  EXPECT_TRUE(InClub("target@outside.example"));
}

// Covers three reasons to consume a command without an answer: its Message-ID was seen before, its
// date is out of range, or its sender has given too many wrong passwords that day.
TEST_F(ForgedMailTest, ARemoteCommandRunsOnceAndAnOldOneOrAGuessingSenderGetsNoAnswer) {
  admin.settings.Addresses = {"boss@members.example"};
  // The same bytes are delivered three times, so Message-ID and Date stay equal and the second and
  // third copies count as repeats.
  const QByteArray command = Mail("boss@members.example", "LockGroup Club PW:Secret1", "Sent by hand",
                                  "Message-ID: <lock-1@members.example>\r\n");
  ASSERT_TRUE(Deliver({command}));
  EXPECT_EQ(RepliesTo("boss@members.example"), 1);
  // The same message again, now and the next day: consumed, neither run nor answered.
  ASSERT_TRUE(Deliver({command}));
  SetNow(At(2026, 12, 17, 11));
  ASSERT_TRUE(Deliver({command}));
  EXPECT_EQ(RepliesTo("boss@members.example"), 1);
  EXPECT_EQ(Left(), 0);
  EXPECT_EQ(logLines.filter("the command message was processed before").size(), 2);
  // A command whose date lies before the remembered days, or far ahead.
  ASSERT_TRUE(Deliver({Mail("boss@members.example", "UnlockGroup Club PW:Secret1", "x",
                            "Date: Thu, 1 Oct 2026 09:00:00 +0000\r\n"),
                       Mail("boss@members.example", "UnlockGroup Club PW:Secret1", "x",
                            "Date: Fri, 1 Jan 2027 09:00:00 +0000\r\n")}));
  EXPECT_EQ(RepliesTo("boss@members.example"), 1);
  // Both commands have the right password, a permitted sender and new Message-IDs, so the date
  // alone refuses them. On 17 December the first is 77 days old and the second about 15 days
  // ahead: the 30 days reach backwards only.
  EXPECT_EQ(logLines.filter("outside the last 30 days").size(), 2);
  // Guessing: three wrong passwords are answered, then nothing from that sender today.
  QList<QByteArray> guesses;
  for (int n = 0; n < 20; ++n) guesses << Mail("mallory@outside.example", QStringLiteral("LockGroup Club PW:guess%1").arg(n));
  // The last message has the right password, yet it gets no answer either, so silence does not
  // tell the sender that the guess was correct.
  guesses << Mail("mallory@outside.example", "LockGroup Club PW:Secret1");
  ASSERT_TRUE(Deliver(guesses));
  EXPECT_EQ(RepliesTo("mallory@outside.example"), 3);
  // The limit is logged once for the sender and day, not for each of the messages it silences.
  EXPECT_EQ(logLines.filter("wrong passwords from mallory@outside.example today").size(), 1);
  EXPECT_EQ(Left(), 0);
  // Tomorrow it is answered again.
  SetNow(At(2026, 12, 18, 11));
  ASSERT_TRUE(Deliver({Mail("mallory@outside.example", "LockGroup Club PW:again")}));
  // RepliesTo counts the whole queue: three replies from the day before and one new.
  EXPECT_EQ(RepliesTo("mallory@outside.example"), 4);
}

TEST_F(ForgedMailTest, ErrorRepliesToOneSenderAreAFewADay) {
  admin.settings.Addresses = {"boss@members.example"};
  QList<QByteArray> failing;
  // Sender and password are valid and each group name is different, so these are separate failures
  // of the command itself. Their number must exceed kMaxNoticesPerDay for the check below to mean
  // anything.
  for (int n = 0; n < 6; ++n) failing << Mail("boss@members.example", QStringLiteral("LockGroup Nowhere%1 PW:Secret1").arg(n));
  ASSERT_TRUE(Deliver(failing));
  EXPECT_EQ(RepliesTo("boss@members.example"), kMaxNoticesPerDay);
  // A success is always answered.
  ASSERT_TRUE(Deliver({Mail("boss@members.example", "LockGroup Club PW:Secret1")}));
  EXPECT_EQ(RepliesTo("boss@members.example"), kMaxNoticesPerDay + 1);
}

TEST_F(ForgedMailTest, MailMarkedAutomaticInAnyOfTheFourteenWaysGetsNoAnswer) {
  const struct {
    const char* name;
    QByteArray headers;
    QString from;
  } cases[] = {
      {"Auto-Submitted", "Auto-Submitted: auto-replied\r\n", ""},
      {"a second Auto-Submitted", "Auto-Submitted: no\r\nAuto-Submitted: auto-generated\r\n", ""},
      {"Precedence bulk", "Precedence: bulk\r\n", ""},
      {"Precedence list", "Precedence: list\r\n", ""},
      {"Precedence junk", "Precedence: junk\r\n", ""},
      {"List-Id", "List-Id: <news.outside.example>\r\n", ""},
      {"List-Unsubscribe", "List-Unsubscribe: <mailto:leave@outside.example>\r\n", ""},
      {"List-Post", "List-Post: <mailto:news@outside.example>\r\n", ""},
      {"X-Loop", "X-Loop: news@outside.example\r\n", ""},
      {"X-Autoreply", "X-Autoreply: yes\r\n", ""},
      {"X-Auto-Response-Suppress", "X-Auto-Response-Suppress: All\r\n", ""},
      {"null return path", "Return-Path: <>\r\n", ""},
      {"mailer daemon", "", "MAILER-DAEMON@outside.example"},
      {"postmaster", "", "postmaster@outside.example"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sender for each case keeps the daily limit on wrong passwords out of play: a missing
    // reply can then be due only to the marking.
    const QString from = c.from.isEmpty() ? QStringLiteral("case%1@outside.example").arg(++n) : c.from;
    ASSERT_TRUE(Deliver({Mail(from, "LockGroup Club PW:wrong", "x", c.headers)}));
    EXPECT_EQ(RepliesTo(from), 0);
  }
  // Honest mail still gets its answer.
  ASSERT_TRUE(Deliver({Mail("person@outside.example", "LockGroup Club PW:wrong", "x", "Auto-Submitted: no\r\n")}));
  // The control case: the same wrong password is answered when the mail is not marked automatic,
  // so the zeros above are not caused by the command.
  EXPECT_EQ(RepliesTo("person@outside.example"), 1);
}

TEST_F(ForgedMailTest, NoSecretReachesTheDebugLogOnAnyPath) {
  QStringList entries;
  // The hook collects entries besides the important ones the fixture keeps in logLines; both are
  // searched below. It refers to the local list, so it is removed before the list goes out of
  // scope.
  SetDebugLogEntryHook([&](const QString& Tag, const QString& Text, bool) { entries << Tag + ": " + Text; });
  admin.settings.Addresses = {"boss@members.example"};
  ASSERT_TRUE(Deliver({Mail("boss@members.example", "LockGroup Club PW:Secret1"),
                       Mail("boss@members.example", "Re: LockGroup Club password:Secret1"),
                       Mail("mallory@outside.example", "LockGroup Club PW:Guess-Of-Mallory"),
                       Mail("victim@members.example", "subscribe Sales")}));
  const QString token = TagSentTo("victim@members.example").section('-', 1);
  ASSERT_FALSE(token.isEmpty());
  // The number is fixed at 15001 because the subscription is the first request for confirmation in
  // this test.
  ASSERT_TRUE(Deliver({Mail("victim@members.example", "Re: Please confirm  (QVT-ID:15001-" + token + ")")}));
  SetDebugLogEntryHook({});
  ASSERT_TRUE(InGroup(sales, "victim@members.example"));
  const QString all = entries.join('\n') + logLines.join('\n');
  // Shows that the commands did reach the log; without this an empty log would pass the search for
  // secrets.
  ASSERT_TRUE(all.contains("LockGroup"));
  // The four are the set password, a wrongly guessed one, the mailbox login's password and the
  // confirmation token.
  for (const QString& secret : {QStringLiteral("Secret1"), QStringLiteral("Guess-Of-Mallory"), "pw-" + user, token})
    EXPECT_FALSE(all.contains(secret)) << secret.toStdString();
}

TEST_F(ForgedMailTest, APopAccountWithoutTlsReachesOnlyALoopbackServer) {
  TPop3Client client;
  client.SetTimeOut(5000);
  // A server elsewhere is refused before any connection, with the way out.
  try {
    // The host lies in a range reserved for documentation, so the error has to come from the
    // client's own check; the text checks below tell it from a network failure.
    client.Connect(MakePopSettings("192.0.2.7", user, "pw-" + user, 0, 110));
    ADD_FAILURE() << "a plain login to another host was made";
  } catch (const EError& e) {
    EXPECT_TRUE(e.MessageText().contains("192.0.2.7")) << e.MessageText().toStdString();
    EXPECT_TRUE(e.MessageText().contains("SSL/TLS (port 995) or to STARTTLS")) << e.MessageText().toStdString();
  }
  EXPECT_FALSE(client.Connected());
  // A loopback server still takes the plain login, and a new account asks for TLS on 995.
  ASSERT_TRUE(Deliver({Mail("ann@members.example", "hello")}));
  TRetrievalAccount fresh;
  fresh.Clear();
  // Clear sets these defaults, so an account nobody has configured starts out encrypted.
  EXPECT_EQ(fresh.Pop.Port, 995);
  EXPECT_GE(fresh.Pop.SSLMethod, 1);
}

TEST_F(ForgedMailTest, AReadReceiptCountsOnlyWhenTheTagOfItsMemberIDVerifies) {
  settings.Classify.AutomaticallyProcessReadReceipts = true;
  const int ann = AddMemberWith("ann@members.example");
  const QByteArray secret = ConfirmationSecret(dm->DatabaseFolder());
  const QString genuine = MemberIDHeaderValue(secret, ann, "ann@members.example");
  ASSERT_TRUE(genuine.startsWith(QStringLiteral("UID%1.T").arg(ann))) << genuine.toStdString();
  const auto receipt = [this](const QString& uid) {
    return Mail("receipts@outside.example", "Read: Spring news", "Your message was read.",
                "X-Mailer-UID: " + uid.toUtf8() + "\r\n");
  };
  // Looks the member up again on each call, because a retrieval run may have moved the current
  // record of tblMain.
  const auto count = [&] {
    EXPECT_TRUE(LocateMemberByEmail(*dm, TSmtpAddress{"", "ann@members.example"}, 0, true));
    return dm->tblMain->FieldByName("ReadReceiptCount")->AsInteger();
  };
  QString forged = genuine;
  // Changes the last character to one that surely differs: "0" becomes "1", anything else becomes
  // "0".
  forged[forged.size() - 1] = forged.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
  // Four values that must not count for ann: a changed last character, a tag one character short,
  // an empty tag, and a value made for the next member number with her address.
  ASSERT_TRUE(Deliver({receipt(forged), receipt(genuine.left(genuine.size() - 1)),
                       receipt(QStringLiteral("UID%1.T").arg(ann)),
                       receipt(MemberIDHeaderValue(secret, ann + 1, "ann@members.example"))}));
  EXPECT_EQ(count(), 0);
  ASSERT_TRUE(Deliver({receipt(genuine)}));
  EXPECT_EQ(count(), 1);
}

TEST_F(ForgedMailTest, AMemberIDWithoutTagNamesItsMemberOncePerSentMessage) {
  const int ann = AddMemberWith("ann@members.example");
  const QByteArray secret = ConfirmationSecret(dm->DatabaseFolder());
  const QString uid = QStringLiteral("UID%1").arg(ann);
  // The rows depend on their order, since an untagged value is remembered together with its sent
  // message. The bare UID works once for b, again for c, and once for an empty Message-ID. The
  // address form writes "@" as "%" and "." as "+". A tagged value with one character added names
  // nobody.
  const struct {
    QString value, sent;
    bool names;
  } cases[] = {
      {TagMemberIDValue(secret, uid), "<a@list.example>", true},
      {TagMemberIDValue(secret, uid) + "0", "<a@list.example>", false},
      {uid, "<b@list.example>", true},
      {uid, "<b@list.example>", false},  // the same sent message again
      {uid, "<c@list.example>", true},
      {uid, "", true},
      {uid, "", false},
      {"ann%members+example", "<d@list.example>", true},
      {"ann%members+example", "<d@list.example>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.value + " " + c.sent).toStdString());
    EXPECT_EQ(TPopRetrieval::HeaderSenderOf(c.value, c.sent).Email, c.names ? "ann@members.example" : "");
  }
  // The quoted original's Message-ID names the sent message.
  const TMimeMessage report = ParseMimeMessage(
      "From: MAILER-DAEMON@outside.example\r\nSubject: Undelivered\r\nMessage-ID: <report@outside.example>\r\n"
      "MIME-Version: 1.0\r\nContent-Type: multipart/report; boundary=\"b\"\r\n\r\n"
      "--b\r\nContent-Type: text/plain\r\n\r\nNot delivered.\r\n"
      "--b\r\nContent-Type: text/rfc822-headers\r\n\r\nFrom: list@list.example\r\nMessage-ID: <sent-1@list.example>\r\n"
      "--b--\r\n");
  // The report has two Message-IDs: its own in the outer headers and that of the sent mail in the
  // text/rfc822-headers part. Taking the outer one would make every report look like a new sent
  // message.
  EXPECT_EQ(TPopRetrieval::SentMessageIDOf(report), "<sent-1@list.example>");
}

}  // namespace
}  // namespace qvt::test

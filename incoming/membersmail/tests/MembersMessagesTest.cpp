/*
 * Runs the member message functions against a real test database with the groups Sales, Closed and
 * Board and with ann subscribed to Sales. Each test adjusts the shared settings s, builds a
 * message state with Mail and calls the functions directly, without the retrieval pipeline.
 * Results are read from the return value, from the history codes and from the queued tasks.
 */
#include <gtest/gtest.h>

#include "foundation/tests/MessageRecorder.h"
#include "incoming/MimeMessage.h"
#include "incoming/listreplies/tests/ListRepliesFixture.h"
#include "incoming/membersmail/MembersMessages.h"
#include "incoming/retrieval/MessageState.h"
#include "memberdb/GroupRecords.h"
#include "messages/automated/AckTemplateFiles.h"
#include "memberdb/ListCommands.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/SendRights.h"
#include "sending/SendingProfiles.h"

namespace qvt::test {
namespace {

class MembersMessagesTest : public ListRepliesTest {
protected:
  void SetUp() override {
    // The base class comes first, since Group and Subscribe below work on its database.
    ListRepliesTest::SetUp();
    // New subscribers get the right to send, so ann passes the rights check without further setup.
    program.commands.Subscribe.DefaultNoMemberSending = false;
    sales = Group("Sales");
    closed = Group("Closed", [](TGroupProperties& p) { p.MembersCanSend = false; });
    Group("Board");
    // The loop header test depends on this name.
    s.Forwarding.ListName = "Chess Club";
    s.Forwarding.Options.AllowMemberSending = true;
    s.Forwarding.Options.ForwardGroupInSubject = 1;
    Subscribe("ann@example.com", "Sales");
  }
  // Returns void because gtest's ASSERT macros need that; a failure leaves only this helper, not
  // the calling test.
  void Subscribe(const QString& email, const QString& group) {
    TListCommands lists(*dm, program.commands);
    TSubscribeRequest r;
    r.Group = group;
    r.Address = TSmtpAddress{"", email};
    ASSERT_TRUE(lists.ProcessSubscribe(r));
  }
  // An attended message from a sender without a display name. Mime is not filled in, so the header
  // checks are skipped unless a test sets it.
  TMessageState Mail(const QString& sender, const QString& subject, const QStringList& to = {"list@list.example"}) {
    TMessageState m;
    m.ProcessMemberMessages = true;
    m.Attended = true;
    m.Sender = TSmtpAddress{"", sender};
    m.Subject = subject;
    m.BodyLines = {"Hello"};
    m.ToList = to;
    return m;
  }
  QStringList Codes() {
    QStringList codes;
    for (const auto& h : History())
      if (h.Code >= 5000 && h.Code < 5100) codes << QString::number(h.Code) + " " + h.Detail;
    return codes;
  }
  int MemberTasks() {
    int n = 0;
    // The comparison adds 1 for a task of either type and 0 for others, so advisories of another
    // type are not counted.
    for (const auto& t : Tasks()) n += t.MessageType == 2 || t.MessageType == 1;
    return n;
  }
  MessageRecorder boxes;
  TMembersMessageSettings s;
  int sales = 0, closed = 0;
};

TEST_F(MembersMessagesTest, TheDeterminationAndDestinationFollowTheSettings) {
  struct Case {
    int determination, forwardingGroup;
    QString subject;
    QStringList to;
    bool isMember;
    bool found;
    QString groups;
  };
  // The odd ones: "] odd [Sales" fails because its "]" is at position 0; "all" counts only as the
  // first address; forwarding group 2 takes Sales from ann's membership; 3 is found with an empty
  // list, meaning everyone.
  const std::vector<Case> cases = {
      {1, 0, "[Sales] Prices", {"list@list.example"}, true, true, "Sales"},
      {1, 0, "] odd [Sales", {"list@list.example"}, false, false, ""},
      {1, 0, "No tag", {"list@list.example"}, false, false, ""},
      {2, 1, "Prices", {"sales@list.example"}, true, true, "Sales"},
      {2, 1, "Prices", {"board@list.example", "Sales <sales@list.example>"}, true, true, "Board,Sales"},
      {2, 1, "Prices", {"nobody@list.example"}, false, false, ""},
      {0, 1, "Prices", {"all@list.example"}, true, true, "all"},
      {0, 1, "Prices", {"sales@list.example", "all@list.example"}, true, true, "Sales"},
      {0, 2, "Prices", {"list@list.example"}, true, true, "Sales"},
      {0, 3, "Prices", {"list@list.example"}, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString(c.subject + " " + c.to.join(",")).toStdString());
    s.Forwarding.Options.MemberMessageDetermination = c.determination;
    s.Forwarding.Options.ForwardingGroup = c.forwardingGroup;
    const TMessageState m = Mail("ann@example.com", c.subject, c.to);
    EXPECT_EQ(IsMembersMessage(*dm, m, s), c.isMember);
    QString groups, given;
    EXPECT_EQ(GetDestGroupForMembersMessage(*dm, m, s, groups, given), c.found);
    EXPECT_EQ(groups, c.groups);
  }
  // The default group when no To address names one; the sub-groups on request.
  s.Forwarding.Options.ForwardingGroup = 1;
  s.Forwarding.Options.MemberSendingDefaultGroup = "Board";
  QString groups, given;
  EXPECT_TRUE(GetDestGroupForMembersMessage(*dm, Mail("ann@example.com", "x"), s, groups, given));
  EXPECT_EQ(groups, "Board");
  // The database and the forwarding settings each have their own sub-group switch, and the member
  // option must be on too.
  dm->AllowSubGroups = true;
  ASSERT_TRUE(SetGroupParentByName(*dm, "Closed", "Sales"));
  s.Forwarding.AllowSubGroups = true;
  s.Forwarding.Options.AlsoSendToSubGroups = true;
  s.Forwarding.Options.ForwardingGroup = 0;
  EXPECT_TRUE(GetDestGroupForMembersMessage(*dm, Mail("ann@example.com", "[Sales] x"), s, groups, given));
  // The named group stays in the list, followed by its sub-group.
  EXPECT_EQ(groups, "Sales,Closed");
}

TEST_F(MembersMessagesTest, RefusalsWriteTheirHistoryAndWarnOnlyWhenAllowed) {
  s.Forwarding.Options.ForwardingGroup = 0;
  struct Case {
    QString sender, subject;
    QString history;
  };
  // Later sizes are compared with this count, so tasks that may already be queued do not matter.
  const size_t queued = Tasks().size();
  // One case for each check that refuses: a group that does not exist, no brackets at all, a group
  // closed to members, and a sender who is not a member. The last gets 5005 without a question, as
  // moderation is not switched on.
  const std::vector<Case> cases = {
      {"ann@example.com", "[Nowhere] Hi", "5000 Nowhere~[Nowhere] Hi"},
      {"ann@example.com", "No group", "5009 ~No group"},
      {"ann@example.com", "[Closed] Hi", "5002 Closed~[Closed] Hi"},
      {"stranger@example.com", "[Sales] Hi", "5005 Sales~[Sales] Hi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString(c.subject).toStdString());
    TMessageState m = Mail(c.sender, c.subject);
    EXPECT_FALSE(ForwardMailMessage(*dm, m, s));  // without warnings: not handled
    ASSERT_FALSE(Codes().isEmpty());
    EXPECT_EQ(Codes().last(), c.history);
  }
  EXPECT_EQ(Tasks().size(), queued);
  // With warnings: the advisory goes out and the message counts as handled.
  WriteMessage(GetUnforwardableMessageFile(), "Your message was not forwarded", "%Result%", false);
  WriteText(services.programFolder + "Localize.txt",
            "[English]\nMEMBER_MESSAGE_GROUP_UNKNOWN=The group, %Group%, does not exist.\n");
  s.Forwarding.Options.SendWarningMessage = true;
  TMessageState m = Mail("ann@example.com", "[Nowhere] Hi");
  EXPECT_TRUE(ForwardMailMessage(*dm, m, s));
  ASSERT_EQ(Tasks().size(), queued + 1);
  EXPECT_EQ(Tasks().back().To.trimmed(), "ann@example.com");
  EXPECT_TRUE(Tasks().back().Body.contains("Nowhere")) << Tasks().back().Body.toStdString();
}

TEST_F(MembersMessagesTest, AMemberWithRightsIsForwardedAndModerationWaitsForSomeoneToAsk) {
  s.Forwarding.Options.ForwardingGroup = 0;
  TMessageState m = Mail("ann@example.com", "[Sales] Prices");
  ASSERT_TRUE(ForwardMailMessage(*dm, m, s));
  EXPECT_EQ(MemberTasks(), 1);
  EXPECT_EQ(Tasks().back().TaskName, "member's message to Sales");

  // Moderation of all messages: no confirmation window yet, nothing is sent.
  s.Forwarding.Options.MemberSendingModeration = 2;
  m = Mail("ann@example.com", "[Sales] Prices");
  EXPECT_FALSE(ForwardMailMessage(*dm, m, s));
  EXPECT_EQ(MemberTasks(), 1);
  // With a window: declined, then accepted with a changed subject.
  QStringList questions;
  std::optional<bool> answer = false;
  // The hook holds references to questions and answer, so changing answer later changes the reply.
  // It must be removed before these locals go out of scope, which the last line of the test does.
  SetMemberMessageConfirmationHook([&](TMemberMessageConfirmation& c) {
    questions << c.Heading + " | " + c.Question;
    c.Message.Subject = "[Sales] Edited";
    return answer;
  });
  EXPECT_FALSE(ForwardMailMessage(*dm, m, s));
  // The history shows the received subject, although the window had already changed its own copy.
  EXPECT_EQ(Codes().last(), "5001 Sales~[Sales] Prices");
  answer = true;
  EXPECT_TRUE(ForwardMailMessage(*dm, m, s));
  EXPECT_EQ(Tasks().back().Subject, "[Sales] Edited");
  ASSERT_EQ(questions.size(), 2);
  // The wording for a member with rights; with no display name the address stands alone.
  EXPECT_EQ(questions[0], "All Recipients of the group, Sales | The user, ann@example.com, has submitted the following "
                          "message. Do you want to forward it to the group, Sales?");
  // Unattended: nobody is asked.
  m.Attended = false;
  EXPECT_FALSE(ForwardMailMessage(*dm, m, s));
  // Still two questions, so the hook was not called at all.
  EXPECT_EQ(questions.size(), 2);

  // Moderation of new members only: a member with rights goes without a question.
  s.Forwarding.Options.MemberSendingModeration = 1;
  m = Mail("ann@example.com", "[Sales] Again");
  EXPECT_TRUE(ForwardMailMessage(*dm, m, s));
  EXPECT_EQ(questions.size(), 2);
  // A member without rights is asked and gets the right when accepted.
  Subscribe("bob@example.com", "Sales");
  // Subscribing gave bob the right to send, so it has to be taken away to reach the question.
  ASSERT_TRUE(SetSendRightsOfAddress(*dm, TSmtpAddress{"", "bob@example.com"}, false));
  m = Mail("bob@example.com", "[Sales] Mine");
  EXPECT_TRUE(ForwardMailMessage(*dm, m, s));
  ASSERT_EQ(questions.size(), 3);
  EXPECT_TRUE(questions[2].contains("A member, bob@example.com, WITHOUT SENDING RIGHTS")) << questions[2].toStdString();
  // The Yes is stored in the database and not just applied to this message.
  EXPECT_TRUE(MemberCanSend(*dm, TSmtpAddress{"", "bob@example.com"}, "Sales"));
  SetMemberMessageConfirmationHook({});
}

TEST_F(MembersMessagesTest, AutomaticMailAndTheListsOwnMailAreNotForwarded) {
  s.Forwarding.Options.ForwardingGroup = 0;
  // The extra header line brings its own line end, so the "\r\n" after it forms the blank line
  // before the body. With an empty extra the message is still well formed.
  const auto mime = [](const QByteArray& extra) {
    return ParseMimeMessage("From: ann@example.com\r\nTo: list@list.example\r\nSubject: [Sales] Hi\r\n"
                            "Return-Path: <ann@example.com>\r\n" +
                            extra + "\r\nHello\r\n");
  };
  for (const QByteArray& extra : {QByteArray("Auto-Submitted: auto-replied\r\n"), QByteArray("Precedence: bulk\r\n"),
                                  QByteArray("X-Loop: <chess-club>\r\n")}) {
    SCOPED_TRACE(extra.toStdString());
    // The state keeps only a pointer to the parsed message, so it needs a variable that outlives
    // the call.
    const TMimeMessage parsed = mime(extra);
    TMessageState m = Mail("ann@example.com", "[Sales] Hi");
    m.Mime = &parsed;
    EXPECT_FALSE(ForwardMailMessage(*dm, m, s));
  }
  EXPECT_EQ(MemberTasks(), 0);
  // The same message without the extra header is forwarded, which shows that the header alone
  // caused the refusals above.
  const TMimeMessage plain = mime("");
  TMessageState m = Mail("ann@example.com", "[Sales] Hi");
  m.Mime = &plain;
  EXPECT_TRUE(ForwardMailMessage(*dm, m, s));
  EXPECT_EQ(MemberTasks(), 1);
}

}  // namespace
}  // namespace qvt::test
